#include "game/board/pool_effect.h"

#include <fmt/format.h>

#include "framework/util/log.h"

namespace
{
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
} // namespace

std::unique_ptr<PoolEffect> MakePoolEffect(YarvApp* app, Tavo::MemoryImage* causticPicture)
{
    if (causticPicture == nullptr)
    {
        EmitLogLine(1, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is not loaded");
        return nullptr;
    }
    const int pictureWidth = causticPicture->GetWidth();
    const int pictureHeight = causticPicture->GetHeight();
    // The table is read 256 texels to the row; a narrower picture would be read past its end.
    if (pictureWidth < PoolEffect::kCausticSize || pictureHeight < PoolEffect::kCausticSize)
    {
        EmitLogLine(1, fmt::format("Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is {} x {}, needs {} x {}",
                                   pictureWidth, pictureHeight, PoolEffect::kCausticSize, PoolEffect::kCausticSize));
        return nullptr;
    }

    auto effect = std::make_unique<PoolEffect>();
    effect->mApp = app;
    effect->mCausticGrayscale = std::make_unique<uint8_t[]>(PoolEffect::kCausticTexels);
    // Pixels in order, as the picture's rows lie in memory: a wider picture contributes its first
    // 65536 pixels.
    const uint32_t* pixels = causticPicture->GetBits();
    for (int k = 0; k < PoolEffect::kCausticTexels; ++k)
        effect->mCausticGrayscale[k] = static_cast<uint8_t>(pixels[k] & 0xFF);

    auto image = std::make_unique<Tavo::MemoryImage>();
    image->Create(PoolEffect::kImageWidth, PoolEffect::kImageHeight);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < PoolEffect::kImageWidth * PoolEffect::kImageHeight; ++i)
        bits[i] = kOpaqueWhite;
    image->BitsChanged();
    // Declared rather than found: the drawing rewrites the alpha bytes at every draw.
    image->SetAlphaFlags(true, true);
    image->storageFlags |= Tavo::IMAGEFLAG_REPEAT;
    effect->mCausticImage = std::move(image);
    return effect;
}
