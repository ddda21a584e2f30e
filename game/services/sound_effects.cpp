/*
 * Plays sound effects through a table with one row of slots per kind, each slot holding an
 * instance and the number of its users. PlaySoundEffectIn fills slots, and the other functions
 * walk them to pause, resume, release or change loudness. A slot isn't freed at the moment its
 * sound ends but at the next call that runs ReapFinishedSoundEffects. Pausing also stops
 * instances, and mPaused is what keeps those slots from being reaped before they resume.
 */
#include "game/services/sound_effects.h"

#include <algorithm>
#include <vector>

#include "framework/audio/sound_manager.h"
#include "framework/util/random.h"

namespace
{
constexpr int32_t kRecentStartUpdates = 10;
constexpr double kMinSfxVolume = 0.000001;

// The kinds the installed table describes, at most the table's rows; none when uninstalled.
int32_t KindCount()
{
    const SoundEffectParamsTable* params = g_soundEffectParams.load();
    if (params == nullptr)
        return 0;
    // Bounds the count on both sides: a count of 120 is cut to the 110 rows and a negative one
    // becomes 0, so loops over it stay inside SoundEffectTable::mRows.
    return std::clamp(params->mCount, 0, SoundEffectTable::kRows);
}

// Null for SFX_NONE, for a kind past the table's end and while no table is installed; functions
// that are handed a kind return early on it.
const SoundEffectParams* ParamsOf(int32_t kind)
{
    const SoundEffectParamsTable* params = g_soundEffectParams.load();
    if (params == nullptr || kind < 0 || kind >= KindCount())
        return nullptr;
    return &params->mRows[kind];
}

void FreeSlot(SoundEffectSlot& slot)
{
    if (slot.mInstance != nullptr)
        slot.mInstance->Release();
    slot.mInstance = nullptr;
    slot.mUseCount = 0;
    slot.mPaused = false;
}

// Passes free slots too, so the visitor checks mUseCount itself.
template <typename Visit>
void ForEachPausableSlot(SoundEffectTable& table, Visit visit)
{
    const int32_t count = KindCount();
    for (int32_t kind = 0; kind < count; ++kind)
    {
        if ((ParamsOf(kind)->mFlags & SFX_FLAG_PAUSE) == 0)
            continue;
        for (SoundEffectSlot& slot : table.mRows[kind].mSlots)
            visit(kind, slot);
    }
}
} // namespace

void ReapFinishedSoundEffects(SoundEffectTable& table)
{
    const int32_t count = KindCount();
    for (int32_t kind = 0; kind < count; ++kind)
    {
        for (SoundEffectSlot& slot : table.mRows[kind].mSlots)
        {
            if (slot.mUseCount > 0 && !slot.mPaused && (slot.mInstance == nullptr || !slot.mInstance->IsPlaying()))
                FreeSlot(slot);
        }
    }
}

void FindActiveSoundEffect(SoundEffectTable& table, int32_t kind)
{
    ReapFinishedSoundEffects(table);
    if (ParamsOf(kind) == nullptr)
        return;
    for (SoundEffectSlot& slot : table.mRows[kind].mSlots)
    {
        if (slot.mUseCount <= 0)
            continue;
        // With two users the first call only lowers the count to 1 and the sound goes on; the
        // second call releases it. One call touches one slot, even when several of the kind play.
        if (--slot.mUseCount == 0)
            FreeSlot(slot);
        return;
    }
}

void ReleasePausedSoundEffects(SoundEffectTable& table)
{
    ReapFinishedSoundEffects(table);
    const int32_t count = KindCount();
    for (int32_t kind = 0; kind < count; ++kind)
    {
        for (SoundEffectSlot& slot : table.mRows[kind].mSlots)
        {
            if (slot.mUseCount > 0 && slot.mPaused)
                FreeSlot(slot);
        }
    }
}

bool IsSoundEffectActive(SoundEffectTable& table, int32_t kind)
{
    ReapFinishedSoundEffects(table);
    if (ParamsOf(kind) == nullptr)
        return false;
    const auto& slots = table.mRows[kind].mSlots;
    return std::any_of(slots.begin(), slots.end(), [](const SoundEffectSlot& slot) { return slot.mUseCount > 0; });
}

void PauseSoundEffects(SoundEffectTable& table)
{
    ReapFinishedSoundEffects(table);
    ForEachPausableSlot(table, [](int32_t, SoundEffectSlot& slot) {
        if (slot.mUseCount <= 0 || slot.mPaused)
            return;
        slot.mPaused = true;
        if (slot.mInstance != nullptr)
            slot.mInstance->Stop();
    });
}

void ResumeSoundEffects(SoundEffectTable& table)
{
    ForEachPausableSlot(table, [](int32_t kind, SoundEffectSlot& slot) {
        if (slot.mUseCount <= 0 || !slot.mPaused)
            return;
        slot.mPaused = false;
        if (slot.mInstance != nullptr)
            slot.mInstance->Play((ParamsOf(kind)->mFlags & SFX_FLAG_LOOP) != 0, false);
    });
}

void PlaySoundEffectIn(SoundEffectTable& table, const SoundEffectPlayer& player, int32_t kind, const float* pitch)
{
    const SoundEffectParams* params = ParamsOf(kind);
    if (params == nullptr)
        return;
    // Drawn before the checks on slots, so that the use of gRandom doesn't depend on what is
    // playing or on whether audio works.
    float offset = 0.0f;
    if (pitch != nullptr)
        offset = *pitch;
    else if (params->mPitchRange != 0.0f)
        offset = RandomFloat(params->mPitchRange);

    ReapFinishedSoundEffects(table);
    SoundEffectRow& row = table.mRows[kind];
    const bool loops = (params->mFlags & SFX_FLAG_LOOP) != 0;
    // A start at update 100 blocks the kind through update 109 and lets it play from 110. For a
    // shared kind that doesn't loop this comes first, so such a request adds no user.
    for (const SoundEffectSlot& slot : row.mSlots)
    {
        if (slot.mUseCount > 0 && player.mNow - slot.mStart < kRecentStartUpdates && !loops)
            return;
    }

    if ((params->mFlags & SFX_FLAG_SHARED) != 0)
    {
        for (SoundEffectSlot& slot : row.mSlots)
        {
            if (slot.mUseCount > 0)
            {
                ++slot.mUseCount;
                slot.mStart = player.mNow;
                return;
            }
        }
    }

    // With all eight slots in use the request is dropped; no playing sound is cut off for it.
    auto freeSlot = std::find_if(row.mSlots.begin(), row.mSlots.end(),
                                 [](const SoundEffectSlot& slot) { return slot.mUseCount == 0; });
    if (freeSlot == row.mSlots.end())
        return;

    std::vector<int32_t> candidates;
    for (int32_t index = 0; index < kMaxSoundVariations && params->mSounds[index] != nullptr; ++index)
    {
        if ((params->mFlags & SFX_FLAG_NO_REPEAT) != 0 && index == row.mLastVariation)
            continue;
        candidates.push_back(index);
    }
    // A no-repeat kind with a single sound has no candidates the second time, so index 0 is the
    // fallback and the sound plays again.
    int32_t variation = 0;
    if (!candidates.empty())
        variation = candidates[table.mVariationRandom.NextRange(static_cast<uint32_t>(candidates.size()))];
    row.mLastVariation = variation;

    if (player.mManager == nullptr || params->mSounds[variation] == nullptr)
        return;
    Tavo::SoundInstance* instance = player.mManager->GetSoundInstance(static_cast<int>(*params->mSounds[variation]));
    if (instance == nullptr)
        return;
    // The slot is taken only once an instance exists, so a failed request leaves it free.
    freeSlot->mInstance = instance;
    freeSlot->mUseCount = 1;
    freeSlot->mStart = player.mNow;
    freeSlot->mPaused = false;
    if (offset != 0.0f)
        instance->AdjustPitch(offset);
    if ((params->mFlags & SFX_FLAG_MUSIC_VOLUME) != 0)
        instance->SetVolume(MusicFollowingVolume(player.mMusicVolume, player.mSfxVolume));
    instance->Play(loops, false);
}

double MusicFollowingVolume(double musicVolume, double sfxVolume)
{
    // A music volume of 0.3 under an effect volume of 0.6 gives 0.5, and 0.6 times 0.5 is the
    // music's 0.3 again. Near zero the quotient would grow without bound, hence the 0.
    return sfxVolume < kMinSfxVolume ? 0.0 : musicVolume / sfxVolume;
}

void SetMusicFollowingVolume(SoundEffectTable& table, double musicVolume, double sfxVolume)
{
    ReapFinishedSoundEffects(table);
    const int32_t count = KindCount();
    for (int32_t kind = 0; kind < count; ++kind)
    {
        if ((ParamsOf(kind)->mFlags & SFX_FLAG_MUSIC_VOLUME) == 0)
            continue;
        for (SoundEffectSlot& slot : table.mRows[kind].mSlots)
        {
            if (slot.mUseCount > 0 && slot.mInstance != nullptr)
                slot.mInstance->SetVolume(MusicFollowingVolume(musicVolume, sfxVolume));
        }
    }
}
