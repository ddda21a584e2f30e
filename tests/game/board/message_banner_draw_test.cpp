#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/graphics/graphics.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"
#include "tests/support/board_fixture.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

namespace
{
using TestSupport::BoardFixture;
using TestSupport::RecordingImage;
using TestSupport::TestFont;

class MessageBannerDrawTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        FONT_GRIMHALL28 = &bigFont;
        FONT_GRIMHALL16 = &smallFont;
    }

    // The banner drawn once into a recording screen.
    void DrawBanner(MessageBanner& banner)
    {
        screen.calls.clear();
        bigFont.calls.clear();
        smallFont.calls.clear();
        Tavo::Graphics g(&screen);
        banner.Draw(&g);
    }

    int CountFills(const Tavo::Rect& rect) const
    {
        return int(std::count_if(screen.calls.begin(), screen.calls.end(), [&](const RecordingImage::Call& call) {
            return call.op == "FillRect" && call.rect == rect && call.color == Tavo::Color(0, 0, 0, 128);
        }));
    }

    TestFont bigFont{10, 20, 28};
    TestFont smallFont{6, 12, 16};
    RecordingImage screen{800, 600};
};

// A band style fills its translucent band and centres its text in it, with an alpha that breathes
// between the style's lowest and 255 over 75 ticks.
TEST_F(MessageBannerDrawTest, BandStyles_FillTheirBandAndBreathe)
{
    struct Case
    {
        int32_t style;
        Tavo::Rect band;
    };
    Board& board = NewAdventureBoard(5, 1);
    MessageBanner& banner = *board.mMessageBanner;
    for (const Case& c : {Case{MESSAGE_STYLE_ADVICE, {0, 400, 800, 110}}, Case{MESSAGE_STYLE_TUTORIAL_LATER, {0, 476, 800, 100}},
                          Case{MESSAGE_STYLE_HINT_FAST, {0, 527, 800, 55}}, Case{MESSAGE_STYLE_BIG_MIDDLE, {0, 300, 800, 110}},
                          Case{MESSAGE_STYLE_ZEN_GARDEN_LONG, {0, 514, 800, 55}}, Case{MESSAGE_STYLE_ACHIEVEMENT, {0, 476, 800, 100}}})
    {
        SCOPED_TRACE(c.style);
        banner.SetText("Hello", c.style);
        int lowest = 255;
        int highest = 0;
        for (int32_t ticks = 0; ticks < 75; ++ticks)
        {
            board.mPlayTicks = ticks;
            DrawBanner(banner);
            ASSERT_EQ(CountFills(c.band), 1);
            ASSERT_EQ(bigFont.calls.size(), 1u);
            EXPECT_EQ(bigFont.calls[0].text, "Hello");
            EXPECT_EQ(bigFont.calls[0].color.red, 253);
            lowest = std::min(lowest, int(bigFont.calls[0].color.alpha));
            highest = std::max(highest, int(bigFont.calls[0].color.alpha));
        }
        EXPECT_EQ(lowest, 192);
        EXPECT_EQ(highest, 255);
    }
}

// The house name has no band and fades with its last 17 updates; nothing is drawn once the
// countdown is out.
TEST_F(MessageBannerDrawTest, HouseName_FadesOutWithoutABand)
{
    Board& board = NewAdventureBoard(5, 1);
    MessageBanner& banner = *board.mMessageBanner;
    banner.SetText("Home", MESSAGE_STYLE_HOUSE_NAME);
    for (const auto& [countdown, alpha] : {std::pair{250, 255}, std::pair{17, 255}, std::pair{10, 150}, std::pair{1, 15}})
    {
        SCOPED_TRACE(countdown);
        banner.mCountdown = countdown;
        DrawBanner(banner);
        ASSERT_EQ(bigFont.calls.size(), 1u);
        EXPECT_EQ(bigFont.calls[0].color.alpha, alpha);
        EXPECT_EQ(bigFont.calls[0].color, Tavo::Color(255, 255, 255, uint8_t(alpha)));
        EXPECT_TRUE(std::none_of(screen.calls.begin(), screen.calls.end(),
                                 [](const RecordingImage::Call& call) { return call.op == "FillRect"; }));
    }
    banner.mCountdown = 0;
    DrawBanner(banner);
    EXPECT_TRUE(bigFont.calls.empty());
    EXPECT_TRUE(screen.calls.empty());
}

// The slot machine's message is drawn in the small font with the seed bank, every other message
// with the top layer: one board frame draws each once.
TEST_F(MessageBannerDrawTest, TheBoardDrawsTheBannerOnceInItsLayer)
{
    Board& board = NewAdventureBoard(5, 1);
    app.mGameScene = SCENE_PLAYING;
    for (const auto& [style, font] : {std::pair{MESSAGE_STYLE_SLOT_MACHINE, &smallFont}, std::pair{MESSAGE_STYLE_ADVICE, &bigFont}})
    {
        SCOPED_TRACE(style);
        board.mMessageBanner->SetText("Spin", style);
        bigFont.calls.clear();
        smallFont.calls.clear();
        Tavo::Graphics g(&screen);
        board.DrawGameObjects(&g);
        // The level name shares the small font: only the message's own text is counted.
        const auto spins = [](const TestFont& f) {
            return std::count_if(f.calls.begin(), f.calls.end(), [](const auto& call) { return call.text == "Spin"; });
        };
        EXPECT_EQ(spins(*font), 1);
        EXPECT_EQ(spins(bigFont) + spins(smallFont), 1);
    }
    // While the zombies win, the seed bank's layer shows no slot machine message.
    app.mGameScene = SCENE_ZOMBIES_WON;
    board.mMessageBanner->SetText("Spin", MESSAGE_STYLE_SLOT_MACHINE);
    smallFont.calls.clear();
    Tavo::Graphics g(&screen);
    board.DrawGameObjects(&g);
    EXPECT_TRUE(std::none_of(smallFont.calls.begin(), smallFont.calls.end(),
                             [](const auto& call) { return call.text == "Spin"; }));
}

} // namespace
