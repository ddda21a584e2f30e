/*
 * Drives a Guide by hand through entering, talking, handing over items, blinking and leaving, and
 * checks the animation, sounds, state and drawing that follow. Enter starts the entrance, updates
 * bring him to rest, Talk picks a clip, a voice and perhaps an item from the text and its markers
 * in braces, and Leave or Remove ends him. Results are read from the live animation, his public
 * fields, the host's sound list and the log. The sound list grows through a test, so it is cleared
 * before a step whose sounds are compared as a whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <cstdlib>
#include <string>
#include <vector>

#include "effects/core/attachment.h"
#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/services/dialog_id.h"
#include "game/data/resource_globals.h"
#include "tests/game/app/guide_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

using namespace GuideTest;

namespace
{
const std::vector<std::string> kStopVoice = {"stop 95", "stop 96", "stop 97", "stop 98"};

// The full sound list of one voiced talk: the four stops first, then the new voice, which its own
// stops would otherwise cut off.
std::vector<std::string> StopThen(const std::string& play)
{
    std::vector<std::string> sounds = kStopVoice;
    sounds.push_back(play);
    return sounds;
}

class GuideTalkTest : public GuideFixture
{
protected:
    // Leaves him standing idle with an empty sound list, so that whatever is recorded next comes
    // from the step under test.
    void EnterAndSettle()
    {
        guide.Enter();
        UpdateWhile(GUIDE_ENTERING);
        host.sounds.clear();
    }
};

struct TalkCase
{
    const char* name;
    std::string text;
    const char* clip;
    int32_t playMode;
    int32_t voice;
    GuideState state;
    // The animation type he then holds; -1 none.
    int32_t heldType;
};

std::string Letters(int count)
{
    return std::string(size_t(count), 'a');
}

TEST_F(GuideTalkTest, Talk_PicksTheClipVoiceAndStateOfTheText)
{
    // Without other markers the visible length decides: up to 22 characters is small talk with
    // voice 95, 23 to 51 medium talk with 96, and 52 or more the long clip with 97. The row with
    // accents has 21 + 4 = 25 bytes but 21 + 2 = 23 characters, so it is just medium. Rows with
    // two markers fix which one wins, such as the wall-nut over the hammer, or the short sound
    // over the scream while handing.
    const TalkCase cases[] = {
        {"22 visible", Letters(22), "anim_smalltalk", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 95, GUIDE_TALKING, -1},
        {"23 visible", Letters(23), "anim_mediumtalk", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 96, GUIDE_TALKING, -1},
        {"51 visible", Letters(51), "anim_mediumtalk", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 96, GUIDE_TALKING, -1},
        {"52 visible", Letters(52), "anim_blahblah", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 97, GUIDE_TALKING, -1},
        {"braces not counted", Letters(22) + "{MOUTH_BIG_OH}{X}", "anim_smalltalk",
         LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 95, GUIDE_TALKING, -1},
        {"a character counts once", Letters(21) + "\xC3\xA9\xC3\xA9", "anim_mediumtalk",
         LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 96, GUIDE_TALKING, -1},
        {"handing", "{HANDING}Here", "anim_talk_handing", LOOP_REPEAT, 96, GUIDE_HANDING_TALKING, -1},
        {"handing short", "{HANDING}{SHORT_SOUND}{SCREAM}", "anim_talk_handing", LOOP_REPEAT, 95,
         GUIDE_HANDING_TALKING, -1},
        {"handing scream", "{HANDING}{SCREAM}", "anim_talk_handing", LOOP_REPEAT, 102, GUIDE_HANDING_TALKING, -1},
        {"shake", "{SHAKE}{SCREAM}Zizid!", "anim_zizid", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 98, GUIDE_TALKING, -1},
        {"scream", "{SCREAM}{SCREAM2}Aah", "anim_smalltalk", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 102, GUIDE_TALKING,
         -1},
        {"second scream", "{SCREAM2}" + Letters(60), "anim_mediumtalk", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 103,
         GUIDE_TALKING, -1},
        {"wall-nut", "{SHOW_WALLNUT}{SHOW_HAMMER}", "anim_talk_handing", LOOP_REPEAT, 103, GUIDE_HANDING_TALKING, 5},
        {"hammer", "{SHOW_HAMMER}", "anim_talk_handing", LOOP_REPEAT, 96, GUIDE_HANDING_TALKING, 99},
        {"fertilizer", "{SHOW_FERTILIZER}{SHOW_TREE_FOOD}", "anim_talk_handing", LOOP_REPEAT, 96,
         GUIDE_HANDING_TALKING, 108},
        {"tree food", "{SHOW_TREE_FOOD}{SHOW_MONEYBAG}", "anim_talk_handing", LOOP_REPEAT, 96, GUIDE_HANDING_TALKING,
         121},
        {"money bag", "{SHOW_MONEYBAG}", "anim_talk_handing", LOOP_REPEAT, 96, GUIDE_HANDING_TALKING, 108},
    };
    for (const TalkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnterAndSettle();
        guide.Talk(c.text);
        Reanimation& reanim = GuideReanim();
        EXPECT_EQ(reanim.mFrameStart, ClipStart(c.clip));
        EXPECT_EQ(reanim.mFrameCount, kClipFrames);
        EXPECT_EQ(reanim.mLoopType, c.playMode);
        EXPECT_EQ(reanim.mAnimRate, 12.0f);
        // Comparing the whole list also rules out a second voice or a missing stop.
        EXPECT_EQ(host.sounds, StopThen("play " + std::to_string(c.voice)));
        EXPECT_EQ(guide.mGuideState, c.state);
        // The stored text keeps its markers, since later updates and drawing still depend on them.
        EXPECT_EQ(guide.mMessageText, c.text);
        Reanimation* held = HeldItem();
        // Using -1 for an empty hand lets one comparison cover both the item's type and its
        // absence.
        EXPECT_EQ(held != nullptr ? held->mReanimationType : -1, c.heldType);
        guide.Remove();
        // Remove only ends the animations; this frees their slots, so each row starts with none
        // left over from the row before.
        effects.ProcessDeletes();
    }
}

TEST_F(GuideTalkTest, Talk_PlacesEachHandedItemOnTheHand)
{
    struct ItemCase
    {
        const char* token;
        float x;
        float y;
        float scale;
        int32_t frameStart;
        float rate;
    };
    // The start frame and rate show which clip was set: the wall-nut keeps its file's 12 frames a
    // second from frame 0, the hammer plays from frame 2 at 24, and the bags stand still at frame
    // 4 with rate 0.
    const ItemCase cases[] = {
        {"{SHOW_WALLNUT}", 100, 393, 1.2f, 0, 12},
        {"{SHOW_HAMMER}", 62, 445, 1.5f, 2, 24},
        {"{SHOW_FERTILIZER}", 102, 412, 1, 4, 0},
        {"{SHOW_TREE_FOOD}", 102, 412, 1, 4, 0},
        {"{SHOW_MONEYBAG}", 90, 405, 1, 4, 0},
    };
    // Needs no pixels, because only its address is compared.
    Tavo::MemoryImage moneyBag;
    IMAGE_MONEYBAG = &moneyBag;
    for (const ItemCase& c : cases)
    {
        SCOPED_TRACE(c.token);
        EnterAndSettle();
        // A new capture for each row, so that a "Handed" line from the row before cannot satisfy
        // the check.
        TestSupport::LogCapture log;
        guide.Talk(c.token);
        EXPECT_TRUE(log.Contains("Handed"));
        Reanimation& reanim = GuideReanim();
        const uint32_t attachmentId = reanim.mTrackInstances[reanim.TrackIndexByName("Vuri_handinghand")].mAttachmentId;
        Attachment* attachment = effects.mAttachmentHolder->Find(attachmentId);
        // An ASSERT, because the lines below follow the pointer.
        ASSERT_NE(attachment, nullptr);
        ASSERT_EQ(attachment->EntryCount(), 1);
        const Tavo::Matrix3& offset = attachment->mEffectArray[0].mOffset;
        // The third column of the matrix holds the shift and the diagonal the scale.
        EXPECT_EQ(offset.m[0][2], c.x);
        EXPECT_EQ(offset.m[1][2], c.y);
        EXPECT_EQ(offset.m[0][0], c.scale);
        EXPECT_EQ(offset.m[1][1], c.scale);
        Reanimation* item = HeldItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->mFrameStart, c.frameStart);
        EXPECT_EQ(item->mAnimRate, c.rate);
        if (std::string(c.token) == "{SHOW_HAMMER}")
        {
            // The hammer is handed over at time 1, not at the start of its swing.
            EXPECT_EQ(item->mAnimTime, 1.0f);
        }
        // The wall-nut and the hammer have no such track; -1 makes them skip the image check.
        const int32_t bag = item->HasTrack("bag") ? item->TrackIndexByName("bag") : -1;
        const bool isMoneyBag = std::string(c.token) == "{SHOW_MONEYBAG}";
        if (bag >= 0)
        {
            // Fertilizer and money bag are both type 108, so the image override is what tells them
            // apart. Comparing with the flag catches a missing override as well as a stray one.
            EXPECT_EQ(item->mTrackInstances[bag].mImageOverride == &moneyBag, isMoneyBag);
        }
        guide.Remove();
        effects.ProcessDeletes();
    }
}

TEST_F(GuideTalkTest, Talk_NoSoundWhileTalkingOnlyReplacesTheText)
{
    EnterAndSettle();
    guide.Talk("Hello there");
    // Moves the clip off its start, so that a restart would show as a changed time.
    Update(2);
    const float time = GuideReanim().mAnimTime;
    host.sounds.clear();

    guide.Talk("{NO_SOUND}" + Letters(60));
    // Sixty letters would pick "anim_blahblah" if the talk began anew; the small talk clip of
    // "Hello there" shows that it did not.
    EXPECT_EQ(GuideReanim().mFrameStart, ClipStart("anim_smalltalk"));
    EXPECT_EQ(GuideReanim().mAnimTime, time);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(guide.mMessageText, "{NO_SOUND}" + Letters(60));
    EXPECT_EQ(guide.mGuideState, GUIDE_TALKING);
}

TEST_F(GuideTalkTest, Talk_NoSoundFromIdleStartsTheTalkSilently)
{
    EnterAndSettle();
    // From idle the length picks the clip as usual. Only the sounds are left out, the four stops
    // included.
    guide.Talk("{NO_SOUND}" + Letters(60));
    EXPECT_EQ(GuideReanim().mFrameStart, ClipStart("anim_blahblah"));
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(guide.mGuideState, GUIDE_TALKING);
}

TEST_F(GuideTalkTest, Talk_HandingKeepsTheWallnutAndOtherTextTakesIt)
{
    EnterAndSettle();
    TestSupport::LogCapture log;
    guide.Talk("{SHOW_WALLNUT}Take this");
    Reanimation* wallnut = HeldItem();
    ASSERT_NE(wallnut, nullptr);
    // The id is noted while the wall-nut lives, because the bare pointer could not show later
    // whether its slot was freed.
    const uint32_t wallnutId = effects.mReanimationHolder->IdOf(wallnut);
    // The handing clip repeats without end, yet the talk must end by itself within the helper's
    // 1000 updates.
    UpdateWhile(GUIDE_HANDING_TALKING);
    EXPECT_EQ(guide.mGuideState, GUIDE_HANDING_IDLE);

    guide.Talk("{HANDING}It is yours");
    // The same pointer as before: handing on must keep the item, not drop it and make a new one.
    EXPECT_EQ(HeldItem(), wallnut);
    EXPECT_FALSE(log.Contains("DoneHanding"));
    EXPECT_EQ(guide.mGuideState, GUIDE_HANDING_TALKING);

    guide.Talk("Now plant it");
    EXPECT_EQ(HeldItem(), nullptr);
    EXPECT_TRUE(log.Contains("DoneHanding"));
    // Until this runs, the dropped wall-nut may still be found by its id.
    effects.ProcessDeletes();
    EXPECT_EQ(effects.mReanimationHolder->Find(wallnutId), nullptr);
}

TEST_F(GuideTalkTest, HasMessage_StepsThroughTheConversationAndStopsAtItsEnd)
{
    // Messages are looked up by number, 300 under the key ZIZID_VURI_300. There is no 302, which
    // makes 301 the end of the conversation.
    ASSERT_TRUE(ParseStringFile("[ZIZID_VURI_300]\nFirst\n[ZIZID_VURI_301]\nSecond{MOUTH_SMALL_OH}\n"));
    EnterAndSettle();
    guide.TalkIndex(300);
    EXPECT_EQ(guide.mMessageText, "First");
    // More than a question: when a next message exists, the call moves on to it and starts it, so
    // index and text have changed by the time it returns true.
    EXPECT_TRUE(guide.HasMessage());
    EXPECT_EQ(guide.mMessageIndex, 301);
    EXPECT_EQ(guide.mMessageText, "Second{MOUTH_SMALL_OH}");
    host.sounds.clear();
    const int32_t frameStart = GuideReanim().mFrameStart;

    // At the end the call must leave index, text, clip and sounds as they were.
    EXPECT_FALSE(guide.HasMessage());
    EXPECT_EQ(guide.mMessageIndex, 301);
    EXPECT_EQ(guide.mMessageText, "Second{MOUTH_SMALL_OH}");
    EXPECT_EQ(GuideReanim().mFrameStart, frameStart);
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(GuideTalkTest, Update_KeepsTheMouthOfTheTextOnceTalkingEnds)
{
    // Real images: the guide hands them to the animation as images, which the sanitizer checks.
    static Tavo::MemoryImage mouths[4];
    IMAGE_REANIM_VUZARAZEZ_MOUTH1 = &mouths[0];
    IMAGE_REANIM_VUZARAZEZ_MOUTH5 = &mouths[1];
    IMAGE_REANIM_VUZARAZEZ_MOUTH4 = &mouths[2];
    IMAGE_REANIM_VUZARAZEZ_MOUTH6 = &mouths[3];
    struct MouthCase
    {
        const char* text;
        Tavo::MemoryImage* mouth;
    };
    // In each row with two markers the second one decides the mouth. The last row has none, so the
    // animation keeps its own image.
    const MouthCase cases[] = {
        {"{MOUTH_SMALL_OH}{MOUTH_BIG_SMILE}Hi", IMAGE_REANIM_VUZARAZEZ_MOUTH1},
        {"{MOUTH_BIG_OH}{MOUTH_SMALL_SMILE}", IMAGE_REANIM_VUZARAZEZ_MOUTH5},
        {"{MOUTH_SMALL_OH}{MOUTH_BIG_OH}", IMAGE_REANIM_VUZARAZEZ_MOUTH4},
        {"{MOUTH_SMALL_OH}", IMAGE_REANIM_VUZARAZEZ_MOUTH6},
        {"No mouth", nullptr},
    };
    for (const MouthCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EnterAndSettle();
        guide.Talk(c.text);
        Reanimation& reanim = GuideReanim();
        const int32_t mouth = reanim.TrackIndexByName("Vuri_mouths");
        Update(1);
        EXPECT_EQ(reanim.mTrackInstances[mouth].mImageOverride, nullptr) << "not while he talks";
        UpdateWhile(GUIDE_TALKING);
        // UpdateWhile stops at the update that changed the state; one more gives the mouth time to
        // be set.
        Update(1);
        EXPECT_EQ(reanim.mTrackInstances[mouth].mImageOverride, c.mouth);
        // A new text clears it at once.
        guide.Talk("Next");
        // Checked before any update, so Talk itself has to clear the override.
        EXPECT_EQ(reanim.mTrackInstances[mouth].mImageOverride, nullptr);
        guide.Remove();
        effects.ProcessDeletes();
    }
}

TEST_F(GuideTalkTest, StopTalking_TakesTheItemHeldWhileTalkingAndGoesIdle)
{
    EnterAndSettle();
    guide.Talk("{SHOW_HAMMER}");
    // He is still talking here, so the item goes with the talk. Below, the talk has already ended
    // by itself and the item stays.
    guide.StopTalking();
    EXPECT_EQ(HeldItem(), nullptr);
    EXPECT_EQ(guide.mGuideState, GUIDE_IDLE);
    EXPECT_EQ(GuideReanim().mFrameStart, ClipStart("anim_idle"));
    EXPECT_EQ(GuideReanim().mLoopType, LOOP_REPEAT);
    // An index of -1 means that no message is current.
    EXPECT_EQ(guide.mMessageIndex, -1);
    EXPECT_TRUE(guide.mMessageText.empty());

    // Idle while holding: the item and the state stay.
    guide.Talk("{SHOW_WALLNUT}");
    // Brings him to the handing rest state first; stopping earlier would take the wall-nut, as it
    // took the hammer.
    UpdateWhile(GUIDE_HANDING_TALKING);
    guide.StopTalking();
    EXPECT_NE(HeldItem(), nullptr);
    EXPECT_EQ(guide.mGuideState, GUIDE_HANDING_IDLE);
}

class GuideLifeTest : public GuideFixture
{
};

TEST_F(GuideLifeTest, Enter_PlaysTheEntranceOverTheHandingRestPose)
{
    guide.Enter();
    Reanimation& reanim = GuideReanim();
    EXPECT_EQ(reanim.mReanimationType, 97);
    EXPECT_TRUE(reanim.mManualUpdate);
    // The base pose and the playing clip differ: the pose is frame 3 * 4 = 12, the entrance starts
    // at frame 0.
    EXPECT_EQ(reanim.mFrameBasePose, ClipStart("anim_idle_handing"));
    EXPECT_EQ(reanim.mFrameStart, ClipStart("anim_enter"));
    EXPECT_EQ(reanim.mLoopType, LOOP_ONCE_THEN_HOLD);
    EXPECT_EQ(reanim.mAnimRate, 24.0f);
    EXPECT_EQ(guide.mGuideState, GUIDE_ENTERING);
    // The countdown is random, so only its range can be checked.
    EXPECT_GE(guide.mBlinkCountdown, 400);
    EXPECT_LE(guide.mBlinkCountdown, 800);
    EXPECT_EQ(reanim.mColorOverride.red, 255);

    // The effect system's own update leaves him alone.
    const float time = reanim.mAnimTime;
    // The guide steps his own animation in Guide::Update. If the effect system moved it too, he
    // would run ahead by two steps for each update.
    effects.Update();
    EXPECT_EQ(reanim.mAnimTime, time);

    UpdateWhile(GUIDE_ENTERING);
    EXPECT_EQ(guide.mGuideState, GUIDE_IDLE);
    EXPECT_EQ(reanim.mFrameStart, ClipStart("anim_idle"));
}

TEST_F(GuideLifeTest, Enter_TwiceLeavesOneAnimation)
{
    guide.Enter();
    // Kept to show that the second entrance makes a new animation and that the old id no longer
    // finds one.
    const uint32_t first = guide.mGuideReanimId;
    guide.Enter();
    effects.ProcessDeletes();
    EXPECT_EQ(LiveReanimations(), 1);
    EXPECT_NE(guide.mGuideReanimId, first);
    EXPECT_EQ(effects.mReanimationHolder->Find(first), nullptr);
}

TEST_F(GuideLifeTest, Remove_EndsHimAndStopsTheVoice)
{
    guide.Enter();
    guide.Talk("{SHOW_WALLNUT}");
    // Drops the stops and the voice of the talk, leaving only what Remove does.
    host.sounds.clear();
    guide.Remove();
    EXPECT_EQ(host.sounds, kStopVoice);
    EXPECT_EQ(guide.mGuideState, GUIDE_ABSENT);
    // An id of 0 stands for no animation.
    EXPECT_EQ(guide.mGuideReanimId, 0u);
    EXPECT_EQ(guide.mMessageIndex, -1);
    EXPECT_TRUE(guide.mMessageText.empty());
    effects.ProcessDeletes();
    EXPECT_EQ(LiveReanimations(), 0) << "the wall-nut goes with him";
}

TEST_F(GuideLifeTest, Leave_DropsTheItemWalksOffAndIsRemoved)
{
    TestSupport::LogCapture log;
    guide.Enter();
    guide.Talk("{SHOW_WALLNUT}");
    host.sounds.clear();
    guide.Leave();
    EXPECT_TRUE(log.Contains("DoneHanding"));
    EXPECT_EQ(HeldItem(), nullptr);
    EXPECT_EQ(guide.mGuideState, GUIDE_LEAVING);
    EXPECT_EQ(GuideReanim().mFrameStart, ClipStart("anim_leave"));
    EXPECT_EQ(GuideReanim().mAnimRate, 24.0f);
    EXPECT_EQ(host.sounds, kStopVoice);
    // He removes himself when the leaving clip ends. The helper frees the dead after each update,
    // so the count below is already 0.
    UpdateWhile(GUIDE_LEAVING);
    EXPECT_EQ(guide.mGuideState, GUIDE_ABSENT);
    EXPECT_EQ(guide.mGuideReanimId, 0u);
    EXPECT_EQ(LiveReanimations(), 0);
}

TEST_F(GuideLifeTest, Blinks_ComeEvery400To800UpdatesOnlyWhileHeStands)
{
    guide.Enter();
    // With 1 left, the next update that counts would start a blink; a value still at 1 afterwards
    // proves that the countdown rests.
    guide.mBlinkCountdown = 1;
    Update(1);
    EXPECT_EQ(guide.mBlinkReanimId, 0u) << "not while he enters";
    EXPECT_EQ(guide.mBlinkCountdown, 1);
    UpdateWhile(GUIDE_ENTERING);

    Reanimation& reanim = GuideReanim();
    const int32_t eye = reanim.TrackIndexByName("Vuri_eye");
    std::vector<int> starts;
    bool eyeHiddenDuringBlink = true;
    bool eyeShownBetween = true;
    // Four starts at most 800 updates apart need no more than 4 * 800 = 3200 updates, so 3400
    // leaves room and still bounds the loop.
    for (int update = 0; update < 3400 && starts.size() < 4; ++update)
    {
        const uint32_t before = guide.mBlinkReanimId;
        Update(1);
        // A blink starts where the id goes from 0 to something else, which is why the value from
        // before the update is needed.
        if (before == 0 && guide.mBlinkReanimId != 0)
            starts.push_back(update);
        if (guide.mBlinkReanimId != 0)
            eyeHiddenDuringBlink &= reanim.mTrackInstances[eye].mRenderGroup == -1;
        else
            eyeShownBetween &= reanim.mTrackInstances[eye].mRenderGroup == 0;
    }
    ASSERT_EQ(starts.size(), 4u);
    for (size_t i = 1; i < starts.size(); ++i)
    {
        EXPECT_GE(starts[i] - starts[i - 1], 400);
        EXPECT_LE(starts[i] - starts[i - 1], 800);
    }
    EXPECT_TRUE(eyeHiddenDuringBlink);
    EXPECT_TRUE(eyeShownBetween);

    guide.Leave();
    guide.mBlinkCountdown = 1;
    Update(1);
    EXPECT_EQ(guide.mBlinkCountdown, 1) << "not while he leaves";
}

TEST_F(GuideLifeTest, StormyNight_DrawsHimAndHisBlinksDarkGrey)
{
    host.stormy = true;
    guide.Enter();
    UpdateWhile(GUIDE_ENTERING);
    // Brings the blink on at the next update instead of after hundreds.
    guide.mBlinkCountdown = 1;
    Update(1);
    Reanimation* blink = guide.FindBlinkReanim();
    ASSERT_NE(blink, nullptr);
    // The blink is an animation of its own with its own colour; left at full brightness, it would
    // stand out on the darkened face.
    for (const Tavo::Color& color : {GuideReanim().mColorOverride, blink->mColorOverride})
    {
        EXPECT_EQ(color.red, 64);
        EXPECT_EQ(color.green, 64);
        EXPECT_EQ(color.blue, 64);
        EXPECT_EQ(color.alpha, 255);
    }
}

TEST_F(GuideLifeTest, FullPool_NoGuideNoItemAndNoBlink)
{
    // With every slot taken, Enter finds no room and he stays absent. The calls after it only have
    // to cope with a guide who has no animation.
    FillReanimationPool();
    guide.Enter();
    EXPECT_EQ(guide.mGuideState, GUIDE_ABSENT);
    EXPECT_EQ(guide.FindGuideReanim(), nullptr);
    guide.Talk("{SHOW_WALLNUT}");
    guide.Update();
    Tavo::MemoryImage target;
    target.Create(8, 8);
    Tavo::Graphics g(&target);
    guide.DrawMessage(&g);

    // Empties the pool so that this time he gets in. Filling it again afterwards leaves only the
    // item and the blink without a slot.
    effects.FreeAll();
    TestSupport::LogCapture log;
    guide.Enter();
    UpdateWhile(GUIDE_ENTERING);
    FillReanimationPool();
    guide.Talk("{SHOW_WALLNUT}");
    EXPECT_FALSE(log.Contains("Handed"));
    EXPECT_EQ(HeldItem(), nullptr);
    guide.mBlinkCountdown = 1;
    Update(1);
    EXPECT_EQ(guide.mBlinkReanimId, 0u);
    guide.Leave();
}

class GuidePlaceholderTest : public GuideFixture
{
protected:
    void SetUp() override
    {
        // {MONEY} stands twice in the first message to show that only its first occurrence is
        // filled in.
        ASSERT_TRUE(ParseStringFile("[ZIZID_VURI_1]\n{PLAYER_NAME}|{MONEY}|{UPGRADE_COST}|{MONEY}\n"
                                    "[ZIZID_VURI_2]\n{PLAYER_NAME} is here\n"));
    }
    PlayerProfile profile;
};

TEST_F(GuidePlaceholderTest, Placeholders_FillTheNameMoneyAndUpgradeCostOnce)
{
    struct CostCase
    {
        int32_t bought;
        const char* cost;
    };
    // Counts outside the price list take the nearest end: 9 costs as much as 3, and -4 as much as
    // 0. The comma appears from five digits on, so 5000 has none.
    const CostCase cases[] = {{0, "$750"}, {1, "$5000"}, {2, "$20,000"}, {3, "$80,000"}, {9, "$80,000"},
                              {-4, "$750"}};
    profile.mName = "Tess";
    // Money is shown times ten: 1234 becomes "$12,340".
    profile.mMoney = 1234;
    host.profile = &profile;
    for (const CostCase& c : cases)
    {
        SCOPED_TRACE(c.bought);
        profile.mPurchases[21] = c.bought;
        EXPECT_EQ(guide.GetMessage(1), std::string("Tess|$12,340|") + c.cost + "|{MONEY}");
    }
}

TEST_F(GuidePlaceholderTest, Placeholders_WithoutAPlayerAreEmptyNothingAndTheFirstPrice)
{
    // With no profile the name is empty, the money is zero and the price is that of a first
    // purchase.
    EXPECT_EQ(guide.GetMessage(1), "|$0|$750|{MONEY}");
}

TEST_F(GuidePlaceholderTest, Name_IsTakenLiterallyWithoutItsBraces)
{
    ASSERT_TRUE(ParseStringFile("[KEY]\nlooked up\n"));
    // The name holds both a key of the text table and a marker. Neither may take effect: the
    // braces are dropped and the key is not looked up.
    profile.mName = "[KEY]{SHAKE}";
    host.profile = &profile;
    guide.Enter();
    guide.TalkIndex(2);
    EXPECT_EQ(guide.mMessageText, "[KEY]SHAKE is here");
    EXPECT_EQ(guide.mGuideState, GUIDE_TALKING);
    // "[KEY]SHAKE is here" has 18 visible characters and so gets voice 95; a working shake marker
    // would have given 98.
    EXPECT_EQ(host.sounds.back(), "play 95") << "no shake";

    TestSupport::TestFont font;
    FONT_FENWABEX16 = &font;
    Tavo::MemoryImage target;
    target.Create(800, 600);
    Tavo::Graphics g(&target);
    guide.DrawMessage(&g);
    // The text may be drawn in several pieces, so they are joined before the search.
    std::string drawn;
    for (const auto& call : font.calls)
        drawn += call.text + " ";
    EXPECT_NE(drawn.find("[KEY]SHAKE"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("looked up"), std::string::npos) << drawn;
}

class GuideBubbleTest : public GuideFixture
{
protected:
    GuideBubbleTest()
    {
        bubble.Create(280, 160);
        bubble2.Create(280, 160);
        IMAGE_STORE_SPEECHBUBBLE = &bubble;
        IMAGE_STORE_SPEECHBUBBLE2 = &bubble2;
        FONT_FENWABEX16 = &textFont;
        FONT_TIKO129 = &clickFont;
        // He is still entering in these tests, as nothing updates him; the bubble depends on his
        // text and not on his state.
        guide.Enter();
    }

    // The bubble drawn and the first text line's position.
    struct Drawn
    {
        std::vector<TestSupport::RecordingImage::Call> images;
        std::vector<TestSupport::TestFont::DrawCall> text;
        std::vector<TestSupport::TestFont::DrawCall> click;
    };
    // Draws one message on a fresh target and keeps only the two bubble images, so that other
    // drawing cannot upset the counts.
    Drawn Draw()
    {
        TestSupport::RecordingImage target(800, 600);
        Tavo::Graphics g(&target);
        // The fonts add each call to a list, so without clearing, a second Draw would also report
        // the first one's text.
        textFont.calls.clear();
        clickFont.calls.clear();
        guide.DrawMessage(&g);
        Drawn drawn;
        for (const auto& call : target.calls)
        {
            if (call.source == &bubble || call.source == &bubble2)
                drawn.images.push_back(call);
        }
        drawn.text = textFont.calls;
        drawn.click = clickFont.calls;
        return drawn;
    }

    Tavo::MemoryImage bubble;
    Tavo::MemoryImage bubble2;
    TestSupport::TestFont textFont;
    // Makes each character 6 wide, which the check of the centred line relies on.
    TestSupport::TestFont clickFont{6};
};

TEST_F(GuideBubbleTest, Bubble_StandsBesideHimAndMovesForTheStore)
{
    EXPECT_TRUE(Draw().images.empty()) << "no text, no bubble";
    guide.Talk("Hello");
    Drawn plain = Draw();
    ASSERT_EQ(plain.images.size(), 1u);
    EXPECT_EQ(plain.images[0].source, &bubble2);
    EXPECT_EQ(plain.images[0].rect.x, 285);
    EXPECT_EQ(plain.images[0].rect.y, 20);
    ASSERT_EQ(plain.click.size(), 1u);
    EXPECT_EQ(plain.click[0].text, "click to continue");
    // The line is centred: 17 characters of 6 are 102 wide, half of that is 51, so it starts at
    // 285 + 139 - 51 = 373.
    EXPECT_EQ(plain.click[0].x, 285 + 139 - 17 * 6 / 2);
    EXPECT_EQ(plain.click[0].y, 20 + 140);
    ASSERT_FALSE(plain.text.empty());
    EXPECT_EQ(plain.text[0].text, "Hello");
    EXPECT_EQ(plain.text[0].color.alpha, 255);
    EXPECT_EQ(plain.text[0].color.red, 0);

    host.openDialogs.insert(DIALOG_STORE);
    Drawn store = Draw();
    ASSERT_EQ(store.images.size(), 1u);
    EXPECT_EQ(store.images[0].source, &bubble);
    EXPECT_EQ(store.images[0].rect.x, 105);
    // Clipped at the screen's top: the 58 rows above it are cut off.
    EXPECT_EQ(store.images[0].rect.y, 0);
    EXPECT_EQ(store.images[0].srcRect.y, 58);
    ASSERT_FALSE(store.text.empty());
    // The text moves with the bubble's true corner, from (285, 20) to (105, -58), which is 180 to
    // the left and 78 up.
    EXPECT_EQ(store.text[0].x - plain.text[0].x, 105 - 285);
    EXPECT_EQ(store.text[0].y - plain.text[0].y, -58 - 20);
    ASSERT_EQ(store.click.size(), 1u);
    // Measured from the unclipped corner: -58 + 140 = 82.
    EXPECT_EQ(store.click[0].y, -58 + 140);
}

TEST_F(GuideBubbleTest, Bubble_NoClickHidesTheLineAndShakeMovesTheTextAPixel)
{
    guide.Talk("Hello{NO_CLICK}");
    // The same words at rest, as the place from which the shaking is measured.
    Drawn quiet = Draw();
    EXPECT_TRUE(quiet.click.empty());
    ASSERT_FALSE(quiet.text.empty());
    EXPECT_EQ(quiet.text[0].text, "Hello");

    guide.Talk("{SHAKE}Hello{NO_CLICK}");
    std::set<std::pair<int, int>> moves;
    // std::rand has a state of its own that seeding gRandom does not reach, so it is fixed here
    // too.
    std::srand(7);
    for (int i = 0; i < 40; ++i)
    {
        Drawn shaken = Draw();
        ASSERT_FALSE(shaken.text.empty());
        EXPECT_EQ(shaken.text[0].text, "Hello");
        // The set drops repeats; with a shift of 0 or 1 on each axis it can hold four pairs at
        // most.
        moves.insert({shaken.text[0].x - quiet.text[0].x, shaken.text[0].y - quiet.text[0].y});
    }
    for (const auto& [dx, dy] : moves)
    {
        EXPECT_TRUE(dx == 0 || dx == 1) << dx;
        EXPECT_TRUE(dy == 0 || dy == 1) << dy;
    }
    // Text that stayed still, or kept one fixed shift, would leave a single pair after 40 draws.
    EXPECT_GT(moves.size(), 1u) << "it shakes";
}

} // namespace
