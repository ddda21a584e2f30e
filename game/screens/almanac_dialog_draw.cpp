/*
 * Paints the almanac's three pages, back to front: background and title, then the grid of packets
 * or cards, then the ground with the live plant or zombie on it, and last the card with its texts.
 * Drawing changes neither the selection nor the live objects' positions; it reads what the dialog
 * holds and asks the host for the pointer, the pool water and the cached zombie pictures. Whatever
 * needs its own translation, clip, scale or colour works on a copy of the graphics context, so the
 * caller's context stays as it was. Coordinates are the dialog's own unless a helper says
 * otherwise.
 */
#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "effects/text/text_style.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/units/reanim_image_cache.h"
#include "game/board/board_interface.h"
#include "game/board/pool_effect.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/data/zombie_definitions.h"
#include "game/modes/player_progress.h"
#include "game/screens/almanac_dialog.h"
#include "game/screens/almanac_dialog_host.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

namespace
{
constexpr Tavo::Color kIndexTitleColor{220, 220, 220, 255};
constexpr Tavo::Color kPlantTitleColor{213, 159, 43, 255};
constexpr Tavo::Color kZombieTitleColor{0, 196, 0, 255};
constexpr Tavo::Color kWhite{255, 255, 255, 255};
constexpr Tavo::Color kCardTextColor{40, 50, 90, 255};
constexpr Tavo::Color kZombieNameColor{190, 255, 235, 255};
// Added over a window picture in additive mode, so the low alpha of 48 only brightens it a little.
constexpr Tavo::Color kHoverGlow{255, 255, 255, 48};
// Black colorizing removes the picture's own colours, and the alpha of 40 keeps the shape faint.
constexpr Tavo::Color kSilhouette{0, 0, 0, 40};

constexpr int32_t kGroundX = 521;
constexpr int32_t kGroundY = 107;
constexpr int32_t kZombieGroundX = 518;
constexpr int32_t kZombieGroundY = 110;
// The pool water shows in a band right of the plant grid, raised to the ground's height.
constexpr int32_t kWaterClipX = 475;
// The band runs from 475 to 872 (475 + 397) before ClipToDestination cuts it at the edge of the
// destination.
constexpr int32_t kWaterClipWidth = 397;
constexpr int32_t kWaterClipHeight = 500;
constexpr float kWaterRaise = 145.0f;
constexpr int32_t kMaxUnlockedSeeds = 49;
constexpr int32_t kMetalSeedCount = 31;
constexpr int32_t kMetalLevel = 50;
// Negative spacing pulls the following lines up, so hidden {METAL} text leaves no large gap.
constexpr int32_t kMetalHiddenSpacing = -17;

// A shift added to a context's translation: positive x moves right, positive y moves down.
struct Offset
{
    int32_t x;
    int32_t y;
};

// How far each kind's still picture moves inside its window, so the face shows.
Offset PortraitOffset(int32_t zombieType)
{
    switch (zombieType)
    {
    case FLAG_ZOMBIE:
        return {2, 10};
    case CONEHEAD_ZOMBIE:
        return {0, 12};
    case POLE_VAULTING_ZOMBIE:
        return {2, -3};
    case BUCKETHEAD_ZOMBIE:
        return {0, 9};
    case FOOTBALL_ZOMBIE:
        return {-15, -1};
    case DANCING_ZOMBIE:
        return {0, 15};
    case BACKUP_DANCER:
        return {-4, 20};
    case SNORKEL_ZOMBIE:
        return {-10, 0};
    case ZOMBONI:
        return {0, 3};
    case ZOMBIE_BOBSLED_TEAM:
        return {0, -8};
    case DOLPHIN_RIDER_ZOMBIE:
        return {-2, -10};
    case POGO_ZOMBIE:
        return {0, -3};
    case ZOMBIE_YETI:
        return {0, 4};
    case BUNGEE_ZOMBIE:
        return {-4, 3};
    case LADDER_ZOMBIE:
        return {0, -3};
    case CATAPULT_ZOMBIE:
        return {-24, -1};
    case GARGANTUAR:
        return {15, 17};
    case IMP:
        return {-8, -7};
    // Kinds without an entry are drawn at the common position that DrawZombiePortrait gives them.
    default:
        return {0, 0};
    }
}

// How far the big view moves a kind inside its frame.
Offset BigViewOffset(int32_t zombieType)
{
    switch (zombieType)
    {
    case FOOTBALL_ZOMBIE:
    case CATAPULT_ZOMBIE:
        return {-10, 0};
    case ZOMBONI:
        return {-30, 5};
    case BALLOON_ZOMBIE:
        return {0, -20};
    case BUNGEE_ZOMBIE:
        return {15, 0};
    case GARGANTUAR:
        return {0, 40};
    case BOSS:
        // The boss needs by far the largest shift to bring the wanted part of it into the small
        // frame, whose clip does not move with it.
        return {-540, -175};
    default:
        return {0, 0};
    }
}

Tavo::MemoryImage* PlantGround(int32_t seedType)
{
    // Picks the ground picture behind the live plant. Plants named here are the exceptions; the
    // rest are decided by the range test in the default case.
    switch (seedType)
    {
    case SEA_SHROOM:
        return IMAGE_ALMANAC_GROUNDNIGHTPOOL;
    case LILY_PAD:
    case TANGLE_KELP:
    case CATTAIL:
        return IMAGE_ALMANAC_GROUNDPOOL;
    case PLANTERN:
    case MAGNET_SHROOM:
    case GLOOM_SHROOM:
        return IMAGE_ALMANAC_GROUNDNIGHT;
    case FLOWER_POT:
        return IMAGE_ALMANAC_GROUNDROOF;
    default:
        // The range test relies on the order of the seed types: everything from PUFF_SHROOM to
        // DOOM_SHROOM, both included, gets the night ground. A seed type inserted between the two
        // would get it as well.
        return seedType >= PUFF_SHROOM && seedType <= DOOM_SHROOM ? IMAGE_ALMANAC_GROUNDNIGHT
                                                                  : IMAGE_ALMANAC_GROUNDDAY;
    }
}

// These four are also the plants with a pool picture in PlantGround; a new water plant has to be
// added in both places.
bool StandsInWater(int32_t seedType)
{
    return seedType == SEA_SHROOM || seedType == LILY_PAD || seedType == TANGLE_KELP || seedType == CATTAIL;
}

// The clip of the context, narrowed to the rectangle in its own coordinates and cut to its
// destination (an empty cut is all zero).
void ClipToDestination(Tavo::Graphics& g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The clip is kept in destination coordinates, so the context's translation is added here.
    // Translating the context afterwards moves the drawing but not the clip, and the callers rely
    // on that order.
    Tavo::Rect rect{int(float(x) + g.translateX), int(float(y) + g.translateY), width, height};
    const Tavo::Image* destination = g.destination;
    if (destination != nullptr)
        rect = rect.Intersection(Tavo::Rect{0, 0, destination->width, destination->height});
    if (rect.width <= 0 || rect.height <= 0)
        rect = Tavo::Rect{0, 0, 0, 0};
    // This replaces the clip the context had instead of intersecting with it, which is why callers
    // pass a copy.
    g.clipRect = rect;
}

// Looks the key up first and measures the resulting text, so the centring fits the translation.
// Half the width is rounded down: a text 101 wide centred on 400 starts at 350.
void DrawCentredTitle(Tavo::Graphics* g, Tavo::_Font* font, const std::string& key, const Tavo::Color& color,
                      int32_t centreX, int32_t y)
{
    if (font == nullptr)
        return;
    const std::string text = LookupText(key);
    font->DrawString(g, centreX - font->StringWidth(text) / 2, y, text, color);
}

// The rows of the style table that carry the metal flag, as they stood before the zombies page
// changed them; put back when the page is drawn, so {METAL} text elsewhere never depends on it.
class MetalRowsGuard
{
public:
    explicit MetalRowsGuard(bool shown)
    {
        // The first pass only records the rows to change and their old values, and stops once the
        // eight slots are full. The second pass changes just the recorded rows, so the destructor
        // can undo each change.
        for (int i = 0; i < gTextFormatCount && gTextFormatTable != nullptr; ++i)
        {
            TextStyle& row = gTextFormatTable[i];
            if ((row.mFlags & kTextStyleMetal) == 0)
                continue;
            mSaved[size_t(mCount)] = {i, row.mColor.alpha, row.mLineSpacingOffset};
            if (++mCount == int(mSaved.size()))
                break;
        }
        for (int k = 0; k < mCount; ++k)
        {
            TextStyle& row = gTextFormatTable[mSaved[size_t(k)].index];
            // Hidden rows become fully transparent and are pulled together by the negative
            // spacing. The text itself stays in the string, so the caller need not cut anything
            // out of it.
            row.mColor.alpha = shown ? 255 : 0;
            row.mLineSpacingOffset = shown ? 0 : kMetalHiddenSpacing;
        }
    }
    // Runs when the guard leaves its scope, so the guard must outlive the text drawing that
    // depends on the changed rows.
    ~MetalRowsGuard()
    {
        for (int k = 0; k < mCount; ++k)
        {
            TextStyle& row = gTextFormatTable[mSaved[size_t(k)].index];
            row.mColor.alpha = mSaved[size_t(k)].alpha;
            row.mLineSpacingOffset = mSaved[size_t(k)].spacing;
        }
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    MetalRowsGuard(const MetalRowsGuard&) = delete;
    MetalRowsGuard& operator=(const MetalRowsGuard&) = delete;

private:
    struct SavedRow
    {
        int index;
        int alpha;
        int32_t spacing;
    };
    std::array<SavedRow, 8> mSaved{};
    int mCount = 0;
};
} // namespace

bool AlmanacMetalTagsShown(int32_t level, int32_t finished)
{
    // Any one condition is enough. Without a finished adventure level 50 is not above the limit
    // but 51 is, and 31 unlocked plants are not enough but 32 are.
    return finished > 0 || level > kMetalLevel ||
           std::min(UnlockedSeedCountForLevel(level), kMaxUnlockedSeeds) > kMetalSeedCount;
}

void AlmanacDialog::DrawPlantObject(Tavo::Graphics* g) const
{
    if (!mPlant)
        return;
    Tavo::Graphics copy(*g);
    // A plant that is not visible gets no translation, yet its Draw is still called and decides
    // for itself what to do.
    if (mPlant->mVisible)
    {
        copy.translateX += float(mPlant->mX);
        copy.translateY += float(mPlant->mY);
    }
    mPlant->Draw(&copy);
}

void AlmanacDialog::DrawZombieObject(Tavo::Graphics* g) const
{
    if (!mZombie)
        return;
    // The zombie's position goes into a copy's translation, so Draw paints relative to the
    // zombie's own origin.
    Tavo::Graphics copy(*g);
    if (mZombie->mVisible)
    {
        copy.translateX += float(mZombie->mX);
        copy.translateY += float(mZombie->mY);
    }
    mZombie->Draw(&copy);
}

void AlmanacDialog::DrawIndex(Tavo::Graphics* g)
{
    g->DrawImage(IMAGE_ALMANAC_INDEXBACK, 0, 0);
    DrawCentredTitle(g, FONT_GRIMHALL28, "[ZIRO_ALMANAC_INDEX]", kIndexTitleColor, 400, 60);
    // The index page shows both live objects; the plants page draws only the plant, and the
    // zombies page draws its zombie through DrawZombieBigView.
    DrawPlantObject(g);
    DrawZombieObject(g);
}

void AlmanacDialog::DrawPlants(Tavo::Graphics* g)
{
    g->DrawImage(IMAGE_ALMANAC_PLANTBACK, 0, 0);
    DrawCentredTitle(g, FONT_GRIMHALL20, "[ZIRO_ALMANAC_PLANTS]", kPlantTitleColor, 400, 48);
    // The host reports the pointer in screen coordinates; subtracting the dialog's position gives
    // what the hit test expects. Its -1 for no hit matches no seed in the loop, so nothing is
    // highlighted.
    const int32_t hovered = SeedHitTest(mHost.GetMouseX() - x, mHost.GetMouseY() - y);
    for (int32_t seed = 0; seed < kNumAlmanacSeeds; ++seed)
    {
        // A plant the player lacks leaves its place empty; the others do not move up, because
        // SeedRect depends on the type alone.
        if (!mHost.HasSeedType(seed))
            continue;
        const Tavo::Rect place = SeedRect(seed);
        // The Imitater has its own picture in place of a seed packet, so it skips DrawSeedPacket
        // and the packet flash.
        if (seed == IMITATER)
        {
            g->DrawImage(IMAGE_ALMANAC_IMITATER, place.x, place.y);
            if (seed == hovered)
                g->DrawImage(IMAGE_ALMANAC_IMITATER, place.x, place.y);
            continue;
        }
        DrawSeedPacket(g, float(place.x), float(place.y), seed, SEED_NONE, 0.0f, 255, true, false);
        if (seed == hovered)
            g->DrawImage(IMAGE_SEEDPACKETFLASH, place.x, place.y);
    }

    g->DrawImage(PlantGround(mSelectedSeed), kGroundX, kGroundY);
    // The water goes over the ground picture and under the plant. Without a pool effect the ground
    // picture stands alone.
    if (StandsInWater(mSelectedSeed))
    {
        if (PoolEffect* pool = mHost.GetPoolEffect())
        {
            Tavo::Graphics water(*g);
            // The clip is set before the translation, so the band stays in place while the water
            // is raised by 145 inside it.
            ClipToDestination(water, kWaterClipX, 0, kWaterClipWidth, kWaterClipHeight);
            water.translateY -= kWaterRaise;
            pool->Draw(&water, mSelectedSeed == SEA_SHROOM);
        }
    }
    DrawPlantObject(g);
    // The card is painted after the plant and covers whatever reaches under it; the texts follow
    // so that they lie on the card.
    g->DrawImage(IMAGE_ALMANAC_PLANTCARD, 459, 86);
    DrawPlantCard(g);
}

void AlmanacDialog::DrawPlantCard(Tavo::Graphics* g) const
{
    const PlantDefinition* definition = FindPlantDefinition(mSelectedSeed);
    if (definition == nullptr)
        return;
    DrawCentredTitle(g, FONT_DERADAVOZIRIDIZ18YELLOW, Plant::GetNameString(mSelectedSeed, SEED_NONE), kWhite, 617,
                     288);
    DrawTextInRect(g, fmt::format("[{}_DESCRIPTION]", definition->mPlantName), {485, 309, 258, 230}, FONT_FENWABEX12,
                   kCardTextColor, TEXT_JUSTIFY_LEFT);
    // The Imitater's card ends with its description, without cost and recharge lines.
    if (mSelectedSeed == IMITATER)
        return;

    // Doubled braces come out of the formatting as single ones: a cost of 100 gives
    // "{KEYWORD}{COST}:{STAT} 100", in which {COST} is then filled in.
    const std::string cost =
        TranslateWithText(fmt::format("{{KEYWORD}}{{COST}}:{{STAT}} {}", definition->mSeedCost), "{COST}", "[COST]");
    DrawTextInRect(g, cost, {485, 520, 134, 50}, FONT_FENWABEX12, kWhite, TEXT_JUSTIFY_LEFT);

    // Only the exact values 750 and 3000 have wordings of their own; any other recharge time,
    // shorter or longer, reads as very long.
    const char* waitKey = "[WAIT_TIME_VERY_LONG]";
    if (definition->mRefreshTime == 750)
        waitKey = "[WAIT_TIME_SHORT]";
    else if (definition->mRefreshTime == 3000)
        waitKey = "[WAIT_TIME_LONG]";
    // The length is filled in first and the caption second. The closing brace in "{WAIT_TIME}"
    // keeps it from matching the start of "{WAIT_TIME_LENGTH}".
    std::string recharge = TranslateWithText("{KEYWORD}{WAIT_TIME}: {STAT}{WAIT_TIME_LENGTH}", "{WAIT_TIME_LENGTH}",
                                             waitKey);
    recharge = TranslateWithText(recharge, "{WAIT_TIME}", "[WAIT_TIME]");
    DrawTextInRect(g, recharge, {600, 520, 139, 50}, FONT_FENWABEX12, kCardTextColor, TEXT_JUSTIFY_RIGHT);
}

void AlmanacDialog::DrawZombiePortrait(Tavo::Graphics* g, int32_t zombieType, const Tavo::Rect& card) const
{
    ReanimImageCache* cache = mHost.GetReanimImageCache();
    if (cache == nullptr)
        return;
    Tavo::Graphics portrait(*g);
    // Clips to the 72 by 72 inside of the card before the picture is shifted and halved, so the
    // offset chooses which part shows and nothing spills onto neighbouring cards.
    ClipToDestination(portrait, card.x + 2, card.y + 2, 72, 72);
    const Offset offset = PortraitOffset(zombieType);
    // The football zombie's offset of {-15, -1}, for instance, puts its origin at card.x - 14 and
    // card.y - 7.
    portrait.translateX += float(card.x + 1 + offset.x);
    portrait.translateY += float(card.y - 6 + offset.y);
    portrait.scaleX = 0.5f;
    portrait.scaleY = 0.5f;
    if (zombieType == ZOMBIE_YETI && YetiHidden())
    {
        portrait.colorizeImages = true;
        portrait.color = kSilhouette;
    }
    // The pole vaulter is drawn from a separate idle entry of the cache; the other kinds use their
    // own type as the key.
    cache->DrawZombie(&portrait, 0.0f, 0.0f,
                      zombieType == POLE_VAULTING_ZOMBIE ? kCachedZombieVaulterIdle : zombieType);
}

void AlmanacDialog::DrawZombieBigView(Tavo::Graphics* g) const
{
    // A hidden Yeti leaves only the bare ground in the big frame, so the live zombie does not give
    // away what the silhouette conceals.
    if (!mZombie || (mZombie->mZombieType == ZOMBIE_YETI && YetiHidden()))
        return;
    Tavo::Graphics view(*g);
    if (mZombie->mVisible)
    {
        view.translateX += float(mZombie->mX);
        view.translateY += float(mZombie->mY);
    }
    // The frame is placed relative to the zombie's position, from -42 to 155 across and -51 to 136
    // down. It has to come before the kind's offset, which would otherwise move the frame too.
    ClipToDestination(view, -42, -51, 197, 187);
    const int32_t type = mZombie->mZombieType;
    const Offset offset = BigViewOffset(type);
    view.translateX += float(offset.x);
    view.translateY += float(offset.y);
    // The shadow is left out for these four kinds; for the others it is drawn first so that the
    // zombie covers it.
    if (type != ZOMBONI && type != BUNGEE_ZOMBIE && type != CATAPULT_ZOMBIE && type != BOSS)
        mZombie->DrawShadow(&view);
    mZombie->Draw(&view);
}

void AlmanacDialog::DrawZombies(Tavo::Graphics* g)
{
    g->DrawImage(IMAGE_ALMANAC_ZOMBIEBACK, 0, 0);
    DrawCentredTitle(g, FONT_DERADAVOZIRIDIZ24, "[ZIRO_ALMANAC_ZOMBIES]", kZombieTitleColor, 400, 54);
    const int32_t hovered = ZombieHitTest(mHost.GetMouseX() - x, mHost.GetMouseY() - y);
    for (int32_t type = 0; type < kNumAlmanacZombies; ++type)
    {
        const Tavo::Rect card = ZombieCardRect(type);
        // A kind not met yet shows a blank card without portrait or glow.
        if (!ZombieIsShown(type))
        {
            g->DrawImage(IMAGE_ALMANAC_ZOMBIEBLANK, card.x, card.y);
            continue;
        }
        // The two window pictures enclose the portrait: the first lies behind it and the second
        // over it. The glow follows each picture in turn, so the hovered card brightens both
        // behind and in front of the zombie.
        for (Tavo::MemoryImage* window : {IMAGE_ALMANAC_ZOMBIEWINDOW, IMAGE_ALMANAC_ZOMBIEWINDOW2})
        {
            if (window == IMAGE_ALMANAC_ZOMBIEWINDOW2)
                DrawZombiePortrait(g, type, card);
            g->DrawImage(window, card.x, card.y);
            if (type != hovered)
                continue;
            Tavo::Graphics glow(*g);
            glow.drawMode = Tavo::DRAWMODE_ADDITIVE;
            glow.colorizeImages = true;
            glow.color = kHoverGlow;
            glow.DrawImage(window, card.x, card.y);
        }
    }

    // The ground follows the live zombie, not the selection; without one the day ground is used.
    const bool onIce = mZombie && (mZombie->mZombieType == ZOMBONI || mZombie->mZombieType == ZOMBIE_BOBSLED_TEAM);
    g->DrawImage(onIce ? IMAGE_ALMANAC_GROUNDICE : IMAGE_ALMANAC_GROUNDDAY, kZombieGroundX, kZombieGroundY);
    DrawZombieBigView(g);
    g->DrawImage(IMAGE_ALMANAC_ZOMBIECARD, 455, 78);
    DrawZombieCard(g);
}

void AlmanacDialog::DrawZombieCard(Tavo::Graphics* g) const
{
    const ZombieDefinition* definition = FindZombieDefinition(mSelectedZombie);
    if (definition == nullptr)
        return;
    const bool yetiHidden = mSelectedZombie == ZOMBIE_YETI && YetiHidden();
    // Hiding the name is decided apart from the description below, which has its own rule for the
    // Yeti.
    const std::string name = yetiHidden ? std::string("???") : fmt::format("[{}]", definition->mZombieName);
    DrawCentredTitle(g, FONT_DERADAVOZIRIDIZ18GREENINSET, name, kZombieNameColor, 613, 362);

    const int32_t finished = Finished();
    const int32_t level = Level();
    const int32_t firstLevel = definition->mStartingLevel;
    // After a finished adventure every kind counts as met. Before that, a kind that starts at
    // level 6 is met from level 7 on, and at level 6 only once its entry in gZombieTypesKilled is
    // set. The bound on the index is tested before the array is read.
    const bool met = finished >= 1 || firstLevel < level ||
                     (firstLevel == level && mSelectedZombie < kNumZombieTypesKilled &&
                      gZombieTypesKilled[mSelectedZombie]);
    bool described = met;
    // The Yeti follows a stricter rule: with one finished adventure its text appears from level
    // 40, at level 39 it does not, and with two or more it shows at any level.
    if (mSelectedZombie == ZOMBIE_YETI)
        described = finished >= 2 || (finished == 1 && level >= 40 && met);
    const std::string text =
        described ? fmt::format("[{}_DESCRIPTION]", definition->mZombieName) : std::string("[NOT_ENCOUNTERED_YET]");

    // Has to live until the text is drawn; it puts the style rows back when the function returns.
    const MetalRowsGuard metal(AlmanacMetalTagsShown(level, finished));
    const int32_t top = mSelectedZombie == ZOMBONI ? 372 : 377;
    // The description reads from the left, while the short "not encountered" notice is centred
    // both ways in the same box.
    DrawTextInRect(g, text, {484, top, 258, 170}, FONT_FENWABEX12, kCardTextColor,
                   described ? TEXT_JUSTIFY_LEFT : TEXT_JUSTIFY_CENTRE_VCENTRE);
}
