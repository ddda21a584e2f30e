/*
 * Takes a zombie from its last hit to its removal and hands out what its death earns.
 * PlayDeathAnim clears the states that would disturb the fall and picks a clip; UpdateDeath then
 * follows that clip for the thump, the shakes and the countdown to removal. MowDown deals with a
 * zombie that is run over, by explosion, cloud or an animation that carries it off. DropLoot calls
 * CheckLevelWon first, because a level's award takes the place of ordinary loot. The two share
 * mDroppedLoot, which keeps a zombie from paying twice.
 */
#include <algorithm>
#include <cstring>

#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/modes/mode_rules.h"
#include "game/modes/player_progress.h"
#include "game/player/player_profile.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

// Indexed by zombie type and set in DropLoot, even where the board or the mode then gives no loot.
bool gZombieTypesKilled[kNumZombieTypesKilled] = {};

namespace
{
constexpr ReanimType kPuffReanim = ReanimType(69);
constexpr ReanimType kMoweredReanim = ReanimType(96);
constexpr ReanimType kSurpriseReanim = ReanimType(117);
constexpr int kHiddenModeFlowers = 5;
// CheckLevelWon compares this for equality with the trophies of pages 0, 1 and 3 together, so it
// has to follow a change in what those pages hold.
constexpr int32_t kTrophyPagesTotal = 47;

float DeathRate(int32_t zombieType)
{
    switch (zombieType)
    {
    case FOOTBALL_ZOMBIE:
        return 24.0f;
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
    case SNORKEL_ZOMBIE:
    case ZOMBIE_YETI:
        return 14.0f;
    case BOSS:
    case DIGGER_ZOMBIE:
        return 18.0f;
    default:
        // The random part lets zombies that die together fall at different speeds; the kinds named
        // above keep a fixed rate.
        return 24.0f + RandomFloat(6.0f);
    }
}

// The fraction of the death animation at which the body hits the ground; 0 for none.
float FallTime(int32_t zombieType, const char* clip)
{
    // These kinds share a set of death clips, so their moment depends on the clip: 0.788 for
    // anim_superlongdeath, 0.71 for anim_death2 and 0.77 otherwise. The kinds in the switch have
    // one value whatever the clip.
    if (IsOneOf(zombieType, {ZOMBIE, FLAG_ZOMBIE, CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE, SCREEN_DOOR_ZOMBIE,
                             DUCKY_TUBE_ZOMBIE}) ||
        IsPlantHeaded(zombieType))
    {
        if (std::strcmp(clip, "anim_superlongdeath") == 0)
            return 0.788f;
        return std::strcmp(clip, "anim_death2") == 0 ? 0.71f : 0.77f;
    }
    switch (zombieType)
    {
    case POLE_VAULTING_ZOMBIE:
    case BALLOON_ZOMBIE:
    case ZOMBIE_YETI:
        return 0.68f;
    case NEWSPAPER_ZOMBIE:
        return 0.63f;
    case FOOTBALL_ZOMBIE:
        return 0.52f;
    case DANCING_ZOMBIE:
    case BACKUP_DANCER:
        return 0.83f;
    case ZOMBIE_BOBSLED_TEAM:
        return 0.81f;
    case JACK_IN_THE_BOX_ZOMBIE:
        return 0.64f;
    case DIGGER_ZOMBIE:
        return 0.85f;
    case POGO_ZOMBIE:
        return 0.84f;
    case LADDER_ZOMBIE:
        return 0.62f;
    case GARGANTUAR:
    case REDEYED_GARGANTUAR:
        return 0.86f;
    default:
        return 0.0f;
    }
}

// The clip the death plays. Only clips the body has are compared: a missing name would stand for
// the body's first track, whose frames may match the playing ones.
const char* DeathClip(const Reanimation& body)
{
    for (const char* clip : {"anim_superlongdeath", "anim_death2"})
    {
        if (body.HasTrack(clip) && body.CountVisibleFrames(clip))
            return clip;
    }
    return "anim_death";
}

bool IsGargantuar(int32_t zombieType)
{
    return zombieType == GARGANTUAR || zombieType == REDEYED_GARGANTUAR;
}

// The animations of a kind of the effect system attached to the zombie die.
void KillAttachedReanimsOfType(uint32_t attachmentId, int32_t reanimType)
{
    // Each pass looks the attachment up again and kills one match, so no pointer into the effect
    // array is kept across Die. The loop ends because dead animations are passed over; it relies
    // on Die marking or detaching the one it was called on.
    for (;;)
    {
        Reanimation* found = nullptr;
        EffectSystem* effects = g_effectSystem;
        Attachment* attachment =
            effects != nullptr && effects->mAttachmentHolder ? effects->mAttachmentHolder->Find(attachmentId) : nullptr;
        if (attachment == nullptr)
            return;
        for (int32_t i = 0; i < attachment->mNumEffects && found == nullptr; ++i)
        {
            const AttachedEffect& effect = attachment->mEffectArray[i];
            if (effect.mEffectType != EFFECT_REANIM)
                continue;
            Reanimation* reanim = FindReanimationById(effect.mEffectId);
            if (reanim != nullptr && !reanim->mDead && reanim->mReanimationType == reanimType)
                found = reanim;
        }
        if (found == nullptr)
            return;
        found->Die();
    }
}

// The award coin of a finished adventure level.
int32_t AdventureAward(int32_t level, const PlayerProfile* profile)
{
    const bool finished = profile != nullptr && profile->HasFinishedAdventure();
    // Tested before the finished adventure, so levels 9, 19, 29, 39 and 49 give the note on a
    // replay too. Level 24, by contrast, gives the car keys until the adventure is finished and a
    // money bag afterwards.
    if (level % 10 == 9 && level < 50)
        return COIN_NOTE;
    if (level == 50)
        return finished ? COIN_AWARD_MONEY_BAG : COIN_AWARD_SUNFLOWER_TROPHY;
    if (finished)
        return COIN_AWARD_MONEY_BAG;
    switch (level)
    {
    case 4:
        return COIN_SHOVEL;
    case 14:
        return COIN_ALMANAC;
    case 24:
        return COIN_CARKEYS;
    case 34:
        return COIN_TACO;
    case 44:
        return COIN_WATERING_CAN;
    default:
        return COIN_AWARD_SEED_PACKET;
    }
}
} // namespace

void Zombie::PlayDeathAnim(uint32_t flags)
{
    if (IsDying())
        return;
    Reanimation* body = BodyReanim();
    const bool noDeath = body == nullptr || !body->HasTrack("anim_death");
    // For the dolphin rider this holds in each phase except walking in the pool, so elsewhere it
    // is removed without a death clip. For the other kinds just the two snorkel phases count.
    const bool underwater = mZombieType == DOLPHIN_RIDER_ZOMBIE ? mPhase != PHASE_DOLPHIN_WALKING_IN_POOL
                                                                : IsOneOf(mPhase, {PHASE_SNORKEL_WALKING,
                                                                                   PHASE_SNORKEL_INTO_POOL});
    if (noDeath || underwater)
    {
        DieNoLoot();
        return;
    }
    if (mIceTrapCountdown > 0)
    {
        AddAttachedParticle(75, 106, PARTICLE_ICE_TRAP_RELEASE);
        mIceTrapCountdown = 0;
    }
    mButterCountdown = 0;
    if (mChangingLane)
    {
        mChangingLane = false;
        mLaneChangeCounter = 0;
        if (mHasHead)
            SetGarlicFace(false);
    }
    // A silent drop removes the zombie without a clip, but gargantuars and the boss still go on to
    // their full death.
    if ((flags & DAMAGE_SILENT_DROP) != 0 && !IsGargantuar(mZombieType) && mZombieType != BOSS)
    {
        DieNoLoot();
        return;
    }
    if (mZombieType == POGO_ZOMBIE)
        mAltitude = 0.0f;
    KillAttachedReanimsOfType(mAttachmentId, kSurpriseReanim);
    StopEating();
    DropShield(DAMAGE_SKIP_SHIELD);
    if (mZombieType == SQUASH_ZOMBIE && !mHasHead)
    {
        // The head is an animation of its own with its own id, so the body's death clip does not
        // end it.
        if (Reanimation* head = FindLiveReanimation(mSpecialReanimId))
            head->Die();
        mSpecialReanimId = 0;
    }
    mSpeed = 0.0f;
    mPhase = PHASE_DYING;
    // The aquarium has a single death clip, so this returns before the random choice below.
    if (mHeightState == HEIGHT_AQUARIUM)
    {
        PlayZombieReanim("anim_aquarium_death", LOOP_ONCE_THEN_HOLD, 20, 14.0f);
        return;
    }
    // UpdateDeath acts on HEIGHT_FALLING and brings the zombie down from the ladder while the
    // death clip plays.
    if (mHeightState == HEIGHT_CLIMBING_LADDER)
        mHeightState = HEIGHT_FALLING;
    if (IsGargantuar(mZombieType))
        PlayZombieSound(SFX_GARGANTUDEATH);
    if (mZombieType == BOSS && !IsDisplay())
    {
        BossEnd();
        if (Reanimation* driver = BossDriver())
            driver->PlayAnim("anim_death", LOOP_ONCE_THEN_HOLD, 20, 18.0f);
    }

    // On land, rolls of 0 to 50 keep anim_death and 51 to 99 take anim_death2 if the body has it.
    // A 99 is tried first for anim_superlongdeath, which also needs a player past level 5 or with
    // the adventure finished, a zombie that is not chilled and at most five active zombies. If one
    // of these fails, 99 is still above 50 and falls through to anim_death2.
    const int32_t r = int32_t(gRandom.NextRange(100));
    const bool hasDeath2 = body->HasTrack("anim_death2");
    const char* clip = "anim_death";
    float rate = DeathRate(mZombieType);
    const PlayerProfile* profile = mBoard != nullptr ? mBoard->mHost.GetProfile() : nullptr;
    const bool veteran = (profile != nullptr && profile->HasFinishedAdventure()) || (profile != nullptr && profile->mLevel > 5);
    if (mInPool && body->HasTrack("anim_waterdeath"))
    {
        clip = "anim_waterdeath";
        SetTrackIgnoreClip("Zombie_duckytube", false);
    }
    else if (r == 99 && body->HasTrack("anim_superlongdeath") && veteran && mChillCountdown == 0 &&
             mBoard != nullptr && mBoard->CountActiveZombies() <= 5)
    {
        clip = "anim_superlongdeath";
        rate = 14.0f;
    }
    else if (r > 50 && hasDeath2)
    {
        clip = "anim_death2";
    }
    PlayZombieReanim(clip, LOOP_ONCE_THEN_HOLD, 20, rate);
    SetTrackRenderGroupByPrefix(*body, "anim_tongue", kRenderGroupHidden);
}

void Zombie::UpdateDeath()
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
    {
        DieNoLoot();
        return;
    }
    if (mHeightState == HEIGHT_FALLING)
        FallToGround();
    if (IsGargantuar(mZombieType) && mBoard != nullptr)
    {
        // Two shakes, a strong one at 0.89 of the clip and a weak one at 0.98, follow the thump
        // sound, which FallTime puts at 0.86 for gargantuars.
        if (body->CrossedTime(0.89f))
        {
            mBoard->mShakeCountdown = 12;
            mBoard->mShakeX = 0;
            mBoard->mShakeY = 3;
        }
        else if (body->CrossedTime(0.98f))
        {
            mBoard->mShakeCountdown = 12;
            mBoard->mShakeX = 0;
            mBoard->mShakeY = 1;
        }
    }
    // PlayDeathAnim does not store which clip it chose, so it is worked out again from the body. A
    // fall time of 0 skips both the sound and the flowers.
    const float fall = FallTime(mZombieType, DeathClip(*body));
    if (!mInPool && fall > 0.0f && body->CrossedTime(fall))
    {
        PlayZombieSound(SFX_ZOMBIE_FALLING_1);
        if (IsGargantuar(mZombieType))
            PlayZombieSound(SFX_GARGANTUAR_THUMP);
        const bool flowers = mBoard != nullptr && mBoard->mHiddenModes[kHiddenModeFlowers] && !IsWalkingBackwards() &&
                             mBoard->mRowTypes[mRow] != ROW_POOL &&
                             !IsOneOf(mZombieType, {ZOMBONI, ZOMBIE_BOBSLED_TEAM, CATAPULT_ZOMBIE}) &&
                             mBoard->mBackground != BACKGROUND_ROOF && mBoard->mBackground != BACKGROUND_NIGHT_ROOF;
        if (flowers)
        {
            // Offsets from the zombie's position to the spot where the flowers grow. A pogo zombie
            // at 300, 200 puts them at 320, 420, or at 320, 435 on a stage with grave stones.
            float dx = 20.0f;
            float dy = 100.0f;
            if (IsOneOf(mZombieType, {FOOTBALL_ZOMBIE, DANCING_ZOMBIE, BACKUP_DANCER}))
                dx = 180.0f;
            else if (mZombieType == POGO_ZOMBIE)
                dy = 220.0f;
            else if (mZombieType == BALLOON_ZOMBIE)
                dx = dy = 130.0f;
            if (mBoard->StageHasGraveStones())
                dy += 15.0f;
            CreateParticleSystem(PARTICLE_DAISY, mPosX + dx, mPosY + dy, mRow * 10000 + 301005);
        }
    }
    if (mZombieType == BOSS)
        UpdateBossDeath(*body);
    if (mZombieType == ZOMBONI || mZombieType == CATAPULT_ZOMBIE)
    {
        // These vehicles blow up at the end of a countdown instead of lying on the ground. A count
        // of 1 drops to 0 and explodes in this call, while one already at 0 does nothing. The
        // returns also keep them away from the removal countdown at the end.
        if (mPhaseCountdown <= 0)
            return;
        if (--mPhaseCountdown > 0)
            return;
        int32_t particle = PARTICLE_CATAPULT_EXPLOSION;
        if (mZombieType == ZOMBONI)
        {
            ReanimKeyframe frame{};
            if (body->HasTrack("anim_wheelie2"))
                body->GetTrackTransform(body->TrackIndexByName("anim_wheelie2"), frame);
            else
                frame.mFrame = -1.0f;
            // A body without the wheelie clip was given frame -1 above, so it takes the plain
            // explosion, as a negative frame from the clip itself does.
            const bool wheelie = frame.mFrame >= 0.0f;
            particle = wheelie ? PARTICLE_ICECART_EXPLOSION2 : PARTICLE_ICECART_EXPLOSION;
        }
        CreateParticleSystem(particle, mPosX + 80.0f, mPosY + 60.0f, mRenderOrder + 1);
        // The zombie is removed before DropLoot, because that leads to CheckLevelWon, which asks
        // how many zombies are still active.
        DieNoLoot();
        DropLoot();
        PlayZombieSound(SFX_EXPLOSION);
        return;
    }
    // The value -1 means that no removal is set, so the countdown starts once, after the clip has
    // run through: 10 in the pool and 100 on land. The boss is left out and does not get a
    // countdown here.
    if (mRemoveCountdown == -1 && mZombieType != BOSS && body->mLoopCount > 0)
        mRemoveCountdown = mInPool ? 10 : 100;
}

void Zombie::MowDown()
{
    if (mDead || mPhase == PHASE_MOWED || mZombieType == BOSS)
        return;
    if (mZombieType == CATAPULT_ZOMBIE || mZombieType == ZOMBONI)
    {
        const int32_t particle = mZombieType == CATAPULT_ZOMBIE ? PARTICLE_CATAPULT_EXPLOSION : PARTICLE_ICECART_EXPLOSION;
        CreateParticleSystem(particle, mPosX + 80.0f, mPosY + 60.0f, mRenderOrder + 1);
        PlayZombieSound(SFX_EXPLOSION);
        DieNoLoot();
        DropLoot();
        return;
    }
    // Zombies in these states or of these kinds vanish in a cloud instead of being carried off.
    // One that is already dying is among them, and if it has paid its loot before, mDroppedLoot
    // stops a second payment.
    const bool puff = IsOneOf(mPhase, {PHASE_DYING, PHASE_BURNT, PHASE_POLE_VAULTING, PHASE_RISING, PHASE_BACKUP_RISING,
                                       PHASE_SNORKEL_INTO_POOL}) ||
                      IsOneOf(mZombieType, {DOLPHIN_RIDER_ZOMBIE, DIGGER_ZOMBIE, ZOMBIE_YETI, BUNGEE_ZOMBIE, GARGANTUAR,
                                            IMP, REDEYED_GARGANTUAR}) ||
                      IsBobsledTeamMember() ||
                      (mZombieType == BALLOON_ZOMBIE &&
                       (mPhase == PHASE_BALLOON_FLYING || mPhase == PHASE_BALLOON_POPPING)) ||
                      mInPool;
    EffectSystem* effects = g_effectSystem;
    Tavo::IdPool<Reanimation>* reanims =
        effects != nullptr && effects->mReanimationHolder ? effects->mReanimationHolder.get() : nullptr;
    if (puff)
    {
        if (Reanimation* cloud = reanims != nullptr ? AllocReanimation(reanims, mPosX - 73.0f, mPosY - 56.0f,
                                                                       mRenderOrder + 2, kPuffReanim)
                                                    : nullptr)
            cloud->PlayAnim("anim_puff", LOOP_ONCE_THEN_DIE, 0, cloud->mAnimRate);
        CreateParticleSystem(PARTICLE_MOWER_CLOUD, mPosX + 110.0f, mPosY, mRenderOrder + 1);
        // In a pool row no loose parts are thrown. Elsewhere they have to drop before DieNoLoot,
        // while the zombie is still in play.
        if (mBoard == nullptr || mBoard->mRowTypes[mRow] != ROW_POOL)
        {
            DropHead(0);
            TryDropArm(0);
            DropHelm(0);
            DropShield(0);
        }
        DieNoLoot();
        DropLoot();
        return;
    }
    if (mIceTrapCountdown > 0)
        RemoveIceTrap();
    mButterCountdown = 0;
    DropShield(0);
    DropHelm(0);
    DropFlag();
    DropPole();
    if (mZombieType == NEWSPAPER_ZOMBIE || mZombieType == BALLOON_ZOMBIE)
        DropHead(0);
    if (mZombieType == POGO_ZOMBIE)
    {
        DropHead(0);
        // A pogo zombie can be hit in the middle of a jump, so it is put on the ground before it
        // is carried off.
        mAltitude = 0.0f;
    }
    Reanimation* mowered =
        reanims != nullptr ? AllocReanimation(reanims, mPosX, mPosY, mRenderOrder, kMoweredReanim) : nullptr;
    if (mowered == nullptr)
    {
        // Without the animation that carries the body off, the zombie goes at once.
        DieNoLoot();
        DropLoot();
        return;
    }
    mowered->mLoopType = LOOP_ONCE_THEN_HOLD;
    mowered->mAnimRate = 8.0f;
    // The zombie steps it and carries its body by it, as it does its own animations: left to the
    // effect system too it would run twice as fast and be drawn on its own.
    mowered->mManualUpdate = true;
    mMoweredReanimId = ReanimIdInPool(mowered);
    // With this phase set, a later call returns at the top, so the zombie gets one carrying
    // animation.
    mPhase = PHASE_MOWED;
    DropLoot();
}

void Zombie::DropLoot()
{
    if (IsDisplay())
        return;
    if (mZombieType >= 0 && mZombieType < kNumZombieTypesKilled)
        gZombieTypesKilled[mZombieType] = true;
    if (mBoard == nullptr)
        return;
    if (mZombieType == ZOMBIE_YETI)
        mBoard->mYetiKilled = true;
    // Has to run before the test of mDroppedLoot: when it drops an award it sets that flag, and
    // the zombie gives no ordinary loot on top. Its result is not needed, since the flag and
    // IsLevelEnding tell what happened.
    CheckLevelWon();
    if (mDroppedLoot || mBoard->IsLevelEnding() || !mBoard->CanDropLoot())
        return;
    // Set before the roll and the mode checks, so a zombie that gets nothing from them has still
    // used up its chance. In a little trouble level one roll in four goes on to the loot.
    mDroppedLoot = true;
    const GameMode mode = CurrentMode();
    if (IsLittleTroubleLevel(mode, mBoard->mLevel) && gRandom.NextRange(4) != 0)
        return;
    if (mode == GAMEMODE_FISHCRYPT || IsIZombieMode(mode))
        return;
    // Loot appears at the middle of the width and a quarter of the way down: a rectangle at 200,
    // 100 that is 40 wide and 120 high gives 220, 130.
    const Tavo::Rect hit = GetHitRect();
    const int32_t x = hit.x + hit.width / 2;
    const int32_t y = hit.y + hit.height / 4;
    if (mZombieType == ZOMBIE_YETI)
    {
        PlayZombieSound(SFX_THROW_B);
        for (int32_t dx : {20, 30, 40, 50})
            mBoard->AddCoin(x - dx, y, COIN_DIAMOND, COIN_MOTION_DROP);
        return;
    }
    const ZombieDefinition* definition = FindZombieDefinition(mZombieType);
    mBoard->DropLoot(x, y, definition != nullptr ? definition->mZombieValue : 1);
}

// Tests whether this death wins the level and, if so, ends it or drops the award. True means that
// an award or the suns were handed out; false also covers won cases that end the level without a
// coin, so it must not be read as "not won yet".
bool Zombie::CheckLevelWon()
{
    if (IsDisplay() || mBoard == nullptr || mBoard->IsLevelEnding() || mDroppedLoot)
        return false;
    Board& board = *mBoard;
    const GameMode mode = CurrentMode();
    const int32_t level = board.mLevel;
    if (IsFinalBossLevel(mode, level))
    {
        // The boss's death wins even with other zombies still active, while their deaths do not
        // count. RemoveAllZombies below clears them unless more survival stages follow.
        if (mZombieType != BOSS)
            return false;
    }
    else if (IsSpookyPotsLevel(mode, level))
    {
        // Waves play no part here: the last scary pot must be gone and no zombie may be active.
        for (const GridItem& item : board.mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_SCARY_POT)
                return false;
        }
        if (board.CountActiveZombies() > 0)
            return false;
    }
    else if (IsGoalBasedLevel(mode, level) || board.mCurrentWave < board.mNumWaves || board.CountActiveZombies() > 0)
    {
        return false;
    }
    // An empty board after the last wave is not enough in this level; the countdown has to run out
    // as well.
    if (IsWhackAZombieLevel(mode, level) && board.mZombieCountdown > 0)
        return false;

    board.mStageCleared = true;
    board.mHost.SetBoardResult(BOARDRESULT_WON);
    const bool moreStages = board.HasMoreSurvivalStages();
    if (!moreStages)
        board.RemoveAllZombies();

    if (IsSpookyPotsLevel(mode, level))
    {
        const int32_t stage = board.mChallenge->mSurvivalStage;
        // An endless round pays into a grid cell, and the column is clamped because a zombie can
        // die beyond the edge of the grid. Returning false leaves mDroppedLoot clear, so DropLoot
        // may still give ordinary loot if the board is not ending.
        if (mode == GAMEMODE_SPOOKY_POTS_ENDLESS)
        {
            // The round's reward at the zombie's cell, or the round's end.
            const int32_t col = std::clamp(board.PixelToGridX(int32_t(mPosX) + 75, int32_t(mPosY)), 0, kMaxGridSizeX - 1);
            board.mChallenge->EndlessRoundReward(col, mRow);
            return false;
        }
        // Modes 1 to 9 and stage 2 of the adventure go on to the award coin below; otherwise the
        // level ends here without one.
        const bool continues = (mode >= GAMEMODE_SPOOKY_POTS_1 && mode <= GAMEMODE_SPOOKY_POTS_9) ||
                               (mode == GAMEMODE_ADVENTURE && stage == 2);
        if (!continues)
        {
            board.BeginLevelEnd();
            return false;
        }
    }

    const Tavo::Rect hit = GetHitRect();
    const int32_t x = hit.x + hit.width / 2;
    const int32_t y = hit.y + hit.height / 2;
    const PlayerProfile* profile = board.mHost.GetProfile();
    int32_t coin = COIN_AWARD_SEED_PACKET;
    if (mode != GAMEMODE_ADVENTURE)
    {
        if (moreStages)
        {
            board.BeginLevelEnd();
            return false;
        }
        // Before stage 4 the reward is ten suns, set 5 apart from x to x + 45, and the level ends.
        // At stage 4 the code goes on to the trophy.
        if (mode == GAMEMODE_LAST_STAND && board.mChallenge->mSurvivalStage != 4)
        {
            board.BeginLevelEnd();
            PlayZombieSound(SFX_THROW_B);
            for (int32_t i = 0; i < 10; ++i)
                board.AddCoin(x + 5 * i, y, COIN_SUN, COIN_MOTION_DROP);
            mDroppedLoot = true;
            return true;
        }
        // A mode whose trophy is already held gives money, and this is tested first, so the golden
        // sunflower needs a mode not yet won and a full count on the three pages.
        if (HasTrophyForMode(profile, mode))
            coin = COIN_AWARD_MONEY_BAG;
        else if (board.mHost.CountTrophiesOnPage(0) + board.mHost.CountTrophiesOnPage(1) +
                     board.mHost.CountTrophiesOnPage(3) ==
                 kTrophyPagesTotal)
            coin = COIN_AWARD_GOLDEN_SUNFLOWER_TROPHY;
        else
            coin = COIN_TROPHY;
    }
    else
    {
        coin = AdventureAward(level, profile);
    }
    const int32_t motion = mZombieType == BOSS ? COIN_MOTION_FROM_RIGHT : COIN_MOTION_DROP;
    PlayZombieSound(SFX_THROW_B);
    if (board.AddCoin(x, y, coin, motion) == nullptr)
    {
        // Nothing to pick up would leave the level without an end.
        LogFormatted("The level's award could not be placed (coin {}); the level ends without it.", coin);
        board.BeginLevelEnd();
    }
    // Set even when the coin could not be placed, so DropLoot does not add ordinary loot to a
    // level that is ending.
    mDroppedLoot = true;
    return true;
}
