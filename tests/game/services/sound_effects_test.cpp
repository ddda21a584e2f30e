/*
 * Checks how sound effect requests become playing instances, using a fake manager that hands out
 * instances and logs the calls made on them. Play sends each request, with the fixture's volumes
 * and an update number chosen by the test, through PlaySoundEffectIn into the fixture's own table.
 * The tests then read the slots' use counts, the log and the next numbers of gRandom. The
 * parameter table must be installed before a request can play, so the fixture installs it first
 * and uninstalls it at the end. Time moves only by the update number, so spacing between requests
 * is exact.
 */
#include "game/services/sound_effects.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "framework/audio/sound_manager.h"
#include "framework/util/random.h"
#include "game/data/resource_globals.h"
#include "tests/support/fake_sound_instance.h"
#include "tests/support/scoped_state.h"

namespace
{

using TestSupport::FakeInstance;

class FakeManager : public Tavo::SoundManager
{
public:
    bool Initialized() const override { return true; }
    int LoadSoundByName(const std::string&) override { return -1; }
    bool LoadSound(int, const std::string&) override { return false; }
    void ReleaseSound(int) override {}
    void SetVolume(double) override {}
    bool SetBaseVolume(int, double) override { return false; }
    bool SetBasePan(int, int) override { return false; }
    // Creates a new instance for each call, or returns null when giveInstances is off, which
    // stands for a device that has no channel left. The instances share one log, so its order
    // holds across all of them.
    Tavo::SoundInstance* GetSoundInstance(int id) override
    {
        if (!giveInstances)
            return nullptr;
        return &instances.emplace_back(id, log);
    }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    double GetMasterVolume() const override { return 1.0; }
    void SetMasterVolume(double) override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() const override { return 0; }
    int GetNumSounds() const override { return 0; }

    bool giveInstances = true;
    std::vector<std::string> log;
    // The table's slots keep pointers to these elements. A deque leaves them valid when
    // emplace_back adds more, where a vector could move them.
    std::deque<FakeInstance> instances;
};

// The game's table installed, every sound global given its own id, the generator seeded.
class SoundEffectsTest : public ::testing::Test
{
protected:
    SoundEffectsTest()
    {
        InstallSoundEffectParams();
        // Every sound global its own id, in the order the table first names it.
        int64_t next = 1000;
        // The first distinct sound gets 1000, the next 1001 and so on. Unused variations are null
        // and are skipped. Has keeps a sound that several rows name on its first id, so one id in
        // the log means one sound.
        for (int kind = 0; kind < NUM_SOUND_EFFECT_KINDS; ++kind)
            for (const int64_t* sound : gSoundEffectParamsTable.mRows[kind].mSounds)
                if (sound != nullptr && !mSounds.Has(sound))
                    mSounds.Set(const_cast<int64_t*>(sound), next++);
        SeedRandom(4357);
    }
    // Runs before the members are destroyed, so the table is uninstalled before mSounds puts the
    // old ids back.
    ~SoundEffectsTest() override { g_soundEffectParams.store(nullptr); }

    // Builds a new SoundEffectPlayer for each request, so a volume changed by a test counts from
    // the next call on. A null pitch leaves the pitch to be drawn from gRandom.
    void Play(int32_t kind, int32_t now, const float* pitch = nullptr)
    {
        PlaySoundEffectIn(table, SoundEffectPlayer{&manager, now, mMusicVolume, mSfxVolume}, kind, pitch);
    }
    // A logged call on the instance of the kind's first variation.
    static std::string Call(int32_t kind, const std::string& call)
    {
        // The id is read through the sound global, so it is the one the constructor assigned. For
        // a kind with several variations this matches only when the first one was played.
        return fmt::format("{}:{}", *gSoundEffectParamsTable.mRows[kind].mSounds[0], call);
    }
    int32_t UseCount(int32_t kind, int slot = 0) const { return table.mRows[kind].mSlots[slot].mUseCount; }
    // Counts slots, not users: a shared slot with a use count of 3 adds one.
    int InUse(int32_t kind) const
    {
        int count = 0;
        for (const SoundEffectSlot& slot : table.mRows[kind].mSlots)
            count += slot.mUseCount > 0;
        return count;
    }

    // Restores the globals the test changed.
    struct SavedGlobals
    {
        bool Has(const int64_t* global) const
        {
            for (const auto& [saved, value] : mSaved)
                if (saved == global)
                    return true;
            return false;
        }
        // The old value has to be saved before the overwrite, since the destructor has no other
        // source for it.
        void Set(int64_t* global, int64_t value)
        {
            mSaved.emplace_back(global, *global);
            *global = value;
        }
        // Goes backwards so that a global set twice ends with its oldest value.
        ~SavedGlobals()
        {
            for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
                *it->first = it->second;
        }
        std::vector<std::pair<int64_t*, int64_t>> mSaved;
    };

    // Declared first, so it is built before the constructor body seeds the generator and is
    // destroyed after every other member.
    TestSupport::ScopedRandomState mRandom;
    SavedGlobals mSounds;
    FakeManager manager;
    // Declared after the manager, so it is destroyed first, while the instances its slots point at
    // still exist.
    SoundEffectTable table;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.5525;
};

TEST_F(SoundEffectsTest, TheTableHasOneRowPerKindWithItsFlags)
{
    // A wrong count ends the test here, before the rows are indexed.
    ASSERT_EQ(gSoundEffectParamsTable.mCount, 104);
    // Rows are looked up with the kind as index, so a row out of place would give a kind another
    // kind's sounds and flags.
    for (int kind = 0; kind < NUM_SOUND_EFFECT_KINDS; ++kind)
        EXPECT_EQ(gSoundEffectParamsTable.mRows[kind].mKind, kind);
    const SoundEffectParams& rain = gSoundEffectParamsTable.mRows[SFX_RAIN];
    EXPECT_EQ(rain.mFlags, SFX_FLAG_LOOP | SFX_FLAG_PAUSE);
    EXPECT_EQ(rain.mSounds[0], &SOUND_RAIN);
    EXPECT_EQ(rain.mSounds[1], nullptr);
    const SoundEffectParams& thr = gSoundEffectParamsTable.mRows[SFX_THROW];
    EXPECT_EQ(thr.mSounds[2], &SOUND_THROW);
    EXPECT_EQ(thr.mSounds[3], &SOUND_THROW2);
    EXPECT_FLOAT_EQ(gSoundEffectParamsTable.mRows[SFX_BOWLINGIMPACT].mPitchRange, -3.0f);
    EXPECT_EQ(gSoundEffectParamsTable.mRows[SFX_DANCER].mFlags, SFX_FLAG_SHARED | SFX_FLAG_PAUSE);
    EXPECT_EQ(gSoundEffectParamsTable.mRows[SFX_WINMUSIC].mFlags, SFX_FLAG_MUSIC_VOLUME);
}

TEST_F(SoundEffectsTest, APausedSlotIsNeverReaped)
{
    Play(SFX_RAIN, 0);
    ASSERT_EQ(UseCount(SFX_RAIN), 1);
    PauseSoundEffects(table);
    EXPECT_TRUE(table.mRows[SFX_RAIN].mSlots[0].mPaused);
    EXPECT_FALSE(manager.instances.back().playing);
    // The paused instance no longer plays, just like a finished one. Only the slot's mPaused tells
    // them apart, and without that check the rain would be lost during a pause.
    ReapFinishedSoundEffects(table);
    EXPECT_EQ(UseCount(SFX_RAIN), 1);
    ResumeSoundEffects(table);
    EXPECT_EQ(manager.log.back(), Call(SFX_RAIN, "play loop=true auto=false"));
    // Released while paused: the slot is freed.
    PauseSoundEffects(table);
    ReleasePausedSoundEffects(table);
    EXPECT_EQ(UseCount(SFX_RAIN), 0);
    EXPECT_EQ(manager.log.back(), Call(SFX_RAIN, "release"));
}

TEST_F(SoundEffectsTest, PauseLeavesKindsWithoutThePauseFlagPlaying)
{
    Play(SFX_POINTS, 0);
    PauseSoundEffects(table);
    EXPECT_FALSE(table.mRows[SFX_POINTS].mSlots[0].mPaused);
    EXPECT_TRUE(manager.instances.back().playing);
}

TEST_F(SoundEffectsTest, ASharedLoopAskedForThreeTimesIsOneInstanceReleasedByItsThirdUser)
{
    // The second and third requests raise the use count of the slot already playing and ask the
    // manager for nothing.
    for (int32_t now : {0, 1, 2})
        Play(SFX_DIGGER_ZOMBIE, now);
    EXPECT_EQ(manager.instances.size(), 1u);
    EXPECT_EQ(UseCount(SFX_DIGGER_ZOMBIE), 3);
    // Each call gives up one use, so the count goes 3, 2, 1, 0, and the instance is released only
    // on reaching 0.
    FindActiveSoundEffect(table, SFX_DIGGER_ZOMBIE);
    // A use count of 2 leaves the sound playing with 1... after the second call.
    EXPECT_EQ(UseCount(SFX_DIGGER_ZOMBIE), 2);
    FindActiveSoundEffect(table, SFX_DIGGER_ZOMBIE);
    EXPECT_EQ(UseCount(SFX_DIGGER_ZOMBIE), 1);
    EXPECT_TRUE(manager.instances.back().playing);
    // The query does not give up a use: the call after it still finds the last one to drop.
    EXPECT_TRUE(IsSoundEffectActive(table, SFX_DIGGER_ZOMBIE));
    FindActiveSoundEffect(table, SFX_DIGGER_ZOMBIE);
    EXPECT_EQ(UseCount(SFX_DIGGER_ZOMBIE), 0);
    EXPECT_EQ(table.mRows[SFX_DIGGER_ZOMBIE].mSlots[0].mInstance, nullptr);
    EXPECT_EQ(manager.log.back(), Call(SFX_DIGGER_ZOMBIE, "release"));
    // Nothing in use: nothing happens.
    FindActiveSoundEffect(table, SFX_DIGGER_ZOMBIE);
    EXPECT_EQ(manager.log.back(), Call(SFX_DIGGER_ZOMBIE, "release"));
}

TEST_F(SoundEffectsTest, AKindWhoseOnlyInstanceHasJustFinishedIsNotActive)
{
    Play(SFX_POINTS, 0);
    EXPECT_TRUE(IsSoundEffectActive(table, SFX_POINTS));
    manager.instances.back().playing = false;
    // The query itself reaps the finished instance before answering, which is why the log ends
    // with a release although no test code asked for one.
    EXPECT_FALSE(IsSoundEffectActive(table, SFX_POINTS));
    EXPECT_EQ(manager.log.back(), Call(SFX_POINTS, "release"));
}

TEST_F(SoundEffectsTest, TheSameKindWithinTenUpdatesPlaysOnceUnlessItLoops)
{
    struct Case
    {
        int32_t kind;
        int32_t secondAt;
        size_t instances;
    };
    // A second start is held back while fewer than 10 updates have passed: 9 is too early, 10 is
    // enough.
    const Case cases[] = {
        {SFX_PLANT, 9, 1},
        {SFX_PLANT, 10, 2},
        // A loop is not held back by a recent start.
        {SFX_RAIN, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(fmt::format("kind {} again at {}", c.kind, c.secondAt));
        // A new table forgets the last start, which would otherwise hold back the next case's
        // request at update 0. It is replaced before the instances are cleared because its slots
        // point at them.
        table = SoundEffectTable{};
        manager.instances.clear();
        Play(c.kind, 0);
        Play(c.kind, c.secondAt);
        EXPECT_EQ(manager.instances.size(), c.instances);
    }
}

TEST_F(SoundEffectsTest, EightPlayingInstancesTakeEverySlotUntilOneFinishes)
{
    // Starts 10 apart pass the recent-start rule, so the ninth request fails only for want of a
    // free slot.
    for (int32_t i = 0; i < 9; ++i)
        Play(SFX_CHOMP, i * 10);
    EXPECT_EQ(manager.instances.size(), 8u);
    EXPECT_EQ(InUse(SFX_CHOMP), 8);
    // Slots fill in order, so instance 3 sits in slot 3. The next request reaps it and takes that
    // slot over.
    manager.instances[3].playing = false;
    Play(SFX_CHOMP, 100);
    EXPECT_EQ(manager.instances.size(), 9u);
    EXPECT_EQ(table.mRows[SFX_CHOMP].mSlots[3].mInstance, &manager.instances.back());
}

TEST_F(SoundEffectsTest, ANoRepeatKindNeverPlaysTheSameVariationTwiceInARow)
{
    int32_t last = -1;
    for (int32_t i = 0; i < 40; ++i)
    {
        Play(SFX_VUZARAZEZSHORT, i * 10);
        const int32_t variation = table.mRows[SFX_VUZARAZEZSHORT].mLastVariation;
        EXPECT_NE(variation, last) << i;
        last = variation;
        // Frees the slot for later rounds. With eight slots left playing, the ninth request would
        // find none, and the last variation would stay unchanged and fail the comparison.
        manager.instances.back().playing = false;
    }
}

TEST_F(SoundEffectsTest, PitchIsDrawnFirstEvenWhenNothingPlaysAndAGivenPitchDrawsNone)
{
    SeedRandom(4357);
    const float expected = RandomFloat(10.0f);
    // A twin with the same seed counts the draws: after two skipped numbers, both generators must
    // give the same third one.
    Tavo::MersenneTwister reference(4357);
    reference.Next();          // the first pitch
    reference.Next();          // the second pitch, drawn though the recent start holds the sound back
    SeedRandom(4357);
    Play(SFX_POINTS, 0);
    Play(SFX_POINTS, 1);
    EXPECT_EQ(manager.instances.size(), 1u);
    ASSERT_FALSE(manager.log.empty());
    EXPECT_EQ(manager.log[0], Call(SFX_POINTS, fmt::format("pitch {:.3f}", expected)));
    EXPECT_EQ(gRandom.Next(), reference.Next());

    const float pitch = 2.5f;
    // Without a new table the starts at 0 and 1 would hold this request back and the log would
    // stay empty.
    table = SoundEffectTable{};
    manager.log.clear();
    SeedRandom(4357);
    Play(SFX_POINTS, 0, &pitch);
    EXPECT_EQ(manager.log[0], Call(SFX_POINTS, "pitch 2.500"));
    Tavo::MersenneTwister untouched(4357);
    // The seed's first number is still to come, so the given pitch drew nothing.
    EXPECT_EQ(gRandom.Next(), untouched.Next());
}

TEST_F(SoundEffectsTest, TheVariationComesFromTheTablesOwnGenerator)
{
    // The table's generator gets another seed than gRandom, so variations drawn from the wrong one
    // would not follow the reference.
    table.mVariationRandom.Seed(99);
    Tavo::MersenneTwister reference(99);
    for (int32_t i = 0; i < 20; ++i)
    {
        Play(SFX_GROAN, i * 10, nullptr);
        EXPECT_EQ(table.mRows[SFX_GROAN].mLastVariation, int32_t(reference.NextRange(6))) << i;
        manager.instances.back().playing = false;
    }
}

// A machine without audio must play the game as one with it: with no device every slot stays free,
// so every request reaches the variation, while a playing device holds requests back.
TEST_F(SoundEffectsTest, TheGamesGeneratorAdvancesAlikeWithAndWithoutAnAudioDevice)
{
    // Recent starts, full slots, a shared loop and a no-repeat kind, some with a given pitch.
    struct Request
    {
        int32_t kind;
        int32_t now;
        bool pitched;
    };
    std::vector<Request> requests;
    // Groans at 0 and 3, 10 and 13 and so on meet the recent-start rule, and since no instance is
    // ever stopped the slots also fill up. Splats bring their own pitch in even rounds.
    for (int32_t i = 0; i < 12; ++i)
    {
        requests.push_back({SFX_GROAN, i * 10, false});
        requests.push_back({SFX_GROAN, i * 10 + 3, false});
        requests.push_back({SFX_SPLAT, i * 10, i % 2 == 0});
        requests.push_back({SFX_DIGGER_ZOMBIE, i * 10, false});
        requests.push_back({SFX_VUZARAZEZSHORT, i * 11, false});
        requests.push_back({SFX_THROW, i, false});
    }
    // kNoInstances passes a manager that returns null instances, kNone passes no manager at all.
    enum class Device
    {
        kPlaying,
        kNoInstances,
        kNone,
    };
    auto run = [&](Device device) {
        table = SoundEffectTable{};
        manager.instances.clear();
        manager.giveInstances = device == Device::kPlaying;
        SeedRandom(4357);
        const float pitch = 1.5f;
        for (const Request& request : requests)
        {
            Tavo::SoundManager* soundManager = device == Device::kNone ? nullptr : &manager;
            PlaySoundEffectIn(table, SoundEffectPlayer{soundManager, request.now, mMusicVolume, mSfxVolume},
                              request.kind, request.pitched ? &pitch : nullptr);
        }
        // The next four numbers serve as a fingerprint: they match between runs only if the
        // requests used up equally many draws.
        std::vector<uint32_t> next;
        for (int i = 0; i < 4; ++i)
            next.push_back(gRandom.Next());
        return next;
    };
    const std::vector<uint32_t> withSound = run(Device::kPlaying);
    // The device held requests back: the test compares runs that took other paths in the table.
    EXPECT_GT(InUse(SFX_THROW), 0);
    EXPECT_EQ(run(Device::kNoInstances), withSound);
    // run starts with a new table, so this count belongs to the run just made, where null
    // instances filled no slot.
    EXPECT_EQ(InUse(SFX_THROW), 0);
    EXPECT_EQ(run(Device::kNone), withSound);
}

TEST_F(SoundEffectsTest, MusicVolumeKindsPlayAtTheMusicsLoudness)
{
    Play(SFX_WINMUSIC, 0);
    // 0.85 / 0.5525 is about 1.538; multiplied by the effects volume it gives the music volume
    // again.
    EXPECT_EQ(manager.log[0], Call(SFX_WINMUSIC, fmt::format("volume {:.3f}", 0.85 / 0.5525)));
    // Dividing by this would give 8.5 million, so an effects volume this near zero must yield 0
    // instead.
    mSfxVolume = 0.0000001;
    manager.instances.back().playing = false;
    Play(SFX_WINMUSIC, 20);
    EXPECT_EQ(manager.log[manager.log.size() - 2], Call(SFX_WINMUSIC, "volume 0.000"));
}

TEST_F(SoundEffectsTest, UninstalledOrUnknownKindsPlayNothingAndTheSlotsWalkNoKind)
{
    g_soundEffectParams.store(nullptr);
    Play(SFX_POINTS, 0);
    EXPECT_TRUE(manager.log.empty());
    // A count set by hand, with no instance behind it, shows that reaping walks no rows while no
    // table is installed.
    table.mRows[SFX_POINTS].mSlots[0].mUseCount = 1;
    ReapFinishedSoundEffects(table);
    EXPECT_EQ(UseCount(SFX_POINTS), 1);
    EXPECT_FALSE(IsSoundEffectActive(table, SFX_POINTS));

    InstallSoundEffectParams();
    // 104 is the first index past the last row, and -1 lies before the first; both ends must be
    // rejected before a row is read.
    for (int32_t kind : {-1, 104, 109, 110, 1 << 30})
        Play(kind, 0);
    EXPECT_TRUE(manager.log.empty());
}

TEST_F(SoundEffectsTest, NoInstanceFromTheManagerLeavesTheSlotFree)
{
    manager.giveInstances = false;
    Play(SFX_POINTS, 0);
    // A slot counted as used without an instance would have nothing to finish and free it.
    EXPECT_EQ(UseCount(SFX_POINTS), 0);
}

} // namespace
