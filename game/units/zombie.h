#pragma once

#include <cstdint>

#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"
#include "game/services/game_scene.h"
#include "framework/util/id_pool.h"
#include "game/board/game_object.h"
#include "game/data/game_mode.h"
#include "game/data/zombie_definitions.h"

// The state of a zombie's phase machine. 78 to 90 belong to the boss.
enum ZombiePhase : int32_t
{
    PHASE_NORMAL = 0,
    PHASE_DYING = 1,
    PHASE_BURNT = 2,
    PHASE_MOWED = 3,
    PHASE_BUNGEE_DIVING = 4,
    PHASE_BUNGEE_DIVING_SCREAMING = 5,
    PHASE_BUNGEE_HANGING = 6,
    PHASE_BUNGEE_GRABBING = 7,
    PHASE_BUNGEE_RISING = 8,
    // A bungee's last phase on its way out; it draws no target.
    PHASE_BUNGEE_GONE = 9,
    PHASE_BUNGEE_DISPLAY = 10,
    PHASE_POLE_RUNNING = 11,
    PHASE_POLE_VAULTING = 12,
    PHASE_POLE_WALKING = 13,
    PHASE_RISING = 14,
    PHASE_JACK_RUNNING = 15,
    PHASE_JACK_POPPING = 16,
    PHASE_BOBSLED_SLIDING = 17,
    PHASE_BOBSLED_JUMPING_OFF = 18,
    PHASE_BOBSLED_CRASHED = 19,
    PHASE_POGO_BOUNCING = 20,
    PHASE_POGO_HIGH_BOUNCE = 21,
    PHASE_POGO_JUMP_OVER = 27,
    PHASE_NEWSPAPER_READING = 29,
    PHASE_NEWSPAPER_LOST = 30,
    PHASE_NEWSPAPER_ANGRY = 31,
    PHASE_DIGGER_TUNNELING = 32,
    PHASE_DIGGER_SURFACING = 33,
    PHASE_DIGGER_STOPPED = 34,
    PHASE_DIGGER_SURFACING_EMPTY = 35,
    PHASE_DIGGER_DIZZY = 36,
    PHASE_DIGGER_WALKING_RIGHT = 37,
    PHASE_DIGGER_WALKING = 38,
    PHASE_DIGGER_DISPLAY = 39,
    PHASE_DANCER_MOONWALK = 40,
    PHASE_DANCER_POINTING = 41,
    PHASE_DANCER_POINTING_AGAIN = 42,
    PHASE_DANCER_SUMMONED = 43,
    PHASE_DANCE_WALK = 44,
    PHASE_DANCE_ARMS_UP_1 = 45,
    PHASE_DANCE_ARMS_UP_2 = 46,
    PHASE_DANCE_ARMS_UP_3 = 48,
    PHASE_BACKUP_RISING = 50,
    PHASE_DOLPHIN_WALKING = 51,
    PHASE_DOLPHIN_INTO_POOL = 52,
    PHASE_DOLPHIN_RIDING = 53,
    PHASE_DOLPHIN_JUMPING = 54,
    PHASE_DOLPHIN_WALKING_IN_POOL = 55,
    PHASE_DOLPHIN_WALKING_WITHOUT_DOLPHIN = 56,
    PHASE_SNORKEL_WALKING = 57,
    PHASE_SNORKEL_INTO_POOL = 58,
    PHASE_SNORKEL_SWIMMING = 59,
    PHASE_SNORKEL_UP_TO_EAT = 60,
    PHASE_SNORKEL_EATING = 61,
    PHASE_SNORKEL_DOWN_FROM_EAT = 62,
    PHASE_AQUARIUM_SEEKING = 63,
    PHASE_AQUARIUM_SWIMMING = 64,
    PHASE_AQUARIUM_DRIFTING = 65,
    PHASE_AQUARIUM_BITING = 66,
    PHASE_CATAPULT_SHOOTING = 67,
    PHASE_CATAPULT_RELOADING = 68,
    PHASE_GARGANTUAR_THROWING = 69,
    PHASE_GARGANTUAR_SMASHING = 70,
    PHASE_IMP_FLYING = 71,
    PHASE_IMP_LANDING = 72,
    PHASE_BALLOON_FLYING = 73,
    PHASE_BALLOON_POPPING = 74,
    PHASE_BALLOON_WALKING = 75,
    PHASE_LADDER_CARRYING = 76,
    PHASE_LADDER_PLACING = 77,
    PHASE_BOSS_ARRIVING = 78,
    PHASE_BOSS_IDLE = 79,
    PHASE_BOSS_SUMMONING = 80,
    // The stomp on two rows, whose parts move down a row mid-swing.
    PHASE_BOSS_STOMPING = 81,
    PHASE_BOSS_BUNGEE_ARM_DOWN = 82,
    PHASE_BOSS_BUNGEES_OUT = 83,
    PHASE_BOSS_BUNGEE_ARM_UP = 84,
    PHASE_BOSS_RV_THROW = 85,
    PHASE_BOSS_HEAD_COMING_DOWN = 86,
    // 87 to 89: the head is down, the only phases in which the boss can be hit or chilled.
    PHASE_BOSS_HEAD_WAITING = 87,
    PHASE_BOSS_HEAD_AFTER_BALL = 88,
    PHASE_BOSS_HEAD_BALL = 89,
    PHASE_BOSS_HEAD_GOING_UP = 90,
    PHASE_YETI_FLEEING = 91,
    PHASE_SQUASH_WALKING = 92,
    PHASE_SQUASH_RISING = 93,
    PHASE_SQUASH_FALLING = 94,
    PHASE_SQUASH_DONE = 95,
};

// A zombie's vertical situation.
enum ZombieHeight : int32_t
{
    HEIGHT_NORMAL = 0,
    HEIGHT_INTO_POOL = 1,
    HEIGHT_OUT_OF_POOL = 2,
    HEIGHT_DRAGGED_UNDER = 3,
    HEIGHT_UP_TO_HIGH_GROUND = 4,
    HEIGHT_DOWN_OFF_HIGH_GROUND = 5,
    HEIGHT_CLIMBING_LADDER = 6,
    HEIGHT_FALLING = 7,
    HEIGHT_IN_TO_HOUSE = 8,
    HEIGHT_HELD_BY_BUNGEE = 9,
    HEIGHT_AQUARIUM = 10,
};

// The armour a zombie wears on its head. 5 and 6 are never given.
enum HelmType : int32_t
{
    HELMTYPE_NONE = 0,
    HELMTYPE_TRAFFIC_CONE = 1,
    HELMTYPE_PAIL = 2,
    HELMTYPE_FOOTBALL = 3,
    HELMTYPE_DIGGER = 4,
    HELMTYPE_BOBSLED = 7,
    HELMTYPE_WALLNUT = 8,
    HELMTYPE_TALLNUT = 9,
};

// The armour a zombie carries in front.
enum ShieldType : int32_t
{
    SHIELDTYPE_NONE = 0,
    SHIELDTYPE_DOOR = 1,
    SHIELDTYPE_NEWSPAPER = 2,
    SHIELDTYPE_LADDER = 3,
};

// Render groups of a zombie body's tracks: hidden, the body, the shield pass, and the two groups
// drawn in front of the load or the shield.
inline constexpr int32_t kRenderGroupHidden = -1;
inline constexpr int32_t kRenderGroupNormal = 0;
inline constexpr int32_t kRenderGroupShield = 1;
inline constexpr int32_t kRenderGroupOverShield = 2;
inline constexpr int32_t kRenderGroupArms = 3;
// The boss's body parts and ball take groups of their own above these (zombie_boss_internal.h); none
// is higher than this.
inline constexpr int32_t kHighestRenderGroup = 8;

// Where a zombie's body is drawn, made afresh for each draw and for the hit and attack rectangles.
struct ZombieDrawPosition
{
    int32_t mHeadX;
    int32_t mHeadY;
    float mBodyOffsetY;
    float mOffsetX;
    float mOffsetY;
    // -200: no clipping; otherwise the body is cut off this far above the frame's ground line.
    float mClipHeight;
};

// A point of the board in floating pixels.
struct ZombiePoint
{
    float mX;
    float mY;
};

// Wave numbers of zombies that belong to no wave.
inline constexpr int32_t kZombieFromWaveStreet = -2;
inline constexpr int32_t kZombieFromWaveDisplay = -3;
inline constexpr int32_t kZombieFromWaveHouse = -4;

struct Reanimation;
struct ParticleSystem;
struct MorbexRecord;
struct ZombieKindSetup;
struct Plant;

// How a harm reaches a zombie's armour (a bit set passed with every damage).
enum DamageFlags : uint32_t
{
    // The shield is passed over: lobbed shots, bites, bleeding, the ice trap.
    DAMAGE_SKIP_SHIELD = 1,
    // The shield takes it and the whole damage also goes on to helm and body.
    DAMAGE_SPLASH = 2,
    DAMAGE_CHILL = 4,
    DAMAGE_NO_FLASH = 8,
    // Falling armour makes no burst or sound; a death plays no animation for ordinary kinds.
    DAMAGE_SILENT_DROP = 16,
    // A vehicle ran over spikes.
    DAMAGE_SPIKES = 32,
};

// What an attacker can reach (a bit set).
enum TargetFlags : uint32_t
{
    TARGETFLAG_GROUND = 1,
    TARGETFLAG_FLYING = 2,
    TARGETFLAG_SUBMERGED = 4,
    TARGETFLAG_SPECIAL_PHASES = 16,
    TARGETFLAG_DYING = 32,
    TARGETFLAG_UNDERGROUND = 64,
    // Only hypnotised zombies; without it only those that are not.
    TARGETFLAG_HYPNOTISED = 128,
};

// One flag per zombie kind, set when one died on a board; the almanac shows a new kind only after.
inline constexpr int kNumZombieTypesKilled = 33;
extern bool gZombieTypesKilled[kNumZombieTypesKilled];

// What a plant search is for.
enum PlantTargetKind : int32_t
{
    TARGET_EAT = 0,
    TARGET_CRUSH = 1,
    TARGET_JUMP = 2,
    TARGET_LADDER = 3,
};

namespace Tavo
{
class Graphics;
class Image;
}

// The colours a zombie's body is drawn with: the main colour, and the additive pass when it is on.
struct ZombieBodyColors
{
    Tavo::Color mMain;
    Tavo::Color mAdditive;
    bool mAdditiveOn;
};

// The spotlight colour of a dancing zombie of that age: the first until 700, then two places on in
// the list of five every 100 updates.
int32_t DancerSpotlightColorIndex(int32_t age);

// One zombie of the board's pool, a plain record driven by the member functions below, which switch
// on its kind. Display zombies (almanac, avatar editor, picture cache) have no board.
struct Zombie : GameObject
{
    // Set-up. Called on a zeroed slot whose header is set; the record may come back dead (a bungee
    // with no target), and the caller then drops it.
    void ZombieInitialize(int32_t row, int32_t zombieType, bool tongueVariant, Zombie* parentZombie,
                          int32_t fromWave);
    // The look of the ordinary zombie body: layers, hidden-mode decorations and the ducky tube.
    void SetupDefaultLook();
    // The looks of two hidden display modes, put on or taken off as the board's modes stand: the
    // face decoration (a variant drawn when it goes on) and the head images.
    void ApplyFaceDecorationMode();
    void ApplyHeadImageMode();
    // Hides the wearable layers the kind does not wear; also used by the zombie picture cache.
    static void SetupReanimLayers(Reanimation* reanim, int32_t zombieType);
    static void ShowScreenDoorArms(Reanimation* reanim, bool holdingDoor);
    void SetArmLayers(bool holdingDoor);
    // Sets the ignore-clip flag of every body track of exactly that name (any case).
    void SetTrackIgnoreClip(const char* trackName, bool flag);
    // Draws the body track without the clip, the colour and the additive pass.
    void SetTrackNoColors(const char* trackName);
    void PickRandomSpeed();

    // Animation.
    // A non-zero rate becomes the base rate; the rate is then recomputed.
    void PlayZombieReanim(const char* trackName, int32_t playMode, int32_t blendUpdates, float rate);
    // Places and advances the body animation for one update.
    void UpdateReanim();
    void StartWalkAnim(int32_t blendUpdates);
    void UpdateAnimSpeed();
    void SetAnimRate(float rate);
    // Chilled itself, or a dancer whose dance group has a chilled member.
    bool IsGroupChilled() const;
    bool IsImmobilized() const;
    bool IsWalkingBackwards() const;
    // Whether one of the kinds that may face right does so now: IsWalkingBackwards past its gate.
    bool IsTurnedAround() const;
    ZombieDrawPosition GetDrawPos() const;

    // Armour and reach.
    void AttachShield();
    Tavo::Rect GetHitRect() const;
    Tavo::Rect GetAttackRect() const;

    // Damage, armour and cold: every harm enters through TakeDamage (DamageFlags bits).
    void TakeDamage(int32_t damage, uint32_t flags);
    // Each gives back the damage its layer did not absorb.
    int32_t TakeFlyingDamage(int32_t damage, uint32_t flags);
    int32_t TakeShieldDamage(int32_t damage, uint32_t flags);
    int32_t TakeHelmDamage(int32_t damage, uint32_t flags);
    void TakeBodyDamage(int32_t damage, uint32_t flags);
    void DropHelm(uint32_t flags);
    void DropShield(uint32_t flags);
    void DetachShield();
    // 0, 1 or 2 by thirds of the layer's health (the boss's body by halves and fifths).
    int32_t GetBodyDamageIndex() const;
    int32_t GetShieldDamageIndex() const;
    int32_t GetHelmDamageIndex() const;
    // TargetFlags bits.
    bool IsHittableBy(uint32_t targetFlags) const;
    void ApplyChill(bool longChill);
    bool CanBeFrozen() const;
    void ApplyIceTrap();
    void RemoveIceTrap();
    void RemoveColdEffects();
    void ApplyBurn();
    void WreckZomboni(uint32_t flags);
    bool IsTangleKelpTarget() const;
    // The balloon's hat animates at its own rate or stands still.
    void SetHatEffectPlaying(bool playing);
    // The plant a grabbing bungee holds: freed when merely grabbed, gone when being carried off.
    void ReleaseGrabbedPlant();
    // The charred body that stands in for a zombie burnt where it stood.
    void MakeCharredBody();
    // A new image on the body track, when the body has it.
    void SetBodyTrackImage(const char* trackName, Tavo::Image* image);

    // Losing parts (flags: DAMAGE_SILENT_DROP keeps the particles and sounds away).
    void TryDropArm(uint32_t flags);
    void DropArm(uint32_t flags);
    void DropHead(uint32_t flags);
    void DropFlag();
    void DropPole();
    // The kinds that move in their own way drop what carries them (flags: DAMAGE_SILENT_DROP keeps
    // the burst away); a magnet takes the stick and the pickaxe too.
    void LosePogoStick(uint32_t flags);
    void LosePickaxe();
    void PopBalloon(uint32_t flags);

    // The kinds that move in their own way, each called once an update while neither frozen nor
    // buttered: the pogo from Update, the others from UpdateHeightAndKind in their order.
    void UpdatePoleVaulter();
    void EndVault();
    void UpdatePogo();
    void UpdateDolphinRider();
    void LandDolphinJump();
    void UpdateSnorkel();
    // The splash of a zombie jumping into the pool at the point, and the way out of it with the
    // walk clip it takes on land.
    void PoolSplashAt(float x, float y, float scaleX, int32_t sound);
    void LeavePool(const char* walkClip);
    void UpdateBalloon();
    void UpdateDigger();
    void UpdateDiggerRise(int32_t blendUpdates);
    void ShowDiggerRising();
    void UpdateLadder();
    void UpdateBobsled();
    void UpdateDancer();
    void UpdateBackupDancer();
    // Takes the phase of the music's beat, from the board's update counter.
    void UpdateDanceStep();
    // A backup dancer of this dancer rising at the point; its id, or 0 when the row takes none or
    // the pool is full.
    uint32_t SpawnBackupDancer(int32_t row, int32_t x);
    // Swimming about the aquarium, eating the food dropped in and starving without it.
    void UpdateAquarium();
    // True when food was in reach of its hunger: it heads for it or eats it.
    bool SeekAquariumFood();
    // A falling part's colour: purple when hypnotised, blue when cold.
    void TintPartParticle(ParticleSystem* system) const;

    // Death, loot and the level's award.
    void PlayDeathAnim(uint32_t flags);
    void UpdateDeath();
    void MowDown();
    void DropLoot();
    // True when this death ended the level and dropped its award.
    bool CheckLevelWon();

    // Placement and attached effects.
    bool IsOnHighGround() const;
    // The ground line of the row for this zombie; steps onto high ground as a side effect.
    float GetPosYForRow(int32_t row);
    void RiseFromGrave(int32_t column, int32_t row);
    void PoolSplash(bool entering);
    // Null for a dead zombie or a full attachment.
    ParticleSystem* AddAttachedParticle(int32_t dx, int32_t dy, int32_t particleType);
    Reanimation* AddAttachedReanim(int32_t dx, int32_t dy, int32_t reanimType);
    ZombiePoint GetTrackPosition(const char* trackName) const;
    // 0 the front of a team, 1 to 3 the riders, -1 no team.
    int32_t GetBobsledPosition() const;
    // In a team on the ice: linked to its leader or riders, or still sliding or jumping off (a leader
    // counts before its riders join it).
    bool IsBobsledTeamMember() const;
    // On the roof, the descent of the zombie that reached the house, by the cut-scene's time.
    void UpdateRoofWinAltitude();

    // The update: the board calls Update once per update on every live zombie.
    void Update();
    void UpdatePlaying();
    void UpdateHeightAndKind();
    void UpdateWalk();
    void FallToGround();
    // A headless zombie, and a wrecked vehicle, lose health on their own.
    void UpdateDecay();
    // Board x of the body's centre after the given updates at the current speed (lobbed shots aim
    // there).
    float GetTargetLeadX(float updates) const;
    void SetGarlicFace(bool on);

    // Eating and its targets.
    void UpdateEating();
    Plant* FindPlantTarget(int32_t targetKind) const;
    bool CanTargetPlant(const Plant& plant, int32_t targetKind) const;
    Zombie* FindZombieTarget() const;
    void EatPlant(Plant& plant);
    void StartEating();
    void StopEating();
    void Bite();
    void BiteEffect();

    // Removal.
    void DieNoLoot();
    void StopZombieSound();
    // Loads the animation definitions the kind needs.
    static void PreloadZombieResources(int32_t zombieType);

    // The boss (ZombieType BOSS): set-up, its state machine, its attacks and its ball, its end and
    // its drawing in parts. The board draws parts 0 to 4 at their own render orders.
    void SetupBossReanim();
    void UpdateBoss();
    void DrawBossPart(Tavo::Graphics* g, int32_t part) const;
    // The ice-shroom puts a rolling fire ball out; an ice ball is left alone.
    void BossDestroyFireBall();
    // The jalapeno's fire melts an ice ball; a fire ball is left alone.
    void BossDestroyIceBall();
    // The head was beaten while down: it leaves with explosions and the boss's end follows.
    void BossHeadDie();
    // The ball goes, the music fades and every other zombie is removed with its loot.
    void BossEnd();
    void SetBossHeadSmoke(bool on);
    // The actions the idle boss chooses among, also started by the developer keys.
    void BossIdle();
    void BossChooseAction();
    // False, and nothing changed, when no row pair holds a plant to stomp.
    bool BossStomp();
    void BossRVThrow();
    void BossBungeeAttack();
    void BossBungeesLeave();
    void BossHeadDescent();
    void BossSummon();
    void BossStartBallAttack();
    void BossLaunchBall();
    void UpdateBossBall();
    void UpdateBossPhase(Reanimation& body);
    void UpdateBossDeath(Reanimation& body);
    void BossSpit();
    void KillBossBall();
    void EndBossColdEffects();
    Reanimation* BossDriver() const;
    void BossAddSummon();
    void BossAddBungees();
    void BossCrushPlants(int32_t firstRow, int32_t lastRow, int32_t firstColumn, int32_t lastColumn);

    // Queries used across the zombie's code.
    Reanimation* BodyReanim() const;
    bool IsDisplay() const { return mFromWave == kZombieFromWaveStreet || mFromWave == kZombieFromWaveDisplay; }
    bool IsChilled() const { return mChillCountdown > 0; }
    bool IsFrozenOrButtered() const { return mIceTrapCountdown > 0 || mButterCountdown > 0; }
    // Falling, burnt or mowed down: on its way out, though its record stays live until it is gone.
    bool IsDying() const { return mPhase >= PHASE_DYING && mPhase <= PHASE_MOWED; }
    GameMode CurrentMode() const;

    // Parts of the set-up and helpers of the zombie's own files.
    void SetupKind(Zombie* parentZombie, int32_t avatarIndex, int32_t& renderLayer, int32_t& renderBase);
    // The fixed fields of the kind's row, its look and its shield; before anything the kind draws.
    void ApplyKindSetup(const ZombieKindSetup& setup, int32_t& renderLayer, int32_t& renderBase);
    // Dresses the head with a saved avatar: the body's own head and hair go, an avatar head is
    // attached once, and its item tracks are shown in their layers and colours. Items and colours
    // out of range leave their layer hidden or white.
    void ApplyMorbexLook(const MorbexRecord& avatar);
    void SetupBobsled(Zombie* parentZombie, int32_t& renderLayer);
    void AttachPlantHead();
    // The updates the zombie needs to walk the distance at its speed.
    int32_t UpdatesToWalk(float distance) const;
    // The looping sound of a jack-in-the-box with its tune or a tunnelling digger, unless it plays.
    void StartLoopSound();
    // Shows (group 0) or hides every body track whose name begins with the prefix.
    void ShowTracks(const char* prefix, bool shown);
    void PlayZombieSound(int32_t kind) const;
    // Steps of the update and of eating.
    void UpdateFrameAnimation();
    void UpdateLaneChange();
    void PlayDisgustSound();
    void MoveToNeighbourRow();
    void UpdateGroan();
    void UpdateRising();
    bool CanEatNow() const;
    void CheckHouse();
    void UpdateNewspaperGasp();
    void ClimbLadder();
    void UpdatePool();
    void UpdateHighGround();
    float WalkStep(const Reanimation& body) const;
    void SpawnFootDust(const Reanimation& body) const;
    void BecomeHypnotised();
    void RestorePlantHeadRate();

    // The kinds that attack plants: the bungee, catapult, gargantuars and their imp, jack-in-the-box,
    // yeti, zomboni and the plant heads. Each routine runs once per update while the zombie is
    // neither frozen nor buttered.
    // The cell a diving bungee aims at (one column, or -1 for any); without one the bungee is
    // removed and comes back dead.
    void PickBungeeTarget(int32_t column);
    // The bungee lowers the zombie onto the cell and lets it go at the bottom.
    void BungeeDropZombie(Zombie* zombie, int32_t column, int32_t row);
    void UpdateBungee();
    void BungeeLiftTarget();
    Plant* FindCatapultTarget() const;
    void UpdateCatapult();
    void LaunchBasketball();
    void UpdateGargantuar();
    void ThrowImp();
    // How far the imp flies before the random shortening of long throws: posX - 360, 180 less on
    // the roof, at least 40 (on the roof -140).
    static float ImpThrowDistance(float posX, bool roof);
    void UpdateImpFlight();
    void UpdateJackInTheBox();
    void JackExplode();
    void UpdateYeti();
    void UpdateZomboni();
    void UpdateJalapenoHead();
    void UpdatePeashooterHead();
    void UpdateGatlingHead();
    void UpdateSquashHead();
    // A pea from the plant head, from the body's head track moved by the offset.
    void FirePlantHeadPea(float offsetY);
    // Crushes every plant of the cell (a spikerock never, a spikeweed not when crushing).
    void SquishPlantsInCell(int32_t column, int32_t row, int32_t targetKind);
    // A zomboni's or catapult's wheels flatten the first crushable plant ahead.
    void CrushPlantsAhead();

    // Drawing, into a context standing at the zombie's corner (x, y).
    // The whole zombie but its shadow; a zombie carried by a bungee is drawn by the bungee.
    void Draw(Tavo::Graphics* g) const;
    void DrawShadow(Tavo::Graphics* g) const;
    // The body in its colours and its kind's extra pictures; `renderGroup` is the body's group the
    // pass draws.
    void DrawReanim(Tavo::Graphics* g, const ZombieDrawPosition& pos, int32_t renderGroup) const;
    void DrawBobsled(Tavo::Graphics* g, const ZombieDrawPosition& pos, bool behindPass) const;
    void DrawBungee(Tavo::Graphics* g) const;
    void DrawBungeeCord(Tavo::Graphics* g) const;
    void DrawButter(Tavo::Graphics* g, const ZombieDrawPosition& pos) const;
    // While the zombies win, the one that got in shows only after a while and only outside the
    // house; false while it is not to be drawn. Other zombies and scenes: true, nothing clipped.
    bool ClipForZombiesWon(Tavo::Graphics* g) const;
    // Its condition's colours at the alpha: burnt, hypnotised, cold, just hit.
    ZombieBodyColors GetBodyColors(uint8_t alpha) const;
    Tavo::Color HitFlashed(Tavo::Color additive, bool wasOn) const;
    GameScene CurrentScene() const;


    int32_t mZombieType;
    int32_t mPhase;
    float mPosX;
    float mPosY;
    float mSpeed;
    int32_t mAnimCounter;
    int32_t mGroanCountdown;
    int32_t mAnimTicksPerFrame;
    int32_t mAnimFrameCount;
    int32_t mAnimFrame;
    int32_t mPrevAnimFrame;
    bool mTongueVariant;
    bool mIsEating;
    int32_t mHitFlashCountdown;
    int32_t mShieldFlashCountdown;
    int32_t mShieldShakeCountdown;
    int32_t mAge;
    int32_t mHeightState;
    int32_t mPhaseCountdown;
    int32_t mFromWave;
    bool mDroppedLoot;
    int32_t mRemoveCountdown;
    bool mTyresPopped;
    int32_t mLastLadderColumn;
    int32_t mTargetColumn;
    float mAltitude;
    bool mBlockedByUmbrella;
    Tavo::Rect mHitRect;
    Tavo::Rect mAttackRect;
    int32_t mChillCountdown;
    int32_t mButterCountdown;
    int32_t mIceTrapCountdown;
    bool mHypnotized;
    bool mBlownAway;
    bool mHasHead;
    bool mHasArm;
    bool mHasObject;
    bool mInPool;
    bool mOnHighGround;
    bool mChangingLane;
    int32_t mLaneChangeCounter;
    int32_t mHelmType;
    int32_t mBodyHealth;
    int32_t mBodyMaxHealth;
    int32_t mHelmHealth;
    int32_t mHelmMaxHealth;
    int32_t mShieldType;
    int32_t mShieldHealth;
    int32_t mShieldMaxHealth;
    int32_t mFlyingHealth;
    int32_t mFlyingMaxHealth;
    bool mDead;
    uint32_t mPartnerId;
    uint32_t mFollowerIds[4];
    bool mLoopSoundPlaying;
    int32_t mUnusedA;
    int32_t mUnusedB;
    uint32_t mAttachmentId;
    int32_t mSpecialCounter;
    uint32_t mBodyReanimId;
    float mScale;
    float mMotionValue;
    float mAnimRate;
    uint32_t mGrabbedPlantId;
    int32_t mBossStage;
    int32_t mBossVariant;
    int32_t mBossBungeeCountdown;
    int32_t mBossStompCountdown;
    int32_t mBossHeadCountdown;
    uint32_t mBossBallReanimId;
    uint32_t mSpecialReanimId;
    int32_t mBossBallRow;
    bool mBossBallIsFire;
    uint32_t mMoweredReanimId;
    uint32_t mMorbexHeadReanimId;
    // The column of the portal it last came out of (-1 none): no portal there takes it again.
    int32_t mPortalColumn;
};

// Inline because a shot's search asks it of every zombie of its row each update: only the
// hypnotised, the swimmers of the aquarium, the digger and the yeti ever face right, so the rest,
// most zombies, are answered by the first test without a call.
inline bool Zombie::IsWalkingBackwards() const
{
    const bool mayFaceRight = mHypnotized || mHeightState == HEIGHT_AQUARIUM || mZombieType == DIGGER_ZOMBIE ||
                              mZombieType == ZOMBIE_YETI;
    return mayFaceRight && IsTurnedAround();
}

namespace Tavo
{
// Kills the zombie's attached effects before the slot is zeroed, so a reused slot keeps nothing.
template <>
void IdPool<Zombie>::ResetSlot(Zombie& record);
template <>
void IdPool<Zombie>::ReleaseSlot(Zombie& record);
} // namespace Tavo
