#include "effects/definitions/reanim_definitions.h"

#include <atomic>
#include <mutex>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "effects/core/effects_host.h"
#include "effects/core/reanimation.h"
#include "effects/core/reanim_atlas.h"
#include "effects/core/reanimation_ground.h"
#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_schema.h"
#include "effects/definitions/error_box.h"
#include "framework/util/ascii_case.h"
#include "framework/util/log.h"

ReanimDefinition* g_reanimDefinitions = nullptr;

namespace
{
// Set once a definition is filled; read without the lock, so a loaded definition costs nothing.
std::atomic<bool> gReanimLoaded[NUM_REANIM_TYPES];
// One load at a time: the loading thread and the main thread may ask for the same definition.
std::mutex gReanimLoadLock;

constexpr int64_t kLongReanimMilliseconds = 100;

// The attacher flags of each loaded definition, filled before its loaded flag is set and cleared
// with the definition. Every live animation asks for them on every update: a name comparison per
// track there cost a few percent of a busy board's update.
std::vector<uint8_t> gAttacherTracks[NUM_REANIM_TYPES];
// The same for the "_ground" track, which every walking zombie looks up by name twice an update.
int32_t gGroundTracks[NUM_REANIM_TYPES];

void FillAttacherTracks(ReanimType type, const ReanimDefinition& definition)
{
    std::vector<uint8_t>& flags = gAttacherTracks[type];
    flags.assign(size_t(definition.mTracks.mCount), 0);
    gGroundTracks[type] = -1;
    for (int32_t i = 0; i < definition.mTracks.mCount; ++i)
    {
        const char* name = definition.mTracks.mItems[i].mName;
        flags[size_t(i)] = IsAttacherTrackName(name) ? 1 : 0;
        if (gGroundTracks[type] < 0 && name != nullptr && Tavo::EqualsIgnoringCase(name, "_ground"))
            gGroundTracks[type] = i;
    }
}

// The table's type of a loaded definition; -1 for one outside the table or not loaded.
int32_t LoadedTypeOf(const ReanimDefinition* definition)
{
    // Compared as addresses: a definition outside the table is no element of it.
    const auto address = reinterpret_cast<uintptr_t>(definition);
    const auto first = reinterpret_cast<uintptr_t>(g_reanimDefinitions);
    if (g_reanimDefinitions == nullptr || address < first ||
        address >= first + sizeof(ReanimDefinition) * NUM_REANIM_TYPES)
        return -1;
    const size_t type = (address - first) / sizeof(ReanimDefinition);
    if (!gReanimLoaded[type].load(std::memory_order_acquire))
        return -1;
    return int32_t(type);
}

bool IsValidType(ReanimType type)
{
    return type >= 0 && type < NUM_REANIM_TYPES;
}

void LogPreloadMiss(const char* fileName)
{
    EffectsHost& host = GetEffectsHost();
    if (host.HasUsedCheats())
        LogFormatted("Cheater failed to preload '{}' on {}", fileName, host.GetAppStateString());
    else
        LogFormatted("Non-cheater failed to preload '{}' on {}", fileName, host.GetAppStateString());
}

// Every track is one value per frame; a definition whose tracks disagree cannot be played.
bool HaveEqualFrameCounts(const ReanimDefinition& definition, const char* fileName)
{
    const DefinitionArray<ReanimTrack>& tracks = definition.mTracks;
    for (int32_t i = 1; i < tracks.mCount; ++i)
    {
        const ReanimTrack& track = tracks.mItems[i];
        if (track.mTransforms.mCount != tracks.mItems[0].mTransforms.mCount)
        {
            LogFormatted("Track '{}' of '{}' has {} frames, the first track {}", track.mName, fileName,
                         track.mTransforms.mCount, tracks.mItems[0].mTransforms.mCount);
            return false;
        }
    }
    return true;
}

void Carry(float& value, float& carried)
{
    if (value == kReanimMissingValue)
        value = carried;
    else
        carried = value;
}

template <typename T>
void CarryPointer(T*& value, T*& carried)
{
    if (value == nullptr)
        value = carried;
    else
        carried = value;
}
} // namespace

void InitReanimDefinitions()
{
    if (g_reanimDefinitions == nullptr)
        g_reanimDefinitions = new ReanimDefinition[NUM_REANIM_TYPES];
    for (int32_t type = 0; type < NUM_REANIM_TYPES; ++type)
    {
        ReanimDefinitionSchema.SetDefaults(&g_reanimDefinitions[type]);
        gReanimLoaded[type] = false;
        gAttacherTracks[type].clear();
    }
}

void FreeReanimDefinitions()
{
    if (g_reanimDefinitions == nullptr)
        return;
    for (int32_t type = 0; type < NUM_REANIM_TYPES; ++type)
    {
        FreeReanimAtlas(g_reanimDefinitions[type]);
        FreeDefinition(ReanimDefinitionSchema, &g_reanimDefinitions[type]);
        gReanimLoaded[type] = false;
        gAttacherTracks[type].clear();
    }
    delete[] g_reanimDefinitions;
    g_reanimDefinitions = nullptr;
}

bool IsReanimDefinitionLoaded(ReanimType type)
{
    return IsValidType(type) && gReanimLoaded[type].load(std::memory_order_acquire);
}

bool IsAttacherTrackName(const char* name)
{
    return name != nullptr && Tavo::StartsWithIgnoringCase(name, "attacher__");
}

const uint8_t* AttacherTrackFlags(const ReanimDefinition* definition)
{
    const int32_t type = LoadedTypeOf(definition);
    if (type < 0)
        return nullptr;
    const std::vector<uint8_t>& flags = gAttacherTracks[type];
    return flags.size() == size_t(definition->mTracks.mCount) ? flags.data() : nullptr;
}

int32_t GroundTrackOf(const ReanimDefinition* definition)
{
    const int32_t type = LoadedTypeOf(definition);
    if (type < 0 || gAttacherTracks[type].size() != size_t(definition->mTracks.mCount))
        return kGroundTrackUnknown;
    return gGroundTracks[type];
}

void FillReanimKeyframes(ReanimDefinition& definition)
{
    for (ReanimTrack& track : std::span(definition.mTracks.mItems, static_cast<size_t>(definition.mTracks.mCount)))
    {
        float x = 0, y = 0, skewX = 0, skewY = 0, scaleX = 1, scaleY = 1, frame = 0, alpha = 1;
        ReanimImageRef image = nullptr;
        Tavo::_Font* font = nullptr;
        const char* text = gEmptyDefinitionString;
        for (ReanimKeyframe& keyframe :
             std::span(track.mTransforms.mItems, static_cast<size_t>(track.mTransforms.mCount)))
        {
            Carry(keyframe.mX, x);
            Carry(keyframe.mY, y);
            Carry(keyframe.mSkewX, skewX);
            Carry(keyframe.mSkewY, skewY);
            Carry(keyframe.mScaleX, scaleX);
            Carry(keyframe.mScaleY, scaleY);
            Carry(keyframe.mFrame, frame);
            Carry(keyframe.mAlpha, alpha);
            if (keyframe.mImage.IsNull())
                keyframe.mImage = image;
            else
                image = keyframe.mImage;
            CarryPointer(keyframe.mFont, font);
            // Frames that carry a text share its pointer: the attacher tracks tell a new
            // instruction from a repeated one by it.
            if (keyframe.mText == nullptr || keyframe.mText[0] == '\0')
                keyframe.mText = text;
            else
                text = keyframe.mText;
        }
    }
}

void EnsureReanimDefinitionLoaded(ReanimType type, bool preload)
{
    if (!IsValidType(type) || g_reanimDefinitions == nullptr || IsReanimDefinitionLoaded(type))
        return;
    std::lock_guard<std::mutex> guard(gReanimLoadLock);
    if (IsReanimDefinitionLoaded(type))
        return;

    const char* fileName = gReanimFileTable[type].mFileName;
    EffectsHost& host = GetEffectsHost();
    LogFormatted("'{}'", fileName);
    if (preload)
    {
        if (host.IsShuttingDown() || host.IsLoadingStopped())
            return;
    }
    else
    {
        LogPreloadMiss(fileName);
    }

    const uint64_t start = host.GetCounter();
    ReanimDefinition& definition = g_reanimDefinitions[type];
    if (!LoadDefinition(fileName, ReanimDefinitionSchema, &definition) || !HaveEqualFrameCounts(definition, fileName))
    {
        FreeDefinition(ReanimDefinitionSchema, &definition);
        ReanimDefinitionSchema.SetDefaults(&definition);
        ThrowErrorBox("Error", fmt::format("Failed to load reanim '{}'", fileName));
    }
    if (definition.mTracks.mCount > kMaxReanimTracks)
    {
        // No instance could hold states for so many tracks. The animation stays empty and counts as
        // loaded, so it plays nothing and its file (or the cache made of it) is not read again.
        LogFormatted("Reanim '{}' has {} tracks, more than the {} an animation may have", fileName,
                     definition.mTracks.mCount, kMaxReanimTracks);
        FreeDefinition(ReanimDefinitionSchema, &definition);
        ReanimDefinitionSchema.SetDefaults(&definition);
    }
    FillReanimKeyframes(definition);
    FillAttacherTracks(type, definition);
    gReanimLoaded[type].store(true, std::memory_order_release);

    const int64_t milliseconds = host.ElapsedMilliseconds(start);
    if (milliseconds > kLongReanimMilliseconds)
        LogFormatted("LOADING:Long reanim '{}' {} ms on {}", fileName, milliseconds, host.GetAppStateString());
}
