// Boards of the sample set drawn whole into memory images and written out as PNG files:
// a wave of zombies with their mowers, and the huge-wave warning's letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/sample_app_scene.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "game/board/board.h"
#include "game/board/message_banner.h"
#include "game/board/ziro_mower.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tools/writers/png_writer.h"
#include "tests/support/temp_folder.h"

namespace
{

class SampleBoardScene : public ::testing::Test
{
protected:
    // The board drawn over a black screen, written out as a PNG file in the test's own folder.
    std::vector<uint32_t> DrawAndSave(Board& board, const std::string& name)
    {
        Tavo::MemoryImage& screen = scene.screen;
        const std::vector<uint32_t> black(800 * 600, 0xFF000000);
        screen.SetBits(black.data(), 800, 600, true);
        Tavo::Graphics g(&screen);
        board.DrawGameObjects(&g);
        const uint32_t* bits = screen.GetBits();
        std::vector<uint32_t> pixels(bits, bits + 800 * 600);
        EXPECT_TRUE(Writers::WritePng(shots.Join(name), 800, 600, pixels));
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
    TestSupport::TempFolder shots;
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

// The commonest pixel of a sample picture: its flat colour.
uint32_t FlatColourOf(Tavo::Image* image)
{
    auto* memory = dynamic_cast<Tavo::MemoryImage*>(image);
    if (memory == nullptr)
        return 0;
    const uint32_t* bits = memory->GetBits();
    std::map<uint32_t, int> counts;
    for (int i = 0; i < memory->width * memory->height; ++i)
        ++counts[bits[i]];
    uint32_t commonest = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
    {
        if (count > most)
            commonest = colour, most = count;
    }
    return commonest;
}

// The pixels of a box of the screen within a few steps of a colour.
int CountNear(const std::vector<uint32_t>& pixels, uint32_t colour, int left, int top, int width, int height)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, 600); ++y)
    {
        for (int x = std::max(left, 0); x < std::min(left + width, 800); ++x)
        {
            const uint32_t pixel = pixels[size_t(y * 800 + x)];
            bool near = true;
            for (int shift = 0; shift < 32; shift += 8)
                near = near && std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= 8;
            count += near ? 1 : 0;
        }
    }
    return count;
}

// An armed potato mine shows its light over its cell while the light's clip stands on a lit frame,
// and not while it stands on a dark one.
TEST_F(SampleBoardScene, AnArmedPotatoMineShowsItsLightOnItsLitFramesScreenshots)
{
    Board& board = *scene.PlayAdventureLevel(6);
    Plant* mine = board.AddPlant(2, 2, POTATO_MINE, SEED_NONE);
    ASSERT_NE(mine, nullptr);
    mine->mStateCountdown = 1;
    for (int i = 0; i < 2000 && mine->mState != PLANT_STATE_POTATO_ARMED; ++i)
        mine->Update();
    ASSERT_EQ(mine->mState, PLANT_STATE_POTATO_ARMED);
    Reanimation* light = FindReanimationById(mine->mLightReanimId);
    ASSERT_NE(light, nullptr);
    const uint32_t glow = FlatColourOf(IMAGE_POTATOMINE_PARTICLES);
    ASSERT_NE(glow, 0u);

    struct Case
    {
        float mTime;
        bool mLit;
        const char* mShot;
    };
    // Times within the light's clip of ten frames: its first frame is lit, its last ones dark.
    const Case cases[] = {{0.0f, true, "mine_light_on.png"}, {0.8f, false, "mine_light_off.png"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mShot);
        light->mAnimTime = c.mTime;
        // The body's update places what rides on its tracks.
        mine->Update();
        light->mAnimTime = c.mTime;
        const std::vector<uint32_t> pixels = DrawAndSave(board, c.mShot);
        const int lit = CountNear(pixels, glow, mine->mX - 20, mine->mY - 20, 120, 120);
        // Lit, the light's face shows: more than a quarter of its picture, inside the frame.
        if (c.mLit)
            EXPECT_GT(lit, IMAGE_POTATOMINE_PARTICLES->GetWidth() * IMAGE_POTATOMINE_PARTICLES->GetHeight() / 4);
        else
            EXPECT_EQ(lit, 0);
    }
}

} // namespace
