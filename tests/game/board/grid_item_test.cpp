/*
 * Checks how items standing on board cells (graves, rakes, vases, snails, portals, brains and
 * craters) update and draw. The fixture writes tiny animations and makes plain-coloured sheets, so
 * the expected frames and rectangles follow from numbers given here. A typical test puts an item
 * straight into the board's pool, sets its counters and state by hand, then calls Update and reads
 * the fields back, or draws it onto a recording screen and compares the calls. Where cases share
 * one board, each case kills its item and calls RemoveDeadObjects, so nothing is left for the next
 * one to trip over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "tests/support/board_anim_fixture.h"
#include "tests/support/choose_seeds.h"
#include "tests/support/colour_resources.h"
#include "tests/support/recording_image.h"
#include "tests/support/triangle_recorder.h"

namespace
{
using TestSupport::RecordingImage;

// One cel of the grave sheets. With five columns and four rows a sheet is 300 by 400, and every
// source rectangle expected of a grave is a multiple of these two sizes plus any cut.
constexpr int kStoneWidth = 60;
constexpr int kStoneHeight = 100;
constexpr int kPortalCircleReanim = 104;
constexpr int kPortalSquareReanim = 105;
constexpr int kRakeReanim = 114;
constexpr int kSunReanim = 22;
constexpr int kSnailReanim = 113;
constexpr int kItemRake = 24;
constexpr int32_t kSfxSwing = 47;
constexpr int32_t kSfxBonk = 48;
constexpr int32_t kSfxDirtRise = 80;
constexpr int32_t kSfxPortal = 82;

class GridItemTest : public TestSupport::BoardAnimFixture
{
protected:
    void SetUp() override
    {
        BoardAnimFixture::SetUp();
        // The dot animation below asks for its picture by this name, so the name here and the one
        // in the track must stay the same.
        colours.Add("IMAGE_TEST_DOT", 0xFFFFFF00, 8, 8);
        // Frames 0 to 3 are the opening clip and 4 to 7 the pulse. The portal test relies on this
        // split: it expects the frame start to go from 0 to 4 when the opening has played out.
        const std::string portal = ReanimXmlTest::TestReanimXml(12, 8, {{"anim_appear", 0, 3}, {"anim_pulse", 4, 7}});
        // The path comes from the game's own animation table, so the written file stands exactly
        // where the game will look for that animation.
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[kPortalCircleReanim].mFileName, portal));
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[kPortalSquareReanim].mFileName, portal));
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[kRakeReanim].mFileName,
                                      ReanimXmlTest::TestReanimXml(12, 8, {{"rake", 0, 7}})));
        // One dot at the animation's origin: each draw of it is one picture.
        const std::string dot = ReanimXmlTest::TestReanimXml(12, 4, {{"dot", 0, 3, 0, 0, "IMAGE_TEST_DOT"}});
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[kSunReanim].mFileName, dot));
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[kSnailReanim].mFileName, dot));
    }

    // Sets just the kind and the cell, and none of the start-up work a real placement may do. A
    // test must itself set whatever counter, state or position its kind reads. The reference
    // points into the board's pool, so it must not be used once the dead item has been removed.
    GridItem& AddItem(Board& board, int32_t type, int32_t col, int32_t row)
    {
        GridItem* item = board.mGridItems.Alloc();
        EXPECT_NE(item, nullptr);
        item->mType = type;
        item->mColumn = col;
        item->mRow = row;
        return *item;
    }

    // The tombstone sheet and its mounds: five looks across, four rows of cels down.
    void MakeStoneSheets()
    {
        // The list holds the addresses of the global image pointers, because MakeImage fills in
        // the pointer itself. The row count can be set only after that call, when there is an
        // image to set it on.
        for (Tavo::MemoryImage** sheet : {&IMAGE_TOMBSTONES, &IMAGE_TOMBSTONE_MOUNDS})
        {
            MakeImage(*sheet, 5 * kStoneWidth, 4 * kStoneHeight, 0xFF808080, 5);
            (*sheet)->celRows = 4;
        }
    }

    // Picks out the draws of one picture by comparing image pointers, and keeps them in drawing
    // order. Tests depend on that order to tell a back layer from a front one, or a picture from
    // the flash laid over it.
    static std::vector<RecordingImage::Call> CallsOf(const RecordingImage& screen, const Tavo::Image* source)
    {
        std::vector<RecordingImage::Call> found;
        for (const RecordingImage::Call& call : screen.calls)
        {
            if (call.source == source)
                found.push_back(call);
        }
        return found;
    }

    // Uses a new Graphics for each draw, so no colour, draw mode or shift is carried from one case
    // to the next.
    static void DrawItem(const GridItem& item, Tavo::Image& screen)
    {
        Tavo::Graphics g(&screen);
        item.Draw(&g);
    }

    Reanimation* ItemReanim(const GridItem& item) const { return FindReanimationById(item.mAnimationId); }

    // The rake a player bought, placed as a level places it; null when none stands.
    GridItem* PlaceRake(Board& board)
    {
        // Clears the pool of every live item first, so the rake found below can only be the one
        // this call placed. Die only marks them, which is why the search has to skip dead items.
        for (GridItem& item : board.mGridItems)
            item.Die();
        profile->mPurchases[kItemRake] = 1;
        board.PlaceRake();
        for (GridItem& item : board.mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_RAKE)
                return &item;
        }
        return nullptr;
    }

    TestSupport::ColourResources colours;
};

// Each row gives a grave's growth and any plant working on it, with the source cut and position
// that must result. Looks 7 and 12 both land in sheet column 2 (x 120), so the cel row alone tells
// them apart: 3 for look 7, 2 for look 12, 1 for look 12 in the top board row and 0 for the
// special state.
TEST_F(GridItemTest, GraveStone_GrowsOutOfItsMoundAndSinksUnderTheBuster)
{
    struct Case
    {
        const char* name;
        int32_t counter;
        int32_t row;
        int32_t state;
        int32_t look;
        int32_t busterCountdown; // -1 no buster at work
        bool stone;
        int32_t stoneTop;        // within the cel
        int32_t stoneHeight;     // source height drawn
        int32_t stoneRisen;      // how far above the base the stone's top stands
        int32_t moundHeight;     // -1 not checked exactly, only drawn
        int32_t celRow;
    };
    // At growth 50 the stone's top is 50 above the base but just 36 rows are drawn, so its lower
    // edge ends 14 above the base, behind the full mound. The buster rows cut from the top
    // instead: countdown 400 cuts 10, 200 cuts 25 and 0 cuts 40, and a negative countdown cuts no
    // deeper than 0 does.
    const Case cases[] = {
        {"not grown", 0, 2, 0, 7, -1, false, 0, 0, 0, 0, 3},
        {"half grown", 50, 2, 0, 7, -1, true, 0, 36, 50, kStoneHeight, 3},
        {"grown", 100, 2, 0, 7, -1, true, 0, kStoneHeight, kStoneHeight, kStoneHeight, 3},
        {"early: the mound alone", 30, 2, 0, 7, -1, false, 0, 0, 0, -1, 3},
        {"even look", 100, 3, 0, 12, -1, true, 0, kStoneHeight, kStoneHeight, kStoneHeight, 2},
        {"top row", 100, 0, 0, 12, -1, true, 0, kStoneHeight, kStoneHeight, kStoneHeight, 1},
        {"special look", 100, 3, kGraveStoneSpecialState, 12, -1, true, 0, kStoneHeight, kStoneHeight, kStoneHeight, 0},
        {"buster starts", 100, 2, 0, 7, 400, true, 10, 90, 90, kStoneHeight, 3},
        {"buster halfway", 100, 2, 0, 7, 200, true, 25, 75, 75, kStoneHeight, 3},
        {"buster done", 100, 2, 0, 7, 0, true, 40, 60, 60, kStoneHeight, 3},
        {"buster past its time", 100, 2, 0, 7, -50, true, 40, 60, 60, kStoneHeight, 3},
    };
    Board& board = PlayAdventure(11);
    MakeStoneSheets();
    constexpr int32_t kCol = 6;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A buster left from an earlier case would still be working on the grave in the same cell,
        // so all plants go before the new case is set up.
        for (Plant& plant : board.mPlants)
            plant.mDead = true;
        board.RemoveDeadObjects();
        board.mCellLook[kCol][c.row] = c.look;
        // The two offsets differ in size and sign, so leaving one out or swapping them would move
        // the expected x or y.
        board.mCellOffset[kCol][c.row][0] = 3;
        board.mCellOffset[kCol][c.row][1] = -2;
        GridItem& grave = AddItem(board, GRIDITEM_GRAVESTONE, kCol, c.row);
        grave.mCounter = c.counter;
        grave.mState = c.state;
        // Here -1 means that no plant is placed at all. The case with -50 does place one, to show
        // what happens after the countdown has run out.
        if (c.busterCountdown != -1)
        {
            Plant& buster = PutPlant(board, GRAVE_BUSTER, kCol, c.row);
            buster.mState = 9;
            buster.mStateCountdown = c.busterCountdown;
        }
        RecordingImage screen(800, 600);
        DrawItem(grave, screen);
        const int32_t x = board.GridToPixelX(kCol, c.row) + 3 - 4;
        // This is the line where the stone meets the ground: the cell's y, a fixed 9 up, the
        // cell's own offset of -2, then one full cel down. Heights are measured upwards from it.
        // With 10 rows cut, the stone is drawn from source row 10 at base - 90, which is where
        // that row stood before, so the rest of the stone does not move.
        const int32_t base = board.GridToPixelY(kCol, c.row) - 9 - 2 + kStoneHeight;
        const int32_t celX = (c.look % 5) * kStoneWidth;
        const int32_t celY = c.celRow * kStoneHeight;

        const auto stones = CallsOf(screen, IMAGE_TOMBSTONES);
        const auto mounds = CallsOf(screen, IMAGE_TOMBSTONE_MOUNDS);
        if (c.counter == 0)
        {
            EXPECT_TRUE(screen.calls.empty());
        }
        else if (!c.stone)
        {
            // At growth 30 no part of the stone may be drawn yet. The mound's exact height is left
            // open, but whatever height is drawn must end on the base line.
            EXPECT_TRUE(stones.empty());
            ASSERT_EQ(mounds.size(), 1u);
            EXPECT_GT(mounds[0].srcRect.height, 0);
            EXPECT_EQ(mounds[0].rect.y, base - mounds[0].srcRect.height);
        }
        else
        {
            ASSERT_EQ(stones.size(), 1u);
            EXPECT_EQ(stones[0].srcRect, (Tavo::Rect{celX, celY + c.stoneTop, kStoneWidth, c.stoneHeight}));
            EXPECT_EQ(stones[0].rect.x, x);
            EXPECT_EQ(stones[0].rect.y, base - c.stoneRisen);
            ASSERT_EQ(mounds.size(), 1u);
            EXPECT_EQ(mounds[0].srcRect, (Tavo::Rect{celX, celY, kStoneWidth, c.moundHeight}));
            EXPECT_EQ(mounds[0].rect.x, x);
            EXPECT_EQ(mounds[0].rect.y, base - c.moundHeight);
        }
        grave.Die();
        board.RemoveDeadObjects();
    }
}

TEST_F(GridItemTest, GraveStone_RiseEffectStandsAtTheCellsOffset)
{
    Board& board = PlayAdventure(11);
    board.mCellOffset[5][3][0] = -4;
    board.mCellOffset[5][3][1] = 3;
    GridItem& grave = AddItem(board, GRIDITEM_GRAVESTONE, 5, 3);
    grave.mRenderOrder = 331003;
    // The whole sound list is compared below, so anything played while the board was being set up
    // has to be dropped first.
    app.sounds.clear();
    grave.ShowGraveStoneRise();
    EXPECT_EQ(app.sounds, std::vector<int32_t>{kSfxDirtRise});
    const ParticleSystem* rise = nullptr;
    for (const ParticleSystem& system : app.mEffectSystem->mParticleHolder->mParticleSystemPool)
    {
        if (system.mParticleType == 20)
            rise = &system;
    }
    ASSERT_NE(rise, nullptr);
    // The dust must be drawn just in front of its own grave, one step above the order of 331003
    // set on the grave.
    EXPECT_EQ(rise->mRenderOrder, 331004);
}

// Follows one rake from waiting, through the swing, to its removal. The number of strikes is read
// in two ways, from the health the zombie lost and from the bonk sounds, and both must agree.
TEST_F(GridItemTest, Rake_HitsOncePerCrossingAndGoesTwoHundredUpdatesAfterItsSwing)
{
    struct Case
    {
        const char* name;
        int32_t loopType;
        bool zombieStays;
        int hits;
    };
    const Case cases[] = {
        {"one swing", LOOP_ONCE_THEN_HOLD, true, 1},
        // A rake animation that kept looping would strike at each pass of 0.8: five in 200 updates.
        {"looping", LOOP_REPEAT, true, 5},
        {"the zombie is gone", LOOP_ONCE_THEN_HOLD, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayAdventure(1, 1);
        GridItem* rake = PlaceRake(board);
        ASSERT_NE(rake, nullptr);
        Reanimation* reanim = ItemReanim(*rake);
        ASSERT_NE(reanim, nullptr);
        // Set before the swing starts. The looping case can reach five strikes only if starting
        // the swing leaves this loop type alone.
        reanim->mLoopType = c.loopType;

        // Waiting: nothing in the row, nothing happens.
        rake->Update();
        EXPECT_EQ(rake->mState, kRakeStateWaiting);

        // An offset of 60 is still within the rake's reach, which the next test finds to end at
        // 63.
        Zombie& zombie = PlaceZombie(board, ZOMBIE, rake->mRow, int32_t(rake->mPosX) + 60);
        // Far more than five strikes of 1800 (9000 in all) can take, so the zombie outlives every
        // case and the loss divides evenly into strikes.
        zombie.mBodyHealth = 100000;
        app.sounds.clear();
        rake->Update();
        EXPECT_EQ(rake->mState, kRakeStateRaking);
        EXPECT_EQ(rake->mCounter, 200);
        EXPECT_EQ(reanim->mAnimRate, 20.0f);
        EXPECT_EQ(app.sounds, std::vector<int32_t>{kSfxSwing});
        // The zombie leaves only after it has set the rake off. The swing goes on, but there must
        // be nobody to hit when the strike point comes, since the target is looked for again then.
        if (!c.zombieStays)
            zombie.mRow = rake->mRow == 0 ? 1 : 0;

        // Only the rake is updated here, not the board, so the zombie does not walk on and the
        // rake's own Update has to move its animation. The counter began at 200: after 199 updates
        // one is left and the rake still stands, and the next one removes it.
        for (int i = 0; i < 199; ++i)
            rake->Update();
        EXPECT_FALSE(rake->mDead);
        rake->Update();
        EXPECT_TRUE(rake->mDead);
        EXPECT_EQ(100000 - zombie.mBodyHealth, c.hits * 1800);
        EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), kSfxBonk), c.hits);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Checks the target search alone, without a swing. The reach includes its end: a zombie 63 to the
// right is found and one at 64 is not. The other refused cases stand at 30, well inside the reach,
// so the changed field must be what rules them out.
TEST_F(GridItemTest, Rake_PassesOverWhatItMayNotStrike)
{
    struct Case
    {
        const char* name;
        int32_t hitLeftFromRake;
        std::function<void(Zombie&)> change;
        bool found;
    };
    const Case cases[] = {
        {"overlapping", 30, [](Zombie&) {}, true},
        {"touching the rake's right end", 63, [](Zombie&) {}, true},
        {"past the rake", 64, [](Zombie&) {}, false},
        {"hypnotised", 30, [](Zombie& z) { z.mHypnotized = true; }, false},
        {"dying", 30, [](Zombie& z) { z.mPhase = PHASE_DYING; }, false},
        {"rising", 30, [](Zombie& z) { z.mPhase = PHASE_RISING; }, false},
        {"held by a bungee", 30, [](Zombie& z) { z.mHeightState = HEIGHT_HELD_BY_BUNGEE; }, false},
        {"another row", 30, [](Zombie& z) { z.mRow = z.mRow == 0 ? 1 : 0; }, false},
    };
    Board& board = PlayAdventure(1, 1);
    GridItem* rake = PlaceRake(board);
    ASSERT_NE(rake, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zombie& zombie = PlaceZombie(board, ZOMBIE, rake->mRow, int32_t(rake->mPosX) + c.hitLeftFromRake);
        c.change(zombie);
        // When no target is expected, finding nothing and finding some other zombie both pass.
        // That is why each case removes its zombie before the next is placed.
        EXPECT_EQ(rake->FindRakeTarget() == &zombie, c.found);
        zombie.mDead = true;
        board.RemoveDeadObjects();
    }
}

// The vase stands at column 4, row 2. A plantern one cell away lights it, diagonals included, and
// one two columns away does not. Bungee state 1 still gives light, while state 2 and being
// squished put it out.
TEST_F(GridItemTest, Vase_TurnsSeeThroughBesideALitPlanternAndBackWhenItGoes)
{
    struct Case
    {
        const char* name;
        int32_t col;
        int32_t row;
        bool squished;
        int32_t bungeeState;
        bool lights;
    };
    const Case cases[] = {
        {"diagonal neighbour", 5, 3, false, 0, true},
        {"same cell row", 3, 2, false, 0, true},
        {"two columns off", 6, 2, false, 0, false},
        {"squished", 5, 3, true, 0, false},
        {"carried off", 5, 3, false, 2, false},
        {"grabbed, not yet carried", 5, 3, false, 1, true},
    };
    Board& board = PlayAdventure(1, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridItem& vase = AddItem(board, GRIDITEM_SCARY_POT, 4, 2);
        Plant& plantern = PutPlant(board, PLANTERN, c.col, c.row);
        plantern.mSquished = c.squished;
        plantern.mBungeeState = c.bungeeState;
        // The counter climbs by one per update and stops at 50, so it reads 49 after 49 updates
        // and 50 after 60.
        for (int i = 1; i <= 60; ++i)
        {
            vase.Update();
            if (i == 49)
            {
                EXPECT_EQ(vase.mSeeThroughCounter, c.lights ? 49 : 0);
            }
        }
        EXPECT_EQ(vase.mSeeThroughCounter, c.lights ? 50 : 0);
        // The plant is only marked dead and still sits in the pool. The vase must ignore it from
        // the very next update, or 49 steps down from 50 would not leave 1.
        plantern.mDead = true;
        for (int i = 0; i < 49; ++i)
            vase.Update();
        EXPECT_EQ(vase.mSeeThroughCounter, c.lights ? 1 : 0);
        vase.Update();
        EXPECT_EQ(vase.mSeeThroughCounter, 0);
        vase.Die();
        board.RemoveDeadObjects();
    }
}

TEST_F(GridItemTest, Vase_ShowsItsSunsUpToFiveAtTheirPlaces)
{
    struct Case
    {
        int32_t suns;
        int drawn;
    };
    // Where each sun stands against the first.
    const float kOffsets[][2] = {{0, 0}, {3, -20}, {-6, -10}, {6, -5}, {5, -15}};
    Board& board = PlayAdventure(1, 1);
    // Counts of 6 and 99 must be held to five drawn suns, which also keeps the index into the
    // table of five offsets within its range.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{6, 5}, Case{99, 5}})
    {
        SCOPED_TRACE(c.suns);
        GridItem& vase = AddItem(board, GRIDITEM_SCARY_POT, 4, 2);
        vase.mVaseContent = SCARY_POT_SUN;
        vase.mSunCount = c.suns;
        vase.mSeeThroughCounter = 50;
        TestSupport::TriangleRecorder screen;
        DrawItem(vase, screen);
        // All recorded draws are counted, not just those of suns. The case with no suns therefore
        // shows that the vase itself adds nothing to the recorder here, and one draw can be taken
        // as one sun.
        ASSERT_EQ(int(screen.calls.size()), c.drawn);
        std::vector<std::pair<float, float>> corners;
        // The recorder keeps the vertices of all calls in one flat list, three to a triangle. This
        // index marks where the current call's share starts and moves on by count * 3 after each.
        size_t first = 0;
        for (const TestSupport::TriangleRecorder::Call& call : screen.calls)
        {
            float left = 1e9f;
            float top = 1e9f;
            for (size_t v = first; v < first + size_t(call.count) * 3; ++v)
            {
                left = std::min(left, screen.vertices[v].x);
                top = std::min(top, screen.vertices[v].y);
            }
            first += size_t(call.count) * 3;
            corners.emplace_back(left, top);
        }
        for (size_t i = 1; i < corners.size(); ++i)
        {
            // Comparing with the first sun, not with the screen, leaves the vase's own position
            // out of it. The second sun, for example, must be 3 right of the first and 20 above
            // it.
            EXPECT_FLOAT_EQ(corners[i].first - corners[0].first, kOffsets[i][0]) << i;
            EXPECT_FLOAT_EQ(corners[i].second - corners[0].second, kOffsets[i][1]) << i;
        }
        vase.Die();
        board.RemoveDeadObjects();
    }
    // Drawing made no animation of the effect pools: the game's state does not see the drawing.
    EXPECT_EQ(CountReanimations(kSunReanim), 0);
}

// A trail is drawn as one copy for every two points, then the snail on top. The lengths cover an
// empty trail, a short one, a full one, one longer than the array and a negative one.
TEST_F(GridItemTest, Snail_TrailOfAnyLengthDrawsAtMostSixFadingCopies)
{
    Board& board = PlayAdventure(1, 1);
    for (int32_t length : {0, 4, 12, 99, -3})
    {
        SCOPED_TRACE(length);
        GridItem& snail = AddItem(board, GRIDITEM_SNORVEL, 2, 2);
        Reanimation* reanim =
            AllocReanimation(app.mEffectSystem->mReanimationHolder.get(), 0, 0, 0, ReanimType(kSnailReanim));
        ASSERT_NE(reanim, nullptr);
        reanim->mManualUpdate = true;
        snail.mAnimationId = app.mEffectSystem->mReanimationHolder->IdOf(reanim);
        snail.mPosX = 100;
        snail.mPosY = 100;
        // All points are filled whatever the length, so the length alone decides how many copies
        // appear.
        for (int i = 0; i < kSnailTrailPoints; ++i)
            snail.mMotionTrail[i] = {100.0f + float(i), 100.0f, 0.0f};
        snail.mTrailLength = length;
        TestSupport::TriangleRecorder screen;
        DrawItem(snail, screen);
        // The length is clamped before it is halved: -3 gives no copies, 4 gives two, and 99 gives
        // as many as a full trail.
        const int trailDraws = std::clamp(length, 0, kSnailTrailPoints) / 2;
        // The trail's copies, oldest first, then the snail itself.
        ASSERT_EQ(int(screen.calls.size()), trailDraws + 1);
        const int alphas[] = {16, 25, 33, 42, 51, 60};
        size_t vertex = 0;
        // A short trail uses the strong end of the alpha list. Length 4 gives two copies, so the
        // index starts at 4 and they are drawn at 51 and 60. The copy nearest the snail thus has
        // alpha 60 at any length that draws one.
        const int firstIndex = 6 - trailDraws;
        for (int k = 0; k < trailDraws; ++k)
        {
            EXPECT_EQ(int(screen.vertices[vertex].color >> 24), alphas[firstIndex + k]) << k;
            vertex += size_t(screen.calls[size_t(k)].count) * 3;
        }
        EXPECT_EQ(screen.vertices[vertex].color >> 24, 255u);
        snail.Die();
        board.RemoveDeadObjects();
    }
}

TEST_F(GridItemTest, Portal_OpensPulsesAndClosesAfterALoop)
{
    Board& board = PlayAdventure(1, 1);
    for (int32_t type : {GRIDITEM_PORTAL_CIRCLE, GRIDITEM_PORTAL_SQUARE})
    {
        SCOPED_TRACE(type);
        GridItem& portal = AddItem(board, type, 2, 1);
        app.sounds.clear();
        portal.OpenPortal();
        EXPECT_EQ(app.sounds, std::vector<int32_t>{kSfxPortal});
        Reanimation* reanim = ItemReanim(portal);
        ASSERT_NE(reanim, nullptr);
        EXPECT_EQ(reanim->mReanimationType, type == GRIDITEM_PORTAL_CIRCLE ? kPortalCircleReanim : kPortalSquareReanim);
        EXPECT_TRUE(reanim->mManualUpdate);
        EXPECT_EQ(reanim->mFrameStart, 0);
        EXPECT_EQ(reanim->mLoopType, LOOP_ONCE_THEN_HOLD);
        const float square = type == GRIDITEM_PORTAL_SQUARE ? 1.0f : 0.0f;
        // For column 2 this comes to 154 for the circle and 150 for the square. The square portal
        // stands 4 further left and, in the next check, 25 lower.
        EXPECT_EQ(reanim->mOverlayMatrix.m[0][2], 2 * 80 - 6 - 4 * square);
        EXPECT_EQ(reanim->mOverlayMatrix.m[1][2], float(board.GridToPixelY(0, 1) - 65) + 25 * square);

        int updates = 0;
        // The change of loop type marks the end of the opening clip. The limit of 1000 turns an
        // animation that never ends into a failed check instead of a test that hangs.
        while (reanim->mLoopType == LOOP_ONCE_THEN_HOLD && updates < 1000)
        {
            portal.Update();
            ++updates;
        }
        EXPECT_LT(updates, 1000);
        EXPECT_EQ(reanim->mFrameStart, 4);
        EXPECT_EQ(reanim->mLoopType, LOOP_REPEAT);
        EXPECT_EQ(reanim->mAnimRate, 12.0f);
        EXPECT_NE(portal.mParticleSystemId, 0u);

        // Closing: it stays until its pulse has looped once.
        portal.mState = kPortalClosingState;
        portal.Update();
        EXPECT_FALSE(portal.mDead);
        for (int i = 0; i < 1000 && !portal.mDead; ++i)
            portal.Update();
        EXPECT_TRUE(portal.mDead);
        // On closing, the portal must both let go of its animation id and end the animation
        // itself, or a pulse would go on with no portal behind it.
        EXPECT_EQ(portal.mAnimationId, 0u);
        EXPECT_TRUE(reanim->mDead);
        board.RemoveDeadObjects();
    }
}

TEST_F(GridItemTest, Brain_SquishedLiesFlatUntilItsTimeRunsOut)
{
    Board& board = PlayAdventure(1, 1);
    MakeImage(IMAGE_BRAIN, 40, 40, 0xFFFF80C0);
    GridItem& brain = AddItem(board, GRIDITEM_IZOMBIE_BRAIN, 3, 2);
    brain.mPosX = 250;
    brain.mPosY = 200;
    brain.mSeeThroughCounter = 2;
    {
        // Bitten: drawn, then again additively as a flash of three times its counter.
        RecordingImage screen(800, 600);
        DrawItem(brain, screen);
        const auto draws = CallsOf(screen, IMAGE_BRAIN);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].drawMode, Tavo::DRAWMODE_NORMAL);
        EXPECT_EQ(draws[1].drawMode, Tavo::DRAWMODE_ADDITIVE);
        EXPECT_EQ(draws[1].color, (Tavo::Color{255, 255, 255, 6}));
    }
    brain.mState = kBrainStateSquished;
    // The counter goes 3, 2, 1, 0 over three updates, and the brain dies on the update that brings
    // it to 0. The flash counter runs down alongside it, from 2 to 1 to 0, and stays there.
    brain.mCounter = 3;
    brain.Update();
    EXPECT_EQ(brain.mCounter, 2);
    EXPECT_EQ(brain.mSeeThroughCounter, 1);
    {
        RecordingImage screen(800, 600);
        DrawItem(brain, screen);
        const auto draws = CallsOf(screen, IMAGE_BRAIN);
        // The flash counter is still 1 here, yet a single draw is expected: a squished brain shows
        // no flash. It keeps its full width and a quarter of its height.
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].op, "DrawImageMatrix");
        EXPECT_FLOAT_EQ(draws[0].matrix.m[0][0], 1.0f);
        EXPECT_FLOAT_EQ(draws[0].matrix.m[1][1], 0.25f);
    }
    brain.Update();
    EXPECT_FALSE(brain.mDead);
    EXPECT_EQ(brain.mSeeThroughCounter, 0);
    brain.Update();
    EXPECT_TRUE(brain.mDead);
}

TEST_F(GridItemTest, Crater_FadesBobsOnWaterAndTheBoardRemovesItWhenItsTimeIsUp)
{
    Board& board = PlayAdventure(1, 1);
    MakeImage(IMAGE_CRATER, 160, 60, 0xFF402010, 2);
    MakeImage(IMAGE_CRATER_FADING, 160, 60, 0xFF402010, 2);
    MakeImage(IMAGE_CRATER_WATER_DAY, 160, 60, 0xFF2040A0, 2);
    GridItem& crater = AddItem(board, GRIDITEM_CRATER, 0, 0);
    crater.mCounter = 10;
    {
        RecordingImage screen(800, 600);
        DrawItem(crater, screen);
        const auto draws = CallsOf(screen, IMAGE_CRATER_FADING);
        ASSERT_EQ(draws.size(), 1u);
        // The sheet is 160 wide with two columns, so this is the whole of cel 0. The alpha
        // expected next, 102, is two fifths of full.
        EXPECT_EQ(draws[0].srcRect, (Tavo::Rect{0, 0, 80, 60}));
        EXPECT_EQ(draws[0].color.alpha, 102);
        EXPECT_EQ(draws[0].x1, board.GridToPixelX(0, 0) - 8);
    }
    // On water it bobs: two pixels down a quarter of its 200-tick period on.
    board.mGridSquares[0][0] = GRIDSQUARE_POOL;
    crater.mCounter = 9000;
    float y[2] = {};
    for (int32_t ticks : {0, 50})
    {
        // The bob is taken from the board's running ticks, so setting them by hand picks the point
        // in the wave. Ticks 0 and 50 also give the indexes 0 and 1 into the array of heights.
        board.mRunningTicks = ticks;
        RecordingImage screen(800, 600);
        DrawItem(crater, screen);
        const auto draws = CallsOf(screen, IMAGE_CRATER_WATER_DAY);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].srcRect.x, 0) << "a fresh crater shows cel 0";
        y[ticks / 50] = float(draws[0].y1);
    }
    EXPECT_FLOAT_EQ(y[1] - y[0], 2.0f);

    // The board frees dead items before its next update: they are looked up by id.
    const auto gone = [&](uint32_t id) {
        const GridItem* item = board.mGridItems.Find(id);
        return item == nullptr || item->mDead;
    };
    crater.mCounter = 2;
    GridItem& lasting = AddItem(board, GRIDITEM_CRATER, 3, 3);
    // A counter of -1 means the crater has no time limit: it is neither counted down nor removed.
    // A counter of 0 is already used up and goes at the first tick.
    lasting.mCounter = -1;
    GridItem& spent = AddItem(board, GRIDITEM_CRATER, 4, 3);
    spent.mCounter = 0;
    // The ids are taken while all three items are surely alive. After a tick a reference may point
    // to a freed slot, so it is read only once the id has shown the item is still there.
    const uint32_t craterId = board.mGridItems.IdOf(&crater);
    const uint32_t lastingId = board.mGridItems.IdOf(&lasting);
    const uint32_t spentId = board.mGridItems.IdOf(&spent);
    Tick();
    ASSERT_FALSE(gone(craterId));
    EXPECT_EQ(crater.mCounter, 1);
    EXPECT_TRUE(gone(spentId));
    Tick();
    EXPECT_TRUE(gone(craterId));
    ASSERT_FALSE(gone(lastingId));
    EXPECT_EQ(lasting.mCounter, -1);
}

// Draws through the board instead of calling the item, so an item also has to get into the board's
// own drawing order to pass. It asks only that the right picture shows up at least once.
TEST_F(GridItemTest, EachKindDrawsItsPictureOnTheBoard)
{
    Board& board = PlayAdventure(1, 1);
    MakeStoneSheets();
    MakeImage(IMAGE_CRATER_FADING, 160, 60, 0xFF402010, 2);
    MakeImage(IMAGE_REANIM_ZOMBIE_LADDER_5, 60, 100, 0xFF806020);
    MakeImage(IMAGE_BRAIN, 40, 40, 0xFFFF80C0);
    MakeImage(IMAGE_SCARY_POT, 240, 200, 0xFF6080A0, 3);
    IMAGE_SCARY_POT->celRows = 2;
    struct Case
    {
        int32_t type;
        Tavo::MemoryImage* picture;
    };
    // The table copies the image pointers as they are now, so the pictures must be made before it,
    // or the entries would not match what is drawn.
    const Case cases[] = {
        {GRIDITEM_GRAVESTONE, IMAGE_TOMBSTONES}, {GRIDITEM_CRATER, IMAGE_CRATER_FADING},
        {GRIDITEM_LADDER, IMAGE_REANIM_ZOMBIE_LADDER_5}, {GRIDITEM_AQUARIUM_BRAIN, IMAGE_BRAIN},
        {GRIDITEM_SCARY_POT, IMAGE_SCARY_POT}, {GRIDITEM_IZOMBIE_BRAIN, IMAGE_BRAIN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        GridItem& item = AddItem(board, c.type, 4, 2);
        // One set of values serves all kinds: 100 is a fully grown grave and also time left for a
        // crater, and the state is a look that the vase sheet has.
        item.mCounter = 100;
        item.mState = kScaryPotFirstLook + 1;
        item.mRenderOrder = 300000;
        RecordingImage screen(800, 600);
        Tavo::Graphics g(&screen);
        board.Draw(&g);
        EXPECT_FALSE(CallsOf(screen, c.picture).empty());
        item.Die();
        board.RemoveDeadObjects();
    }
}

// Looks 3 to 5 are the three sheet columns, so look 4 is cut at x 80 and look 5 at x 160, while 2
// and 6 draw nothing. A see-through vase shows its back (row 0) first and then a faint front (row
// 1), and a highlight repeats the front last.
TEST_F(GridItemTest, Vase_HighlightedFrontIsDrawnAgainAdditively)
{
    Board& board = PlayAdventure(1, 1);
    MakeImage(IMAGE_SCARY_POT, 240, 200, 0xFF6080A0, 3);
    IMAGE_SCARY_POT->celRows = 2;
    struct Case
    {
        const char* name;
        int32_t look;
        int32_t seeThrough;
        bool highlighted;
        std::vector<std::pair<int, int>> cels; // (row, draw mode) in order
        int frontAlpha;
    };
    const Case cases[] = {
        {"opaque", 4, 0, false, {{1, Tavo::DRAWMODE_NORMAL}}, 255},
        {"highlighted", 4, 0, true, {{1, Tavo::DRAWMODE_NORMAL}, {1, Tavo::DRAWMODE_ADDITIVE}}, 255},
        {"see-through", 5, 50, false, {{0, Tavo::DRAWMODE_NORMAL}, {1, Tavo::DRAWMODE_NORMAL}}, 58},
        {"a look past the sheet", 6, 0, false, {}, 255},
        {"a look before it", 2, 0, true, {}, 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridItem& vase = AddItem(board, GRIDITEM_SCARY_POT, 4, 2);
        vase.mState = c.look;
        vase.mSeeThroughCounter = c.seeThrough;
        vase.mHighlighted = c.highlighted;
        RecordingImage screen(800, 600);
        DrawItem(vase, screen);
        const auto draws = CallsOf(screen, IMAGE_SCARY_POT);
        ASSERT_EQ(draws.size(), c.cels.size());
        for (size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_EQ(draws[i].srcRect, (Tavo::Rect{(c.look - 3) * 80, c.cels[i].first * 100, 80, 100})) << i;
            EXPECT_EQ(draws[i].drawMode, c.cels[i].second) << i;
        }
        if (!draws.empty())
        {
            // The front is the last draw, or the one before it when the additive copy follows. An
            // empty list has to be skipped first, since the subtraction would wrap round.
            const auto& front = draws[draws.size() - (c.highlighted ? 2 : 1)];
            EXPECT_EQ(front.color.alpha, c.frontAlpha);
        }
        vase.Die();
        board.RemoveDeadObjects();
    }
}

// A night level's intro raises its graves: each throws up its dust as the growing starts, then grows
// out of its mound to its full height and is drawn.
TEST_F(GridItemTest, GraveStones_GrowInTheLevelIntro)
{
    MakeStoneSheets();
    Board& board = NewAdventureBoard(11, 1);
    // The pointers are kept through all the ticks below, which works as long as the intro removes
    // no grave.
    std::vector<GridItem*> graves;
    for (GridItem& item : board.mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_GRAVESTONE)
            graves.push_back(&item);
    }
    ASSERT_FALSE(graves.empty());
    const auto drawnStones = [&] {
        RecordingImage screen(800, 600);
        Tavo::Graphics g(&screen);
        board.Draw(&g);
        return CallsOf(screen, IMAGE_TOMBSTONES).size();
    };
    for (int i = 0; i < 30000 && app.mGameScene == SCENE_LEVEL_INTRO && !board.mGravesGrowing; ++i)
    {
        // Cleared before every tick, so when the loop ends the list holds the sounds of the one
        // tick in which growing began. That lets the check below expect exactly one dirt sound per
        // grave.
        app.sounds.clear();
        Tick();
        // The intro includes the seed chooser, and the test makes the choice so that the intro can
        // go on to the graves.
        if (board.mCutScene->mSeedChoosing && app.mSeedChooserScreen != nullptr)
            TestSupport::ChooseSeedsAndStart(app, board, *app.mSeedChooserScreen);
        if (i % 100 == 0)
        {
            EXPECT_EQ(drawnStones(), 0u) << "no grave shows before it grows";
        }
    }
    ASSERT_TRUE(board.mGravesGrowing);
    EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), kSfxDirtRise), std::ptrdiff_t(graves.size()));
    // Each starts a little below 0, so that they do not all come up at once.
    const auto grown = [&] {
        // Graves that started earlier must stop at exactly 100 and wait there. If a counter ran
        // past it, the staggered graves would never all match at once.
        return std::all_of(graves.begin(), graves.end(), [](const GridItem* grave) { return grave->mCounter == 100; });
    };
    for (int i = 0; i < 300 && !grown(); ++i)
        Tick();
    EXPECT_TRUE(grown());
    EXPECT_EQ(drawnStones(), graves.size());
}

} // namespace
