/*
 * Checks 3x3 matrix multiplication in both orders, with offsets in the last column. The matrices
 * set just a few entries and rely on a new one being the identity.
 */
#include "framework/util/matrix.h"

#include <gtest/gtest.h>

namespace
{

TEST(Matrix3, MultiplyComposesRowMajorTransforms)
{
    Tavo::Matrix3 scale;
    scale.m[0][0] = 2;
    scale.m[1][1] = 3;
    Tavo::Matrix3 translate;
    translate.m[0][2] = 10;
    translate.m[1][2] = -4;

    // Translation first, then scale: the offsets are scaled too.
    const Tavo::Matrix3 product = scale.Multiply(translate);
    // The offsets become 2 * 10 = 20 and 3 * -4 = -12. In the reversed order the x offset stays
    // 10.
    const float expected[3][3] = {{2, 0, 20}, {0, 3, -12}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            SCOPED_TRACE(testing::Message() << i << "," << j);
            EXPECT_EQ(product.m[i][j], expected[i][j]);
        }
    const Tavo::Matrix3 reversed = translate.Multiply(scale);
    EXPECT_EQ(reversed.m[0][2], 10);
    EXPECT_EQ(reversed.m[0][0], 2);
}

} // namespace
