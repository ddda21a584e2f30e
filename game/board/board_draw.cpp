/*
 * Draws the board by depth instead of by object type. Draw refreshes the frame rate sample and
 * then has BuildRenderList gather live objects and fixed layers into mRenderList, each with an
 * order number, and sort them; DrawRenderItem then paints the items one by one according to their
 * kind. Objects of a row get orders spaced 10000 apart, while the backdrop, interface, fog and
 * fade use fixed numbers between and above them. Items point straight at pool records or carry a
 * small parameter, so the list is good only for the frame it was built for.
 */
#include <algorithm>
#include <initializer_list>

#include "effects/core/curves.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/image.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene_host.h"
#include "game/board/zen_garden.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"

namespace
{
// In milliseconds, like the host clock it is compared with.
constexpr int64_t kFrameSampleInterval = 10000;
// The bases used with rows are for row 0, and each further row adds 10000. Ice in row 2 gets
// 220002 and a shadow there 220003, so the shadow lies just over the ice of its own row.
constexpr int32_t kZombieShadowBase = 200003;
constexpr int32_t kBungeeTargetBase = 305001;
constexpr int32_t kIceBase = 200002;
constexpr int32_t kNeedBubbleBase = 307000;
// Magnet items on their way fly above every row's plants and zombies.
constexpr int32_t kMagnetItemsOrder = 399999;
// DrawBossPart receives the part number, while these values place the parts between the rows; see
// AddBossRenderItems for the rows that are chosen.
constexpr int32_t kBossPartBase = 304002;
constexpr int32_t kBossLowerPartBase = 304003;
constexpr int32_t kBossUpperPartOrder = 344002;
// The zombie phases that draw no shadow: dying, rising, in the air, under ground or water.
constexpr int32_t kShadowlessPhases[] = {PHASE_DYING,
                                         PHASE_POLE_VAULTING,
                                         PHASE_RISING,
                                         PHASE_BOBSLED_JUMPING_OFF,
                                         PHASE_DIGGER_TUNNELING,
                                         PHASE_DIGGER_SURFACING,
                                         PHASE_DIGGER_STOPPED,
                                         PHASE_DIGGER_SURFACING_EMPTY,
                                         PHASE_BACKUP_RISING,
                                         PHASE_DOLPHIN_INTO_POOL,
                                         PHASE_SNORKEL_INTO_POOL};
constexpr int32_t kShadowlessHeights[] = {HEIGHT_DRAGGED_UNDER, HEIGHT_IN_TO_HOUSE, HEIGHT_HELD_BY_BUNGEE};

// Takes a braced list written at the call. The array version below is needed as well, because a
// named array doesn't convert to an initializer list.
bool IsAmong(std::initializer_list<int32_t> values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

template <size_t N>
bool IsAmong(const int32_t (&values)[N], int32_t value)
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// Draws a visible record's picture with the context moved to its corner.
template <typename DrawFn>
void DrawTranslated(Tavo::Graphics* g, const GameObject& object, DrawFn&& draw)
{
    if (!object.mVisible)
        return;
    // The offset is undone by subtraction and not from a saved copy, so draw must leave both the
    // context's translation and the object's position as it found them.
    g->translateX += float(object.mX);
    g->translateY += float(object.mY);
    draw();
    g->translateX -= float(object.mX);
    g->translateY -= float(object.mY);
}
} // namespace

void Board::Draw(Tavo::Graphics* g)
{
    // Nothing is painted behind these two dialogs, and such a call isn't counted as a frame
    // either.
    if (mHost.IsDialogOpen(DIALOG_STORE) || mHost.IsDialogOpen(DIALOG_ALMANAC))
        return;
    g->linearFilter = true;
    SampleFrameRate();
    DrawGameObjects(g);
}

// Opens a new sampling window at the present time, so that time spent before the call doesn't
// count against the next rate. The lowest rate found so far is kept.
void Board::ResetFrameRateSample()
{
    const int64_t now = mHost.GetMilliseconds();
    mFrameSampleStart = now;
    mLastFrameSample = now;
    mFramesDrawn = 1;
    mFramesAtLastSample = 1;
}

void Board::SampleFrameRate()
{
    // Until the cut scene has preloaded, each frame restarts the window in the else branch, which
    // keeps slow loading frames out of mLowestFrameRate.
    if (mFramesDrawn != 0 && mCutScene->mPreloaded)
    {
        const int64_t now = mHost.GetMilliseconds();
        const int64_t elapsed = now - mLastFrameSample;
        if (elapsed > kFrameSampleInterval)
        {
            // Only frames since the last sample count. The division is on integers and drops the
            // fraction: 500 frames in 10010 ms give 500500 / 10010 = 50.
            const int64_t frames = int64_t(mFramesDrawn) - mFramesAtLastSample;
            const float rate = float((frames * 1000 + 500) / elapsed);
            mLowestFrameRate = std::min(mLowestFrameRate, rate);
            mLastFrameSample = now;
            mFramesAtLastSample = mFramesDrawn;
        }
    }
    else
    {
        const int64_t now = mHost.GetMilliseconds();
        mFrameSampleStart = now;
        mLastFrameSample = now;
        mFramesAtLastSample = 1;
        mFramesDrawn = 1;
    }
    // Counts the present frame in both branches, after the sample is taken.
    ++mFramesDrawn;
}

// The render list asks this to choose between fog and storm, and DrawRenderItem asks it again
// before repeating the interface, so both have to get the same answer within a frame.
bool Board::IsStormLevel() const
{
    return IsStormyNightLevel(Mode(), mLevel);
}

// Refills the one list the board owns and returns a reference to it, so the next call overwrites
// what an earlier caller still holds. mCutScene and mCursorPreview are used without a null check
// and must exist by then.
const RenderList& Board::BuildRenderList()
{
    RenderList& list = mRenderList;
    list.Clear();
    const GameMode mode = Mode();
    const GameScene scene = mHost.GetGameScene();

    // The pools are walked by slot because a record's slot is stored along with its pool. Slots
    // below the high-water mark may be free, so IsLiveSlot has to be asked before RecordAt, and a
    // live slot may still hold an object already marked dead.
    for (uint32_t slot = 0; slot < mPlants.HighWater(); ++slot)
    {
        if (!mPlants.IsLiveSlot(slot))
            continue;
        const Plant& plant = *mPlants.RecordAt(slot);
        // A plant with a nonzero bungee state gets no item at all, neither for itself nor for its
        // bubble or magnet items.
        if (plant.mDead || plant.mBungeeState != 0)
            continue;
        list.AddRecord(RENDER_ITEM_PLANT, plant.mRenderOrder, &plant, RENDER_POOL_PLANTS, slot);
        if (mode == GAMEMODE_ZEN_GARDEN && plant.mPottedPlantIndex != -1)
            list.AddRecord(RENDER_ITEM_PLANT_NEED_BUBBLE, kNeedBubbleBase + y, &plant, RENDER_POOL_PLANTS, slot);
        // The flying items get an entry of their own, since the plant stays at its row's depth
        // while they go over the rows.
        if ((plant.mSeedType == MAGNET_SHROOM || plant.mSeedType == GOLD_MAGNET) && plant.HasMovingMagnetItems())
            list.AddRecord(RENDER_ITEM_PLANT_MAGNET_ITEMS, kMagnetItemsOrder, &plant, RENDER_POOL_PLANTS, slot);
    }
    for (uint32_t slot = 0; slot < mCoins.HighWater(); ++slot)
    {
        if (!mCoins.IsLiveSlot(slot) || mCoins.RecordAt(slot)->mDead)
            continue;
        const Coin& coin = *mCoins.RecordAt(slot);
        list.AddRecord(RENDER_ITEM_COIN, coin.mRenderOrder, &coin, RENDER_POOL_COINS, slot);
    }
    for (uint32_t slot = 0; slot < mZombies.HighWater(); ++slot)
    {
        if (!mZombies.IsLiveSlot(slot) || mZombies.RecordAt(slot)->mDead)
            continue;
        const Zombie& zombie = *mZombies.RecordAt(slot);
        // The boss is split into parts at several depths, so it skips the single zombie item and
        // the shadow that follow.
        if (zombie.mZombieType == BOSS)
        {
            AddBossRenderItems(list, zombie);
            continue;
        }
        list.AddRecord(RENDER_ITEM_ZOMBIE, zombie.mRenderOrder, &zombie, RENDER_POOL_ZOMBIES, slot);
        bool shadow = !IsAmong(kShadowlessPhases, zombie.mPhase) && zombie.mZombieType != ZOMBONI &&
                      zombie.mZombieType != CATAPULT_ZOMBIE && !IsAmong(kShadowlessHeights, zombie.mHeightState) &&
                      !zombie.mInPool;
        // A bungee zombie loses its shadow when it's a street or display one, or as soon as it has
        // grabbed a plant.
        if (zombie.mZombieType == BUNGEE_ZOMBIE &&
            (zombie.mFromWave == kZombieFromWaveStreet || zombie.mFromWave == kZombieFromWaveDisplay ||
             zombie.mGrabbedPlantId != 0))
            shadow = false;
        // In this mode only display zombies keep a shadow.
        if (mode == GAMEMODE_INVISIGHOUL && zombie.mFromWave != kZombieFromWaveDisplay)
            shadow = false;
        if (shadow)
            list.AddRecord(RENDER_ITEM_ZOMBIE_SHADOW, zombie.mRow * 10000 + kZombieShadowBase, &zombie,
                           RENDER_POOL_ZOMBIES, slot);
        // Added for each bungee zombie; DrawBungeeTarget decides later whether there is anything
        // to show.
        if (zombie.mZombieType == BUNGEE_ZOMBIE)
            list.AddRecord(RENDER_ITEM_BUNGEE_TARGET, zombie.mRow * 10000 + kBungeeTargetBase, &zombie,
                           RENDER_POOL_ZOMBIES, slot);
    }
    for (uint32_t slot = 0; slot < mProjectiles.HighWater(); ++slot)
    {
        if (!mProjectiles.IsLiveSlot(slot) || mProjectiles.RecordAt(slot)->mDead)
            continue;
        const Projectile& projectile = *mProjectiles.RecordAt(slot);
        list.AddRecord(RENDER_ITEM_PROJECTILE, projectile.mRenderOrder, &projectile, RENDER_POOL_PROJECTILES, slot);
        // Uses the same base as zombie shadows, so the shadow lies at ground depth in the
        // projectile's row whatever order the projectile itself has.
        list.AddRecord(RENDER_ITEM_PROJECTILE_SHADOW, projectile.mRow * 10000 + kZombieShadowBase, &projectile,
                       RENDER_POOL_PROJECTILES, slot);
    }
    for (uint32_t slot = 0; slot < mZiroMowers.HighWater(); ++slot)
    {
        if (!mZiroMowers.IsLiveSlot(slot) || mZiroMowers.RecordAt(slot)->mDead)
            continue;
        const ZiroMower& mower = *mZiroMowers.RecordAt(slot);
        list.AddRecord(RENDER_ITEM_ZIRO_MOWER, mower.mRenderOrder, &mower, RENDER_POOL_ZIRO_MOWERS, slot);
    }
    if (EffectSystem* effects = g_effectSystem)
    {
        if (effects->mParticleHolder)
        {
            const Tavo::IdPool<ParticleSystem>& systems = effects->mParticleHolder->mParticleSystemPool;
            for (uint32_t slot = 0; slot < systems.HighWater(); ++slot)
            {
                if (!systems.IsLiveSlot(slot))
                    continue;
                const ParticleSystem& system = *systems.RecordAt(slot);
                // Attached systems get no entry of their own here, and neither do reanimations
                // with mManualUpdate set further down.
                if (system.mDead || system.mAttached)
                    continue;
                list.AddRecord(RENDER_ITEM_PARTICLE_SYSTEM, system.mRenderOrder, &system,
                               RENDER_POOL_PARTICLE_SYSTEMS, slot);
            }
        }
        if (effects->mReanimationHolder)
        {
            const Tavo::IdPool<Reanimation>& reanimations = *effects->mReanimationHolder;
            for (uint32_t slot = 0; slot < reanimations.HighWater(); ++slot)
            {
                if (!reanimations.IsLiveSlot(slot))
                    continue;
                const Reanimation& reanimation = *reanimations.RecordAt(slot);
                if (reanimation.mDead || reanimation.mManualUpdate)
                    continue;
                list.AddRecord(RENDER_ITEM_REANIMATION, reanimation.mRenderOrder, &reanimation,
                               RENDER_POOL_REANIMATIONS, slot);
            }
        }
    }
    for (uint32_t slot = 0; slot < mGridItems.HighWater(); ++slot)
    {
        if (!mGridItems.IsLiveSlot(slot) || mGridItems.RecordAt(slot)->mDead)
            continue;
        const GridItem& item = *mGridItems.RecordAt(slot);
        list.AddRecord(RENDER_ITEM_GRID_ITEM, item.mRenderOrder, &item, RENDER_POOL_GRID_ITEMS, slot);
        // The bubble's depth follows the item's height on the screen: at mPosY 200 it is 170 +
        // 307000 = 307170.
        if (mode == GAMEMODE_ZEN_GARDEN && item.mType == GRIDITEM_SNORVEL)
            list.AddRecord(RENDER_ITEM_SNAIL_BUBBLE, int32_t(item.mPosY - 30.0f) + kNeedBubbleBase, &item,
                           RENDER_POOL_GRID_ITEMS, slot);
    }
    // Ice has no object behind it. The layer's parameter carries the row, which DrawRenderItem
    // hands to DrawIce.
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        if (mIceCountdown[row] != 0)
            list.AddLayer(RENDER_ITEM_ICE, row * 10000 + kIceBase, uint32_t(row));
    }

    list.AddLayer(RENDER_ITEM_BACKDROP, 100000);
    // The lower interface normally waits above the top interface, just under the fade. In play,
    // after a loss, and in the cut scene, tutorial and advice cases below, it drops to 100001,
    // right over the backdrop, so that objects on the lawn pass in front of it.
    int32_t bottomOrder = 800000;
    if (scene == SCENE_PLAYING || scene == SCENE_ZOMBIES_WON || mCutScene->ShowsInterfaceBelowObjects() ||
        mTutorialState == TUTORIAL_SHOVEL_PICKUP || mTutorialState == TUTORIAL_SHOVEL_DIG ||
        mTutorialState == TUTORIAL_SHOVEL_KEEP_DIGGING || mAdviceShown == 62)
        bottomOrder = 100001;
    list.AddLayer(RENDER_ITEM_UI_BOTTOM, bottomOrder);
    list.AddLayer(RENDER_ITEM_COIN_BANK, 600000);
    list.AddLayer(RENDER_ITEM_UI_TOP, 700000);
    list.AddLayer(RENDER_ITEM_FADE, 900000);
    if (scene == SCENE_ZOMBIES_WON)
    {
        const bool roof = mBackground == BACKGROUND_ROOF || mBackground == BACKGROUND_NIGHT_ROOF;
        list.AddLayer(RENDER_ITEM_DOOR_MASK, roof ? 301004 : 331002);
    }
    // Fog and storm exclude each other on a storm level: the fog background alone isn't enough to
    // get the fog layer there.
    if (mBackground == BACKGROUND_FOG && !IsStormLevel() && mode != GAMEMODE_INVISIGHOUL)
        list.AddLayer(RENDER_ITEM_FOG, 500000);
    if (IsStormLevel() || mode == GAMEMODE_ITS_RAINING_SEEDS)
        list.AddLayer(RENDER_ITEM_STORM, 500003);
    list.AddRecord(RENDER_ITEM_CURSOR_PREVIEW, mCursorPreview->mRenderOrder, mCursorPreview.get(),
                   RENDER_POOL_CURSOR_PREVIEW, 0);

    // Has to come after the last addition, as items are added by type and not by depth.
    list.Sort();
    return list;
}

// Adds the boss as layers that carry only a part number. DrawRenderItem looks the boss up again
// through GetBossZombie when it paints them.
void Board::AddBossRenderItems(RenderList& list, const Zombie& boss) const
{
    int32_t row0 = 1;
    int32_t row1 = 3;
    int32_t row3 = 4;
    // Part 3 normally goes to 344003, just over part 2 at 344002. For a dying boss it falls back
    // to 314003, behind the parts of the rows in front.
    if (boss.mDead || boss.IsDying())
        row3 = 1;
    else if (boss.mPhase == PHASE_BOSS_STOMPING)
    {
        // The stomping foot comes down in front of the row it stomps.
        const Reanimation* body = FindReanimationById(boss.mBodyReanimId);
        // The shift holds only for the middle of the animation, with both ends excluded. Variant 1
        // moves part 0 from 314002 to 324002; before and after that window the part is back at its
        // usual depth.
        if (body != nullptr && body->mAnimTime > 0.25f && body->mAnimTime < 0.75f)
        {
            if (boss.mBossVariant == 1)
                row0 = 2;
            else if (boss.mBossVariant == 3)
                row1 = 4;
        }
    }
    list.AddLayer(RENDER_ITEM_BOSS_PART, row0 * 10000 + kBossPartBase, 0);
    list.AddLayer(RENDER_ITEM_BOSS_PART, row1 * 10000 + kBossPartBase, 1);
    list.AddLayer(RENDER_ITEM_BOSS_PART, kBossUpperPartOrder, 2);
    list.AddLayer(RENDER_ITEM_BOSS_PART, row3 * 10000 + kBossLowerPartBase, 3);
    // The ball goes by its own order, which may differ from the boss's rows, and is left out when
    // it's gone or dead.
    if (const Reanimation* ball = FindReanimationById(boss.mBossBallReanimId); ball != nullptr && !ball->mDead)
        list.AddLayer(RENDER_ITEM_BOSS_PART, ball->mRenderOrder, 4);
}

void Board::DrawGameObjects(Tavo::Graphics* g)
{
    for (const RenderItem& item : BuildRenderList())
        DrawRenderItem(g, item);
}

// An item's kind decides what mObject really points to, so the casts below are right only as long
// as each kind is added with the same type in BuildRenderList. An unknown kind draws nothing.
void Board::DrawRenderItem(Tavo::Graphics* g, const RenderItem& item)
{
    switch (item.mKind)
    {
    // Body and shadow share one case because both are drawn relative to the projectile's corner;
    // the plant and zombie cases are paired in the same way.
    case RENDER_ITEM_PROJECTILE:
    case RENDER_ITEM_PROJECTILE_SHADOW:
    {
        const auto& projectile = *static_cast<const Projectile*>(item.mObject);
        if (!projectile.mVisible)
            return;
        g->translateX += float(projectile.mX);
        g->translateY += float(projectile.mY);
        if (item.mKind == RENDER_ITEM_PROJECTILE)
            projectile.Draw(g);
        else
            DrawProjectileShadow(g, projectile);
        g->translateX -= float(projectile.mX);
        g->translateY -= float(projectile.mY);
        return;
    }
    case RENDER_ITEM_PLANT:
    case RENDER_ITEM_PLANT_MAGNET_ITEMS:
    {
        const auto& plant = *static_cast<const Plant*>(item.mObject);
        if (!plant.mVisible)
            return;
        g->translateX += float(plant.mX);
        g->translateY += float(plant.mY);
        if (item.mKind == RENDER_ITEM_PLANT)
            plant.Draw(g);
        else
            plant.DrawMagnetItems(g);
        g->translateX -= float(plant.mX);
        g->translateY -= float(plant.mY);
        return;
    }
    case RENDER_ITEM_COIN:
    {
        // A coin draws at its float position: its header's x and y stay 0.
        const auto& coin = *static_cast<const Coin*>(item.mObject);
        if (coin.mVisible)
            coin.Draw(g);
        return;
    }
    case RENDER_ITEM_BUNGEE_TARGET:
        DrawBungeeTarget(g, *static_cast<const Zombie*>(item.mObject));
        return;
    case RENDER_ITEM_PARTICLE_SYSTEM:
        // The list stores const pointers, but the draw methods of particle systems and
        // reanimations aren't const, hence the casts.
        const_cast<ParticleSystem*>(static_cast<const ParticleSystem*>(item.mObject))->Draw(g);
        return;
    case RENDER_ITEM_REANIMATION:
        const_cast<Reanimation*>(static_cast<const Reanimation*>(item.mObject))->DrawRenderGroup(g, 0);
        return;
    case RENDER_ITEM_ZOMBIE:
    case RENDER_ITEM_ZOMBIE_SHADOW:
    {
        const auto& zombie = *static_cast<const Zombie*>(item.mObject);
        if (!zombie.mVisible)
            return;
        g->translateX += float(zombie.mX);
        g->translateY += float(zombie.mY);
        if (item.mKind == RENDER_ITEM_ZOMBIE)
            zombie.Draw(g);
        else
            zombie.DrawShadow(g);
        g->translateX -= float(zombie.mX);
        g->translateY -= float(zombie.mY);
        return;
    }
    case RENDER_ITEM_ZIRO_MOWER:
        static_cast<const ZiroMower*>(item.mObject)->Draw(g);
        return;
    case RENDER_ITEM_ICE:
        DrawIce(g, int32_t(item.mParameter));
        return;
    case RENDER_ITEM_BACKDROP:
        DrawBackdrop(g);
        return;
    case RENDER_ITEM_FOG:
        DrawFog(g);
        return;
    case RENDER_ITEM_DOOR_MASK:
        DrawDoorMask(g);
        return;
    case RENDER_ITEM_FADE:
        DrawFade(g);
        return;
    case RENDER_ITEM_CURSOR_PREVIEW:
        DrawTranslated(g, *mCursorPreview, [&] { mCursorPreview->Draw(g); });
        return;
    case RENDER_ITEM_UI_TOP:
        DrawUITop(g);
        return;
    case RENDER_ITEM_UI_BOTTOM:
        DrawUIBottom(g);
        return;
    case RENDER_ITEM_COIN_BANK:
        DrawCoinBank(g);
        return;
    case RENDER_ITEM_STORM:
        mChallenge->DrawWeather(g);
        // The bank, shovel and buttons stay usable above the darkness.
        if (IsStormLevel())
        {
            // While playing, the lower interface was already painted at 100001, underneath the
            // storm layer at 500003. This second pass puts it back on top.
            DrawUIBottom(g);
            DrawMenuButtons(g);
        }
        return;
    case RENDER_ITEM_GRID_ITEM:
        static_cast<const GridItem*>(item.mObject)->Draw(g);
        return;
    case RENDER_ITEM_SNAIL_BUBBLE:
        DrawSnailBubble(g, *static_cast<const GridItem*>(item.mObject), mHost);
        return;
    case RENDER_ITEM_BOSS_PART:
    {
        // The layer holds no pointer, so the boss has to be found again, and the part is dropped
        // if there is none.
        const Zombie* boss = GetBossZombie();
        if (boss == nullptr || !boss->mVisible)
            return;
        g->translateX += float(boss->mX);
        g->translateY += float(boss->mY);
        boss->DrawBossPart(g, int32_t(item.mParameter));
        g->translateX -= float(boss->mX);
        g->translateY -= float(boss->mY);
        return;
    }
    case RENDER_ITEM_PLANT_NEED_BUBBLE:
    {
        const auto& plant = *static_cast<const Plant*>(item.mObject);
        DrawTranslated(g, plant, [&] { DrawPlantNeedBubble(g, plant); });
        return;
    }
    default:
        return;
    }
}

void Board::DrawPlantNeedBubble(Tavo::Graphics* g, const Plant& plant)
{
    const PlayerProfile* profile = mHost.GetProfile();
    const ZenGarden* garden = mHost.GetZenGarden();
    // The potted plant index comes from the plant and is used on the profile's array, so it's
    // checked at both ends before the need is looked up.
    if (profile == nullptr || garden == nullptr || plant.mPottedPlantIndex < 0 ||
        plant.mPottedPlantIndex >= profile->mNumPottedPlants)
        return;
    const PottedPlantNeed need = garden->GetPlantsNeed(profile->mPottedPlants[size_t(plant.mPottedPlantIndex)]);
    if (need == PLANTNEED_NONE)
        return;
    // Positions here are relative to the plant, as the caller has already moved the context to its
    // corner.
    g->DrawImage(IMAGE_PLANTSPEECHBUBBLE, 50, 0);
    if (need == PLANTNEED_WATER)
    {
        g->DrawImage(IMAGE_WATERDROP, 67, 9);
        return;
    }
    // The other needs are cels of one icon strip: fertilizer, bug spray, music.
    const int column = need - PLANTNEED_FERTILIZER;
    Tavo::Image* icons = IMAGE_ZEN_NEED_ICONS;
    // Skips the icon but keeps the bubble when the strip is absent or has too few columns for this
    // need.
    if (icons == nullptr || column >= icons->celColumns)
        return;
    g->DrawImageCel(icons, need == PLANTNEED_PHONOGRAPH ? 60 : 61, 7, column, 0);
}

// The offsets belong to the individual mask images, so a new mask needs its own pair. Backgrounds
// without a case draw nothing.
void Board::DrawDoorMask(Tavo::Graphics* g)
{
    switch (mBackground)
    {
    case BACKGROUND_DAY:
        g->DrawImage(IMAGE_BACKGROUND1_GAMEOVER_MASK, -130, 202);
        break;
    case BACKGROUND_NIGHT:
        g->DrawImage(IMAGE_BACKGROUND2_GAMEOVER_MASK, -128, 207);
        break;
    case BACKGROUND_POOL:
        g->DrawImage(IMAGE_BACKGROUND3_GAMEOVER_MASK, -172, 234);
        break;
    case BACKGROUND_FOG:
        g->DrawImage(IMAGE_BACKGROUND4_GAMEOVER_MASK, -173, 133);
        break;
    case BACKGROUND_ROOF:
        g->DrawImage(IMAGE_BACKGROUND5_GAMEOVER_MASK, -220, 81);
        break;
    case BACKGROUND_NIGHT_ROOF:
        g->DrawImage(IMAGE_BACKGROUND6_GAMEOVER_MASK, -220, 81);
        break;
    default:
        break;
    }
}

// DrawFade uses this to leave out the fade between stages. Endless modes have no last stage; in
// the other survival modes stages 0 to 3 have a successor and stage 4 doesn't.
bool Board::HasMoreSurvivalStages() const
{
    const GameMode mode = Mode();
    if (IsSurvivalEndlessMode(mode))
        return true;
    return IsModeBetween(mode, GAMEMODE_SURVIVAL_DAY_NORMAL, GAMEMODE_SURVIVAL_ROOF_HARD) &&
           mChallenge->mSurvivalStage < 4;
}

void Board::DrawFade(Tavo::Graphics* g)
{
    // A negative countdown means that no ending is under way. Zero still draws, as that is where
    // the fade is at its strongest.
    if (mLevelEndCountdown < 0 || HasMoreSurvivalStages())
        return;
    // Opacity rises as the countdown falls: 0 at 200 ticks, about half at 100 and 255 at 0.
    const int32_t alpha = CurveAnimateInt(200, 0, mLevelEndCountdown, 0, 255, CURVE_LINEAR);
    // The listed levels fade to black, others to white.
    const bool toBlack = IsAmong({9, 19, 29, 39, 49}, mLevel);
    const uint8_t shade = toBlack ? 0 : 255;
    g->color = Tavo::Color(shade, shade, shade, alpha);
    g->FillRect(0, 0, width, height);
}

void Board::DrawProjectileShadow(Tavo::Graphics* g, const Projectile& projectile)
{
    // The context is already moved by the whole-pixel mX and mY, so only the rest is added here.
    // With mPosX 200.5 and mX 200, dx starts at 0.5.
    float dx = projectile.mPosX - float(projectile.mX);
    float dy = projectile.mShadowY - float(projectile.mY);
    // A projectile may be outside the lawn, so the column is raised to 0 at least and the row is
    // held within the grid before they index mGridSquares.
    const int32_t col = std::max(PixelToGridX(projectile.mX, projectile.mY), 0);
    const int32_t row = std::clamp(projectile.mRow, 0, kMaxGridSizeY - 1);
    const bool highSquare = mGridSquares[col][row] == GRIDSQUARE_HIGH_GROUND;
    // Corrects the shadow when the projectile's flag and the square under it disagree: 30 pixels
    // down over low ground, 30 up over high ground. When they agree, mShadowY is already right.
    if (projectile.mOnHighGround && !highSquare)
        dy += 30.0f;
    else if (!projectile.mOnHighGround && highSquare)
        dy -= 30.0f;
    const bool dark = IsAmong({BACKGROUND_NIGHT, BACKGROUND_FOG, BACKGROUND_NIGHT_ROOF, BACKGROUND_MUSHROOM_GARDEN,
                                BACKGROUND_AQUARIUM},
                               mBackground);
    // xFactor is multiplied by yScale in the final draw, so it only sets the proportions. A cob
    // shadow is three times as wide in scale as it is high, and both shrink together when the shot
    // is lobbed.
    float xFactor = 1.0f;
    float yScale = 1.0f;
    switch (projectile.mProjectileType)
    {
    case PROJECTILE_PEA:
    case PROJECTILE_ZOMBIE_PEA:
        dx += 3.0f;
        break;
    case PROJECTILE_SNOWPEA:
        dx -= 1.0f;
        yScale = 1.3f;
        break;
    case PROJECTILE_CABBAGE:
    case PROJECTILE_MELON:
    case PROJECTILE_WINTERMELON:
    case PROJECTILE_KERNEL:
    case PROJECTILE_BUTTER:
        dx += 3.0f;
        dy += 10.0f;
        yScale = 1.6f;
        break;
    case PROJECTILE_PUFF:
        // Leaving here without a shadow is fine for the context, since the caller undoes the
        // translation after the call.
        return;
    case PROJECTILE_FIREPEA:
        yScale = 1.4f;
        break;
    case PROJECTILE_STAR:
        dx += 7.0f;
        break;
    case PROJECTILE_COB:
        dx += 57.0f;
        xFactor = 3.0f;
        break;
    default:
        break;
    }
    // A lobbed shot's shadow shrinks as it rises.
    if (projectile.mMotion == PROJECTILE_MOTION_LOBBED)
    {
        // Height is negative mPosZ, counted up to 200. At 200 the factor is 200 / 400 = 0.5, so a
        // melon's 1.6 becomes 0.8; at ground level the factor is 1.
        const float height = std::clamp(-projectile.mPosZ, 0.0f, 200.0f);
        yScale *= 200.0f / (height + 200.0f);
    }
    DrawImageCelGridScaled(g, IMAGE_PEA_SHADOWS, dx, dy, dark ? 1 : 0, 0, xFactor * yScale, yScale);
}

// Works in board coordinates, as its item is drawn without moving the context to the zombie.
void Board::DrawBungeeTarget(Tavo::Graphics* g, const Zombie& zombie)
{
    const GameMode mode = Mode();
    if (zombie.mFromWave == kZombieFromWaveStreet || zombie.mFromWave == kZombieFromWaveDisplay)
        return;
    if (IsFinalBossLevel(mode, mLevel) || zombie.mPhase == PHASE_BUNGEE_RISING || zombie.mPhase == PHASE_BUNGEE_GONE ||
        zombie.mPartnerId != 0)
        return;
    const ZombieDrawPosition pos = zombie.GetDrawPos();
    float x = zombie.mPosX + 10.0f;
    float y = float(zombie.mY) + 60.0f + pos.mOffsetY + pos.mBodyOffsetY;
    if (zombie.mPhase == PHASE_BUNGEE_DIVING || zombie.mPhase == PHASE_BUNGEE_DIVING_SCREAMING)
    {
        // Goes from 0 at altitude 3000 to 1 at 2600. At 2800 it is 0.5, which puts the target 15
        // pixels right of its final place and 300 above it. At 0 and below the full offset of 30
        // and 600 is used, and from 1 on there is none, so the slide has no jump at either end.
        const float t = float(int32_t(zombie.mAltitude) - 3000) / -400.0f;
        if (t <= 0.0f)
        {
            x += 30.0f;
            y -= 600.0f;
        }
        else if (t < 1.0f)
        {
            x += 30.0f - 30.0f * t;
            y += 600.0f * t - 600.0f;
        }
    }
    y += zombie.mAltitude;
    g->DrawImageF(IMAGE_BUNGEETARGET, x, y);
}

// Dialogs are brought forward even when the board has no widget manager; only the request to
// repaint is skipped then.
void Board::RaiseDialogsAboveBoard()
{
    if (widgetManager != nullptr)
        widgetManager->MarkAllDirty();
    mHost.BringDialogsToFront();
}
