/*
 * Paints the achievements page back to front in page coordinates: background, shaft tiles, the
 * pictures over them, the list, then the more rock with its button face. The pointer is converted
 * to page coordinates once per draw and picks the highlighted images, while mShowTopButton picks
 * the more button's pair of faces. Each list entry tints its icon and then puts the graphics state
 * back, so whatever is drawn next comes out unfaded.
 */
#include <string>

#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/achievement_table.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/screens/achievements_widget_host.h"
#include "game/screens/achievements_widget.h"
#include "game/services/image_size.h"

namespace
{
constexpr int kHoleTileCount = 70;

// Holds the address of the global image pointer, not its value, so the table can be constexpr and
// still find the image that is loaded when the page is drawn.
struct ShaftPicture
{
    Tavo::MemoryImage* const* mImage;
    int mY;
};

// The pictures along the shaft, at x 0.
constexpr ShaftPicture kShaftPictures[] = {
    {&IMAGE_ACHEESEMENTS_QUILLET, 1125}, {&IMAGE_ACHEESEMENTS_CRYSTARA, 2250}, {&IMAGE_ACHEESEMENTS_FRONDLE, 4500},
    {&IMAGE_ACHEESEMENTS_TUMBLET, 6750}, {&IMAGE_ACHEESEMENTS_PIPE, 9000},     {&IMAGE_ACHEESEMENTS_KESTU, 11250},
};
// The last picture's bottom lies this far above the page's bottom.
constexpr int kChinaBottomMargin = 650;

constexpr int kBackHighlightX = 128;
constexpr int kBackHighlightY = 55;
constexpr int kMoreRockX = 700;
constexpr int kMoreRockY = 450;

// The list: two columns, rows 57 pixels apart.
constexpr int kIconCel = 70;
// Id 9 gives sheet column 2 and row 1, so its source square starts at (140, 70).
constexpr int kIconsPerSheetRow = 7;
constexpr int kIconSize = 56;
constexpr int kRowPitch = 57;
constexpr int kIconY = 178;
constexpr int kNameY = 194;
constexpr int kDescriptionY = 197;
constexpr int kIconX[2] = {120, 410};
constexpr int kTextX[2] = {190, 480};
constexpr int kDescriptionWidth = 212;
constexpr int kDescriptionHeight = 60;
constexpr int kDescriptionLineSpacing = 12;
constexpr int kEarnedAlpha = 255;
constexpr int kUnearnedAlpha = 32;
constexpr Tavo::Color kNameColor{21, 175, 0, 255};
} // namespace

void AchievementsWidget::Draw(Tavo::Graphics* g)
{
    g->DrawImage(IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG, 0, 0);
    // The tiles follow the background's pitch, not their own height.
    const int tilePitch = ImageHeight(IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG);
    // Starts at 1 because the background itself fills the first pitch.
    for (int k = 1; k <= kHoleTileCount; ++k)
        g->DrawImage(IMAGE_ACHEESEMENTS_HOLE_TILE, 0, k * tilePitch);
    for (const ShaftPicture& picture : kShaftPictures)
        g->DrawImage(*picture.mImage, 0, picture.mY);
    // The page height is background + this picture + 15700, so its top lands 15050 below the
    // background. With an app height of 600 the lowest page y is 1250 - height, which puts the
    // screen's bottom at height - 650, just where the picture ends.
    g->DrawImage(IMAGE_ACHEESEMENTS_CHINA, 0, height - ImageHeight(IMAGE_ACHEESEMENTS_CHINA) - kChinaBottomMargin);

    const Tavo::Point pointer = PointerPosition();
    if (gAchievementsBackRect.Contains(pointer))
        g->DrawImage(IMAGE_ACHEESEMENTS_BACK_HIGHLIGHT, kBackHighlightX, kBackHighlightY);

    for (int32_t id = 0; id < NUM_ACHIEVEMENTS; ++id)
        DrawAchievement(g, id);

    g->DrawImage(IMAGE_ACHEESEMENTS_MORE_ROCK, kMoreRockX, kMoreRockY);
    const bool over = mMoreButtonRect.Contains(pointer);
    Tavo::Image* face = nullptr;
    if (mShowTopButton)
        face = over ? IMAGE_ACHEESEMENTS_TOP_BUTTON_HIGHLIGHT : IMAGE_ACHEESEMENTS_TOP_BUTTON;
    else
        face = over ? IMAGE_ACHEESEMENTS_MORE_BUTTON_HIGHLIGHT : IMAGE_ACHEESEMENTS_MORE_BUTTON;
    g->DrawImage(face, kMoreRockX, kMoreRockY);
}

void AchievementsWidget::DrawAchievement(Tavo::Graphics* g, int32_t id)
{
    // Ids fill the list row by row: id 5 is row 2, column 1, with its icon at (410, 292).
    const int row = id / 2;
    const int column = id % 2;
    const PlayerProfile* profile = mHost->GetProfile();
    // Without a player every entry is drawn as unearned.
    const bool earned = profile != nullptr && profile->mAchievements[id];

    // The cels are 70 pixels square whatever cel grid the sheet declares.
    const Tavo::Rect cel{(id % kIconsPerSheetRow) * kIconCel, (id / kIconsPerSheetRow) * kIconCel, kIconCel, kIconCel};
    g->colorizeImages = true;
    // White leaves the icon's colours alone; only the alpha fades an unearned one.
    g->color = Tavo::Color{255, 255, 255, earned ? kEarnedAlpha : kUnearnedAlpha};
    const Tavo::Rect icon{kIconX[column], kRowPitch * row + kIconY, kIconSize, kIconSize};
    g->DrawImageStretched(IMAGE_ACHEESEMENTS_ICONS, icon, cel);
    g->colorizeImages = false;
    g->color = Tavo::kColorWhite;

    const AchievementDefinition& definition = AchievementTable[static_cast<size_t>(id)];
    // The English text serves both as the key of the lookup and as its default.
    const std::string englishName(definition.mName);
    const std::string englishDescription(definition.mDescription);
    if (FONT_DERADAVOZIRIDIZ15 != nullptr)
        FONT_DERADAVOZIRIDIZ15->DrawString(g, kTextX[column], kRowPitch * row + kNameY,
                                           mHost->GetString(englishName, englishName), kNameColor);
    if (FONT_DERADAVOZIRIDIZ12 != nullptr)
    {
        // The wrapped writer is passed neither font nor colour, so both are set on g beforehand.
        g->font = FONT_DERADAVOZIRIDIZ12;
        g->color = Tavo::kColorWhite;
        g->WriteWordWrapped(Tavo::Rect{kTextX[column], kRowPitch * row + kDescriptionY, kDescriptionWidth,
                                       kDescriptionHeight},
                            mHost->GetString(englishDescription, englishDescription), kDescriptionLineSpacing, -1);
    }
}
