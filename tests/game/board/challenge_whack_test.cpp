/*
 * Drives the rules of the whack-a-zombie levels: where graves come up, what a hammer swing hits,
 * and when zombies rise. The tests place graves, plants and zombies by hand, call the Challenge
 * methods directly, and read the outcome from the board's pools and from the sounds and samples
 * the app has recorded. Spawning runs on two counters, mZombieCountdown for the next wave and
 * mChallengeStateCounter for the next rising, which the tests set just short of the moment they
 * examine. Graves have to stand before a rising is due, because the zombies come out of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "game/save/saved_game.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{

constexpr int32_t kHammerReanim = 99;
// This and the other sound numbers are matched against what the app recorded, so they have to
// agree with the numbers the game plays.
constexpr int32_t kSwingSound = 47;
constexpr int32_t kShieldHitSound = 46;
constexpr int32_t kPlasticHitSound = 58;
constexpr int32_t kBonkSound = 48;
constexpr int32_t kPowParticle = 15;
constexpr int32_t kGraveRiseParticle = 20;
// SetUp stores this in SOUND_AWOOGA, so the siren can be picked out among the recorded samples.
constexpr int kAwooga = 101;

// The whack-a-zombie levels in play, their hammer's swing drawn from an animation of its own.
class WhackTest : public TestSupport::ChallengeRulesFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, so the animation and the sound number below are laid over
        // what it prepares.
        ChallengeRulesFixture::SetUp();
        WriteReanim(ReanimType(kHammerReanim), {{"anim_whack_zombie"}, {"anim_pot_open"}});
        SOUND_AWOOGA = kAwooga;
    }

    std::vector<GridItem*> Graves(Board& board) const
    {
        std::vector<GridItem*> graves;
        for (GridItem& item : board.mGridItems)
        {
            // A grave that has died can still sit in the pool, and the tests count right after
            // ClearGraves without a tick between, so dead items have to be skipped here.
            if (!item.mDead && item.mType == GRIDITEM_GRAVESTONE)
                graves.push_back(&item);
        }
        return graves;
    }

    void ClearGraves(Board& board)
    {
        // Walks the list Graves has already gathered, so killing a grave does not disturb a walk
        // over the pool.
        for (GridItem* grave : Graves(board))
            grave->Die();
    }

    // Places the grave without asking whether the cell can take one; the caller has to choose a
    // free cell. The assertion ends only this helper, not the test that called it.
    void AddGrave(Board& board, int32_t col, int32_t row)
    {
        GridItem* grave = board.mGridItems.Alloc();
        ASSERT_NE(grave, nullptr);
        grave->mType = GRIDITEM_GRAVESTONE;
        grave->mColumn = col;
        grave->mRow = row;
    }

    // Graves on every cell of the columns that can take one.
    void FillColumnsWithGraves(Board& board, int32_t first, int32_t last)
    {
        for (int32_t col = first; col <= last; ++col)
        {
            for (int32_t row = 0; row < kMaxGridSizeY; ++row)
            {
                // A cell that already holds a grave is refused, so columns partly filled before
                // get no second grave on a cell.
                if (board.CanAddGraveStoneAt(col, row))
                    AddGrave(board, col, row);
            }
        }
    }

    // The live zombies of the waves; the intro's street zombies stand apart.
    std::vector<Zombie*> LiveZombies(Board& board) const
    {
        std::vector<Zombie*> zombies;
        for (Zombie& zombie : board.mZombies)
        {
            // Street zombies carry a negative mFromWave, and killed ones may still be in the pool;
            // either would spoil the exact counts.
            if (!zombie.mDead && zombie.mFromWave >= 0)
                zombies.push_back(&zombie);
        }
        return zombies;
    }

    // A rising is due on this call: the clock stands in the middle of a wave, the rising counter at 1.
    void DueRising(Board& board, int32_t wave)
    {
        // The call counts the rising counter down from 1 to 0, which sets off the rising. A
        // countdown of 1000 keeps clear of the graves raised at 100 and of the last updates before
        // a wave, when nothing rises.
        board.mCurrentWave = wave;
        board.mZombieCountdown = 1000;
        board.mChallenge->mChallengeStateCounter = 1;
    }

    int CountParticles(int32_t type) const
    {
        int count = 0;
        for (const ParticleSystem& system : app.mEffectSystem->mParticleHolder->mParticleSystemPool)
        {
            if (!system.mDead && system.mParticleType == type)
                ++count;
        }
        return count;
    }
};

TEST_F(WhackTest, SetUp_RaisesNineGravesOnDistinctCellsOfColumnsThreeToEight)
{
    for (const auto& [mode, level] : {std::pair{GAMEMODE_WHACK_A_ZOMBIE, 0}, std::pair{GAMEMODE_ADVENTURE, 15}})
    {
        SCOPED_TRACE(int(mode) * 100 + level);
        Board& board = mode == GAMEMODE_ADVENTURE ? NewAdventureBoard(level, 1) : NewBoard(mode);
        const std::vector<GridItem*> graves = Graves(board);
        ASSERT_EQ(graves.size(), 9u);
        // A set drops repeats, so two graves on one cell would leave fewer than nine entries.
        std::set<std::pair<int32_t, int32_t>> cells;
        for (const GridItem* grave : graves)
        {
            EXPECT_GE(grave->mColumn, 3);
            EXPECT_LE(grave->mColumn, 8);
            EXPECT_GE(grave->mCounter, -49);
            EXPECT_LE(grave->mCounter, 0);
            // Each row lies 10000 above the one before it: row 0 gives 301003 and row 2 gives
            // 321003.
            EXPECT_EQ(grave->mRenderOrder, grave->mRow * 10000 + 301003);
            cells.insert({grave->mColumn, grave->mRow});
        }
        EXPECT_EQ(cells.size(), 9u);
    }
}

TEST_F(WhackTest, SpawnGraves_PrefersEmptyCellsAndKillsThePlantOnlyWhenNoneIsLeft)
{
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    ClearGraves(board);
    // Every free cell planted but one: the grave goes there.
    int32_t freeCol = -1;
    int32_t freeRow = -1;
    for (int32_t col = 3; col <= 8; ++col)
    {
        for (int32_t row = 0; row < kMaxGridSizeY; ++row)
        {
            if (!board.CanAddGraveStoneAt(col, row))
                continue;
            // Spares the first cell of column 6 that can take a grave; once freeCol is set, the
            // remaining cells are planted.
            if (freeCol < 0 && col == 6)
            {
                freeCol = col;
                freeRow = row;
                continue;
            }
            PutPlant(board, PEASHOOTER, col, row);
        }
    }
    ASSERT_GE(freeCol, 0);
    const int32_t planted = board.CountPlantsOfType(PEASHOOTER);
    EXPECT_EQ(board.mChallenge->SpawnGraves(1), 1);
    std::vector<GridItem*> graves = Graves(board);
    ASSERT_EQ(graves.size(), 1u);
    EXPECT_EQ(graves[0]->mColumn, freeCol);
    EXPECT_EQ(graves[0]->mRow, freeRow);
    EXPECT_EQ(board.CountPlantsOfType(PEASHOOTER), planted);

    // Only planted cells left: the two graves take two plants' cells and the plants die.
    EXPECT_EQ(board.mChallenge->SpawnGraves(2), 2);
    // The first grave has used up the spared cell, so each of these two has to cost exactly one
    // plant.
    EXPECT_EQ(board.CountPlantsOfType(PEASHOOTER), planted - 2);
    for (GridItem* grave : Graves(board))
        EXPECT_EQ(board.GetTopPlantAt(grave->mColumn, grave->mRow, TOPPLANT_ANY), nullptr);
}

TEST_F(WhackTest, SpawnGraves_PlacesNoMoreThanTheFreeCells)
{
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    ClearGraves(board);
    FillColumnsWithGraves(board, 3, 7);
    const size_t before = Graves(board).size();
    // Counts the open cells of column 8 by the board's own rule, so the expected number follows
    // the lawn in play and not a fixed row count.
    int32_t free8 = 0;
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
        free8 += board.CanAddGraveStoneAt(8, row) ? 1 : 0;
    ASSERT_GT(free8, 0);
    // Asks for far more graves than fit: the call has to stop when the cells run out and return
    // the number really placed.
    EXPECT_EQ(board.mChallenge->SpawnGraves(100), free8);
    EXPECT_EQ(Graves(board).size(), before + size_t(free8));
    EXPECT_EQ(board.mChallenge->SpawnGraves(3), 0);
}

TEST_F(WhackTest, SpawnRandomGrave_RisesInColumnsFourToEightAndSaysWhenNoneFits)
{
    Board& board = Play(GAMEMODE_SURVIVAL_NIGHT_NORMAL);
    ClearGraves(board);
    // Cleared so that the true value checked below must come from SpawnRandomGrave.
    board.mGravesGrowing = false;
    // Column 3 is left free: a random grave never takes it.
    FillColumnsWithGraves(board, 5, 8);
    int raised = 0;
    // With columns 5 to 8 full, only column 4 is open to a random grave, so there can be no more
    // successes than rows before the call returns false.
    while (board.mChallenge->SpawnRandomGrave())
    {
        ++raised;
        ASSERT_LE(raised, kMaxGridSizeY) << "the loop of raised graves must end";
    }
    EXPECT_GT(raised, 0);
    EXPECT_TRUE(board.mGravesGrowing);
    // Each raised grave brings one particle system, while those placed by AddGrave bring none, so
    // the two numbers must match.
    EXPECT_EQ(CountParticles(kGraveRiseParticle), raised);
    for (GridItem* grave : Graves(board))
        EXPECT_GE(grave->mColumn, 4);
    // Shows that the last refusal came from a full column and not from giving up early.
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
        EXPECT_FALSE(board.CanAddGraveStoneAt(4, row));
}

TEST_F(WhackTest, Swing_HitsWithinFortyFivePixelsOfTheHammerHead)
{
    // The reach is the straight distance from the hammer's head to the nearest point of the
    // rectangle. Offsets 27 and -36 give the square root of 729 + 1296 = 2025, exactly 45, a hit;
    // 28 and -36 give the root of 2080, about 45.6, a miss.
    struct Case
    {
        int32_t dx;
        int32_t dy;
        bool hit;
    };
    // Offsets from the hit rectangle's right edge and its top, beyond and above it.
    const Case cases[] = {
        {45, 10, true}, {46, 10, false}, {27, -36, true}, {28, -36, false}, {0, 60, true}, {-10, 30, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
        Zombie& zombie = AddZombie(board, ZOMBIE, 2);
        zombie.mPosX = 400.0f;
        // The tick lets the zombie take up its new position. The rectangle is read after it,
        // because the zombie may also have walked a little.
        Tick();
        const Tavo::Rect rect = zombie.GetHitRect();
        // Drops the sounds of the tick, so the counts below belong to the swing alone.
        app.sounds.clear();
        // The hammer's head meets the point 20 pixels above the press.
        const int32_t x = rect.x + rect.width + c.dx;
        const int32_t y = rect.y + c.dy + 20;
        board.mChallenge->WhackAZombieSwing(x, y);
        EXPECT_EQ(zombie.mDead, c.hit);
        // The swing is heard on a miss too; the bonk and the burst come only with a hit.
        EXPECT_EQ(CountSounds(kSwingSound), 1);
        EXPECT_EQ(CountSounds(kBonkSound), c.hit ? 1 : 0);
        EXPECT_EQ(CountParticles(kPowParticle), c.hit ? 1 : 0);
    }
}

TEST_F(WhackTest, Swing_KnocksHelmsByNineHundredAndTakesTheFrontZombie)
{
    struct Case
    {
        int32_t type;
        int32_t sound;
    };
    const Case cases[] = {{CONEHEAD_ZOMBIE, kPlasticHitSound}, {BUCKETHEAD_ZOMBIE, kShieldHitSound}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
        Zombie& helmed = AddZombie(board, c.type, 2);
        helmed.mPosX = 400.0f;
        Tick();
        const int32_t helm = helmed.mHelmHealth;
        const int32_t body = helmed.mBodyHealth;
        app.sounds.clear();
        const Tavo::Rect rect = helmed.GetHitRect();
        // The head lands 20 above the press, so 30 below the top puts it 10 pixels inside the
        // rectangle.
        board.mChallenge->WhackAZombieSwing(rect.x + 10, rect.y + 30);
        // The helm takes the blow; what it cannot take is lost, not passed to the body.
        EXPECT_FALSE(helmed.mDead);
        // A helm of 1000 would keep 100 and stay on; one of 400 would drop to 0 and come off, with
        // the other 500 points lost.
        EXPECT_EQ(helmed.mHelmHealth, std::max(0, helm - 900));
        EXPECT_EQ(helmed.mHelmType == HELMTYPE_NONE, helm <= 900);
        EXPECT_EQ(helmed.mBodyHealth, body);
        EXPECT_EQ(CountSounds(c.sound), 1);
        EXPECT_EQ(CountSounds(kBonkSound), 0);
    }

    // Two zombies under the hammer: the one drawn in front falls; a dying one is passed over.
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    Zombie& back = AddZombie(board, ZOMBIE, 1);
    Zombie& front = AddZombie(board, ZOMBIE, 2);
    Zombie& dying = AddZombie(board, ZOMBIE, 3);
    for (Zombie* zombie : {&back, &front, &dying})
        zombie->mPosX = 400.0f;
    Tick();
    dying.mPhase = PHASE_DYING;
    // The highest render order of the three would win the choice, so only its dying phase can rule
    // this zombie out. Both values are set after the tick, which could otherwise change them.
    dying.mRenderOrder = 900000;
    const Tavo::Rect rect = front.GetHitRect();
    board.mChallenge->WhackAZombieSwing(rect.x + 10, rect.y + 30);
    EXPECT_TRUE(front.mDead);
    EXPECT_FALSE(back.mDead);
    EXPECT_FALSE(dying.mDead);
}

TEST_F(WhackTest, Swing_RestartsTheHammerFromItsSwingThroughTheBoardsPress)
{
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    Reanimation* hammer = FindReanimationById(board.mCursorObject->mHammerAnimationId);
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->mAnimTime, 1.0f);
    // Goes in through the mouse press, not the swing itself, and expects true although no zombie
    // is under the hammer.
    EXPECT_TRUE(board.mChallenge->MouseDown(300, 300, 1, ChallengeHit{HIT_NONE, nullptr}));
    // The hammer rested at the end of its animation, 1.0; a press sets it back to 0.2 and not to
    // 0, so the first fifth is skipped.
    EXPECT_FLOAT_EQ(hammer->mAnimTime, 0.2f);
    EXPECT_EQ(CountSounds(kSwingSound), 1);
}

TEST_F(WhackTest, Spawning_RaisesGravesBeforeEachWaveUpToFive)
{
    struct Case
    {
        int standing;
        int added;
    };
    // The number added is 5 less those standing, but at least 1: with 1 standing 4 come, and with
    // 6 standing one still does.
    const Case cases[] = {{0, 5}, {1, 4}, {4, 1}, {6, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.standing);
        Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
        ClearGraves(board);
        // Fills column 8 from row 0 to row 4, then goes on in column 7, so the sixth grave stands
        // at column 7, row 0.
        for (int i = 0; i < c.standing; ++i)
            AddGrave(board, 8 - i / 5, i % 5);
        board.mCurrentWave = 1;
        // The call counts down first, so 101 becomes 100, the moment the graves are raised.
        board.mZombieCountdown = 101;
        board.mChallenge->WhackAZombieSpawning();
        EXPECT_EQ(int(Graves(board).size()), c.standing + c.added);
    }

    // Before the first wave no grave is added.
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    board.mCurrentWave = 0;
    board.mZombieCountdown = 101;
    board.mChallenge->WhackAZombieSpawning();
    EXPECT_EQ(Graves(board).size(), 9u);
}

TEST_F(WhackTest, Spawning_StartsEachWaveAndAnnouncesIt)
{
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    ASSERT_EQ(board.mNumWaves, 12);
    EXPECT_EQ(board.mZombieCountdown, 200);
    // 194 calls take the clock from 200 to 6. The next one brings it to 5, where the siren sounds,
    // and five more reach 0 and start the wave.
    for (int i = 0; i < 194; ++i)
        board.mChallenge->WhackAZombieSpawning();
    EXPECT_EQ(board.mZombieCountdown, 6);
    app.samples.clear();
    board.mChallenge->WhackAZombieSpawning();
    EXPECT_EQ(std::count(app.samples.begin(), app.samples.end(), kAwooga), 1);
    for (int i = 0; i < 5; ++i)
        board.mChallenge->WhackAZombieSpawning();
    EXPECT_EQ(board.mCurrentWave, 1);
    EXPECT_EQ(board.mZombieCountdown, 2000);
    EXPECT_EQ(board.mZombieCountdownStart, 2000);
    // The first rising comes at once.
    EXPECT_EQ(LiveZombies(board).size(), 1u);

    // The last wave: the risings wait 300 updates, then up to twenty come and the clock stops.
    board.mCurrentWave = 11;
    board.mZombieCountdown = 1;
    board.mChallenge->WhackAZombieSpawning();
    EXPECT_EQ(board.mCurrentWave, 12);
    // The wait is set to 300 and the same call already counts it down once.
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 299);
}

TEST_F(WhackTest, Spawning_NoZombieRisesInTheLastUpdatesBeforeAWave)
{
    for (const int32_t countdown : {299, 150, 2})
    {
        SCOPED_TRACE(countdown);
        Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
        DueRising(board, 1);
        // One is added because the call counts down before it decides, so the clock stands at the
        // listed value when the rising is considered.
        board.mZombieCountdown = countdown + 1;
        board.mChallenge->WhackAZombieSpawning();
        EXPECT_TRUE(LiveZombies(board).empty());
        // The rising counter is held at 1 and not used up, so the rising stays due.
        EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 1);
    }
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    DueRising(board, 1);
    // Becomes 300 within the call, the lowest value at which a zombie still rises.
    board.mZombieCountdown = 301;
    board.mChallenge->WhackAZombieSpawning();
    EXPECT_EQ(LiveZombies(board).size(), 1u);
}

TEST_F(WhackTest, Spawning_EarlyWavesRaiseOnePlainZombieQuicklyFromAGrave)
{
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    // Type, speed and delay ranges are checked over twenty risings, taking waves 1 and 2 in turn,
    // since a single draw would show little of a range.
    for (int rising = 0; rising < 20; ++rising)
    {
        SCOPED_TRACE(rising);
        // Clears the zombie of the rising before, so exactly one is left to find.
        for (Zombie* zombie : LiveZombies(board))
            zombie->DieNoLoot();
        DueRising(board, 1 + rising % 2);
        board.mChallenge->WhackAZombieSpawning();
        const std::vector<Zombie*> zombies = LiveZombies(board);
        ASSERT_EQ(zombies.size(), 1u);
        const Zombie& zombie = *zombies[0];
        EXPECT_EQ(zombie.mZombieType, ZOMBIE);
        EXPECT_EQ(zombie.mPhase, PHASE_RISING);
        EXPECT_EQ(zombie.mPhaseCountdown, 50);
        EXPECT_GE(zombie.mSpeed, 0.5f);
        EXPECT_LE(zombie.mSpeed, 1.0f);
        // It stands on a grave of its row.
        bool onGrave = false;
        // The zombie stands 25 pixels left of its grave's cell position; the row has to match as
        // well, as graves in other rows may share the column.
        for (GridItem* grave : Graves(board))
            onGrave |= grave->mRow == zombie.mRow && board.GridToPixelX(grave->mColumn, grave->mRow) - 25 == int32_t(zombie.mPosX);
        EXPECT_TRUE(onGrave);
        // The next rising: 100 to 200 updates away on the first wave.
        const int32_t next = board.mChallenge->mChallengeStateCounter;
        // Even risings are on wave 1, odd ones on wave 2, where the delay is a little shorter: 94
        // to 187 updates.
        EXPECT_GE(next, rising % 2 == 0 ? 100 : 94);
        EXPECT_LE(next, rising % 2 == 0 ? 200 : 187);
    }
}

TEST_F(WhackTest, Spawning_TheLastWaveRaisesHelmedZombiesFromEveryOpenGraveAndStops)
{
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    ClearGraves(board);
    for (int32_t row = 0; row < 5; ++row)
        AddGrave(board, 6, row);
    // A grave buster covers one grave: nothing rises there.
    PutPlant(board, GRAVE_BUSTER, 6, 2);
    DueRising(board, board.mNumWaves);
    board.mChallenge->WhackAZombieSpawning();
    const std::vector<Zombie*> zombies = LiveZombies(board);
    // Five graves less the covered one in row 2 leave four, each giving one zombie in the same
    // call.
    ASSERT_EQ(zombies.size(), 4u);
    for (const Zombie* zombie : zombies)
    {
        EXPECT_TRUE(zombie->mZombieType == CONEHEAD_ZOMBIE || zombie->mZombieType == BUCKETHEAD_ZOMBIE);
        EXPECT_NE(zombie->mRow, 2);
        EXPECT_GE(zombie->mSpeed, 0.5f);
        EXPECT_LE(zombie->mSpeed, 2.0f);
        EXPECT_EQ(zombie->mFromWave, board.mNumWaves);
    }
    // Both counters at 0 mark the end of the spawning; the call below has to leave them so.
    EXPECT_EQ(board.mZombieCountdown, 0);
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 0);
    // The spawning has ended: further ticks raise nothing and leave the clock alone.
    board.mChallenge->WhackAZombieSpawning();
    EXPECT_EQ(LiveZombies(board).size(), 4u);
    EXPECT_EQ(board.mZombieCountdown, 0);
}

TEST_F(WhackTest, Spawning_AFullZombiePoolEndsTheRising)
{
    Board& board = Play(GAMEMODE_WHACK_A_ZOMBIE);
    // The loop condition does the work: it takes slots until Alloc returns null and the pool is
    // full.
    while (board.mZombies.Alloc() != nullptr)
    {
    }
    const uint32_t live = board.mZombies.LiveCount();
    DueRising(board, board.mNumWaves);
    board.mChallenge->WhackAZombieSpawning();
    // The last wave wants many zombies but finds no slot, so the live count must not change, and
    // the rising still has to finish and stop the clock.
    EXPECT_EQ(board.mZombies.LiveCount(), live);
    EXPECT_EQ(board.mZombieCountdown, 0);
}

} // namespace
