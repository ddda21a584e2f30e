// The avatar editor on a recording host: its pages, item pages and palettes as the mouse and the
// buttons drive them, saving and deleting into the player's file, and its preview zombie.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/input_codes.h"
#include "game/data/resource_globals.h"
#include "game/player/morbex_record.h"
#include "game/screens/morbex_widget.h"
#include "game/screens/morbex_widget_host.h"
#include "game/screens/new_yarv_button.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/test_font.h"

namespace
{

// Answers the editor's questions from plain fields that a test sets, and keeps what the editor
// asks for in counters and lists. Nothing is animated or waited for, so each request returns at
// once.
class RecordingMorbexHost final : public MorbexWidgetHost
{
public:
    PlayerProfile* GetProfile() const override { return profile; }
    void SaveProfile() override
    {
        // Counts the request even without a profile. With one it saves for real, so that tests can
        // load the player again and compare.
        ++saves;
        if (profile != nullptr)
            profile->SaveDetails();
    }
    // Handing back the default text lets the tests see the wording that the editor itself
    // supplies.
    std::string GetString(const std::string&, const std::string& defaultText) const override { return defaultText; }
    int DoModalMessage(int dialogId, const std::string& header, const std::string& lines, const std::string&,
                       const std::string&, int buttonMode) override
    {
        // Kept as the dialog's id, header, lines and button mode in one string; the two unnamed
        // button texts are left out.
        messages.push_back(fmt::format("{} {} | {} | {}", dialogId, header, lines, buttonMode));
        // Runs where a real dialog would be waiting for the player, so a test can change the
        // host's state before the editor gets its answer.
        if (duringWait)
            duringWait();
        return answer;
    }
    bool IsShuttingDown() const override { return shuttingDown; }
    int32_t GetSlideCounter() const override { return slideCounter; }
    // Records the target and leaves slideCounter alone, so a test that wants a slide under way
    // sets the counter itself.
    void StartSlide(int32_t targetX, int32_t targetY) override
    {
        slides.push_back(fmt::format("{},{}", targetX, targetY));
    }
    void FocusMenu() override { ++menuFocus; }

    PlayerProfile* profile = nullptr;
    int saves = 0;
    std::vector<std::string> messages;
    std::function<void()> duringWait;
    // Deletion goes ahead on this answer; tests use 1001 to decline.
    int answer = 1000;
    bool shuttingDown = false;
    int32_t slideCounter = 0;
    std::vector<std::string> slides;
    int menuFocus = 0;
};

// Pairs the zombie fixture's app and player with an editor on a recording host. Tests drive the
// editor through its own mouse, key and button handlers, then read its fields, the host's records
// and the player's profile.
class MorbexWidgetTest : public TestSupport::ZombieFixture
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, because its profile is handed to the host below.
        ZombieFixture::SetUp();
        auto recording = std::make_unique<RecordingMorbexHost>();
        // The plain pointer is taken before the host is moved into the editor, since recording is
        // empty after that.
        host = recording.get();
        host->profile = profile;
        editor = std::make_unique<MorbexWidget>(std::move(recording));
    }

    void TearDown() override
    {
        // The editor goes before the base takes down the app that its preview zombie was made in.
        // It takes the host with it, so host must not be used from here on.
        editor.reset();
        ZombieFixture::TearDown();
    }

    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            editor->Update();
    }

    // A click in the middle of a rectangle, as the mouse's release reports it.
    void Click(const Tavo::Rect& rect)
    {
        // Moving first lets the editor note what lies under the pointer before the release comes.
        // The middle is rounded down: a cell 67 wide is hit 33 pixels in.
        editor->MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        editor->MouseUpCode(rect.x + rect.width / 2, rect.y + rect.height / 2, 1);
    }

    void ClickCategory(int32_t category) { Click(MorbexWidget::CategoryButtonRect(category)); }
    void ClickCell(int32_t cell) { Click(MorbexWidget::ItemCellRect(cell)); }
    void ClickSwatch(int32_t swatch) { Click(MorbexWidget::SwatchRect(swatch)); }

    // Adds records to the profile in memory without saving them. Skin colours repeat after 12, so
    // the record with i = 13 has colour 1.
    void AddAvatars(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            MorbexChoices choices = DefaultMorbexChoices();
            choices.mColors[MORBEX_CATEGORY_SKIN] = i % 12;
            profile->mMorbexRecords.push_back(EncodeMorbexRecord(choices));
        }
        // The profile holds the count beside the list, and the two have to agree.
        profile->mMorbexCount = int32_t(profile->mMorbexRecords.size());
    }

    // The item values of the cells on the current item page.
    std::vector<int32_t> CellValues() const
    {
        // The empty-choice cell is not among these, because ItemCellCount leaves it out.
        std::vector<int32_t> values;
        for (int32_t cell = 0; cell < editor->ItemCellCount(); ++cell)
            values.push_back(editor->ItemCellValue(cell));
        return values;
    }

    // Borrowed from the editor, which owns the host.
    RecordingMorbexHost* host = nullptr;
    std::unique_ptr<MorbexWidget> editor;
};

TEST_F(MorbexWidgetTest, OpeningWithoutAvatarsShowsAnEmptyEditorAndSlides)
{
    editor->Open();
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_EDITOR);
    EXPECT_EQ(editor->mCategory, MORBEX_CATEGORY_SKIN);
    EXPECT_EQ(editor->mChoices, DefaultMorbexChoices());
    EXPECT_EQ(editor->PaletteSwatchCount(), 12);
    EXPECT_EQ(editor->ItemCellCount(), 0);
    // There is no saved avatar to look at, so the buttons that belong with the gallery stay
    // hidden.
    EXPECT_FALSE(editor->mViewButton->visible);
    EXPECT_FALSE(editor->mNewButton->visible);
    EXPECT_TRUE(editor->mFinishedButton->visible);
    EXPECT_EQ(editor->mFinishedButton->x, 445);
    EXPECT_EQ(editor->mFinishedButton->y, 472);
    // The target is the menu's: one screen width to the left, which brings the editor into view.
    EXPECT_EQ(host->slides, (std::vector<std::string>{"-800,0"}));

    // A slide already under way is left to run.
    host->slideCounter = 10;
    editor->Open();
    EXPECT_EQ(host->slides.size(), 1u);

    // Without a player nothing opens.
    host->profile = nullptr;
    // The counter is back at 0, so the missing player is the one thing left that can stop the
    // slide.
    host->slideCounter = 0;
    editor->Open();
    EXPECT_EQ(host->slides.size(), 1u);
}

TEST_F(MorbexWidgetTest, CategoryPagesShowTheirCellsPalettesAndPageButtons)
{
    // mCells leaves out the empty-choice cell, which mEmptyCell covers. mPageMax is the index of
    // the last item page, so 0 means a single page without page buttons.
    struct Case
    {
        int32_t mCategory;
        int32_t mCells;
        bool mEmptyCell;
        int32_t mPageMax;
        int32_t mSwatches;
    };
    // With the default choices: no item, so no palette, but for skin and the blank backdrop.
    const Case cases[] = {
        {MORBEX_CATEGORY_SKIN, 0, false, 0, 12},     {MORBEX_CATEGORY_HAIR, 16, true, 0, 0},
        {MORBEX_CATEGORY_FACIAL_HAIR, 17, true, 1, 0}, {MORBEX_CATEGORY_TIDBITS, 14, true, 0, 0},
        {MORBEX_CATEGORY_EYEWEAR, 16, true, 0, 0},   {MORBEX_CATEGORY_CLOTHES, 12, true, 0, 0},
        {MORBEX_CATEGORY_ACCESSORY, 15, true, 0, 0}, {MORBEX_CATEGORY_HATS, 14, true, 0, 0},
        {MORBEX_CATEGORY_BACKDROPS, 5, false, 0, 18},
    };
    editor->Open();
    // The clicks go to one editor in turn and pick no item, so each category is seen with its
    // default choice. Skin and backdrops have no empty-choice cell.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mCategory);
        ClickCategory(test.mCategory);
        EXPECT_EQ(editor->mCategory, test.mCategory);
        EXPECT_EQ(editor->mItemPage, 0);
        EXPECT_EQ(editor->ItemCellCount(), test.mCells);
        EXPECT_EQ(editor->HasEmptyChoiceCell(), test.mEmptyCell);
        EXPECT_EQ(editor->mItemPageMax, test.mPageMax);
        EXPECT_EQ(editor->PaletteSwatchCount(), test.mSwatches);
        EXPECT_EQ(editor->mItemPrevButton->visible, test.mPageMax > 0);
        EXPECT_EQ(editor->mItemNextButton->visible, test.mPageMax > 0);
        // The pointer over the category's own button marks it.
        EXPECT_EQ(editor->mHoverCategory, test.mCategory);
    }
}

TEST_F(MorbexWidgetTest, FacialHairSpreadsOverTwoItemPages)
{
    editor->Open();
    ClickCategory(MORBEX_CATEGORY_FACIAL_HAIR);
    // The first page holds values 0 to 16 and the second 18 to 24. Value 17 is offered on neither.
    std::vector<int32_t> first;
    for (int32_t v = 0; v <= 16; ++v)
        first.push_back(v);
    EXPECT_EQ(CellValues(), first);
    EXPECT_TRUE(editor->mItemPrevButton->disabled);
    EXPECT_FALSE(editor->mItemNextButton->disabled);
    // The empty-choice cell follows the last item: cell 17, row 2, column 5.
    EXPECT_EQ(MorbexWidget::ItemCellRect(17), (Tavo::Rect{166 + 63 * 5, 137 + 66 * 2, 67, 67}));
    ClickCell(16);
    EXPECT_EQ(editor->mChoices.mItems[MORBEX_CATEGORY_FACIAL_HAIR], 16);
    // Choosing the empty cell stores -1, which means no item.
    ClickCell(17);
    EXPECT_EQ(editor->mChoices.mItems[MORBEX_CATEGORY_FACIAL_HAIR], -1);

    editor->ButtonDepress(MORBEX_BUTTON_ITEM_NEXT);
    EXPECT_EQ(editor->mItemPage, 1);
    EXPECT_EQ(CellValues(), (std::vector<int32_t>{18, 19, 20, 21, 22, 23, 24}));
    EXPECT_FALSE(editor->mItemPrevButton->disabled);
    EXPECT_TRUE(editor->mItemNextButton->disabled);
    // Cells count from 0 on each page, so cell 0 now stands for value 18 and cell 6 for 24. The
    // empty choice moves up to cell 7, right after the last item.
    ClickCell(0);
    EXPECT_EQ(editor->mChoices.mItems[MORBEX_CATEGORY_FACIAL_HAIR], 18);
    ClickCell(6);
    EXPECT_EQ(editor->mChoices.mItems[MORBEX_CATEGORY_FACIAL_HAIR], 24);
    ClickCell(7);
    EXPECT_EQ(editor->mChoices.mItems[MORBEX_CATEGORY_FACIAL_HAIR], -1);
    // Past the last page nothing moves.
    editor->ButtonDepress(MORBEX_BUTTON_ITEM_NEXT);
    EXPECT_EQ(editor->mItemPage, 1);

    // The page counter reads from the last page.
    TestSupport::TestFont font;
    FONT_FENWABEX12 = &font;
    // The editor starts off the screen, so it is brought to the origin before it is drawn.
    editor->Move(0, 0);
    Tavo::MemoryImage screen;
    screen.Create(800, 600);
    Tavo::Graphics g(&screen);
    editor->Draw(&g);
    ASSERT_FALSE(font.calls.empty());
    // The counter shows pages from 1, so page index 1 of a last index 1 reads 2 / 2. It is the
    // last text drawn.
    EXPECT_EQ(font.calls.back().text, "Page 2 / 2");
    EXPECT_EQ(font.calls.back().x, 321);
    EXPECT_EQ(font.calls.back().y, 441);
    FONT_FENWABEX12 = nullptr;

    // Another category takes the page back to the first.
    ClickCategory(MORBEX_CATEGORY_HAIR);
    EXPECT_EQ(editor->mItemPage, 0);
    EXPECT_EQ(editor->mItemPageMax, 0);
}

TEST_F(MorbexWidgetTest, PalettesFollowTheItemsColourKind)
{
    editor->Open();
    // The palettes share one run of colour numbers: skin starts at 0, hair at 12 and the general
    // palette at 30. A swatch's number is added to its palette's start, so skin swatch 5 is colour
    // 5.
    ClickSwatch(5);
    EXPECT_EQ(editor->mChoices.mColors[MORBEX_CATEGORY_SKIN], 5);

    ClickCategory(MORBEX_CATEGORY_HAIR);
    ClickCell(0);
    EXPECT_EQ(editor->PaletteSwatchCount(), 18);
    ClickSwatch(3);
    // Hair swatch 3 is stored as colour 15, the number within the whole run and not the one within
    // the palette.
    EXPECT_EQ(editor->mChoices.mColors[MORBEX_CATEGORY_HAIR], 12 + 3);
    // Hair 2 takes no colour: the colour goes with it and no palette is shown.
    ClickCell(2);
    EXPECT_EQ(editor->mChoices.mItems[MORBEX_CATEGORY_HAIR], 2);
    EXPECT_EQ(editor->mChoices.mColors[MORBEX_CATEGORY_HAIR], -1);
    EXPECT_EQ(editor->PaletteSwatchCount(), 0);
    // With no palette shown, a click where the swatch used to be must change nothing.
    ClickSwatch(3);
    EXPECT_EQ(editor->mChoices.mColors[MORBEX_CATEGORY_HAIR], -1);

    ClickCategory(MORBEX_CATEGORY_HATS);
    ClickCell(0);
    ClickSwatch(17);
    // The last general swatch gives 47, the highest colour number used here.
    EXPECT_EQ(editor->mChoices.mColors[MORBEX_CATEGORY_HATS], 30 + 17);

    // Only the blank backdrop takes a colour.
    ClickCategory(MORBEX_CATEGORY_BACKDROPS);
    ClickCell(1);
    EXPECT_EQ(editor->PaletteSwatchCount(), 0);
    ClickCell(4);
    ClickSwatch(0);
    EXPECT_EQ(editor->mChoices.mColors[MORBEX_CATEGORY_BACKDROPS], 30);
    // A category click changes the category and picks nothing on it.
    const MorbexChoices before = editor->mChoices;
    // The click lands while the categories change, so it must not also pick an item or swatch of
    // the page it opens.
    ClickCategory(MORBEX_CATEGORY_EYEWEAR);
    EXPECT_EQ(editor->mChoices, before);
}

TEST_F(MorbexWidgetTest, EscapeReversesTheFinishTransitionFromWhereItStands)
{
    editor->Open();
    editor->ButtonDepress(MORBEX_BUTTON_FINISHED);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_TO_FINISH);
    // The transition takes 90 updates and counts down, so 60 of them leave 30.
    Updates(60);
    EXPECT_EQ(editor->mTransitionCounter, 30);
    // Two thirds of the way from (445, 472) to (155, 345).
    EXPECT_EQ(editor->mFinishedButton->x, 445 + (155 - 445) * 2 / 3);
    editor->KeyDown(Tavo::kKeyEscape);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_FROM_FINISH);
    // The way back takes as many updates as were spent on the way there: 90 - 30 = 60. The button
    // therefore turns round where it stands and does not jump.
    EXPECT_EQ(editor->mTransitionCounter, 60);
    // Stopping one update short shows that the page changes on the sixtieth and not before.
    Updates(59);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_FROM_FINISH);
    Updates(1);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_EDITOR);
    EXPECT_EQ(editor->mFinishedButton->x, 445);

    // From the finish page the way back takes the full 90 updates.
    editor->ButtonDepress(MORBEX_BUTTON_FINISHED);
    Updates(90);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_FINISH);
    EXPECT_EQ(editor->mFinishedButton->x, 155);
    EXPECT_EQ(editor->mFinishedButton->y, 345);
    EXPECT_TRUE(editor->mBackButton->visible);
    editor->KeyDown(Tavo::kKeyEscape);
    EXPECT_EQ(editor->mTransitionCounter, 90);
    Updates(89);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_FROM_FINISH);
    Updates(1);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_EDITOR);

    // Escape on the editor page leaves: the slide back and the focus to the menu.
    editor->KeyDown(Tavo::kKeyEscape);
    // The target (0, 0) brings the menu back onto the screen and pushes the editor off it.
    EXPECT_EQ(host->slides.back(), "0,0");
    EXPECT_EQ(host->menuFocus, 1);
}

TEST_F(MorbexWidgetTest, TheHundredthSaveFillsTheProfileAndBlocksNewOnes)
{
    // One short of the limit of 100, so a single save fills the profile.
    AddAvatars(99);
    editor->Open();
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_GALLERY);
    EXPECT_FALSE(editor->mNewButton->disabled);
    editor->ButtonDepress(MORBEX_BUTTON_NEW);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_EDITOR);
    EXPECT_TRUE(editor->mViewButton->visible);
    ClickCategory(MORBEX_CATEGORY_HATS);
    // A hat marks the new record, so that it can be told from the 99 made by AddAvatars.
    ClickCell(4);
    // Saving takes two presses of this button: the first starts the transition, and the second, on
    // the finish page, stores the avatar.
    editor->ButtonDepress(MORBEX_BUTTON_FINISHED);
    Updates(90);
    ASSERT_EQ(editor->mPage, MORBEX_PAGE_FINISH);
    editor->ButtonDepress(MORBEX_BUTTON_FINISHED);

    EXPECT_EQ(editor->mPage, MORBEX_PAGE_GALLERY);
    // The gallery opens on the avatar just saved. Index 99 is the last of 100, so there is a
    // previous button but no next one.
    EXPECT_EQ(editor->mGalleryIndex, 99);
    EXPECT_EQ(profile->mMorbexCount, 100);
    EXPECT_TRUE(profile->mMorbexEverSaved);
    EXPECT_TRUE(editor->mNewButton->disabled);
    EXPECT_TRUE(editor->mGalleryPrevButton->visible);
    EXPECT_FALSE(editor->mGalleryNextButton->visible);
    EXPECT_EQ(host->saves, 1);

    // The gallery counter reads "100 / 100".
    TestSupport::TestFont font;
    FONT_FENWABEX12 = &font;
    editor->Move(0, 0);
    Tavo::MemoryImage screen;
    screen.Create(800, 600);
    Tavo::Graphics g(&screen);
    editor->Draw(&g);
    FONT_FENWABEX12 = nullptr;
    ASSERT_FALSE(font.calls.empty());
    // The gallery's counter is the first text drawn, and it shows index 99 as 100.
    EXPECT_EQ(font.calls[0].text, "100 / 100");

    // A press that still arrives shows the limit and changes nothing.
    editor->ButtonDepress(MORBEX_BUTTON_NEW);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_GALLERY);
    ASSERT_EQ(host->messages.size(), 1u);
    // The press was sent past the disabled button, so the handler checks the limit itself and
    // answers with a message.
    EXPECT_EQ(host->messages[0],
              "48 Morbex Limit Reached | This profile already has the maximum number of saved Morbexs. | 3");

    // The file holds the hundred records, the new one last.
    PlayerProfile reread;
    reread.mId = profile->mId;
    reread.LoadDetails();
    ASSERT_EQ(reread.mMorbexRecords.size(), 100u);
    EXPECT_EQ(reread.mMorbexCount, 100);
    EXPECT_TRUE(reread.mMorbexEverSaved);
    const MorbexRecord& saved = reread.mMorbexRecords.back();
    // Besides the chosen hat, the file must hold what the encoding fills in: -1 in the reserved
    // word and the default backdrop, item 4 in colour 47.
    EXPECT_EQ(saved.mFields[MORBEX_WORD_RESERVED], -1);
    EXPECT_EQ(saved.mFields[MORBEX_WORD_HAT_ITEM], 4);
    EXPECT_EQ(saved.mFields[MORBEX_WORD_BACKDROP_ITEM], 4);
    EXPECT_EQ(saved.mFields[MORBEX_WORD_BACKDROP_COLOR], 47);
}

TEST_F(MorbexWidgetTest, AtTheLimitTheEditorPageRefusesToFinish)
{
    AddAvatars(100);
    editor->Open();
    // With saved avatars Open shows the gallery, so the page is set by hand. UpdateButtons then
    // brings the buttons into line with it.
    editor->mPage = MORBEX_PAGE_EDITOR;
    editor->UpdateButtons();
    EXPECT_TRUE(editor->mFinishedButton->disabled);
    editor->ButtonDepress(MORBEX_BUTTON_FINISHED);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_EDITOR);
    EXPECT_EQ(host->messages.size(), 1u);
    // On the finish page the save is skipped silently.
    editor->mPage = MORBEX_PAGE_FINISH;
    // The limit is checked again at the moment of saving, so a full profile gains no record even
    // if this page is reached.
    editor->ButtonDepress(MORBEX_BUTTON_FINISHED);
    EXPECT_EQ(profile->mMorbexRecords.size(), 100u);
    EXPECT_EQ(host->saves, 0);
}

TEST_F(MorbexWidgetTest, DeletingAsksFirstAndTheLastDeletionOpensTheEditor)
{
    AddAvatars(2);
    // Gives the second avatar a hair item, so that mChoices shows which of the two the gallery has
    // loaded.
    profile->mMorbexRecords[1].mFields[MORBEX_WORD_HAIR_ITEM] = 3;
    editor->Open();
    editor->ButtonDepress(MORBEX_BUTTON_GALLERY_NEXT);
    EXPECT_EQ(editor->mGalleryIndex, 1);
    EXPECT_EQ(editor->mChoices.mItems[MORBEX_CATEGORY_HAIR], 3);
    // A clickable text and not a button widget, so it is hit by position; Click lands on (376,
    // 156).
    const Tavo::Rect deleteText{346, 146, 60, 20};

    // No keeps it.
    host->answer = 1001;
    Click(deleteText);
    EXPECT_EQ(profile->mMorbexRecords.size(), 2u);
    EXPECT_EQ(host->messages.back(), "52 [MORBEX_DELETE_HEADER] | [MORBEX_DELETE_BODY] | 1");

    // A program closing during the wait goes no further.
    host->answer = 1000;
    // The answer is the one that confirms, so what keeps the record is the editor asking about the
    // shutdown once the message returns.
    host->duringWait = [&] { host->shuttingDown = true; };
    Click(deleteText);
    EXPECT_EQ(profile->mMorbexRecords.size(), 2u);
    host->duringWait = nullptr;
    host->shuttingDown = false;

    // The last avatar in the list is deleted, so the index steps back from 1 to 0 and the first
    // avatar's choices are loaded.
    Click(deleteText);
    ASSERT_EQ(profile->mMorbexRecords.size(), 1u);
    EXPECT_EQ(profile->mMorbexCount, 1);
    EXPECT_EQ(editor->mGalleryIndex, 0);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_GALLERY);
    EXPECT_EQ(editor->mChoices.mItems[MORBEX_CATEGORY_HAIR], -1);

    // Nothing is left to show after this one, so the editor page opens with the default choices.
    Click(deleteText);
    EXPECT_TRUE(profile->mMorbexRecords.empty());
    EXPECT_EQ(profile->mMorbexCount, 0);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_EDITOR);
    EXPECT_EQ(editor->mChoices, DefaultMorbexChoices());
    // One save for each avatar really deleted; the declined and the interrupted attempts wrote
    // nothing.
    EXPECT_EQ(host->saves, 2);
    PlayerProfile reread;
    reread.mId = profile->mId;
    reread.LoadDetails();
    EXPECT_TRUE(reread.mMorbexRecords.empty());
}

TEST_F(MorbexWidgetTest, WithoutAPlayerInputDoesNothing)
{
    host->profile = nullptr;
    // Two pixels inside the button's corner, so the click would hit category 3 if there were a
    // player.
    editor->MouseUpCode(MorbexWidget::CategoryButtonRect(3).x + 2, MorbexWidget::CategoryButtonRect(3).y + 2, 1);
    EXPECT_EQ(editor->mCategory, 0);
    editor->ButtonDepress(MORBEX_BUTTON_FINISHED);
    EXPECT_EQ(editor->mPage, MORBEX_PAGE_EDITOR);
    // The editor is on the screen here, so the missing player is what keeps the preview zombie
    // from being made.
    editor->Move(0, 0);
    Updates(2);
    EXPECT_EQ(editor->mPreviewZombie, nullptr);
}

TEST_F(MorbexWidgetTest, PreviewZombieLivesOnlyWhileTheEditorShows)
{
    // The editor starts beyond the right edge, where an update must not create the zombie.
    Updates(1);
    EXPECT_EQ(editor->mPreviewZombie, nullptr);
    // At x = 799 a single column of the screen shows the editor, which is enough for the zombie to
    // be made.
    editor->Move(799, 0);
    Updates(1);
    ASSERT_NE(editor->mPreviewZombie, nullptr);
    // The preview belongs to no level, so code that works on it has to cope with a null board.
    EXPECT_EQ(editor->mPreviewZombie->mBoard, nullptr);
    EXPECT_EQ(editor->mPreviewZombie->mZombieType, FLAG_ZOMBIE);
    EXPECT_EQ(editor->mPreviewZombie->mFromWave, kZombieFromWaveDisplay);

    // Drawn, it wears the avatar being built.
    editor->Open();
    editor->Move(0, 0);
    ClickCategory(MORBEX_CATEGORY_HAIR);
    ClickCell(1);
    Tavo::MemoryImage screen;
    screen.Create(800, 600);
    Tavo::Graphics g(&screen);
    editor->Draw(&g);
    // Drawing is what puts the zombie in its place on the page, so the position is checked after
    // Draw.
    EXPECT_EQ(editor->mPreviewZombie->mX, 640);
    EXPECT_EQ(editor->mPreviewZombie->mY, 350);

    // Counted while the zombie still exists, to show later that its animations went with it.
    const size_t live = app.mEffectSystem->mReanimationHolder->LiveCount();
    editor->Move(800, 0);
    Updates(1);
    EXPECT_EQ(editor->mPreviewZombie, nullptr);
    // Released animations stay counted until the effect system clears them out, so the count is
    // compared after this call.
    app.mEffectSystem->ProcessDeletes();
    EXPECT_LT(app.mEffectSystem->mReanimationHolder->LiveCount(), live);

    // Taken off the screen, it lets the zombie go at once.
    app.widgetManager->AddWidget(editor.get());
    editor->Move(0, 0);
    Updates(1);
    ASSERT_NE(editor->mPreviewZombie, nullptr);
    // No update follows, so the zombie has to be let go in the removal itself.
    app.widgetManager->RemoveWidget(editor.get());
    EXPECT_EQ(editor->mPreviewZombie, nullptr);
}
} // namespace
