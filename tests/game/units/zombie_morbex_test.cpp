// Flag zombies wearing the player's saved avatars: the head animation, its item tracks' layers and
// colours, and the levels' random draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "effects/core/effect_lookup.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/services/dialog_id.h"
#include "game/board/board_hash.h"
#include "game/data/morbex_items.h"
#include "game/data/resource_globals.h"
#include "game/player/morbex_record.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{
using TestSupport::TestTrack;

constexpr ReanimType kHeadType = ReanimType(143);

// Dresses flag zombies in avatars and reads the result from the render groups and colours of the
// head's tracks. The head animation is replaced by a test one with a track for every item number,
// so a wrongly chosen item shows up by name. Some tests use a lone display zombie, others a zombie
// on a board with avatars in the profile.
class ZombieMorbexTest : public TestSupport::ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        std::vector<TestTrack> head = {{"anim_head_idle"}, {"anim_hair"}};
        // Numbers start at 0, so 14 hats run from hats_00 to hats_13 and a hat item of 14 has no
        // track to show.
        const std::pair<const char*, int> layers[] = {{"hats_", 14}, {"hair_", 16}, {"tidBits_", 14},
                                                      {"eyeWear_", 16}, {"accessories_", 15}, {"facialHair_", 24}};
        for (const auto& [prefix, count] : layers)
        {
            for (int i = 0; i < count; ++i)
            {
                // Track numbers have two digits: hat 3 becomes hats_03.
                const std::string name = fmt::format("{}{:02d}", prefix, i);
                head.push_back({name});
                // Hats carry no outline track, so a missing one is tested too.
                if (std::string(prefix) != "hats_")
                    head.push_back({name + "_line"});
            }
        }
        WriteReanim(kHeadType, head);
    }

    // Builds an avatar from the default choices and then overwrites raw words, so a test can store
    // values such as -1 or 0x7FFFFFFF directly. Words left out keep their defaults, which show no
    // item. The word is used as an index as it stands and must lie inside mFields.
    static MorbexRecord Avatar(std::initializer_list<std::pair<int32_t, int32_t>> words)
    {
        MorbexRecord record = EncodeMorbexRecord(DefaultMorbexChoices());
        for (const auto& [word, value] : words)
            record.mFields[word] = value;
        return record;
    }

    // A head that is already dead counts as no head, the same as an id that finds nothing.
    static Reanimation* Head(const Zombie& zombie)
    {
        Reanimation* head = FindReanimationById(zombie.mMorbexHeadReanimId);
        return head != nullptr && !head->mDead ? head : nullptr;
    }

    // Finds a track's state by name: the instance at an index belongs to the definition's track at
    // the same index. Returns null for a name the head lacks, such as the outline of a hat. The
    // pointer leads into the head and is good only as long as the head is.
    static const ReanimTrackState* Track(const Reanimation& head, const std::string& name)
    {
        for (int32_t i = 0; i < head.TrackCount(); ++i)
            if (name == head.mDefinition->mTracks.mItems[i].mName)
                return &head.mTrackInstances[i];
        return nullptr;
    }

    // The item tracks shown, as "name group".
    static std::vector<std::string> Shown(const Reanimation& head)
    {
        std::vector<std::string> shown;
        for (int32_t i = 0; i < head.TrackCount(); ++i)
        {
            const std::string name = head.mDefinition->mTracks.mItems[i].mName;
            // Names that start with anim_ are not items, so they stay out of the list.
            if (name.rfind("anim_", 0) == 0)
                continue;
            // Group -1 means hidden. The list follows the order of the definition, so an item
            // comes just before its outline, as in "hair_00 8", "hair_00_line 9", and expected
            // lists must keep that order.
            if (head.mTrackInstances[i].mRenderGroup != -1)
                shown.push_back(name + " " + std::to_string(head.mTrackInstances[i].mRenderGroup));
        }
        return shown;
    }

    // A display zombie of the kind, with no board, as the editor's preview.
    Zombie& DisplayZombie()
    {
        // Each call replaces the zombie of the call before, so a reference from an earlier call
        // must not be used afterwards.
        display = std::make_unique<Zombie>();
        // Zeroing has to come first, since it would wipe whatever the reset and the initialisation
        // set.
        Tavo::ZeroRecord(*display);
        ResetGameObject(*display);
        display->mBoard = nullptr;
        display->ZombieInitialize(0, FLAG_ZOMBIE, false, nullptr, kZombieFromWaveDisplay);
        return *display;
    }

    void TearDown() override
    {
        // The zombie's animations live in the effect system, so it must die before the base
        // fixture takes that down. Tests that never asked for a display zombie have none here.
        if (display)
        {
            display->DieNoLoot();
            display.reset();
        }
        ZombieFixture::TearDown();
    }

    std::unique_ptr<Zombie> display;
};

// Each case sets one item and its colour and expects the full list of shown tracks. Item numbers
// are not always track numbers: accessory 5 shows track 14, and facial hair 18 shows track 17
// while 16 stays 16. A colour of -1 leaves the track white, and 60 gives the same colour as 47.
TEST_F(ZombieMorbexTest, EachCategoryShowsItsTrackInItsLayerAndColour)
{
    struct Case
    {
        const char* mName;
        int32_t mItemWord;
        int32_t mItem;
        int32_t mColorWord;
        int32_t mColor;
        std::vector<std::string> mShown;
        // Null in the cases that show nothing, which skips the colour check. Otherwise it must
        // name a track of the test head, because the lookup result is used directly.
        const char* mTrack;
        Tavo::Color mTrackColor;
    };
    // clang-format off
    const Case cases[] = {
        {"hat 3", MORBEX_WORD_HAT_ITEM, 3, MORBEX_WORD_HAT_COLOR, 30, {"hats_03 12"}, "hats_03", MorbexColorOf(30)},
        {"hair 0", MORBEX_WORD_HAIR_ITEM, 0, MORBEX_WORD_HAIR_COLOR, 12, {"hair_00 8", "hair_00_line 9"}, "hair_00", MorbexColorOf(12)},
        {"tidbit 13", MORBEX_WORD_TIDBIT_ITEM, 13, MORBEX_WORD_TIDBIT_COLOR, -1, {"tidBits_13 2", "tidBits_13_line 3"}, "tidBits_13", Tavo::kColorWhite},
        {"eyewear 15, colour 60", MORBEX_WORD_EYEWEAR_ITEM, 15, MORBEX_WORD_EYEWEAR_COLOR, 60, {"eyeWear_15 10", "eyeWear_15_line 11"}, "eyeWear_15", MorbexColorOf(47)},
        {"accessory 5 is track 14", MORBEX_WORD_ACCESSORY_ITEM, 5, MORBEX_WORD_ACCESSORY_COLOR, 33, {"accessories_14 4", "accessories_14_line 5"}, "accessories_14", MorbexColorOf(33)},
        {"accessory 14 is track 8 in the eyewear layer", MORBEX_WORD_ACCESSORY_ITEM, 14, MORBEX_WORD_ACCESSORY_COLOR, -1, {"accessories_08 10", "accessories_08_line 11"}, "accessories_08", Tavo::kColorWhite},
        {"accessory 13 keeps its number", MORBEX_WORD_ACCESSORY_ITEM, 13, MORBEX_WORD_ACCESSORY_COLOR, -1, {"accessories_13 4", "accessories_13_line 5"}, "accessories_13", Tavo::kColorWhite},
        {"facial hair 16", MORBEX_WORD_FACIAL_HAIR_ITEM, 16, MORBEX_WORD_FACIAL_HAIR_COLOR, 20, {"facialHair_16 6", "facialHair_16_line 7"}, "facialHair_16", MorbexColorOf(20)},
        {"facial hair 18 is track 17", MORBEX_WORD_FACIAL_HAIR_ITEM, 18, MORBEX_WORD_FACIAL_HAIR_COLOR, 20, {"facialHair_17 6", "facialHair_17_line 7"}, "facialHair_17", MorbexColorOf(20)},
        {"facial hair 24 is track 23", MORBEX_WORD_FACIAL_HAIR_ITEM, 24, MORBEX_WORD_FACIAL_HAIR_COLOR, -1, {"facialHair_23 6", "facialHair_23_line 7"}, "facialHair_23", Tavo::kColorWhite},
        {"facial hair 25 is out of range", MORBEX_WORD_FACIAL_HAIR_ITEM, 25, MORBEX_WORD_FACIAL_HAIR_COLOR, 20, {}, nullptr, {}},
        {"hat 14 is out of range", MORBEX_WORD_HAT_ITEM, 14, MORBEX_WORD_HAT_COLOR, 20, {}, nullptr, {}},
        {"hair -1 is none", MORBEX_WORD_HAIR_ITEM, -1, MORBEX_WORD_HAIR_COLOR, 20, {}, nullptr, {}},
        {"a huge accessory word is none", MORBEX_WORD_ACCESSORY_ITEM, 0x7FFFFFFF, MORBEX_WORD_ACCESSORY_COLOR, 20, {}, nullptr, {}},
    };
    // clang-format on
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        Zombie& zombie = DisplayZombie();
        zombie.ApplyMorbexLook(Avatar({{test.mItemWord, test.mItem}, {test.mColorWord, test.mColor}}));
        Reanimation* head = Head(zombie);
        ASSERT_NE(head, nullptr);
        // Comparing the whole list also proves that no item of another category is visible.
        EXPECT_EQ(Shown(*head), test.mShown);
        if (test.mTrack != nullptr)
        {
            EXPECT_EQ(Track(*head, test.mTrack)->mTrackColor, test.mTrackColor);
            // The outline keeps its own colour.
            if (const ReanimTrackState* line = Track(*head, std::string(test.mTrack) + "_line"))
            {
                EXPECT_EQ(line->mTrackColor, Tavo::kColorWhite);
            }
        }
    }
}

// The body's anim_head1 is not hidden but moved to the arms group, while its second head track and
// its hair go to -1. The avatar head hides its own anim_hair track too.
TEST_F(ZombieMorbexTest, BodyLosesItsHeadAndCarriesOneAvatarHead)
{
    Zombie& zombie = DisplayZombie();
    zombie.ApplyMorbexLook(Avatar({{MORBEX_WORD_HAIR_ITEM, 1}}));
    // Kept from the first dressing: the same id after the second one shows that the head was
    // reused and not made anew.
    const uint32_t headId = zombie.mMorbexHeadReanimId;
    ASSERT_NE(Head(zombie), nullptr);
    EXPECT_EQ(Group(zombie, "anim_head1"), kRenderGroupArms);
    EXPECT_EQ(Group(zombie, "anim_head2"), -1);
    EXPECT_EQ(Group(zombie, "anim_hair"), -1);
    EXPECT_EQ(Track(*Head(zombie), "anim_hair")->mRenderGroup, -1);

    // Dressing again keeps the same head and shows only the new avatar's items.
    zombie.ApplyMorbexLook(Avatar({{MORBEX_WORD_HAT_ITEM, 0}}));
    EXPECT_EQ(zombie.mMorbexHeadReanimId, headId);
    EXPECT_EQ(Shown(*Head(zombie)), (std::vector<std::string>{"hats_00 12"}));
}

// Learns the first number of a seed, seeds again, dresses the zombie and draws: the same number
// comes out only if dressing left the generator alone. A draw in there would shift every later
// random result of a level.
TEST_F(ZombieMorbexTest, DressingDrawsNothingFromTheGenerator)
{
    Zombie& zombie = DisplayZombie();
    // The zombie is made before seeding, so any draws of its initialisation do not count.
    SeedRandom(1234);
    // The wide range makes an equal number by chance very unlikely.
    const uint32_t expected = gRandom.NextRange(1000000);
    SeedRandom(1234);
    zombie.ApplyMorbexLook(Avatar({{MORBEX_WORD_HAIR_ITEM, 4}, {MORBEX_WORD_HAT_ITEM, 1}, {MORBEX_WORD_EYEWEAR_ITEM, 2}}));
    EXPECT_EQ(gRandom.NextRange(1000000), expected);
}

// Predicts the avatar by making the same draw from the same seed. This holds only while the avatar
// is the first thing a new flag zombie draws, with a range equal to the number of avatars; a draw
// added before it would break the prediction.
TEST_F(ZombieMorbexTest, FlagZombiesOfALevelWearTheDrawnAvatar)
{
    const std::vector<MorbexRecord> avatars = {Avatar({{MORBEX_WORD_HAT_ITEM, 2}}),
                                               Avatar({{MORBEX_WORD_HAIR_ITEM, 5}}),
                                               Avatar({{MORBEX_WORD_EYEWEAR_ITEM, 7}})};
    // Hats have no outline track in the test head.
    const std::vector<std::vector<std::string>> shown = {
        {"hats_02 12"}, {"hair_05 8", "hair_05_line 9"}, {"eyeWear_07 10", "eyeWear_07_line 11"}};
    profile->mMorbexRecords = avatars;
    // The count is stored apart from the list, so both are set together.
    profile->mMorbexCount = 3;
    Board& board = PlayingBoard();
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u})
    {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        const uint32_t index = gRandom.NextRange(3);
        SeedRandom(seed);
        Zombie& flag = AddZombie(board, FLAG_ZOMBIE);
        Reanimation* head = Head(flag);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(Shown(*head), shown[index]);
        EXPECT_EQ(Group(flag, "anim_head1"), kRenderGroupArms);
    }
    // Other kinds never wear one.
    EXPECT_EQ(AddZombie(board, ZOMBIE).mMorbexHeadReanimId, 0u);
}

TEST_F(ZombieMorbexTest, PlayersWithoutAvatarsMakeNoHead)
{
    profile->mMorbexRecords.clear();
    Board& board = PlayingBoard();
    Zombie& flag = AddZombie(board, FLAG_ZOMBIE);
    EXPECT_EQ(flag.mMorbexHeadReanimId, 0u);
    // Without an avatar the zombie keeps its own head, so this track must not have moved to the
    // arms group.
    EXPECT_NE(Group(flag, "anim_head1"), kRenderGroupArms);
}
// Leaves a level through its dialog and resumes it, comparing the saved state before and after.
// The avatar's item and colour are then checked on the resumed zombie's head.
TEST_F(ZombieMorbexTest, ALeftLevelComesBackWithItsDressedFlagZombie)
{
    app.forwardLevelSaves = true;
    profile->mMorbexRecords = {Avatar({{MORBEX_WORD_HAIR_ITEM, 5}, {MORBEX_WORD_HAIR_COLOR, 14}})};
    profile->mMorbexCount = 1;
    Board& board = PlayingBoard();
    Zombie& flag = AddZombie(board, FLAG_ZOMBIE);
    ASSERT_NE(Head(flag), nullptr);
    Tick(5);
    app.DoLeaveGameDialog();
    // Taken before the Yes button, which removes the board. From then on the board and flag
    // references must not be used.
    const uint64_t left = SavedStateHash(board);
    app.ButtonDepress(kDialogYesCode + DIALOG_LEAVE_GAME);
    ASSERT_EQ(app.mBoard, nullptr);

    app.StartGame(GAMEMODE_ADVENTURE, true);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(SavedStateHash(*app.mBoard), left);
    // The zombie is looked up again by kind, as the resumed level is a new board with its own
    // zombies.
    const Zombie* resumed = nullptr;
    for (const Zombie& zombie : app.mBoard->mZombies)
        if (zombie.mZombieType == FLAG_ZOMBIE)
            resumed = &zombie;
    ASSERT_NE(resumed, nullptr);
    Reanimation* head = Head(*resumed);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(Shown(*head), (std::vector<std::string>{"hair_05 8", "hair_05_line 9"}));
    EXPECT_EQ(Track(*head, "hair_05")->mTrackColor, MorbexColorOf(14));
}
// Draws the zombie into a memory image and counts the pixels close to the hat's colour, so it
// covers the way from the avatar's colour word to the screen and not just the track's state.
TEST_F(ZombieMorbexTest, ALevelsFlagZombieShowsItsAvatarsHatInItsColour)
{
    profile->mMorbexRecords = {Avatar({{MORBEX_WORD_HAT_ITEM, 0}, {MORBEX_WORD_HAT_COLOR, 30}})};
    profile->mMorbexCount = 1;
    Board& board = PlayingBoard();
    Zombie& flag = AddZombie(board, FLAG_ZOMBIE, 2);
    flag.mPosX = 300.0f;
    flag.mX = 300;
    flag.mY = int32_t(flag.mPosY);
    // The position was set by hand and no update runs here, so the animation is brought up to date
    // before drawing.
    flag.UpdateReanim();
    Reanimation* head = Head(flag);
    ASSERT_NE(head, nullptr);
    // A white hat picture: the track's colour is all that shows of it.
    Tavo::MemoryImage hat;
    hat.Create(20, 20);
    std::fill(hat.GetBits(), hat.GetBits() + 400, 0xFFFFFFFFu);
    hat.BitsChanged();
    // The head keeps a pointer to this local picture, so it must not be drawn after the test body
    // ends.
    for (int32_t i = 0; i < head->TrackCount(); ++i)
        if (std::string(head->mDefinition->mTracks.mItems[i].mName) == "hats_00")
            head->mTrackInstances[i].mImageOverride = &hat;

    Tavo::MemoryImage screen;
    screen.Create(800, 600);
    std::fill(screen.GetBits(), screen.GetBits() + 800 * 600, 0u);
    screen.BitsChanged();
    Tavo::Graphics g(&screen);
    // The graphics is moved to the zombie's position before the call, as Draw works relative to
    // it.
    g.translateX = float(flag.mX);
    g.translateY = float(flag.mY);
    flag.Draw(&g);
    const Tavo::Color red = MorbexColorOf(30);
    int tinted = 0;
    for (int i = 0; i < 800 * 600; ++i)
    {
        const uint32_t pixel = screen.GetBits()[i];
        const int r = int(pixel >> 16 & 0xFF);
        const int gr = int(pixel >> 8 & 0xFF);
        const int b = int(pixel & 0xFF);
        // Each channel may be off by 6, which leaves room for rounding and blended edges: a
        // channel of 200 accepts 194 to 206. All three must fit for the pixel to count.
        tinted += std::abs(r - red.red) <= 6 && std::abs(gr - red.green) <= 6 && std::abs(b - red.blue) <= 6 ? 1 : 0;
    }
    // The hat, turned a little with the head, covers most of its 400 pixels.
    EXPECT_GT(tinted, 300);
}
} // namespace
