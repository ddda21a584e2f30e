// Boards of the sample set drawn whole into memory images and saved under screenshots/ for a look:
// a wave of zombies with their mowers, and the huge-wave warning's letters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/sample_app_scene.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "game/board/board.h"
#include "game/board/message_banner.h"
#include "game/board/ziro_mower.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tools/writers/png_writer.h"

namespace
{

class SampleBoardScene : public ::testing::Test
{
protected:
    // The board drawn over a black screen, saved under screenshots/ for a look.
    std::vector<uint32_t> DrawAndSave(Board& board, const std::string& name)
    {
        Tavo::MemoryImage& screen = scene.screen;
        const std::vector<uint32_t> black(800 * 600, 0xFF000000);
        screen.SetBits(black.data(), 800, 600, true);
        Tavo::Graphics g(&screen);
        board.DrawGameObjects(&g);
        const uint32_t* bits = screen.GetBits();
        std::vector<uint32_t> pixels(bits, bits + 800 * 600);
        std::filesystem::create_directories("screenshots");
        EXPECT_TRUE(Writers::WritePng("screenshots/" + name, 800, 600, pixels));
        return pixels;
    }

    static int CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int different = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            different += a[i] != b[i] ? 1 : 0;
        return different;
    }

    TestSupport::ScopedResourceGlobals globals;
    SampleAppScene scene{"tavo_test_board_scene"};
};

// One level, loaded once: the empty lawn, then a wave of zombies with their mowers (one driving),
// then the huge-wave warning's letters flying in over it, centred on the screen.
TEST_F(SampleBoardScene, AWaveOfZombiesTheirMowersAndTheHugeWaveLettersScreenshots)
{
    Board& board = *scene.PlayAdventureLevel(9);
    const std::vector<uint32_t> lawn = DrawAndSave(board, "empty_lawn.png");
    for (int32_t row = 0; row < 5; ++row)
        board.mZiroMowers.Alloc()->Init(row);
    const int32_t kinds[] = {ZOMBIE, CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE, NEWSPAPER_ZOMBIE, SCREEN_DOOR_ZOMBIE,
                             FLAG_ZOMBIE, FOOTBALL_ZOMBIE, DANCING_ZOMBIE};
    for (int32_t i = 0; i < 20; ++i)
    {
        Zombie* zombie = board.AddZombieInRow(kinds[i % 8], i % 5, 1);
        ASSERT_NE(zombie, nullptr);
        zombie->mPosX = 300.0f + float(i / 5) * 110.0f + float(i % 5) * 15.0f;
        zombie->mX = int32_t(zombie->mPosX);
        zombie->mY = int32_t(zombie->mPosY);
        zombie->mChillCountdown = i == 3 ? 100 : 0;
        zombie->mHypnotized = i == 7;
        zombie->UpdateReanim();
    }
    ZiroMower& mower = *board.mZiroMowers.RecordAt(2);
    mower.mState = MOWER_TRIGGERED;
    mower.mPosX = 120.0f;
    const std::vector<uint32_t> wave = DrawAndSave(board, "zombie_wave.png");
    EXPECT_GT(CountDifferent(lawn, wave), 100000);
    // The driving mower stands in its row left of the zombies.
    int mowerPixels = 0;
    for (int y = int(mower.mPosY) - 40; y < int(mower.mPosY) + 60; ++y)
        for (int x = 100; x < 250; ++x)
            mowerPixels += lawn[size_t(y * 800 + x)] != wave[size_t(y * 800 + x)] ? 1 : 0;
    EXPECT_GT(mowerPixels, 1000);

    board.mMessageBanner->SetText(LookupText("[ADVICE_HUGE_WAVE]"), MESSAGE_STYLE_HUGE_WAVE);
    ASSERT_GT(board.mMessageBanner->mLetterCount, 0);
    for (int i = 0; i < 60; ++i)
        board.mMessageBanner->Update();
    const std::vector<uint32_t> letters = DrawAndSave(board, "huge_wave_letters.png");
    // The letters stand across the middle of the screen, around y 330.
    int changed = 0;
    for (int y = 280; y < 360; ++y)
        for (int x = 250; x < 550; ++x)
            changed += wave[size_t(y * 800 + x)] != letters[size_t(y * 800 + x)] ? 1 : 0;
    EXPECT_GT(changed, 300);
    EXPECT_EQ(CountDifferent(std::vector<uint32_t>(wave.begin(), wave.begin() + 800 * 200),
                             std::vector<uint32_t>(letters.begin(), letters.begin() + 800 * 200)),
              0);
}

} // namespace
