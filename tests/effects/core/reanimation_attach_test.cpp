/*
 * Checks how animations, particles and colours hang on the tracks of a parent animation. The
 * parser tests read the instruction text of a keyframe. The attacher tests write animation files,
 * start a parent and step the effect system, so that the text creates, replaces or kills the child
 * on its first track. The remaining tests attach effects by hand to definitions built in memory
 * and check placement, speed matching, colour, cycles and deletion. Expected times rest on one
 * step advancing an animation by 0.01 × rate / frame count.
 */
#include "effects/core/reanimation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/effects/core/reanim_test_definition.h"
#include "tests/effects/definitions/definition_test_support.h"

using ReanimTest::Frame;
using ReanimTest::TestDefinition;

namespace
{
ReanimKeyframe TextFrame(const char* text, float f = 0)
{
    ReanimKeyframe frame = Frame(0, 0, f);
    frame.mText = text;
    return frame;
}

// Covers the text form: a marker "__", the animation's name, optionally "__" and a clip name, then
// tokens in square brackets. Whatever a text does not set keeps its default: empty names, a rate
// of 12 and LOOP_REPEAT.
TEST(ParseAttacherText, ReadsTheAnimationClipAndTokens)
{
    struct Case
    {
        const char* text;
        const char* reanim;
        const char* clip;
        float rate;
        int32_t mode;
    };
    // A single underscore is part of a name, and text ahead of the first marker is skipped. Tokens
    // may come in either order, and of two rates the later wins: "[ 3.5][+4]" gives 4. A number
    // may have trailing letters, so "[2x]" gives 2, but words must match in case and a token
    // without its "]" is ignored.
    const Case cases[] = {
        {"__Zombie_hand", "Zombie_hand", "", 12.0f, LOOP_REPEAT},
        {"__Zombie_hand[once]", "Zombie_hand", "", 12.0f, LOOP_ONCE_THEN_DIE},
        {"__Zombie_hand__anim_idle[hold][24]", "Zombie_hand", "anim_idle", 24.0f, LOOP_ONCE_THEN_HOLD},
        {"x__Rain_splash__anim_a[12.5][hold]", "Rain_splash", "anim_a", 12.5f, LOOP_ONCE_THEN_HOLD},
        // A "[" before the second "__" makes the whole text void.
        {"__Rain[x]__y", "", "", 12.0f, LOOP_REPEAT},
        {"__A[2x]", "A", "", 2.0f, LOOP_REPEAT},
        {"__A[HOLD]", "A", "", 12.0f, LOOP_REPEAT},
        {"__A[ 3.5][+4]", "A", "", 4.0f, LOOP_REPEAT},
        {"__A[-6]", "A", "", -6.0f, LOOP_REPEAT},
        {"__A[1e12]", "A", "", 1e12f, LOOP_REPEAT},
        // Non-finite rates (and numbers beyond the float range) are ignored.
        {"__A[inf]", "A", "", 12.0f, LOOP_REPEAT},
        {"__A[nan][once]", "A", "", 12.0f, LOOP_ONCE_THEN_DIE},
        {"__A[1e39]", "A", "", 12.0f, LOOP_REPEAT},
        {"__A[]", "A", "", 12.0f, LOOP_REPEAT},
        {"__A[once", "A", "", 12.0f, LOOP_REPEAT},
        {"__A__", "A", "", 12.0f, LOOP_REPEAT},
        {"__A__clip", "A", "clip", 12.0f, LOOP_REPEAT},
        {"no marker", "", "", 12.0f, LOOP_REPEAT},
        {"", "", "", 12.0f, LOOP_REPEAT},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        const ReanimAttacherInfo info = ParseAttacherText(TextFrame(test.text));
        EXPECT_EQ(info.mReanimName, test.reanim);
        EXPECT_EQ(info.mTrackName, test.clip);
        EXPECT_EQ(info.mAnimRate, test.rate);
        EXPECT_EQ(info.mLoopType, test.mode);
    }
}

TEST(ParseAttacherText, AHiddenFrameCarriesNoInstruction)
{
    EXPECT_EQ(ParseAttacherText(TextFrame("__Zombie_hand", -1)).mReanimName, "");
    // Only exactly -1 hides the instruction; other negative frames still carry it.
    EXPECT_EQ(ParseAttacherText(TextFrame("__Zombie_hand", -2)).mReanimName, "Zombie_hand");
}

TEST(ParseAttacherText, ReadsNumbersInTheCLocaleWhateverTheProcessLocale)
{
    // Copied to a string, because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_FAIL() << "the de_DE.UTF-8 locale is missing (scripts/setup makes it)";
    // German uses a comma as decimal mark, so reading by the process locale would give 1 for "1.5"
    // and 2.5 for "2,5". Reading in the C locale gives 1.5 and 2.
    const float rate = ParseAttacherText(TextFrame("__A[1.5]")).mAnimRate;
    const float comma = ParseAttacherText(TextFrame("__A[2,5]")).mAnimRate;
    // Restored before the checks, so that later tests do not run in the German locale.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(rate, 1.5f);
    EXPECT_EQ(comma, 2.0f);
}

constexpr ReanimType kParent = ReanimType(7);     // SunFlower
constexpr ReanimType kHand = ReanimType(112);     // Zombie_hand
constexpr ReanimType kSplash = ReanimType(116);   // Rain_splash

// Animations loaded through the program's own reader from files the test writes.
class AttacherTrackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The definition table has to be ready before a test starts an animation by type.
        InitReanimDefinitions();
        mEffects.Init();
        // One track of four keyframes, so a step at rate 12 moves the hand by 0.01 × 12 / 4 =
        // 0.03.
        WriteReanim(kHand, "<track><name>hand</name><t><x>1</x></t><t><x>2</x></t><t><x>3</x></t><t><x>4</x></t></track>");
        // The f values mark each clip's range: anim_a is shown in frames 0 and 1, anim_b in frames
        // 2 and 3. The track "part" comes third, at index 2, and moves throughout.
        WriteReanim(kSplash, "<track><name>anim_a</name><t><f>0</f></t><t/><t><f>-1</f></t><t/></track>"
                             "<track><name>anim_b</name><t><f>-1</f></t><t/><t><f>0</f></t><t/></track>"
                             "<track><name>part</name><t><x>0</x></t><t><x>10</x></t><t><x>20</x></t><t><x>30</x></t></track>");
    }
    void TearDown() override
    {
        // Live animations go before the definitions they play.
        mEffects.FreeAll();
        FreeReanimDefinitions();
    }

    void WriteReanim(ReanimType type, const std::string& tracks)
    {
        ASSERT_TRUE(mFolders.WriteData(gReanimFileTable[type].mFileName, "<fps>12</fps>" + tracks));
    }
    // A parent whose first track is an attacher with one keyframe per text.
    void WriteParent(ReanimType type, const std::vector<std::string>& keyframes, const std::string& more = "")
    {
        std::string track = "<track><name>attacher__Hand</name>";
        for (const std::string& keyframe : keyframes)
            track += "<t>" + keyframe + "</t>";
        WriteReanim(type, track + "</track>" + more);
    }
    Reanimation* Start(ReanimType type, float x = 0, float y = 0)
    {
        Reanimation* reanim = AllocReanimation(&Reanims(), x, y, 0, type);
        // AllocReanimation leaves LOOP_ONCE_THEN_DIE, which would end the parent and its child in
        // longer tests; holding keeps the parent alive on its last frame.
        reanim->mLoopType = LOOP_ONCE_THEN_HOLD;
        return reanim;
    }
    // One full update: animations that die in Update are only flagged, and ProcessDeletes then
    // frees them. Tests that look at a dying animation call the two separately.
    void Step()
    {
        mEffects.Update();
        mEffects.ProcessDeletes();
    }
    // The animation on the parent's first track.
    Reanimation* Child(Reanimation* parent) { return FindAttachedReanimation(parent->mTrackInstances[0].mAttachmentId); }
    Tavo::IdPool<Reanimation>& Reanims() { return *mEffects.mReanimationHolder; }

    DefinitionTest::FakeHost mHost;
    DefinitionTest::FakeResources mResources;
    DefinitionTest::DefinitionFolders mFolders;
    EffectSystem mEffects;
};

TEST_F(AttacherTrackTest, TheNamedAnimationIsAttachedLoopingAndPlacedOnTheTrack)
{
    // The second keyframe is empty, and the child still has to be there after the next step.
    WriteParent(kParent, {"<x>5</x><y>6</y><a>0.5</a><text>__Zombie_hand</text>", ""});
    Reanimation* parent = Start(kParent, 100, 200);
    parent->mColorOverride = Tavo::Color{200, 100, 50, 255};
    Step();

    Reanimation* child = Child(parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->mReanimationType, kHand);
    EXPECT_EQ(child->mLoopType, LOOP_REPEAT);
    EXPECT_EQ(child->mAnimRate, 12.0f);
    EXPECT_EQ(child->mFrameStart, 0);
    EXPECT_EQ(child->mFrameCount, 4);
    EXPECT_TRUE(child->mManualUpdate);
    // The base pose takes the value -2 here, while a track attached to by hand gets frame 0 as its
    // rest pose. The child therefore lands at the track's full position, 100 + 5 and 200 + 6.
    EXPECT_EQ(parent->mFrameBasePose, -2);
    // Advanced once by its attachment, not again by the effect system.
    EXPECT_FLOAT_EQ(child->mAnimTime, 0.03f);
    EXPECT_FLOAT_EQ(child->mOverlayMatrix.m[0][2], 105.0f);
    EXPECT_FLOAT_EQ(child->mOverlayMatrix.m[1][2], 206.0f);
    // The parent's colour, faded by the keyframe's alpha (127.5 rounds up).
    EXPECT_EQ(child->mColorOverride, (Tavo::Color{200, 100, 50, 128}));

    Step();
    // The same instruction on the next step keeps the child: the same pointer, and still just two
    // live animations.
    EXPECT_EQ(Child(parent), child);
    EXPECT_EQ(Reanims().LiveCount(), 2u);
}

// A child that plays once and dies is followed by a new one as long as the text stays in force.
TEST_F(AttacherTrackTest, OnceReattachesAfterTheEndedChildIsFreed)
{
    WriteParent(kParent, {"<text>__Zombie_hand[once]</text>", ""});
    Reanimation* parent = Start(kParent);
    std::vector<uint32_t> childIds;
    // At 34 updates a child, 120 updates leave room for three full lives and the start of a
    // fourth.
    for (int update = 0; update < 120; ++update)
    {
        Step();
        // The parent and at most one child: an ended child must be freed, not pile up.
        ASSERT_LE(Reanims().LiveCount(), 2u);
        if (Reanimation* child = Child(parent))
        {
            EXPECT_EQ(child->mLoopType, LOOP_ONCE_THEN_DIE);
            const uint32_t id = Reanims().IdOf(child);
            // Adds an id only when it changes, so the list holds one entry for each child in turn.
            if (childIds.empty() || childIds.back() != id)
                childIds.push_back(id);
        }
    }
    // A 4-frame child at 12 fps ends after 34 updates; each ended one gives way to a new one.
    ASSERT_GE(childIds.size(), 3u);
    // No id comes back, so an old id cannot lead to a newer child, even one in the same slot.
    EXPECT_EQ(std::set<uint32_t>(childIds.begin(), childIds.end()).size(), childIds.size());
    EXPECT_EQ(Reanims().Find(childIds[0]), nullptr);
}

// Moves the parent by hand from one instruction to another and checks that the old child dies as
// soon as the text no longer asks for it.
TEST_F(AttacherTrackTest, TheTextReplacesOrKillsTheChild)
{
    WriteParent(kParent, {"<text>__Zombie_hand</text>", "<text>__Rain_splash</text>", "<f>-1</f>",
                          "<f>0</f><text>__NoSuchAnimation</text>"});
    Reanimation* parent = Start(kParent);
    // At rate 0 the parent stays at the time each case sets. With four keyframes, time t shows
    // frame 3 × t, so 1/3 is frame 1 and 2/3 is frame 2.
    parent->mAnimRate = 0;
    struct Case
    {
        float time;
        ReanimType child;
    };
    // The hidden frame and the unknown name both leave no child. The return to time 0 in between
    // shows that a track whose child was killed can take a new one.
    const Case cases[] = {{0.0f, kHand}, {1.0f / 3, kSplash}, {2.0f / 3, REANIM_NONE}, {0.0f, kHand}, {1.0f, REANIM_NONE}};
    Reanimation* previous = nullptr;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.time);
        parent->mAnimTime = test.time;
        // Update alone, so that the old child is flagged but not yet freed.
        mEffects.Update();
        Reanimation* child = Child(parent);
        if (test.child == REANIM_NONE)
        {
            EXPECT_EQ(child, nullptr);
            EXPECT_EQ(parent->mTrackInstances[0].mAttachmentId, 0u);
        }
        else
        {
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->mReanimationType, test.child);
        }
        // The old pointer may be read here only because ProcessDeletes has not run yet.
        if (previous != nullptr && previous != child)
        {
            EXPECT_TRUE(previous->mDead);
        }
        previous = child;
        mEffects.ProcessDeletes();
    }
}

TEST_F(AttacherTrackTest, ANewClipBlendsInTheSameClipDoesNot)
{
    // The middle keyframe is empty and keeps the clip of the first; the last one names another
    // clip and rate and drops "hold".
    WriteParent(kParent, {"<text>__Rain_splash__anim_a[hold]</text>", "", "<text>__Rain_splash__anim_b[8]</text>"});
    Reanimation* parent = Start(kParent);
    parent->mAnimRate = 0;
    // Index of the track "part", whose blend counter is watched.
    const int32_t part = 2;
    struct Case
    {
        float time;
        int32_t start;
        int32_t count;
        int32_t blend;
        float rate;
        int32_t mode;
    };
    // The blend counter goes down by one an update, so 19 and then 18 show that the same clip did
    // not start a new blend. The change to anim_b puts it back to 19, moves the range to frames 2
    // and 3, and returns the mode to LOOP_REPEAT.
    const Case cases[] = {
        {0.0f, 0, 2, 19, 12.0f, LOOP_ONCE_THEN_HOLD},
        {0.5f, 0, 2, 18, 12.0f, LOOP_ONCE_THEN_HOLD},
        {1.0f, 2, 2, 19, 8.0f, LOOP_REPEAT},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.time);
        parent->mAnimTime = test.time;
        Step();
        Reanimation* child = Child(parent);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->mFrameStart, test.start);
        EXPECT_EQ(child->mFrameCount, test.count);
        EXPECT_EQ(child->mTrackInstances[part].mBlendCounter, test.blend);
        EXPECT_EQ(child->mAnimRate, test.rate);
        EXPECT_EQ(child->mLoopType, test.mode);
    }
}

// The file names itself, so each new child asks for another child in turn. Without a limit on
// depth the chain would grow until the pool was full.
TEST_F(AttacherTrackTest, AFileAttachingItselfStopsAtEightLevelsAndDraws)
{
    // Replaces the file written in SetUp, before anything has loaded it.
    WriteParent(kHand, {"<text>__Zombie_hand</text>", ""}, "<track><name>body</name><t><x>1</x></t><t/></track>");
    Reanimation* top = Start(kHand);
    top->mLoopType = LOOP_REPEAT;
    for (int update = 0; update < 30; ++update)
        Step();
    // Eight animations in a chain have seven links, hence one attachment fewer.
    EXPECT_EQ(Reanims().LiveCount(), 8u);
    EXPECT_EQ(mEffects.mAttachmentHolder->LiveCount(), 7u);

    Tavo::MemoryImage screen;
    screen.Create(64, 64);
    Tavo::Graphics g(&screen);
    // Nothing is compared; the drawing has to come back from the whole chain.
    top->Draw(&g);
}

// One step adds 0.01 × 1e12 / 4 = 2.5e9 loops to the time. Floats of that size are 256 apart, so
// taking away 1 until the time fell below 1 would never finish. The time must still end up within
// 0 to 1.
TEST_F(AttacherTrackTest, AHugeRateTokenStillEndsEachUpdate)
{
    WriteParent(kParent, {"<text>__Zombie_hand[1e12]</text>", ""});
    Reanimation* parent = Start(kParent);
    for (int update = 0; update < 3; ++update)
        Step();
    Reanimation* child = Child(parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->mAnimRate, 1e12f);
    EXPECT_GE(child->mAnimTime, 0.0f);
    EXPECT_LT(child->mAnimTime, 1.0f);
}

TEST_F(AttacherTrackTest, AFullPoolLeavesTheTrackWithoutAChild)
{
    WriteParent(kParent, {"<text>__Zombie_hand</text>", ""});
    // The parent has to take its slot before the loop uses up the rest.
    Reanimation* parent = Start(kParent);
    while (AllocReanimation(&Reanims(), 0, 0, 0, REANIM_NONE) != nullptr)
    {
    }
    EXPECT_EQ(Reanims().LiveCount(), 1024u);
    // The child cannot be allocated, and no attachment may be left behind for it.
    mEffects.Update();
    EXPECT_EQ(Child(parent), nullptr);
    EXPECT_EQ(mEffects.mAttachmentHolder->LiveCount(), 0u);
}

// Fills the whole pool, checking the fields set on each animation, then expects null from a full
// pool and from no pool at all.
TEST(AllocReanimation, TakesASlotUntilThePoolIsFull)
{
    EffectSystem effects;
    effects.Init();
    Tavo::IdPool<Reanimation>& pool = *effects.mReanimationHolder;
    for (uint32_t i = 0; i < pool.Capacity(); ++i)
    {
        Reanimation* reanim = AllocReanimation(&pool, 3, 4, int32_t(i), REANIM_NONE);
        ASSERT_NE(reanim, nullptr);
        ASSERT_EQ(reanim->mRenderOrder, int32_t(i));
        ASSERT_EQ(reanim->mPool, &pool);
        ASSERT_EQ(reanim->mOverlayMatrix.m[0][2], 3.0f);
        ASSERT_EQ(reanim->mLoopType, LOOP_ONCE_THEN_DIE);
    }
    EXPECT_EQ(AllocReanimation(&pool, 0, 0, 0, REANIM_NONE), nullptr);
    EXPECT_EQ(AllocReanimation(nullptr, 0, 0, 0, REANIM_NONE), nullptr);
}

// Animations built in memory and held in the effect system's pool.
class TrackAttachmentTest : public ::testing::Test
{
protected:
    void SetUp() override { mEffects.Init(); }

    // Definitions outlive the effects that play them.
    ReanimDefinition* Define(std::vector<TestDefinition::Track> tracks)
    {
        // Each definition is held by pointer, so the address returned stays good as the vector
        // grows.
        mDefinitions.push_back(std::make_unique<TestDefinition>(12.0f, std::move(tracks)));
        return mDefinitions.back()->Get();
    }

    // Does by hand what AllocReanimation does for a type: takes a slot, sets the pool and starts
    // the definition, then picks a looping mode so that the animation does not end by itself.
    Reanimation* Make(ReanimDefinition* definition, float rate = 12.0f)
    {
        Reanimation* reanim = mEffects.mReanimationHolder->Alloc();
        reanim->mPool = mEffects.mReanimationHolder.get();
        reanim->StartDefinition(0, 0, definition);
        reanim->mAnimRate = rate;
        reanim->mLoopType = LOOP_REPEAT;
        return reanim;
    }

    // Declared before mEffects, so it is destroyed after it.
    std::vector<std::unique_ptr<TestDefinition>> mDefinitions;
    EffectSystem mEffects;
};

TEST_F(TrackAttachmentTest, GroundSpeedMatchesTheTracksMovementForwardBackwardAndAtRest)
{
    // Every frame of the attacher repeats one instruction, so the run is the whole range: the track
    // moves 40 to the left over 4 frames, the child's ground 15 to the right over its range.
    static const char* const kInstruction = "__Zombie__anim_walk";
    std::vector<ReanimKeyframe> walk;
    for (float x : {0.0f, -10.0f, -20.0f, -30.0f, -40.0f})
    {
        walk.push_back(Frame(x));
        walk.back().mText = kInstruction;
    }
    std::vector<ReanimKeyframe> rightward;
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f, 40.0f})
    {
        rightward.push_back(Frame(x));
        rightward.back().mText = kInstruction;
    }
    ReanimDefinition* parentDefinition = Define({{"attacher__walk", walk}, {"attacher__back", rightward}});
    // The child's ground moves unevenly, 15 in all but only 1.5 by the middle, so the offset that
    // holds it still is not zero there.
    ReanimDefinition* childDefinition = Define({{"_ground", {Frame(0), Frame(1), Frame(2), Frame(15)}}});

    struct Case
    {
        const char* track;
        float parentRate;
        float childRate;
        float offsetX;
    };
    // Rate = frames x (distance / ground length) / duration = 4 x (40 / 15) / (4 / parent rate).
    const Case cases[] = {
        {"attacher__walk", 12.0f, 32.0f, 6.0f},
        {"attacher__walk", -12.0f, -32.0f, 6.0f},
        {"attacher__walk", 0.0f, 0.0f, 0.0f},
        {"attacher__back", 12.0f, 0.0f, 0.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.track) + " " + std::to_string(test.parentRate));
        Reanimation* parent = Make(parentDefinition, test.parentRate);
        Reanimation* child = Make(childDefinition);
        // Halfway through, the ground track stands between its frames at 1 and 2, at 1.5, while
        // even movement would have reached 7.5; the difference is the offset of 6.
        child->mAnimTime = 0.5f;
        AttachReanimToTrack(child, parent, test.track);
        const int32_t track = parent->TrackIndexByName(test.track);
        parent->MatchGroundSpeed(track, *child);
        EXPECT_NEAR(child->mAnimRate, test.childRate, 1e-4f);
        // Holds the child's ground point still: 15 x 0.5 - (1.5 - 0).
        Attachment* attachment = mEffects.mAttachmentHolder->Find(parent->mTrackInstances[track].mAttachmentId);
        ASSERT_NE(attachment, nullptr);
        EXPECT_NEAR(attachment->mEffectArray[0].mOffset.m[0][2], test.offsetX, 1e-4f);
        // Empties the pools, so the next case starts with a new parent and child.
        mEffects.FreeAll();
    }
}

TEST_F(TrackAttachmentTest, AttachedEffectsFollowTheTrackRelativeToItsRestPose)
{
    ReanimKeyframe rest = Frame(30, 40);
    ReanimKeyframe moved = Frame(50, 40);
    ReanimDefinition* parentDefinition = Define({{"arm", {rest, moved}}});
    ReanimDefinition* childDefinition = Define({{"hand", {Frame(0), Frame(0)}}});
    Reanimation* parent = Make(parentDefinition, 0.0f);
    parent->mOverlayMatrix.m[1][2] = 7;
    Reanimation* child = Make(childDefinition);

    // The track is called "arm": names are matched without regard to case.
    AttachReanimToTrack(child, parent, "ARM");
    EXPECT_EQ(parent->mFrameBasePose, 0);
    EXPECT_TRUE(child->mManualUpdate);
    parent->Update();
    // At the rest pose the track adds nothing, so the child gets just the parent's own matrix,
    // with its y of 7.
    EXPECT_FLOAT_EQ(child->mOverlayMatrix.m[0][2], 0.0f);
    EXPECT_FLOAT_EQ(child->mOverlayMatrix.m[1][2], 7.0f);
    parent->mAnimTime = 1.0f;
    parent->Update();
    // Only the movement away from rest counts: 50 - 30 = 20. The y of the track is the same in
    // both frames, so 7 stays.
    EXPECT_FLOAT_EQ(child->mOverlayMatrix.m[0][2], 20.0f);
    EXPECT_FLOAT_EQ(child->mOverlayMatrix.m[1][2], 7.0f);
    // Two parent updates moved the child twice by 0.01 × 12 / 2 = 0.06.
    EXPECT_FLOAT_EQ(child->mAnimTime, 0.12f);
}

TEST_F(TrackAttachmentTest, AParticleOffsetIsTakenThroughTheTracksRestPose)
{
    // Both skews at 90 degrees turn the track by a quarter.
    ReanimKeyframe rest = Frame(30, 40, 0, 90, 90);
    ReanimDefinition* parentDefinition = Define({{"head", {rest}}});
    Reanimation* parent = Make(parentDefinition);
    ParticlePools& particles = *mEffects.mParticleHolder;
    ParticleSystem* system = particles.mParticleSystemPool.Alloc();
    // The system comes straight from the pool, without AllocParticleSystem, so the test sets its
    // holder itself.
    system->mHolder = &particles;

    AttachedEffect* entry = parent->AttachParticleToTrack("head", system, 5, 6);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(system->mAttached);
    EXPECT_EQ(entry->mEffectId, particles.mParticleSystemPool.IdOf(system));
    EXPECT_EQ(entry->mEffectType, EFFECT_PARTICLE);
    // Rotated a quarter turn: (5, 6) -> (-6, 5), then moved to the track's origin.
    EXPECT_NEAR(entry->mOffset.m[0][2], 24.0f, 1e-4f);
    EXPECT_NEAR(entry->mOffset.m[1][2], 45.0f, 1e-4f);
    // Without a system there is nothing to attach, and null comes back.
    EXPECT_EQ(parent->AttachParticleToTrack("head", nullptr, 0, 0), nullptr);
}

// Builds a chain of parent, child, particle system and emitter, and expects one PropagateColors
// call on the parent to reach its far end.
TEST_F(TrackAttachmentTest, ColoursReachEveryEffectDownTheTracks)
{
    ReanimDefinition* definition = Define({{"t", {Frame(0)}}});
    Reanimation* parent = Make(definition);
    Reanimation* child = Make(definition);
    AttachReanimToTrack(child, parent, "t");
    ParticlePools& particles = *mEffects.mParticleHolder;
    ParticleSystem* system = particles.mParticleSystemPool.Alloc();
    system->mHolder = &particles;
    // The list takes its nodes from this pool, so it is set before PushBack.
    system->mEmitterList.mPool = &particles.mEmitterListNodePool;
    ParticleEmitter* emitter = particles.mEmitterPool.Alloc();
    system->mEmitterList.PushBack(particles.mEmitterPool.IdOf(emitter));
    child->AttachParticleToTrack("t", system, 0, 0);

    parent->mColorOverride = Tavo::Color{1, 2, 3, 4};
    parent->mEnableExtraAdditiveDraw = true;
    parent->mOverlayEnabled = true;
    parent->mOverlayColor = Tavo::Color{9, 9, 9, 9};
    parent->PropagateColors();
    EXPECT_EQ(child->mColorOverride, parent->mColorOverride);
    EXPECT_TRUE(child->mEnableExtraAdditiveDraw);
    EXPECT_EQ(child->mOverlayColor, parent->mOverlayColor);
    EXPECT_EQ(emitter->mColorOverride, parent->mColorOverride);
    EXPECT_TRUE(emitter->mExtraAdditiveDrawOverride);
}

// Attaches an animation to itself, so a walk down its tracks comes back to where it began. Update,
// PropagateColors, Draw and Die each have to stop instead of recursing forever.
TEST_F(TrackAttachmentTest, AnAnimationCarriedOnItsOwnTrackUpdatesAndDrawsWithoutEnd)
{
    ReanimDefinition* definition = Define({{"t", {Frame(0), Frame(5)}}});
    Reanimation* reanim = Make(definition);
    AttachReanimToTrack(reanim, reanim, "t");
    reanim->Update();
    reanim->PropagateColors();
    Tavo::MemoryImage screen;
    screen.Create(8, 8);
    Tavo::Graphics g(&screen);
    reanim->Draw(&g);
    reanim->Die();
    EXPECT_TRUE(reanim->mDead);
}
} // namespace

namespace
{
TEST_F(TrackAttachmentTest, AnAnimationThatEndsByItsPlayModeTakesItsTracksEffectsWithItWhenFreed)
{
    ReanimDefinition* definition = Define({{"t", {Frame(0), Frame(5)}}});
    Reanimation* parent = Make(definition);
    parent->mLoopType = LOOP_ONCE_THEN_DIE;
    Reanimation* child = Make(definition);
    AttachReanimToTrack(child, parent, "t");
    // Kept as an id, because the child's pointer may not be used once it is freed.
    const uint32_t childId = mEffects.mReanimationHolder->IdOf(child);

    // Flagged dead by reaching its end, the parent never ran its own killing of the tracks.
    for (int update = 0; update < 30 && !parent->mDead; ++update)
        mEffects.Update();
    ASSERT_TRUE(parent->mDead);
    EXPECT_FALSE(child->mDead);
    // Freeing the parent has to release the child and the attachment as well, or both would stay
    // in their pools with nothing holding them.
    mEffects.ProcessDeletes();
    EXPECT_EQ(mEffects.mReanimationHolder->Find(childId), nullptr);
    EXPECT_EQ(mEffects.mReanimationHolder->LiveCount(), 0u);
    EXPECT_EQ(mEffects.mAttachmentHolder->LiveCount(), 0u);
}
} // namespace
