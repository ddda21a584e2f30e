#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "framework/util/random.h"

namespace Tavo
{
class SoundInstance;
class SoundManager;
} // namespace Tavo

// The sound-effect kinds game code plays.
enum SoundEffectKind : int32_t
{
    SFX_NONE = -1,
    SFX_POINTS = 0,
    SFX_SPLAT = 1,
    SFX_ZIROMOWER = 2,
    SFX_THROW = 3,
    SFX_THROW_B = 4,
    SFX_CHOMP = 5,
    SFX_CHOMPSOFT = 6,
    SFX_PLANT = 7,
    SFX_PLANT2 = 8,
    SFX_TAP2 = 9,
    SFX_BLEEP = 10,
    SFX_GROAN = 11,
    SFX_GROAN_B = 12,
    SFX_GROAN_C = 13,
    SFX_JACKINTHEBOX = 14,
    SFX_DIAMOND = 15,
    SFX_ICECART = 16,
    SFX_THUNDER = 17,
    SFX_FROZEN = 18,
    SFX_PLANT_WATER = 19,
    SFX_BOWLINGIMPACT = 20,
    SFX_CHOMP_B = 21,
    SFX_BALLOON_POP = 22,
    SFX_EXPLOSION = 23,
    SFX_SLURP = 24,
    SFX_LIMBS_POP = 25,
    SFX_POGO_ZOMBIE = 26,
    SFX_SNOW_PEA_SPARKLES = 27,
    SFX_ZOMBIE_FALLING_1 = 28,
    SFX_PUFF = 29,
    SFX_FUME = 30,
    SFX_COIN = 31,
    SFX_KERNELPULT = 32,
    SFX_DIGGER_ZOMBIE = 33,
    SFX_JACK_SURPRISE = 34,
    SFX_VASE_BREAKING = 35,
    SFX_POOL_CLEANER = 36,
    SFX_BASKETBALL = 37,
    SFX_IGNITE = 38,
    SFX_FIREPEA = 39,
    SFX_GARGANTUAR_THUMP = 40,
    SFX_SQUASH_HMM = 41,
    SFX_MAGNETSHROOM = 42,
    SFX_BUTTER = 43,
    SFX_BUNGEE_SCREAM = 44,
    SFX_EXPLOSION_B = 45,
    SFX_SHIELDHIT = 46,
    SFX_SWING = 47,
    SFX_BONK = 48,
    SFX_RAIN = 49,
    SFX_DOLPHIN_BEFORE_JUMPING = 50,
    SFX_DOLPHIN_APPEARS = 51,
    SFX_PLANT_WATER_B = 52,
    SFX_ZOMBIE_ENTERING_WATER = 53,
    SFX_GRAVEBUSTERCHOMP = 54,
    SFX_CHERRYBOMB = 55,
    SFX_JALAPENO = 56,
    SFX_REVERSE_EXPLOSION = 57,
    SFX_PLASTICHIT = 58,
    SFX_WINMUSIC = 59,
    SFX_BALLOONINFLATE = 60,
    SFX_BIGCHOMP = 61,
    SFX_MELONIMPACT = 62,
    SFX_PLANTGROW = 63,
    SFX_SHOOP = 64,
    SFX_JUICY = 65,
    SFX_NEWSPAPER_RARRGH = 66,
    SFX_NEWSPAPER_RIP = 67,
    SFX_FLOOP = 68,
    SFX_COFFEE = 69,
    SFX_LOWGROAN = 70,
    SFX_PRIZE = 71,
    SFX_YUCK = 72,
    SFX_THROW2 = 73,
    SFX_GRASSSTEP = 74,
    SFX_SHOVEL = 75,
    SFX_COBLAUNCH = 76,
    SFX_WATERING = 77,
    SFX_POLEVAULT = 78,
    SFX_GRAVESTONE_RUMBLE = 79,
    SFX_DIRT_RISE = 80,
    SFX_FERTILIZER = 81,
    SFX_PORTAL = 82,
    SFX_WAKEUP = 83,
    SFX_BUGSPRAY = 84,
    SFX_SCREAM = 85,
    SFX_PAPER = 86,
    SFX_MONEYFALLS = 87,
    SFX_IMP = 88,
    SFX_HYDRAULIC_SHORT = 89,
    SFX_HYDRAULIC = 90,
    SFX_GARGANTUDEATH = 91,
    SFX_CERAMIC = 92,
    SFX_BOSSBOULDERATTACK = 93,
    SFX_CHIME = 94,
    SFX_VUZARAZEZSHORT = 95,
    SFX_VUZARAZEZLONG = 96,
    SFX_VUZARAZEZEXTRALONG = 97,
    SFX_VUZARAZEZCRAZY = 98,
    SFX_PHONOGRAPH = 99,
    SFX_DANCER = 100,
    SFX_FINALFANFARE = 101,
    SFX_VUZARAZEZSCREAM = 102,
    SFX_VUZARAZEZSCREAM2 = 103,
    NUM_SOUND_EFFECT_KINDS = 104,
};

enum SoundEffectFlags : int32_t
{
    // The instance loops; a recent start does not block a new one.
    SFX_FLAG_LOOP = 1,
    // A request while an instance of the kind is in use only adds a user to it.
    SFX_FLAG_SHARED = 2,
    // Paused and resumed with the board.
    SFX_FLAG_PAUSE = 4,
    // Played at the music's loudness.
    SFX_FLAG_MUSIC_VOLUME = 8,
    // The variation played last is not chosen again.
    SFX_FLAG_NO_REPEAT = 0x10,
};

inline constexpr int kMaxSoundVariations = 10;

// How a kind plays: its variations are sound resource globals (a null entry ends the list; one
// listed twice is twice as likely), its pitch is offset by a random amount up to the range.
struct SoundEffectParams
{
    int32_t mKind;
    float mPitchRange;
    std::array<const int64_t*, kMaxSoundVariations> mSounds;
    int32_t mFlags;
};

struct SoundEffectParamsTable
{
    const SoundEffectParams* mRows;
    int32_t mCount;
};

// The game's table, one row per kind.
extern const SoundEffectParamsTable gSoundEffectParamsTable;
// The installed table; null until the loading thread installs it. Uninstalled, no kind plays and
// the slot operations walk no kind. Read on the main thread, written by the loading thread.
extern std::atomic<const SoundEffectParamsTable*> g_soundEffectParams;
void InstallSoundEffectParams();

// One playing instance of a kind and its users.
struct SoundEffectSlot
{
    Tavo::SoundInstance* mInstance = nullptr;
    // 0: the slot is free.
    int32_t mUseCount = 0;
    // Stopped by a board pause, to be played again.
    bool mPaused = false;
    // The update count when the slot was filled or last used.
    int32_t mStart = 0;
};

struct SoundEffectRow
{
    static constexpr int kSlots = 8;
    std::array<SoundEffectSlot, kSlots> mSlots;
    int32_t mLastVariation = -1;
};

// The playing instances of every kind, so that looping sounds can be stopped by one of their users
// and paused with the board. Main thread only.
struct SoundEffectTable
{
    static constexpr int kRows = 110;
    std::array<SoundEffectRow, kRows> mRows;
    // Picks the variations. Whether a variation is picked at all depends on the slots, which stay
    // free when no audio device opened; drawn from gRandom, the game would play on differently
    // with and without sound, and a recording would not replay on a machine without audio.
    Tavo::MersenneTwister mVariationRandom{};
};

// Every in-use, unpaused slot whose instance no longer plays is released and freed.
void ReapFinishedSoundEffects(SoundEffectTable& table);
// Reaps, then takes one user off the first in-use slot of the kind; the last user releases it.
void FindActiveSoundEffect(SoundEffectTable& table, int32_t kind);
// Reaps, then frees every paused slot.
void ReleasePausedSoundEffects(SoundEffectTable& table);
// Reaps, then whether a slot of the kind is in use.
bool IsSoundEffectActive(SoundEffectTable& table, int32_t kind);
// Reaps, then stops every in-use slot of the kinds with the pause flag and marks it paused.
void PauseSoundEffects(SoundEffectTable& table);
// Plays every paused slot again (looping when its kind loops) and unmarks it.
void ResumeSoundEffects(SoundEffectTable& table);
// The loudness of a kind that follows the music, relative to the sound-effect volume it plays under.
double MusicFollowingVolume(double musicVolume, double sfxVolume);
// Reaps, then gives every in-use instance of the kinds that follow the music their loudness.
void SetMusicFollowingVolume(SoundEffectTable& table, double musicVolume, double sfxVolume);

// What a request to play needs of the application.
struct SoundEffectPlayer
{
    Tavo::SoundManager* mManager;
    // The update count.
    int32_t mNow;
    double mMusicVolume;
    double mSfxVolume;
};

// Plays a kind into the table: limits how often and how many times it plays, picks a variation
// and keeps the instance in a slot. Draws from gRandom only the kind's random pitch offset, when
// no pitch is given, even when nothing plays then; the variation comes from the table's own
// generator.
void PlaySoundEffectIn(SoundEffectTable& table, const SoundEffectPlayer& player, int32_t kind,
                       const float* pitch = nullptr);
