/*
 * Tests the achievements page by sending scripted pointer events, keys and frame updates through a
 * widget manager, then checking its position, focus, sounds and drawing. A recording home takes
 * the menu's place, so a requested slide is compared as data and moves nothing. The picture
 * globals must be set before a page is constructed, because its height and the more button's
 * rectangle follow their sizes. Scroll tests place the page by writing its y, start an impulse and
 * then step the updates. The drawing tests reuse that fixture and call the page's Draw directly,
 * which gives them rectangles in page coordinates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/data/achievement_table.h"
#include "game/screens/achievements_home.h"
#include "game/screens/achievements_widget.h"
#include "tests/game/app/sample_recording_app.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/support/pattern_image.h"
#include "tests/support/pointer_script.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

namespace
{

using Event = TestSupport::PointerEvent;
using TestSupport::SampleRecordingApp;

constexpr int kKeyEscape = 27;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
// An id for the sound global; the more button test expects to find the same number among the
// recorded samples.
constexpr int64_t kGraveButtonSound = 53;

// Compared by value in all three fields, so that a whole list of recorded slides can be checked in
// one expectation.
struct Slide
{
    int32_t updates;
    int32_t targetX;
    int32_t targetY;

    bool operator==(const Slide&) const = default;
};

// The main menu as far as the page reaches it: its slide is recorded, its counter scripted.
class RecordingHome final : public AchievementsHome
{
public:
    Tavo::Widget* GetHomeWidget() override { return &menu; }
    int32_t GetSlideCounter() const override { return slideCounter; }
    // Records the request without touching slideCounter, so the counter keeps the value a test
    // scripted and a slide never appears to be running as a result of this call.
    void StartSlide(int32_t updates, int32_t targetX, int32_t targetY) override
    {
        slides.push_back(Slide{updates, targetX, targetY});
    }

    Tavo::Widget menu;
    int32_t slideCounter = 0;
    std::vector<Slide> slides;
};

// A picture of one flat colour, since the tests look at sizes and draw requests and not at pixels.
// With several columns the width is that of the whole strip: 490 pixels in 7 columns make cells of
// 70.
std::unique_ptr<Tavo::MemoryImage> Picture(int width, int height, int columns = 1)
{
    return TestSupport::PatternImage(nullptr, width, height, [](int, int) { return 0xFF808080u; }, columns);
}

// The page as the menu holds it: its pictures sized as the sample data's, the menu and the page in
// the application's widget manager, the page at the top of the screen with the focus.
class AchievementsPageTest : public testing::Test
{
protected:
    // The member pictures already exist when this body runs, but the page does not: it is built
    // here, after the globals point at the pictures whose sizes it needs.
    AchievementsPageTest()
    {
        SetImage(IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG, mBackground);
        SetImage(IMAGE_ACHEESEMENTS_CHINA, mChina);
        SetImage(IMAGE_ACHEESEMENTS_MORE_ROCK, mMoreRock);
        SOUND_GRAVEBUTTON = kGraveButtonSound;
        mApp.widgetManager->width = 800;
        mApp.widgetManager->height = 600;
        auto home = std::make_unique<RecordingHome>();
        // The plain pointer is taken before the move, because the page owns the home from then on
        // and the tests still have to reach it.
        mHome = home.get();
        mPage = std::make_unique<AchievementsWidget>(&mApp.mAchievementsHost, std::move(home));
        mHome->menu.Resize(0, -600, 800, 600);
        mApp.widgetManager->AddWidget(&mHome->menu);
        mApp.widgetManager->AddWidget(mPage.get());
        mPage->y = 0;
        mApp.widgetManager->SetFocus(mPage.get());
    }
    // Both widgets leave the manager while the page is alive. The menu is a member of the home,
    // which the page owns, so destroying the page first would leave the manager with two dangling
    // pointers.
    ~AchievementsPageTest() override
    {
        mApp.widgetManager->RemoveWidget(mPage.get());
        mApp.widgetManager->RemoveWidget(&mHome->menu);
    }

    // The global only borrows the picture. Replacing the owning pointer frees the old picture, so
    // this has to be called again after each replacement.
    static void SetImage(Tavo::MemoryImage*& global, const std::unique_ptr<Tavo::MemoryImage>& image)
    {
        global = image.get();
    }

    void Run(const std::vector<Event>& events) { TestSupport::RunPointerScript(*mApp.widgetManager, events); }

    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            mApp.widgetManager->UpdateFrame();
    }

    // Declared ahead of the pictures and the page, so it is constructed before any global is
    // changed and destroyed after everything the globals pointed to.
    TestSupport::ScopedResourceGlobals mGlobals;
    std::unique_ptr<Tavo::MemoryImage> mBackground = Picture(800, 600);
    std::unique_ptr<Tavo::MemoryImage> mChina = Picture(800, 400);
    std::unique_ptr<Tavo::MemoryImage> mMoreRock = Picture(96, 64);
    SampleRecordingApp mApp;
    // Owned by the page.
    RecordingHome* mHome = nullptr;
    std::unique_ptr<AchievementsWidget> mPage;
};

// The height is the background's plus the China picture's plus 15700, here 16700, which puts the
// lowest y at 1250 - 16700 = -15450. The button is 25 narrower and 50 lower in height than its
// rock picture: 96 by 64 gives 71 by 14.
TEST_F(AchievementsPageTest, SizeAndMoreButtonFollowThePictures)
{
    EXPECT_EQ(mPage->width, 800);
    EXPECT_EQ(mPage->height, 600 + 400 + 15700);
    EXPECT_EQ(mPage->mMoreButtonRect, (Tavo::Rect{710, 470, 96 - 25, 64 - 50}));
    EXPECT_EQ(mPage->GetLowestY(), 1250 - mPage->height);

    mBackground = Picture(800, 500);
    mChina = Picture(800, 300);
    mMoreRock = Picture(120, 90);
    SetImage(IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG, mBackground);
    SetImage(IMAGE_ACHEESEMENTS_CHINA, mChina);
    SetImage(IMAGE_ACHEESEMENTS_MORE_ROCK, mMoreRock);
    // Built after the globals were replaced, so it shows the new sizes being picked up at
    // construction. It stays outside the widget manager and needs no home for this.
    AchievementsWidget other(&mApp.mAchievementsHost, nullptr);
    EXPECT_EQ(other.height, 500 + 300 + 15700);
    EXPECT_EQ(other.mMoreButtonRect, (Tavo::Rect{710, 470, 95, 40}));
    EXPECT_EQ(other.mScrollDirection, -1);
    EXPECT_EQ(other.mScrollSpeed, 0);
    EXPECT_FALSE(other.mShowTopButton);
}

// An impulse sets the speed to 30, and an update lowers the speed by one before moving the page by
// it. The steps are therefore 29, 28 and so on down to 1, which add up to 29 * 30 / 2 = 435
// pixels.
TEST_F(AchievementsPageTest, ImpulseOf30DecaysOver29Updates)
{
    mPage->y = -1;
    Run({{'w', 0, 0, -1}});
    int32_t expectedY = -1;
    for (int32_t step = 29; step >= 1; --step)
    {
        SCOPED_TRACE(step);
        Updates(1);
        expectedY -= step;
        EXPECT_EQ(mPage->y, expectedY);
    }
    EXPECT_EQ(mPage->y, -1 - 435);
    // Further updates must leave the page at rest: the speed stops at 0 and does not run on into
    // negative values.
    Updates(20);
    EXPECT_EQ(mPage->y, -1 - 435);
    EXPECT_EQ(mPage->mScrollSpeed, 0);
}

struct ScrollCase
{
    const char* name;
    int32_t startY; // the page's y, or its offset from the lowest y when fromBottom (so expectedY)
    bool fromBottom;
    int key;
    int32_t expectedY;
    bool expectedFromBottom;
};

// A free run covers 435 pixels, so a start within that distance of a bound ends on the bound: from
// -100 upwards the page stops at -1 instead of reaching 335. In the last case the first step of 29
// is lost to the pull to -1, and the remaining 406 pixels end at -407.
const ScrollCase kScrollCases[] = {
    {"down from the top", -1, false, kKeyDown, -436, false},
    {"up at the top stays at -1", -1, false, kKeyUp, -1, false},
    {"up from the arrival position", 0, false, kKeyUp, -1, false},
    {"up close to the top stops at -1", -100, false, kKeyUp, -1, false},
    {"down at the bottom stays there", 0, true, kKeyDown, 0, true},
    {"down close to the bottom stops there", 100, true, kKeyDown, 0, true},
    {"up from the bottom", 0, true, kKeyUp, 435, true},
    // The page below the screen (where the menu keeps it) is pulled to the top by the first update.
    {"down from below the screen", 600, false, kKeyDown, -1 - (435 - 29), false},
};

TEST_F(AchievementsPageTest, ScrollingStaysWithinTheBounds)
{
    for (const ScrollCase& item : kScrollCases)
    {
        SCOPED_TRACE(item.name);
        const int32_t lowest = mPage->GetLowestY();
        mPage->y = item.fromBottom ? lowest + item.startY : item.startY;
        mApp.widgetManager->KeyDown(item.key);
        // More than the 29 updates an impulse lasts, so the speed is back at 0 before the next
        // case places the page.
        Updates(40);
        EXPECT_EQ(mPage->y, item.expectedFromBottom ? lowest + item.expectedY : item.expectedY);
        EXPECT_EQ(mPage->mScrollSpeed, 0);
    }
}

// Impulses do not add up. Ten updates move the page by (29 + 20) * 10 / 2 = 245 and leave a speed
// of 20; the second key press sets it to 30, not 50, and the next step is again 29.
TEST_F(AchievementsPageTest, NewImpulseReplacesTheRunningSpeed)
{
    mPage->y = -1;
    mApp.widgetManager->KeyDown(kKeyDown);
    Updates(10); // 29 + 28 + ... + 20
    ASSERT_EQ(mPage->y, -1 - 245);
    ASSERT_EQ(mPage->mScrollSpeed, 20);
    mApp.widgetManager->KeyDown(kKeyDown);
    EXPECT_EQ(mPage->mScrollSpeed, 30);
    Updates(1);
    EXPECT_EQ(mPage->y, -1 - 245 - 29);
}

struct WheelCase
{
    const char* name;
    int32_t directionBefore;
    int delta;
    int32_t expectedDirection;
};

// Only the sign of the delta counts, so -1 scrolls like -120. A delta of zero keeps the direction
// the page had but still starts a new impulse.
const WheelCase kWheelCases[] = {
    {"up", -1, 120, 1},       {"down", 1, -120, -1},     {"one step down", 1, -1, -1},
    {"zero keeps up", 1, 0, 1}, {"zero keeps down", -1, 0, -1},
};

TEST_F(AchievementsPageTest, WheelStartsAFullSpeedScroll)
{
    for (const WheelCase& item : kWheelCases)
    {
        SCOPED_TRACE(item.name);
        mPage->mScrollDirection = item.directionBefore;
        // A leftover speed that differs from 0 and 30, so the check fails both if the wheel leaves
        // the speed alone and if it adds to it.
        mPage->mScrollSpeed = 7;
        Run({{'w', 0, 0, item.delta}});
        EXPECT_EQ(mPage->mScrollSpeed, 30);
        EXPECT_EQ(mPage->mScrollDirection, item.expectedDirection);
    }
}

// The page starts at -50, between its bounds, so that no clamping can move it and any change of y
// would have to come from one of the keys.
TEST_F(AchievementsPageTest, OtherKeysDoNothing)
{
    mPage->y = -50;
    for (int key : {13, 32, 37, 39, 65, 0})
        mApp.widgetManager->KeyDown(key);
    Updates(5);
    EXPECT_EQ(mPage->y, -50);
    EXPECT_EQ(mPage->mScrollSpeed, 0);
    EXPECT_TRUE(mHome->slides.empty());
    EXPECT_EQ(mApp.widgetManager->focusWidget, mPage.get());
}

// The press plays the sound and the release starts the scroll and switches the button between its
// two states. The distance is 190 = 19 + 18 + ... + 1, so the page arrives after 19 updates and
// the five that follow change nothing.
TEST_F(AchievementsPageTest, MoreButtonScrolls190DownThenBack)
{
    mPage->y = -1;
    const Tavo::Rect& more = mPage->mMoreButtonRect;
    // Screen and page coordinates agree while the page is at y -1 but for that one pixel.
    const int screenX = more.x + 5;
    // A screen position is the page position plus the page's y: page y 475 is at 474 on the screen
    // while the page stands at -1.
    const int screenY = more.y + 5 - 1;

    Run({{'d', screenX, screenY, 1}});
    EXPECT_EQ(mApp.samples, std::vector<int>{kGraveButtonSound});
    Run({{'u', screenX, screenY, 1}});
    EXPECT_TRUE(mPage->mShowTopButton);
    Updates(19);
    EXPECT_EQ(mPage->y, -1 - 190);
    Updates(5);
    EXPECT_EQ(mPage->y, -1 - 190);

    // The button moved up with the page.
    Run({{'d', screenX, screenY - 190, 3}, {'u', screenX, screenY - 190, 3}});
    // The release switched the button back, and the page now returns the same 190 pixels, from
    // -191 to -1.
    EXPECT_FALSE(mPage->mShowTopButton);
    Updates(25);
    EXPECT_EQ(mPage->y, -1);
    EXPECT_EQ(mApp.samples.size(), 2u);
}

// The events run first and the key, if there is one, follows. A slideCounter other than 0 plays a
// menu that is still moving, for which no slide is expected.
struct LeaveCase
{
    const char* name;
    std::vector<Event> events;
    int key; // 0: none
    int32_t slideCounter;
    std::vector<Slide> expectedSlides;
};

// The page at y 0: the back button's rectangle is on screen as it is on the page.
const LeaveCase kLeaveCases[] = {
    {"escape", {}, kKeyEscape, 0, {{75, 0, 0}}},
    {"escape while the menu still slides", {}, kKeyEscape, 12, {}},
    {"back button, left", {{'d', 150, 60, 1}, {'u', 150, 60, 1}}, 0, 0, {{75, 0, 0}}},
    {"back button, right", {{'d', 121, 36, -1}, {'u', 121, 36, -1}}, 0, 0, {{75, 0, 0}}},
    {"back button, middle", {{'d', 249, 114, 3}, {'u', 249, 114, 3}}, 0, 0, {{75, 0, 0}}},
    {"back button, double click", {{'d', 150, 60, 2}, {'u', 150, 60, 2}}, 0, 0, {{75, 0, 0}}},
    {"back button while the menu still slides", {{'d', 150, 60, 1}, {'u', 150, 60, 1}}, 0, 1, {}},
    {"released on the back button after a press beside it", {{'d', 300, 60, 1}, {'u', 150, 60, 1}}, 0, 0,
     {{75, 0, 0}}},
};

// Leaving hands the focus to the menu in every case, but asks for a slide of 75 updates to 0, 0
// only when the menu is at rest. The last case shows that the release alone decides, wherever the
// press was.
TEST_F(AchievementsPageTest, EscapeAndTheBackButtonSlideTheMenuHome)
{
    for (const LeaveCase& item : kLeaveCases)
    {
        SCOPED_TRACE(item.name);
        // The previous case gave the focus to the menu; without taking it back, the escape key
        // would go there and not to the page.
        mApp.widgetManager->SetFocus(mPage.get());
        mHome->slides.clear();
        mHome->slideCounter = item.slideCounter;
        Run(item.events);
        if (item.key != 0)
            mApp.widgetManager->KeyDown(item.key);
        EXPECT_EQ(mHome->slides, item.expectedSlides);
        EXPECT_EQ(mApp.widgetManager->focusWidget, &mHome->menu);
    }
}

// The right and bottom edges lie outside the rectangles: x 249 and y 114 hit the back button in
// the leave cases, while 250 and 115 miss it here. For the more button, 709 is left of its edge at
// 710, and its bottom is 470 + 14 = 484.
TEST_F(AchievementsPageTest, ClicksBesideTheButtonsDoNothing)
{
    mPage->y = 0;
    // Just outside the back button's and the more button's rectangles, and far from both.
    const Tavo::Rect& more = mPage->mMoreButtonRect;
    for (const Tavo::Point& point : {Tavo::Point{119, 60}, Tavo::Point{250, 60}, Tavo::Point{150, 34},
                                     Tavo::Point{150, 115}, Tavo::Point{more.x - 1, more.y},
                                     Tavo::Point{more.x, more.Bottom()}, Tavo::Point{400, 300}})
    {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        Run({{'d', point.x, point.y, 1}, {'u', point.x, point.y, 1}});
    }
    EXPECT_TRUE(mApp.samples.empty());
    EXPECT_TRUE(mHome->slides.empty());
    EXPECT_EQ(mPage->mScrollSpeed, 0);
    EXPECT_FALSE(mPage->mShowTopButton);
    EXPECT_EQ(mApp.widgetManager->focusWidget, mPage.get());
}

TEST_F(AchievementsPageTest, WithoutAHomeLeavingDoesNothing)
{
    // This page is not in the widget manager, so its handlers are called directly. The fixture's
    // page holds the focus throughout, which makes any change of focus visible.
    AchievementsWidget page(&mApp.mAchievementsHost, nullptr);
    page.KeyDown(kKeyEscape);
    page.MouseUpDispatch(150, 60, 1);
    EXPECT_EQ(mApp.widgetManager->focusWidget, mPage.get());
    EXPECT_TRUE(mHome->slides.empty());
}

// Drawing into an image that records what it is asked to draw, the whole page tall.
class AchievementsPageDrawTest : public AchievementsPageTest
{
protected:
    // The base fixture has already built the page when these globals are set, so the page has to
    // look up the pictures and fonts when it draws, not when it is constructed.
    AchievementsPageDrawTest()
    {
        SetImage(IMAGE_ACHEESEMENTS_ICONS, mIcons);
        SetImage(IMAGE_ACHEESEMENTS_HOLE_TILE, mTile);
        SetImage(IMAGE_ACHEESEMENTS_MORE_BUTTON, mMore);
        SetImage(IMAGE_ACHEESEMENTS_MORE_BUTTON_HIGHLIGHT, mMoreOver);
        SetImage(IMAGE_ACHEESEMENTS_TOP_BUTTON, mTop);
        SetImage(IMAGE_ACHEESEMENTS_TOP_BUTTON_HIGHLIGHT, mTopOver);
        SetImage(IMAGE_ACHEESEMENTS_BACK_HIGHLIGHT, mBackOver);
        SetImage(IMAGE_ACHEESEMENTS_PIPE, mPipe);
        FONT_DERADAVOZIRIDIZ15 = &mNameFont;
        FONT_DERADAVOZIRIDIZ12 = &mDescriptionFont;
    }

    std::vector<TestSupport::RecordingImage::Call> Draw()
    {
        // The tiles run on past the page's bottom; a target that tall keeps every request.
        TestSupport::RecordingImage target(800, 71 * 600);
        Tavo::Graphics g(&target);
        mPage->Draw(&g);
        // The page draws faint icons and coloured text, so it must put the colour state back;
        // otherwise whatever is drawn next with the same graphics would be tinted.
        EXPECT_FALSE(g.colorizeImages);
        EXPECT_EQ(g.color, Tavo::kColorWhite);
        return target.calls;
    }

    // Picks the requests for one picture by its address and keeps their order, which the icon test
    // relies on when it takes the index as the achievement's id.
    static std::vector<TestSupport::RecordingImage::Call> CallsOf(
        const std::vector<TestSupport::RecordingImage::Call>& calls, const Tavo::Image* source)
    {
        std::vector<TestSupport::RecordingImage::Call> found;
        for (const auto& call : calls)
            if (call.source == source)
                found.push_back(call);
        return found;
    }

    // Takes a point on the page and adds the page's position, because the script's events are in
    // screen coordinates.
    void PointAt(int pageX, int pageY)
    {
        Run({{'m', pageX + mPage->x, pageY + mPage->y}});
    }

    std::unique_ptr<Tavo::MemoryImage> mIcons = Picture(490, 210, 7);
    std::unique_ptr<Tavo::MemoryImage> mTile = Picture(800, 300);
    std::unique_ptr<Tavo::MemoryImage> mMore = Picture(96, 64);
    std::unique_ptr<Tavo::MemoryImage> mMoreOver = Picture(96, 64);
    std::unique_ptr<Tavo::MemoryImage> mTop = Picture(96, 64);
    std::unique_ptr<Tavo::MemoryImage> mTopOver = Picture(96, 64);
    std::unique_ptr<Tavo::MemoryImage> mBackOver = Picture(96, 64);
    std::unique_ptr<Tavo::MemoryImage> mPipe = Picture(800, 300);
    TestSupport::TestFont mNameFont;
    TestSupport::TestFont mDescriptionFont;
    PlayerProfile mPlayer;
};

// Icons fill two columns row by row and are shrunk from 70 to 56 pixels. Id 9, for example, goes
// to the right column at x 410 and to y 57 * 4 + 178 = 406, and comes from the cell at 140, 70.
// Without a player all of them are drawn with alpha 32.
TEST_F(AchievementsPageDrawTest, EarnedIconsAreSolidTheOthersFaint)
{
    mPlayer.mAchievements[ACHIEVEMENT_HOME_SECURITY] = true;
    mPlayer.mAchievements[ACHIEVEMENT_POPCORN_PARTY] = true;
    mPlayer.mAchievements[ACHIEVEMENT_ZORAVIVU_MODE] = true;
    for (PlayerProfile* player : {&mPlayer, static_cast<PlayerProfile*>(nullptr)})
    {
        SCOPED_TRACE(player != nullptr ? "with a player" : "without a player");
        mApp.mProfile = player;
        const auto icons = CallsOf(Draw(), IMAGE_ACHEESEMENTS_ICONS);
        ASSERT_EQ(icons.size(), static_cast<size_t>(NUM_ACHIEVEMENTS));
        for (int32_t id = 0; id < NUM_ACHIEVEMENTS; ++id)
        {
            SCOPED_TRACE(id);
            const auto& call = icons[static_cast<size_t>(id)];
            EXPECT_EQ(call.op, "DrawImageStretched");
            EXPECT_EQ(call.rect, (Tavo::Rect{id % 2 == 0 ? 120 : 410, 57 * (id / 2) + 178, 56, 56}));
            EXPECT_EQ(call.srcRect, (Tavo::Rect{(id % 7) * 70, (id / 7) * 70, 70, 70}));
            const bool earned = player != nullptr && player->mAchievements[id];
            EXPECT_EQ(call.color, (Tavo::Color{255, 255, 255, earned ? 255 : 32}));
        }
    }
}

// Names stand 70 pixels right of their icon's left edge and 16 below its top, so id 9 is at 480,
// 422. The English text is the key of the text map, and names without an entry are drawn as the
// table has them.
TEST_F(AchievementsPageDrawTest, TextsComeFromTheTextMapInTheirColumns)
{
    mApp.SetString("Sunny Days", "Sonnentage");
    mApp.SetString("Get 8000 sun during a single level.", "8000 Sonnen in einem Level.");
    Draw();
    ASSERT_EQ(mNameFont.calls.size(), static_cast<size_t>(NUM_ACHIEVEMENTS));
    for (int32_t id = 0; id < NUM_ACHIEVEMENTS; ++id)
    {
        SCOPED_TRACE(id);
        const auto& call = mNameFont.calls[static_cast<size_t>(id)];
        EXPECT_EQ(call.x, id % 2 == 0 ? 190 : 480);
        EXPECT_EQ(call.y, 57 * (id / 2) + 194);
        EXPECT_EQ(call.color, (Tavo::Color{21, 175, 0, 255}));
        const std::string expected = id == ACHIEVEMENT_SUNNY_DAYS
                                         ? "Sonnentage"
                                         : std::string(AchievementTable[static_cast<size_t>(id)].mName);
        EXPECT_EQ(call.text, expected);
    }
    // Wrapped into lines: joined again with the spaces the breaks took.
    std::string descriptions;
    for (const auto& call : mDescriptionFont.calls)
    {
        EXPECT_EQ(call.color, Tavo::kColorWhite);
        descriptions += call.text + " ";
    }
    // The translation must replace the English sentence, not join it, while a description without
    // an entry still appears in English.
    EXPECT_NE(descriptions.find("8000 Sonnen in einem Level."), std::string::npos);
    EXPECT_EQ(descriptions.find("Get 8000 sun"), std::string::npos);
    EXPECT_NE(descriptions.find("Enable Zoravivu Mode"), std::string::npos);
}

// The tiles are 300 high but 600 apart, so the pitch is the background's height and not their own.
// The first starts at 600, just under the background, and the last at 70 * 600 = 42000.
TEST_F(AchievementsPageDrawTest, ShaftTilesFollowTheBackgroundsPitch)
{
    const auto calls = Draw();
    const auto tiles = CallsOf(calls, IMAGE_ACHEESEMENTS_HOLE_TILE);
    ASSERT_EQ(tiles.size(), 70u);
    for (size_t k = 0; k < tiles.size(); ++k)
        EXPECT_EQ(tiles[k].rect, (Tavo::Rect{0, 600 * static_cast<int>(k + 1), 800, 300}));
    const auto pipe = CallsOf(calls, IMAGE_ACHEESEMENTS_PIPE);
    ASSERT_EQ(pipe.size(), 1u);
    EXPECT_EQ(pipe[0].rect.y, 9000);
    const auto china = CallsOf(calls, IMAGE_ACHEESEMENTS_CHINA);
    ASSERT_EQ(china.size(), 1u);
    // At the lowest scroll position its bottom meets the bottom of the 600-pixel screen.
    EXPECT_EQ(china[0].rect.y, mPage->height - 400 - 650);
    // China's top is at 16700 - 400 - 650 = 15650 and its bottom at 16050; with the page at its
    // lowest y of -15450 that is 600 on the screen.
    EXPECT_EQ(china[0].rect.Bottom() + mPage->GetLowestY(), 600);
}

struct FaceCase
{
    const char* name;
    bool showTop;
    bool overMore;
    bool overBack;
};

const FaceCase kFaceCases[] = {
    {"more", false, false, false},
    {"more under the pointer", false, true, false},
    {"top", true, false, false},
    {"top under the pointer", true, true, false},
    {"back under the pointer", false, false, true},
};

// One of the four faces is drawn at a time, chosen by mShowTopButton and by the pointer; the back
// button has only a highlight, drawn while the pointer is on it.
TEST_F(AchievementsPageDrawTest, ButtonFacesFollowThePointerOnThePage)
{
    // Scrolled, so that the pointer's page position differs from its screen position.
    mPage->y = -37;
    for (const FaceCase& item : kFaceCases)
    {
        SCOPED_TRACE(item.name);
        mPage->mShowTopButton = item.showTop;
        // The pointer goes to the last row inside a rectangle, or to the first row below the back
        // button when nothing should light up. For the more button that is page y 483, which is
        // 446 on the screen with the page at -37.
        if (item.overMore)
            PointAt(mPage->mMoreButtonRect.x + 1, mPage->mMoreButtonRect.Bottom() - 1);
        else if (item.overBack)
            PointAt(gAchievementsBackRect.x, gAchievementsBackRect.Bottom() - 1);
        else
            PointAt(gAchievementsBackRect.x, gAchievementsBackRect.Bottom());
        const auto calls = Draw();

        Tavo::Image* expectedFace = item.showTop ? (item.overMore ? mTopOver.get() : mTop.get())
                                                 : (item.overMore ? mMoreOver.get() : mMore.get());
        for (Tavo::Image* face : {static_cast<Tavo::Image*>(mMore.get()), static_cast<Tavo::Image*>(mMoreOver.get()),
                                  static_cast<Tavo::Image*>(mTop.get()), static_cast<Tavo::Image*>(mTopOver.get())})
        {
            const auto drawn = CallsOf(calls, face);
            ASSERT_EQ(drawn.size(), face == expectedFace ? 1u : 0u);
            if (!drawn.empty())
            {
                // The face is larger than the area that reacts: it starts at 700, 450, while the
                // button's rectangle starts at 710, 470.
                EXPECT_EQ(drawn[0].rect, (Tavo::Rect{700, 450, 96, 64}));
            }
        }
        const auto back = CallsOf(calls, mBackOver.get());
        ASSERT_EQ(back.size(), item.overBack ? 1u : 0u);
        if (!back.empty())
        {
            EXPECT_EQ(back[0].rect, (Tavo::Rect{128, 55, 96, 64}));
        }
    }
}

} // namespace
