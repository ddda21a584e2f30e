/*
 * Holds a 3 by 3 transform that starts as the identity and composes with others by matrix product.
 */
#pragma once

namespace Tavo
{

// 3 by 3 float matrix, row-major (m[row][column]), for image transforms.
struct Matrix3
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // Gives this times other, so for column vectors other applies first.
    Matrix3 Multiply(const Matrix3& other) const
    {
        Matrix3 result;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                float sum = 0;
                for (int k = 0; k < 3; ++k)
                    sum += m[i][k] * other.m[k][j];
                result.m[i][j] = sum;
            }
        return result;
    }
};

} // namespace Tavo
