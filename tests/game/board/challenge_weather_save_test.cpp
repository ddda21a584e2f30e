#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/board/challenge.h"
#include "game/save/saved_game.h"
#include "tests/game/board/challenge_rules_fixture.h"
#include "tests/game/board/challenge_save_check.h"

namespace
{

// Levels saved in the middle of their own rules: the storm between and during flashes with rain
// splashing, whack-a-zombie with zombies rising from the graves, packets raining. The loaded level
// is compared with another load of the same file, not with the level that went on unsaved: the
// loaded records get their links back only once the board restores them after a load.
class ChallengeSaveTest : public TestSupport::ChallengeRulesFixture
{
};

TEST_F(ChallengeSaveTest, ALevelSavedMidRuleLoadsToTheSameStateAndPlaysOnAlike)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        int updates;
    };
    const Case cases[] = {
        {GAMEMODE_DARK_STORMY_NIGHT, 0, 1250},
        {GAMEMODE_ADVENTURE, 40, 700},
        {GAMEMODE_WHACK_A_ZOMBIE, 0, 2600},
        {GAMEMODE_ADVENTURE, 15, 2300},
        {GAMEMODE_ITS_RAINING_SEEDS, 0, 900},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.level));
        SeedRandom(kSeed);
        Board& board = Play(c.mode, c.level);
        Tick(c.updates);
        if (c.mode == GAMEMODE_WHACK_A_ZOMBIE || c.level == 15)
        {
            EXPECT_GT(board.mZombies.LiveCount(), 0u);
        }
        // Loaded twice from the same bytes and the same generator, the level plays on alike.
        ASSERT_EQ(&board, app.mBoard);
        TestSupport::ExpectSavedLevelPlaysOnAlike(app, [this](int updates) { Tick(updates); });
    }
}

TEST_F(ChallengeSaveTest, WeatherAndWhackLevelsGiveTheRecordedHashTwice)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        int updates;
        uint64_t recorded;
    };
    const Case cases[] = {
        {GAMEMODE_WHACK_A_ZOMBIE, 0, 2500, 0x0742afe3c5f8e3d7ull},
        {GAMEMODE_ADVENTURE, 15, 2500, 0x217844b7fcd3e183ull},
        {GAMEMODE_DARK_STORMY_NIGHT, 0, 1500, 0xd715997ca329b489ull},
        {GAMEMODE_ADVENTURE, 40, 1500, 0x5bb2bc057b47f892ull},
        {GAMEMODE_ITS_RAINING_SEEDS, 0, 1500, 0x2b293f4b04f205d7ull},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.level));
        uint64_t hashes[2] = {};
        for (uint64_t& hash : hashes)
        {
            app.KillBoard();
            app.ProcessSafeDeleteList();
            SeedRandom(kSeed);
            // What a lost run leaves behind: the next level seed it draws and its result, which the
            // next board keeps.
            app.mLevelSeed = kLevelSeed;
            app.mBoardResult = BOARDRESULT_NONE;
            app.mEffectSystem = std::make_unique<EffectSystem>();
            app.mEffectSystem->Init();
            Play(c.mode, c.level);
            Tick(c.updates);
            hash = BoardStateHash(*app.mBoard);
        }
        EXPECT_EQ(hashes[0], hashes[1]);
        EXPECT_EQ(hashes[0], c.recorded) << std::hex << hashes[0];
    }
}

} // namespace
