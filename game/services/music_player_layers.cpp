/*
 * Makes the battle music follow the number of zombies. Update runs two linked state machines,
 * first the burst and then the drums, and turns their states into volumes. Layered tunes mix
 * channels of the main song through SetLayerVolumes; the night tune instead crossfades the main
 * song with a second song that carries the drums. Drum entries, and the layered tunes' drum exits,
 * wait until the song moves to another order, so they fall on a musical boundary. Both machines
 * keep their state in the player's fields between updates.
 */
#include <algorithm>
#include <cstdint>

#include "game/services/music_player.h"

namespace
{
constexpr int kMainSongChannels = 30;

// Updates over which the burst layer rises, stays at least, and (in the night tune) the drum copy
// fades out.
constexpr int32_t kBurstRiseUpdates = 400;
constexpr int32_t kBurstHoldUpdates = 800;
constexpr int32_t kBurstFallUpdates = 800;
// The drums are armed this many updates before the end of the burst's rise.
constexpr int32_t kDrumsArmedAtCounter = 100;
constexpr int32_t kLayeredDrumFadeUpdates = 50;
constexpr int32_t kNightDrumFadeUpdates = 800;
// The night tune's main song stays silent for 700 updates of this, then rises over the last 400.
constexpr int32_t kNightBurstFallUpdates = 1100;
// The gap between the two limits stops flicker: with 4 to 9 zombies a burst neither starts nor
// ends by itself.
constexpr int32_t kBurstStartZombies = 10;
constexpr int32_t kBurstEndZombies = 4;
// Where the drum copy jumps when it comes in, chosen by the parity of the main song's order.
constexpr int32_t kNightDrumsEvenOrder = 76;
constexpr int32_t kNightDrumsOddOrder = 77;

// Both ends are included: Channels(24, 26) sets bits 24, 25 and 26, which is 0x7000000. Channel
// numbers must stay below 32.
constexpr uint32_t Channels(int first, int last)
{
    uint32_t mask = 0;
    for (int channel = first; channel <= last; ++channel)
        mask |= 1u << channel;
    return mask;
}

// Bit n of a mask stands for channel n. A channel may belong to both drums and burst, as 18 to 24
// do in the pool tune; it then plays at the louder of the two volumes.
struct ChannelLayers
{
    MusicTune tune;
    uint32_t base;
    uint32_t drums;
    uint32_t burst;
};

constexpr ChannelLayers kLayeredTunes[] = {
    {MUSIC_TUNE_DAY, Channels(0, 23), Channels(24, 26), Channels(27, 27)},
    {MUSIC_TUNE_POOL, Channels(0, 17), Channels(18, 28), Channels(18, 24) | Channels(29, 29)},
    {MUSIC_TUNE_FOG, Channels(0, 15), Channels(16, 22), Channels(23, 23)},
    {MUSIC_TUNE_ROOF, Channels(0, 17), Channels(18, 20), Channels(21, 21)},
};
// A tune without layers, the night tune included, has its 30 channels in the base, so they play at
// full volume.
constexpr ChannelLayers kUnlayered = {MUSIC_TUNE_NONE, Channels(0, kMainSongChannels - 1), 0, 0};

const ChannelLayers& LayersOf(MusicTune tune)
{
    for (const ChannelLayers& layers : kLayeredTunes)
        if (layers.tune == tune)
            return layers;
    return kUnlayered;
}

bool IsLayeredTune(MusicTune tune)
{
    // Comparing addresses works because LayersOf returns a reference to the constant itself, not a
    // copy.
    return &LayersOf(tune) != &kUnlayered;
}

double Fraction(int32_t part, int32_t whole)
{
    return std::clamp(static_cast<double>(part) / static_cast<double>(whole), 0.0, 1.0);
}

// The order number of a position; -1 when the position could not be read.
int32_t OrderOf(int32_t position)
{
    // The low 16 bits hold the order: position 0x0005004C is row 5 of order 76.
    return position < 0 ? -1 : (position & 0xFFFF);
}

// An unreadable order never counts as a change: the layers wait for one they can see.
bool OrderChanged(int32_t order, int32_t armedPosition)
{
    // If the position was unreadable when armed, its order is -1 and the first readable order
    // counts as a change.
    return order != -1 && order != OrderOf(armedPosition);
}
} // namespace

void MusicPlayer::SetLayerVolumes(MusicTune tune, double drumVolume, double burstVolume)
{
    const ChannelLayers& layers = LayersOf(tune);
    for (int channel = 0; channel < kMainSongChannels; ++channel)
    {
        const uint32_t bit = 1u << channel;
        double volume = 0.0;
        if (layers.base & bit)
            volume = 1.0;
        else
        {
            if (layers.drums & bit)
                volume = std::max(volume, drumVolume);
            if (layers.burst & bit)
                volume = std::max(volume, burstVolume);
        }
        mMusicInterface->SetChannelVolume(MUSIC_SONG_MAIN, channel, volume);
    }
}

void MusicPlayer::Update()
{
    // This test comes first because the zombie count may only be asked while a board exists.
    if (!mHost->GetBoardLevel() || mHost->GetGameMode() == GAMEMODE_INTRO)
        return;
    const bool layered = IsLayeredTune(mCurTune);
    if (!layered && mCurTune != MUSIC_TUNE_NIGHT)
        return;

    const int32_t position = mMusicInterface->GetMusicOrder(mCurMainSong);
    const int32_t order = OrderOf(position);
    // Counters step before the states are looked at, so one set below keeps its full value until
    // the next update.
    if (mBurstCounter > 0)
        --mBurstCounter;
    if (mDrumCounter > 0)
        --mDrumCounter;
    const int32_t c = mBurstCounter;

    double mainVolume = 1.0;
    double burstVolume = 0.0;
    double drumVolume = 0.0;

    switch (mBurstState)
    {
    case MUSIC_BURST_OFF:
        if (mBurstOverride == MUSIC_BURST_FORCE_ON || mHost->CountActiveZombies() >= kBurstStartZombies)
        {
            mBurstState = MUSIC_BURST_STARTING;
            mBurstCounter = kBurstRiseUpdates;
        }
        break;
    case MUSIC_BURST_STARTING:
        if (layered)
        {
            // With c at 300 the burst is at 0.25. At c = 100 it has reached 0.75 and the drums are
            // armed with the current position, to enter at the next order.
            burstVolume = Fraction(kBurstRiseUpdates - c, kBurstRiseUpdates);
            if (c == kDrumsArmedAtCounter)
            {
                mDrumState = MUSIC_DRUMS_WAITING_TO_START;
                mDrumPosition = position;
            }
            if (c == 0)
            {
                mBurstState = MUSIC_BURST_ON;
                mBurstCounter = kBurstHoldUpdates;
            }
        }
        // The night tune's main song only starts to fade once the drum copy has come in.
        else if (mDrumState == MUSIC_DRUMS_OFF)
        {
            // The counter is put back to 400 on each update until the drums are on; the main
            // song's fade then begins at 399/400.
            mDrumState = MUSIC_DRUMS_WAITING_TO_START;
            mDrumPosition = position;
            mBurstCounter = kBurstRiseUpdates;
        }
        else if (mDrumState == MUSIC_DRUMS_WAITING_TO_START)
        {
            mBurstCounter = kBurstRiseUpdates;
        }
        else
        {
            mainVolume = Fraction(c, kBurstRiseUpdates);
            if (c == 0)
            {
                mBurstState = MUSIC_BURST_ON;
                mBurstCounter = kBurstHoldUpdates;
            }
        }
        break;
    case MUSIC_BURST_ON:
        if (layered)
            burstVolume = 1.0;
        else
            mainVolume = 0.0;
        // c reaches 0 only after 800 updates, the least time a burst holds. Forcing the burst on
        // keeps it here however few zombies remain.
        if (c == 0 && (mBurstOverride == MUSIC_BURST_FORCE_OFF ||
                       (mBurstOverride == MUSIC_BURST_AUTOMATIC && mHost->CountActiveZombies() < kBurstEndZombies)))
        {
            mBurstState = MUSIC_BURST_FINISHING;
            if (layered)
            {
                mBurstCounter = kBurstFallUpdates;
                mDrumState = MUSIC_DRUMS_WAITING_TO_STOP;
                mDrumPosition = position;
            }
            else
            {
                // The night drums fade at once, without waiting for a new order.
                mBurstCounter = kNightBurstFallUpdates;
                mDrumState = MUSIC_DRUMS_FADING;
                mDrumCounter = kNightDrumFadeUpdates;
            }
        }
        break;
    case MUSIC_BURST_FINISHING:
        if (layered)
            burstVolume = Fraction(c, kBurstFallUpdates);
        else
            mainVolume = Fraction(kBurstRiseUpdates - c, kBurstRiseUpdates);
        // A layered tune's drums may still be waiting for an order change when c runs out. The
        // burst stays in this state until they are off, so no new one can start over them.
        if (c == 0 && mDrumState == MUSIC_DRUMS_OFF)
            mBurstState = MUSIC_BURST_OFF;
        break;
    }

    bool drumsJump = false;
    // Runs after the burst switch, so a drum state set there already gives its volume in this
    // update.
    switch (mDrumState)
    {
    case MUSIC_DRUMS_WAITING_TO_START:
        if (OrderChanged(order, mDrumPosition))
        {
            mDrumState = MUSIC_DRUMS_ON;
            drumVolume = 1.0;
            // Only the night tune has a separate drum song to move; layered drums already run in
            // step as channels of the main song.
            drumsJump = !layered;
        }
        break;
    case MUSIC_DRUMS_ON:
        drumVolume = 1.0;
        break;
    case MUSIC_DRUMS_WAITING_TO_STOP:
        drumVolume = 1.0;
        if (OrderChanged(order, mDrumPosition))
        {
            mDrumState = MUSIC_DRUMS_FADING;
            mDrumCounter = kLayeredDrumFadeUpdates;
        }
        break;
    case MUSIC_DRUMS_FADING:
        drumVolume = Fraction(mDrumCounter, layered ? kLayeredDrumFadeUpdates : kNightDrumFadeUpdates);
        if (mDrumCounter == 0)
            mDrumState = MUSIC_DRUMS_OFF;
        break;
    case MUSIC_DRUMS_OFF:
        break;
    }

    if (layered)
    {
        SetLayerVolumes(mCurTune, drumVolume, burstVolume);
        return;
    }
    // Only the night tune gets this far, and it is mixed by whole songs rather than by channels.
    mMusicInterface->SetSongVolume(mCurMainSong, mainVolume);
    if (mCurSecondSong == MUSIC_SONG_NONE)
        return;
    mMusicInterface->SetSongVolume(mCurSecondSong, drumVolume);
    // The order is readable here, since a jump needs a seen change. Order 48 leads to 76 and order
    // 49 to 77, each from row 0.
    if (drumsJump)
        mMusicInterface->SetMusicOrder(mCurSecondSong,
                                       static_cast<uint32_t>(order % 2 == 0 ? kNightDrumsEvenOrder : kNightDrumsOddOrder));
}
