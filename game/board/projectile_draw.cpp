/*
 * Draws a projectile in two steps: first its own picture, then whatever is attached to it. The
 * type picks an image and a scale from a table. An upright picture at full size takes the plain
 * image draw, and a turned or scaled one goes through a matrix. A type without an image skips the
 * picture but still draws its attachment.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "effects/core/attachment.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/data/projectile_definitions.h"
#include "game/data/resource_globals.h"

namespace
{
struct ProjectileLook
{
    // The resource loading fills the globals, hence the pointer to the global.
    Tavo::MemoryImage* const* mImage;
    float mScale;
};

// By ProjectileType; the fire pea has no picture of its own: only its flame is drawn.
const ProjectileLook kProjectileLooks[] = {
    {&IMAGE_PROJECTILEPEA, 1.0f},
    {&IMAGE_PROJECTILESNOWPEA, 1.0f},
    {&IMAGE_REANIM_CABBAGEPULT_CABBAGE, 1.0f},
    {&IMAGE_REANIM_MELONPULT_MELON, 1.0f},
    {&IMAGE_PUFFSHROOM_PUFF1, 1.0f},
    {&IMAGE_REANIM_WINTERMELON_PROJECTILE, 1.0f},
    {nullptr, 1.0f},
    {&IMAGE_PROJECTILE_STAR, 1.0f},
    {&IMAGE_PROJECTILECACTUS, 1.0f},
    {&IMAGE_REANIM_ZOMBIE_CATAPULT_BASKETBALL, 1.1f},
    {&IMAGE_REANIM_CORNPULT_KERNAL, 0.95f},
    {&IMAGE_REANIM_COBCANNON_COB, 0.9f},
    {&IMAGE_REANIM_CORNPULT_BUTTER, 0.8f},
    {&IMAGE_PROJECTILEPEA, 1.0f},
};
// Ties the table's length to the projectile definitions, so a type added there without a row here
// stops the build. The order of the rows is not checked.
static_assert(std::size(kProjectileLooks) == gProjectileDefinitions.size());

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
constexpr int32_t kPuffGrowAge = 30;
} // namespace

void Projectile::Draw(Tavo::Graphics* g) const
{
    Tavo::Image* image = nullptr;
    float scale = 1.0f;
    if (mProjectileType >= 0 && mProjectileType < int32_t(std::size(kProjectileLooks)))
    {
        const ProjectileLook& look = kProjectileLooks[mProjectileType];
        image = look.mImage != nullptr ? *look.mImage : nullptr;
        scale = look.mScale;
    }
    // A puff grows to its full size over its first 30 updates.
    if (mProjectileType == PROJECTILE_PUFF)
        scale = std::clamp(0.3f + 0.7f * float(mAge) / float(kPuffGrowAge), 0.3f, 1.0f);

    // Null for the fire pea's row, for a type outside the table and for a global that holds no
    // image.
    if (image != nullptr)
    {
        const int32_t celWidth = image->GetCelWidth();
        const int32_t celHeight = image->GetCelHeight();
        const Tavo::Rect source{mFrame * celWidth, ProjectileImageRow(mProjectileType) * celHeight, celWidth,
                                celHeight};
        // A row with a scale other than 1, such as the butter's 0.8, takes the matrix path even
        // when it is not turned.
        if (std::fabs(mRotation) < kEpsilon && std::fabs(scale - 1.0f) < kEpsilon)
            g->DrawImageSrc(image, 0, 0, source);
        else
        {
            // The matrix draw takes no translation: the board's place on the screen is added here.
            const float boardX = mBoard != nullptr ? float(mBoard->x) : 0.0f;
            const float boardY = mBoard != nullptr ? float(mBoard->y) : 0.0f;
            const float cosine = std::cos(mRotation) * scale;
            const float sine = std::sin(mRotation) * scale;
            Tavo::Matrix3 matrix;
            matrix.m[0][0] = cosine;
            matrix.m[0][1] = sine;
            // Half the cel is added so that the translation names the cel's centre: a cel 28 wide
            // at mPosX 100 on a board at x 0 gives 114.
            matrix.m[0][2] = boardX + mPosX + float(celWidth) / 2.0f;
            matrix.m[1][0] = -sine;
            matrix.m[1][1] = cosine;
            matrix.m[1][2] = boardY + mPosY + mPosZ + float(celHeight) / 2.0f;
            matrix.m[2][0] = 0.0f;
            matrix.m[2][1] = 0.0f;
            matrix.m[2][2] = 1.0f;
            DrawImageMatrix(g, image, matrix, g->clipRect, Tavo::kColorWhite, g->drawMode, source);
        }
    }

    if (mAttachmentId != 0)
    {
        // The projectile's own offset is taken off for the attachment, on a copy so that the
        // caller's graphics keeps its translation.
        Tavo::Graphics copy(*g);
        copy.translateX -= float(mX);
        copy.translateY -= float(mY);
        DrawAttachment(mAttachmentId, &copy, false);
    }
}
