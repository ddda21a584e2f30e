#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"

// A saved game keeps no pointer: a loaded board gives its records their application and board
// again, and the armoured vehicles and giants the damage images their health calls for. The
// application's music player never takes the file's pointers (the load hands it the stored fields
// only), so it keeps its own music interface and host.

namespace
{
// An image a zombie's body shows on a track from a damage stage on (through mLastStage).
struct DamageLook
{
    int32_t mZombieType;
    int32_t mFirstStage;
    int32_t mLastStage;
    const char* mTrack;
    Tavo::MemoryImage* const* mImage;
};

// In the order they are applied, so that a later row wins for the same track: the stage-1 rows,
// then the stage-2 rows, then the gargantuars' heads. The boss's inner foot keeps its stage-1
// image at stage 2, as in play.
const DamageLook kDamageLooks[] = {
    {ZOMBONI, 1, 2, "Zombie_icecart_1", &IMAGE_REANIM_ZOMBIE_ICECART_1_DAMAGE1},
    {ZOMBONI, 1, 2, "Zombie_icecart_2", &IMAGE_REANIM_ZOMBIE_ICECART_2_DAMAGE1},
    {CATAPULT_ZOMBIE, 1, 2, "Zombie_catapult_siding", &IMAGE_REANIM_ZOMBIE_CATAPULT_SIDING_DAMAGE},
    {GARGANTUAR, 1, 2, "Zombie_gargantua_body1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_2},
    {GARGANTUAR, 1, 2, "Zombie_gargantuar_outerarm_lower", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2},
    {REDEYED_GARGANTUAR, 1, 2, "Zombie_gargantua_body1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_2},
    {REDEYED_GARGANTUAR, 1, 2, "Zombie_gargantuar_outerarm_lower", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER2},
    {BOSS, 1, 2, "Boss_head", &IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE1},
    {BOSS, 1, 2, "Boss_jaw", &IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE1},
    {BOSS, 1, 2, "Boss_outerarm_hand", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE1},
    {BOSS, 1, 2, "Boss_outerarm_thumb2", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE1},
    {BOSS, 1, 2, "Boss_innerleg_foot", &IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE1},
    {ZOMBONI, 2, 2, "Zombie_icecart_1", &IMAGE_REANIM_ZOMBIE_ICECART_1_DAMAGE2},
    {ZOMBONI, 2, 2, "Zombie_icecart_2", &IMAGE_REANIM_ZOMBIE_ICECART_2_DAMAGE2},
    {GARGANTUAR, 2, 2, "Zombie_gargantua_body1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_3},
    {GARGANTUAR, 2, 2, "Zombie_gargantuar_outerleg_foot", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_FOOT2},
    {REDEYED_GARGANTUAR, 2, 2, "Zombie_gargantua_body1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1_3},
    {REDEYED_GARGANTUAR, 2, 2, "Zombie_gargantuar_outerleg_foot", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_FOOT2},
    {BOSS, 2, 2, "Boss_head", &IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE2},
    {BOSS, 2, 2, "Boss_jaw", &IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE2},
    {BOSS, 2, 2, "Boss_outerarm_hand", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE2},
    {BOSS, 2, 2, "Boss_outerarm_thumb2", &IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE2},
    {BOSS, 2, 2, "Boss_outerleg_foot", &IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE2},
    {GARGANTUAR, 2, 2, "anim_head1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD2},
    // The red-eyed head differs from the animation's own at every stage.
    {REDEYED_GARGANTUAR, 0, 1, "anim_head1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD_REDEYE},
    {REDEYED_GARGANTUAR, 2, 2, "anim_head1", &IMAGE_REANIM_ZOMBIE_GARGANTUAR_HEAD2_REDEYE},
};

template <typename T>
void LinkRecords(Tavo::IdPool<T>& pool, YarvApp* app, Board* board)
{
    for (T& record : pool)
    {
        record.mApp = app;
        record.mBoard = board;
    }
}

bool HasDamageLooks(int32_t zombieType)
{
    for (const DamageLook& look : kDamageLooks)
        if (look.mZombieType == zombieType)
            return true;
    return false;
}

void RestoreDamageLooks(const Zombie& zombie)
{
    // Other kinds keep what the file gave them: their health is not even looked at.
    if (!HasDamageLooks(zombie.mZombieType))
        return;
    // The body id comes from the file: one that names no animation with tracks to take the images
    // leaves the zombie as loaded.
    Reanimation* body = FindReanimationById(zombie.mBodyReanimId);
    if (body == nullptr || body->TrackCount() == 0 || body->mTrackInstances == nullptr)
        return;
    const int32_t stage = zombie.GetBodyDamageIndex();
    for (const DamageLook& look : kDamageLooks)
    {
        if (look.mZombieType == zombie.mZombieType && stage >= look.mFirstStage && stage <= look.mLastStage)
            body->SetTrackImage(look.mTrack, *look.mImage);
    }
}
} // namespace

void Board::RestoreAfterLoad()
{
    mKelpSearchValid = false;
    LinkRecords(mPlants, mApp, this);
    for (Zombie& zombie : mZombies)
    {
        zombie.mApp = mApp;
        zombie.mBoard = this;
        RestoreDamageLooks(zombie);
    }
    LinkRecords(mProjectiles, mApp, this);
    LinkRecords(mCoins, mApp, this);
    LinkRecords(mZiroMowers, mApp, this);
    LinkRecords(mGridItems, mApp, this);

    mMessageBanner->mApp = mApp;
    mCursorObject->mApp = mApp;
    mCursorObject->mBoard = this;
    mCursorPreview->mApp = mApp;
    mCursorPreview->mBoard = this;
    mSeedBank->mApp = mApp;
    mSeedBank->mBoard = this;
    for (SeedPacket& packet : mSeedBank->mSeedPackets)
    {
        packet.mApp = mApp;
        packet.mBoard = this;
    }
    mChallenge->mApp = mApp;
    mChallenge->mBoard = this;
}
