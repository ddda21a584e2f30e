/*
 * Renders one animation frame of a plant, zombie or mower into a new memory image that the caller
 * then owns. The Make functions check the index, choose a layout, create a blank picture and open
 * a graphics over it, whose scale and colour carry the layout's settings into DrawReanimFrame.
 * Zombies with the common body and the boss have their own routines, as they combine several
 * animations or passes. Each animation lives in a stack record only while it is drawn, and only
 * render group 0 is drawn, so moving a track into or out of that group decides whether it shows.
 */
#include <initializer_list>
#include <iterator>

#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "game/units/reanim_image_cache.h"
#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

namespace
{
// These select special cases by animation type and not by plant or zombie kind, so kinds that
// share an animation share the treatment.
constexpr ReanimType kSunflowerReanim = ReanimType(7);
constexpr ReanimType kZiroMowerReanim = ReanimType(8);
constexpr ReanimType kZombieReanim = ReanimType(21);
constexpr ReanimType kBossReanim = ReanimType(74);
constexpr ReanimType kCornpultReanim = ReanimType(76);
constexpr ReanimType kPoolCleanerReanim = ReanimType(90);
constexpr ReanimType kRoofCleanerReanim = ReanimType(91);
constexpr ReanimType kBossDriverReanim = ReanimType(95);
constexpr ReanimType kFlagPoleReanim = ReanimType(142);

// Indexed by the variation minus VARIATION_MARIGOLD_WHITE: variation 2 takes the first colour and
// 12 the last, at index 10.
constexpr Tavo::Color kPetalColors[] = {
    {255, 255, 255, 255}, {230, 30, 195, 255},  {250, 125, 5, 255},   {255, 145, 215, 255},
    {160, 255, 245, 255}, {230, 30, 30, 255},   {5, 130, 255, 255},   {195, 55, 235, 255},
    {235, 210, 255, 255}, {255, 245, 55, 255},  {180, 255, 105, 255},
};
// 12 - 2 + 1 = 11 colours. A colour or variation added on one side alone stops the build, where it
// would otherwise shift the colours or read past the table.
static_assert(std::size(kPetalColors) == VARIATION_MARIGOLD_LIGHT_GREEN - VARIATION_MARIGOLD_WHITE + 1);

// An animation record on the stack. However its drawing ends (a definition that cannot be loaded
// throws), its attachments are killed and its track states go back to their pool.
class FrameRecord
{
public:
    FrameRecord(float x, float y, ReanimType type)
    {
        mRecord.Reset();
        mRecord.InitType(x, y, type);
    }
    ~FrameRecord() { mRecord.FreeTrackStates(); }
    // A copy would give the same track states back to their pool twice.
    FrameRecord(const FrameRecord&) = delete;
    FrameRecord& operator=(const FrameRecord&) = delete;

    Reanimation* operator->() { return &mRecord; }
    Reanimation& operator*() { return mRecord; }

private:
    Reanimation mRecord;
};

// A named track's render group; nothing when the animation lacks the track, which a plain lookup
// would take as track 0.
void SetGroupIfPresent(Reanimation& reanim, const char* track, int32_t group)
{
    if (reanim.HasTrack(track))
        reanim.SetTrackRenderGroup(track, group);
}

// How one plant picture is made: its size in pixels, the scale, the place of the animation in it
// and the clips. Clips are drawn in list order, so the last lies on top; the threepeater's middle
// entry, head 2, is drawn after heads 1 and 3. The list does not own its array, which lives as
// long as the layout it was written in, so pass layouts by reference.
struct PlantLayout
{
    int32_t seedType;
    int width;
    int height;
    float scale;
    float x;
    float y;
    std::initializer_list<const char*> clips;
};

constexpr int kPlantSize = 120;
constexpr float kPlantX = 20.0f;
constexpr float kPlantY = 20.0f;
constexpr Tavo::Color kExplodeONutTint{255, 64, 64, 255};

// The seed types whose picture differs from a 120 x 120 "anim_idle" at (20, 20).
const PlantLayout kPlantLayouts[] = {
    {POTATO_MINE, kPlantSize, kPlantSize, 0.85f, 32, 32, {"anim_armed"}},
    {COFFEE_BEAN, kPlantSize, kPlantSize, 0.8f, 32, 32, {"anim_idle"}},
    {PEASHOOTER, kPlantSize, kPlantSize, 1, kPlantX, kPlantY, {"anim_idle", "anim_head_idle"}},
    {SNOW_PEA, kPlantSize, kPlantSize, 1, kPlantX, kPlantY, {"anim_idle", "anim_head_idle"}},
    {REPEATER, kPlantSize, kPlantSize, 1, kPlantX, kPlantY, {"anim_idle", "anim_head_idle"}},
    {GATLING_PEA, kPlantSize, kPlantSize, 1, kPlantX, kPlantY, {"anim_idle", "anim_head_idle"}},
    {REPEATER_LEFT, kPlantSize, kPlantSize, 1, kPlantX, kPlantY, {"anim_idle", "anim_head_idle"}},
    {SPLIT_PEA, kPlantSize, kPlantSize, 1, kPlantX, kPlantY, {"anim_idle", "anim_head_idle", "anim_splitpea_idle"}},
    {THREEPEATER, kPlantSize, kPlantSize, 1, kPlantX, kPlantY,
     {"anim_idle", "anim_head_idle1", "anim_head_idle3", "anim_head_idle2"}},
    {TALL_NUT, kPlantSize, 160, 1, kPlantX, 40, {"anim_idle"}},
    {MELON_PULT, 160, kPlantSize, 1, 40, kPlantY, {"anim_idle"}},
    {WINTER_MELON, 160, kPlantSize, 1, 40, kPlantY, {"anim_idle"}},
    {COB_CANNON, 200, kPlantSize, 1, kPlantX, kPlantY, {"anim_idle"}},
};
// Its seed type is never compared, since LayoutOf falls back to it only after the table has no
// match.
const PlantLayout kDefaultPlantLayout{SEED_NONE, kPlantSize, kPlantSize, 1, kPlantX, kPlantY, {"anim_idle"}};

const PlantLayout& LayoutOf(int32_t seedType)
{
    for (const PlantLayout& layout : kPlantLayouts)
    {
        if (layout.seedType == seedType)
            return layout;
    }
    return kDefaultPlantLayout;
}

// One row per mower index. A null clip leaves the animation as InitType set it up; rows 0 and 3
// share one animation and differ only in the clip.
struct MowerLayout
{
    ReanimType type;
    float scale;
    float y;
    const char* clip;
};

const MowerLayout kMowerLayouts[kNumCachedMowers] = {
    {kZiroMowerReanim, 0.85f, 0, "anim_normal"},
    {kPoolCleanerReanim, 0.8f, 25, nullptr},
    {kRoofCleanerReanim, 0.85f, 0, nullptr},
    {kZiroMowerReanim, 0.85f, 0, "anim_tricked"},
};

// With the body at (40, 40), this leaves a margin to the left and above for parts that reach
// beyond its corner.
constexpr int kZombieWidth = 200;
constexpr int kZombieHeight = 210;
constexpr float kZombieX = 40.0f;
constexpr float kZombieY = 40.0f;

// A graphics over the picture with filtering on.
Tavo::Graphics PictureGraphics(Tavo::MemoryImage* image)
{
    // The graphics only points at the picture, so the image must stay alive while it is drawn
    // into.
    Tavo::Graphics g(image);
    g.linearFilter = true;
    return g;
}

// The common zombie body with the layers of the kind; the flag zombie's pole is drawn behind it.
void DrawZombieBody(Tavo::Graphics& g, int32_t kind)
{
    FrameRecord body(kZombieX, kZombieY, kZombieReanim);
    body->PlayAnimRange("anim_idle");
    Zombie::SetupReanimLayers(&*body, kind);
    // Only group 0 is drawn below, so the door has to be in that group to appear in the picture.
    if (kind == SCREEN_DOOR_ZOMBIE)
        SetGroupIfPresent(*body, "anim_screendoor", 0);
    if (kind == FLAG_ZOMBIE)
    {
        FrameRecord flag(kZombieX, kZombieY, kFlagPoleReanim);
        flag->PlayAnimRange("Zombie_flag");
        flag->DrawRenderGroup(&g, 0);
    }
    body->DrawRenderGroup(&g, 0);
}

// The boss's head with its driver drawn between the head's back parts and its front parts.
void DrawBoss(Tavo::Graphics& g)
{
    // The animation's origin lies far to the left of and above the picture, which brings the head
    // into its 200 x 210 pixels.
    FrameRecord boss(-524.0f, -88.0f, kBossReanim);
    boss->PlayAnimRange("anim_head_idle");
    FrameRecord driver(46.0f, 22.0f, kBossDriverReanim);
    driver->PlayAnimRange("anim_idle");
    boss->DrawRenderGroup(&g, 0);
    driver->DrawRenderGroup(&g, 0);
    // The first pass drew the whole head and the driver now covers it. Hiding the back parts and
    // drawing again puts just the front parts over the driver. Hidden before the first pass, the
    // back parts would be absent from the picture.
    for (const char* back : {"boss_body1", "boss_neck", "boss_head2"})
        SetGroupIfPresent(*boss, back, -1);
    boss->DrawRenderGroup(&g, 0);
}
} // namespace

void ReanimImageCache::DrawReanimFrame(Tavo::Graphics* g, float x, float y, ReanimType type, const char* clip,
                                       int32_t variation)
{
    FrameRecord frame(x, y, type);
    Reanimation& reanim = *frame;
    // An animation without the clip keeps the state that InitType gave it.
    if (clip != nullptr && reanim.HasTrack(clip))
        reanim.PlayAnimRange(clip);
    if (type == kCornpultReanim)
        Plant::SetupReanimLayers(&reanim, KERNEL_PULT);
    else if (type == kSunflowerReanim)
        reanim.mAnimTime = 0.15f;
    SetGroupIfPresent(reanim, "anim_waterline", -1);
    // The colour counts only while the graphics has colouring on. This is how the tint of the
    // explode-o-nut reaches the animation.
    if (g->colorizeImages)
        reanim.mColorOverride = g->color;
    // The layout's scale is applied through the matrix diagonal; the potato mine's 0.85, for
    // example, goes into both entries.
    reanim.mOverlayMatrix.m[0][0] = g->scaleX;
    reanim.mOverlayMatrix.m[1][1] = g->scaleY;

    // This comes after the caller's clip was set, so the garden, sprout and aquarium variations
    // replace that clip with their own. The marigold and imitater variations keep it and change
    // only colour or filter.
    if (variation == VARIATION_IMITATER)
        reanim.mFilterEffect = 0;
    else if (variation == VARIATION_IMITATER_LESS)
        reanim.mFilterEffect = 1;
    else if (variation >= VARIATION_MARIGOLD_WHITE && variation <= VARIATION_MARIGOLD_LIGHT_GREEN)
    {
        // Variation 4, for example, takes index 2, the orange {250, 125, 5}. The track is tested
        // first because a missing name would colour track 0.
        if (reanim.HasTrack("Marigold_petals") && reanim.mTrackInstances != nullptr)
            reanim.mTrackInstances[reanim.TrackIndexByName("Marigold_petals")].mTrackColor =
                kPetalColors[variation - VARIATION_MARIGOLD_WHITE];
    }
    else if (variation == VARIATION_ZEN_GARDEN)
        reanim.PlayAnimRange("anim_zengarden");
    else if (variation == VARIATION_ZEN_GARDEN_WATER)
        reanim.PlayAnimRange("anim_waterplants");
    else if (variation == VARIATION_SPROUT_NO_FLOWER)
        reanim.PlayAnimRange("anim_idle_noflower");
    else if (variation == VARIATION_AQUARIUM)
        reanim.PlayAnimRange("anim_idle_aquarium");

    reanim.DrawRenderGroup(g, 0);
}

std::unique_ptr<Tavo::MemoryImage> ReanimImageCache::MakePlantImage(int32_t seedType, int32_t variation)
{
    const PlantDefinition* definition = FindPlantDefinition(seedType);
    // A seed type may have a definition and still lie past the cached range; it gets no picture
    // either.
    if (definition == nullptr || seedType >= kNumCachedPlants)
        return nullptr;
    const PlantLayout& layout = LayoutOf(seedType);
    std::unique_ptr<Tavo::MemoryImage> image = MakeBlankImage(layout.width, layout.height);
    Tavo::Graphics g = PictureGraphics(image.get());
    // DrawReanimFrame reads the scale from the graphics, so it must be set before the first clip
    // is drawn.
    g.scaleX = layout.scale;
    g.scaleY = layout.scale;
    if (seedType == EXPLODE_O_NUT)
    {
        g.colorizeImages = true;
        g.color = kExplodeONutTint;
    }
    // Each clip draws a fresh instance, so the heads land on top of the body.
    for (const char* clip : layout.clips)
        DrawReanimFrame(&g, layout.x, layout.y, ReanimType(definition->mReanimType), clip, variation);
    return image;
}

std::unique_ptr<Tavo::MemoryImage> ReanimImageCache::MakeZombieImage(int32_t index)
{
    if (index < 0 || index >= kNumCachedZombies || index == kNumZombieTypes)
        return nullptr;
    // Index 34 is a second picture of the pole-vaulter and has no row of its own, so the
    // definition is looked up by kind while the index still tells the two pictures apart.
    const int32_t kind = index == kCachedZombieVaulterIdle ? int32_t(POLE_VAULTING_ZOMBIE) : index;
    const ReanimType type = ReanimType(gZombieDefs[size_t(kind)].mReanimType);
    std::unique_ptr<Tavo::MemoryImage> image = MakeBlankImage(kZombieWidth, kZombieHeight);
    Tavo::Graphics g = PictureGraphics(image.get());
    // The choice goes by the animation, so every kind built on the common body gets its layers
    // from DrawZombieBody.
    if (type == kZombieReanim)
        DrawZombieBody(g, kind);
    else if (type == kBossReanim)
        DrawBoss(g);
    else
    {
        // The index is tested before the pole-vaulter's kind, because index 34 has that kind too;
        // in the other order both pictures would show the walk.
        const char* clip = kind == POGO_ZOMBIE                     ? "anim_pogo"
                           : index == kCachedZombieVaulterIdle     ? "anim_idle"
                           : kind == POLE_VAULTING_ZOMBIE          ? "anim_walk"
                                                                   : "anim_idle";
        // The gargantuar is drawn 20 pixels lower than the others, at y 60 instead of 40.
        DrawReanimFrame(&g, kZombieX, kind == GARGANTUAR ? 60.0f : kZombieY, type, clip, VARIATION_NORMAL);
    }
    return image;
}

std::unique_ptr<Tavo::MemoryImage> ReanimImageCache::MakeMowerImage(int32_t index)
{
    if (index < 0 || index >= kNumCachedMowers)
        return nullptr;
    const MowerLayout& layout = kMowerLayouts[index];
    // All mowers share this size and x 10; only scale, y, animation and clip come from the row.
    std::unique_ptr<Tavo::MemoryImage> image = MakeBlankImage(90, 100);
    Tavo::Graphics g = PictureGraphics(image.get());
    g.scaleX = layout.scale;
    g.scaleY = layout.scale;
    DrawReanimFrame(&g, 10.0f, layout.y, layout.type, layout.clip, VARIATION_NORMAL);
    return image;
}
