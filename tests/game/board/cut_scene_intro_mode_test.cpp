#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/app/yarv_music_host.h"
#include "game/board/board.h"
#include "game/board/cut_scene.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/cut_scene_fixture.h"
#include "tests/support/recording_music.h"

namespace
{

using TestSupport::CutSceneFixture;

constexpr int32_t kScreenFlash = 81;
constexpr uint32_t kGreen = 0xFF30A040;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kLogo = 0xFFF0E010;
constexpr int kLogoWidth = 40;
constexpr int kLogoHeight = 20;

class CutSceneIntroModeTest : public CutSceneFixture
{
protected:
    void SetUp() override
    {
        CutSceneFixture::SetUp();
        app.mMusicPlayer = std::make_unique<MusicPlayer>(&music, &musicHost);
        MakeImage(IMAGE_KOL_LOGO, kLogoWidth, kLogoHeight, kLogo);
        screen.Create(800, 600);
    }

    void TearDown() override
    {
        CutSceneFixture::TearDown();
        app.mMusicPlayer.reset();
    }

    // The intro mode as the menu starts it for a new player.
    Board& IntroBoard()
    {
        Board& board = NewBoard(GAMEMODE_INTRO);
        app.mSoundEffectsMuted = false;
        return board;
    }

    int LivePlants(const Board& board) const
    {
        int count = 0;
        for (const Plant& plant : board.mPlants)
            count += plant.mDead ? 0 : 1;
        return count;
    }

    int LiveZombies(const Board& board) const
    {
        int count = 0;
        for (const Zombie& zombie : board.mZombies)
            count += zombie.mDead ? 0 : 1;
        return count;
    }

    // The screen as the board's drawing leaves it at the board's position: the ziro a flat green,
    // the intro's overlays on top.
    void DrawIntroAt(const Board& board)
    {
        uint32_t* bits = screen.GetBits();
        std::fill(bits, bits + 800 * 600, kGreen);
        screen.BitsChanged();
        Tavo::Graphics g(&screen);
        g.translateX = float(board.x);
        g.translateY = float(board.y);
        board.mCutScene->DrawIntro(&g);
    }

    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 800 + x]; }
    // The scaled drawing filters its picture: a flat colour may come back a few steps off.
    bool IsLogo(int x, int y)
    {
        const uint32_t p = Pixel(x, y);
        for (int shift : {0, 8, 16})
        {
            if (std::abs(int((p >> shift) & 0xFF) - int((kLogo >> shift) & 0xFF)) > 4)
                return false;
        }
        return true;
    }

    // Flashes made since the last update began: a flash without a definition dies in the update
    // that made it, and leaves the pool at the start of the next.
    int FlashesMade() const
    {
        int count = 0;
        for (const ParticleSystem& system : app.mEffectSystem->mParticleHolder->mParticleSystemPool)
        {
            if (system.mParticleType == kScreenFlash && system.mRenderOrder == 400000)
                ++count;
        }
        return count;
    }

    // What a player could see change: the script's time, the scroll, the pause, and every plant,
    // zombie and coin of the scene.
    std::vector<int64_t> Observed(const Board& board) const
    {
        std::vector<int64_t> seen = {Time(board), board.x, board.mPaused, int64_t(app.mGameScene.load()),
                                     int64_t(board.mCursorObject->mCursorType)};
        for (const Plant& plant : board.mPlants)
            seen.insert(seen.end(), {plant.mSeedType, plant.mColumn, plant.mRow, plant.mHealth, plant.mDead});
        for (const Zombie& zombie : board.mZombies)
            seen.insert(seen.end(), {zombie.mZombieType, zombie.mRow, int64_t(zombie.mPosX * 1000), zombie.mBodyHealth,
                                     zombie.mDead});
        for (const Coin& coin : board.mCoins)
            seen.insert(seen.end(), {coin.mType, int64_t(coin.mPosX), int64_t(coin.mPosY), coin.mCollected});
        return seen;
    }

    TestSupport::RecordingMusicInterface music;
    YarvMusicHost musicHost{app};
    Tavo::MemoryImage screen;
};

// One update of the intro mode as a test sees it afterwards.
struct Step
{
    int32_t time;
    int boardX;
    int32_t boardUpdates;
    bool muted;
    int flashes;
    int32_t fadeCounter;
    GameMode mode;
    GameScene scene;
};

TEST_F(CutSceneIntroModeTest, RunsItsScriptByTimeAndHandsOverToLevelOne)
{
    Board& intro = IntroBoard();
    EXPECT_EQ(app.mMusicPlayer->mCurTune, MUSIC_TUNE_POOL) << "tune 3 from order 94";
    size_t samplesBefore = app.samples.size();
    std::vector<Step> steps;
    uint64_t lastHash = 0;
    for (int i = 0; i < 2000 && app.mBoard == &intro; ++i)
    {
        Tick();
        if (app.mBoard == &intro)
            lastHash = BoardStateHash(intro);
        steps.push_back({Time(intro), intro.x, intro.mUpdates, app.mSoundEffectsMuted, FlashesMade(),
                         app.mMusicPlayer->mFadeCounter, app.mGameMode, app.mGameScene.load()});
        ASSERT_NE(app.mGameScene.load(), SCENE_ZOMBIES_WON) << "at " << Time(intro);
    }
    ASSERT_NE(app.mBoard, &intro) << "the intro never handed over";
    const auto at = [&](int32_t t) -> const Step& {
        for (const Step& step : steps)
        {
            if (step.time == t)
                return step;
        }
        ADD_FAILURE() << "no update at " << t;
        return steps.front();
    };

    // The script starts on the board's second update and then moves 10 a step, holds or no holds.
    EXPECT_EQ(steps[0].time, 0);
    EXPECT_EQ(steps[1].time, 10);
    for (size_t i = 2; i < steps.size(); ++i)
        ASSERT_EQ(steps[i].time, steps[i - 1].time + 10) << i;
    EXPECT_EQ(steps.back().time, CutScene::kIntroModeEndTime);

    // The scene is set up at 10 with a second of play behind it, run inside that one update.
    EXPECT_EQ(at(10).boardUpdates, steps[0].boardUpdates + 1 + 100);
    EXPECT_EQ(at(20).boardUpdates, at(10).boardUpdates + 1);

    struct Expect
    {
        int32_t time;
        int boardX;
    };
    // The ziro scrolls from x 100 to -100 between 5890 and 11890.
    for (const Expect& e : {Expect{10, 100}, Expect{5890, 100}, Expect{8890, 0}, Expect{11890, -100},
                            Expect{13880, -100}})
    {
        SCOPED_TRACE(e.time);
        EXPECT_EQ(at(e.time).boardX, e.boardX);
    }
    // Muted from the set-up on; only the flash and the siren are heard, each once at its time.
    for (const Step& step : steps)
    {
        if (step.time >= 10)
        {
            ASSERT_TRUE(step.muted) << step.time;
        }
    }
    std::vector<int> heard;
    for (size_t i = samplesBefore; i < app.samples.size(); ++i)
    {
        if (!app.sampleMuted[i])
            heard.push_back(app.samples[i]);
    }
    EXPECT_EQ(heard, (std::vector<int>{kHugeWave, kSiren}));
    EXPECT_EQ(at(5890).flashes, 0);
    EXPECT_EQ(at(5900).flashes, 1);
    // The music fades over 250 updates from 10890; the fade's own step runs in the same update.
    EXPECT_EQ(at(10880).fadeCounter, 0);
    EXPECT_EQ(at(10890).fadeCounter, 249);

    // The scene played the same in every build up to its last update.
    EXPECT_EQ(lastHash, 455099061318915430u);

    // At 13890 the adventure's first level starts afresh on a new board, in its intro.
    EXPECT_EQ(at(13880).mode, GAMEMODE_INTRO);
    EXPECT_EQ(steps.back().mode, GAMEMODE_ADVENTURE);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mBoard->mLevel, 1);
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
    EXPECT_EQ(app.widgetManager->focusWidget, app.mBoard);
    app.ProcessSafeDeleteList();
    EXPECT_FALSE(app.mSoundEffectsMuted) << "the muting board is gone";
}

TEST_F(CutSceneIntroModeTest, SetsUpItsSceneOnAnEmptiedBoard)
{
    Board& intro = IntroBoard();
    Tick();
    // Left-overs of anything before: all of it goes.
    PutPlant(intro, PEASHOOTER, 8, 0);
    ASSERT_NE(intro.AddZombieInRow(ZOMBIE, 3, 0), nullptr);
    intro.AddCoin(300, 300, COIN_SUN, 0);
    app.mSoundEffectsMuted = false;
    Tick();
    ASSERT_EQ(Time(intro), 10);
    EXPECT_TRUE(app.mSoundEffectsMuted);
    EXPECT_EQ(LivePlants(intro), 28);
    EXPECT_EQ(LiveZombies(intro), 16);
    EXPECT_EQ(intro.mCoins.LiveCount(), 0u);
    EXPECT_EQ(intro.mZiroMowers.LiveCount(), 0u);
    for (const Plant& plant : intro.mPlants)
        EXPECT_FALSE(plant.mColumn == 8 && plant.mRow == 0) << "the old plant stayed";

    struct Placed
    {
        int32_t row;
        int32_t type;
        int32_t x;
    };
    // Every zombie where the table puts it, in its row's order, having walked at most a second.
    const Placed placed[] = {
        {0, ZOMBIE, 460},         {0, FOOTBALL_ZOMBIE, 680},   {0, CONEHEAD_ZOMBIE, 730}, {0, ZOMBIE, 810},
        {1, CONEHEAD_ZOMBIE, 670}, {1, ZOMBIE, 740},           {1, ZOMBIE, 880},          {2, ZOMBIE, 500},
        {2, CONEHEAD_ZOMBIE, 680}, {3, BUCKETHEAD_ZOMBIE, 604}, {3, SNORKEL_ZOMBIE, 880},  {4, ZOMBIE, 600},
        {4, BUCKETHEAD_ZOMBIE, 690}, {4, ZOMBIE, 780},         {5, CATAPULT_ZOMBIE, 730}, {5, ZOMBIE, 590},
    };
    size_t n = 0;
    for (const Zombie& zombie : intro.mZombies)
    {
        ASSERT_LT(n, std::size(placed));
        const Placed& p = placed[n++];
        SCOPED_TRACE(n);
        EXPECT_EQ(zombie.mZombieType, p.type);
        EXPECT_EQ(zombie.mRow, p.row);
        EXPECT_EQ(zombie.mRenderOrder, 303004 + 10000 * p.row);
        EXPECT_LE(zombie.mPosX, float(p.x));
        EXPECT_GT(zombie.mPosX, float(p.x) - 100.0f);
        EXPECT_EQ(zombie.mFromWave, 0);
    }
}

TEST_F(CutSceneIntroModeTest, ClearingEmptiesEveryPoolAsFreeingAllAndSparesTheGuide)
{
    Board& board = PlayAdventure(3);
    PutPlant(board, PEASHOOTER, 2, 2);
    Zombie* zombie = board.AddZombieInRow(ZOMBIE, 2, 0);
    ASSERT_NE(zombie, nullptr);
    const uint32_t zombieId = board.mZombies.IdOf(zombie);
    board.AddCoin(300, 300, COIN_SUN, 0);
    ASSERT_NE(board.AddProjectile(300, 300, 300000, 2, PROJECTILE_PEA), nullptr);
    ASSERT_NE(board.mZiroMowers.Alloc(), nullptr);
    ParticleSystem* particles = CreateParticleSystem(kScreenFlash, 0, 0, 0);
    ASSERT_NE(particles, nullptr);
    app.GuideEnter();
    const uint32_t guide = app.mGuide.mGuideReanimId;
    ASSERT_NE(app.FindReanimation(guide), nullptr);
    Reanimation* other = AllocReanimation(app.mEffectSystem->mReanimationHolder.get(), 0, 0, 0, ReanimType(2));
    ASSERT_NE(other, nullptr);
    board.mPoolSparkleId = 1234;
    board.mIceX[2] = 300;
    board.mIceCountdown[2] = 500;

    board.mCutScene->ClearBoardForIntro();

    const auto emptied = [](const auto& pool, const char* name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pool.LiveCount(), 0u);
        EXPECT_EQ(pool.FreeHead(), 0u);
        EXPECT_EQ(pool.HighWater(), 0u);
    };
    emptied(board.mZombies, "zombies");
    emptied(board.mPlants, "plants");
    emptied(board.mCoins, "coins");
    emptied(board.mProjectiles, "projectiles");
    emptied(board.mGridItems, "grid items");
    emptied(board.mZiroMowers, "mowers");
    EXPECT_EQ(board.mZombies.Find(zombieId), nullptr) << "an old id names nothing";
    // The next zombie takes slot 0 again, under a new id.
    Zombie* next = board.AddZombieInRow(ZOMBIE, 1, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(board.mZombies.IdOf(next) & 0xFFFF, 0u);
    EXPECT_NE(board.mZombies.IdOf(next), zombieId);
    EXPECT_TRUE(particles->mDead);
    EXPECT_EQ(CountParticles(kScreenFlash), 0);
    EXPECT_TRUE(other->mDead);
    EXPECT_NE(app.FindReanimation(guide), nullptr) << "the guide stays";
    EXPECT_FALSE(app.FindReanimation(guide)->mDead);
    EXPECT_EQ(board.mPoolSparkleId, 0u);
    EXPECT_EQ(board.mIceX[2], 800);
    EXPECT_EQ(board.mIceCountdown[2], 0);
}

// A board that refuses some of the scene's plants and zombies (its pools are full) leaves them out
// and places the rest.
TEST_F(CutSceneIntroModeTest, SkipsWhatTheBoardRefuses)
{
    Board& intro = IntroBoard();
    Tick();
    intro.mPlants.Init(5, "plants");
    intro.mZombies.Init(3, "zombies");
    Tick();
    ASSERT_EQ(Time(intro), 10);
    EXPECT_EQ(LivePlants(intro), 5);
    EXPECT_EQ(LiveZombies(intro), 3);
    for (const Zombie& zombie : intro.mZombies)
    {
        EXPECT_EQ(zombie.mRow, 0);
        EXPECT_EQ(zombie.mRenderOrder, 303004);
    }
    Tick(10);
    EXPECT_EQ(Time(intro), 110);
}

// The old board is deleted later; the update that replaced it must not go on with its play.
TEST_F(CutSceneIntroModeTest, ReplacedBoardStopsItsUpdate)
{
    Board& intro = IntroBoard();
    ASSERT_TRUE(RunUntil(intro, CutScene::kIntroModeEndTime - 10));
    const int32_t running = intro.mRunningTicks;
    const int32_t updates = intro.mUpdates;
    intro.Update();
    EXPECT_NE(app.mBoard, &intro);
    EXPECT_EQ(intro.mUpdates, updates + 1);
    EXPECT_EQ(intro.mRunningTicks, running) << "the replaced board played on";
}

// The intro's scene plays outside the playing scene: its coins move and the board's game clock
// runs, where a level's own intro holds both until play begins.
TEST_F(CutSceneIntroModeTest, ItsScenePlaysOnOutsideThePlayingScene)
{
    struct Case
    {
        const char* name;
        bool intro;
        bool plays;
    };
    for (const Case& c : {Case{"intro mode", true, true}, Case{"level intro", false, false}})
    {
        SCOPED_TRACE(c.name);
        Board& board = c.intro ? IntroBoard() : NewAdventureBoard(3, 1);
        if (c.intro)
        {
            ASSERT_TRUE(RunUntil(board, 1000));
        }
        ASSERT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
        Coin* coin = board.AddCoin(300, 60, COIN_SUN, 0);
        ASSERT_NE(coin, nullptr);
        const float y = coin->mPosY;
        const int32_t playTicks = board.mPlayTicks;
        board.UpdateGame();
        EXPECT_EQ(coin->mPosY != y, c.plays);
        EXPECT_EQ(board.mPlayTicks, playTicks + (c.plays ? 1 : 0));
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(CutSceneIntroModeTest, ClicksAndKeysChangeNothing)
{
    const auto run = [&](bool poke) {
        SeedRandom(kSeed);
        Board& intro = IntroBoard();
        std::vector<std::vector<int64_t>> seen;
        for (int i = 0; i < 1500 && app.mBoard == &intro; ++i)
        {
            if (poke && i % 50 == 7)
            {
                const int x = 100 + i % 600;
                const int y = 100 + i % 400;
                intro.MouseDownDispatch(x, y, 1);
                intro.MouseUpDispatch(x, y, 1);
                for (int key : {Tavo::kKeySpace, Tavo::kKeyEnter, Tavo::kKeyEscape, int('a')})
                    intro.KeyDown(key);
            }
            Tick();
            if (app.mBoard == &intro)
                seen.push_back(Observed(intro));
        }
        EXPECT_NE(app.mBoard, &intro);
        EXPECT_EQ(app.mGameMode, GAMEMODE_ADVENTURE);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        return seen;
    };
    const auto quiet = run(false);
    const auto poked = run(true);
    ASSERT_EQ(quiet.size(), poked.size());
    EXPECT_EQ(quiet.size(), size_t(CutScene::kIntroModeEndTime / 10));
    for (size_t i = 0; i < quiet.size(); ++i)
        ASSERT_EQ(quiet[i], poked[i]) << "update " << i;
}

TEST_F(CutSceneIntroModeTest, DrawsBlackThenTheLogoZoomThenFadesOut)
{
    Board& intro = IntroBoard();
    struct Case
    {
        int32_t time;
        // Corner of the screen, a point of the band left of the logo, the logo's middle.
        uint32_t corner;
        bool band;
        bool logo;
    };
    const Case cases[] = {
        {2000, kBlack, false, false},  {5500, kBlack, false, false}, {5890, kBlack, false, true},
        {5900, kGreen, true, true},    {8000, kGreen, true, true},   {11890, kBlack, false, false},
        {11900, kBlack, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(RunUntil(intro, c.time));
        DrawIntroAt(intro);
        EXPECT_EQ(Pixel(0, 0), c.corner);
        if (c.band)
        {
            // Black at half strength over the green.
            const uint32_t band = Pixel(100, 300);
            EXPECT_NEAR(int((band >> 8) & 0xFF), 0xA0 / 2, 2);
            EXPECT_EQ(Pixel(100, 100), kGreen) << "above the band";
        }
        EXPECT_EQ(IsLogo(400, 300), c.logo);
    }
}

// Halfway through the zoom (5700) the logo is drawn at twice its size: in whole numbers the zoom
// would still be at 5 and the logo would then jump to 1.
TEST_F(CutSceneIntroModeTest, LogoIsTwiceItsSizeHalfwayThroughTheZoom)
{
    Board& intro = IntroBoard();
    ASSERT_TRUE(RunUntil(intro, 5700));
    DrawIntroAt(intro);
    // The whole screen is black before 5891; the logo covers 80 by 40 about the middle (its
    // filtered edges left aside). At 5 it would cover 200 by 100, at 1 40 by 20.
    const int halfW = kLogoWidth;
    const int halfH = kLogoHeight;
    EXPECT_TRUE(IsLogo(400 - halfW + 2, 300));
    EXPECT_TRUE(IsLogo(400 + halfW - 3, 300));
    EXPECT_TRUE(IsLogo(400, 300 - halfH + 2));
    EXPECT_TRUE(IsLogo(400, 300 + halfH - 3));
    EXPECT_FALSE(IsLogo(400 - halfW - 3, 300));
    EXPECT_FALSE(IsLogo(400 + halfW + 2, 300));
    EXPECT_FALSE(IsLogo(400, 300 - halfH - 3));
    EXPECT_FALSE(IsLogo(400, 300 + halfH + 2));
    EXPECT_EQ(Pixel(0, 0), kBlack);
}

} // namespace
