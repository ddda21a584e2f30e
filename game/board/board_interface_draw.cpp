/*
 * Draws the board's interface in two layers: DrawUIBottom lays down the background's light
 * effects, the seed bank and the shovel or garden tools, and DrawUITop puts the progress meter,
 * level name, guide's speech, banner, held item and tool tip above them. The menu buttons go to
 * one layer or the other, as MenuButtonsAboveFog decides. What is shown follows from the game
 * mode, the scene and the challenge's state, whose counter slides the garden's controls away.
 * Tints and blending are set on copies of the graphics context, so they end with the copy.
 * DrawMenuButtons also stores button positions, so drawing changes state.
 */
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "effects/core/curves.h"
#include "effects/draw/draw_helpers.h"
#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene_host.h"
#include "game/board/level_rules.h"
#include "game/board/message_banner.h"
#include "game/board/zen_garden.h"
#include "game/data/coin_bank_layout.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/money_text.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"
#include "game/services/image_size.h"
#include "game/services/tool_tip.h"

namespace
{
const Tavo::Color kMeterTextColor(224, 187, 98, 255);
constexpr int32_t kShovelCursor = 6;
constexpr int32_t kGloveCursorPlant = 3;
constexpr int32_t kWheelbarrowCursorPlant = 5;
// Added to a tool's slot, this gives the cursor type that holds the tool: the watering can in slot
// 6 is cursor 9, the tree food in slot 14 is cursor 17. Both numberings have to stay in step.
constexpr int32_t kToolCursorOffset = 3;
constexpr int32_t kStoredCountBase = 1000;
constexpr int32_t kGoldenWateringCanItem = 13;
// The slide's counter goes from 50 down to 0, which is why the curves below take 50 as their start
// and 0 as their end.
constexpr int32_t kZenSlideTicks = 50;
// Tutorial steps of the garden whose element pulses.
constexpr TutorialState kPulseStoreButton = TutorialState(25);
constexpr TutorialState kPulseFertilizer = TutorialState(26);
constexpr TutorialState kPulseMenuButton = TutorialState(27);

// DrawZenToolBar walks these values in order, so they have to stay consecutive, with the next
// garden last because the loop ends there.
enum ZenToolSlot : int32_t
{
    ZEN_SLOT_WATERING_CAN = 6,
    ZEN_SLOT_FERTILIZER = 7,
    ZEN_SLOT_BUG_SPRAY = 8,
    ZEN_SLOT_PHONOGRAPH = 9,
    ZEN_SLOT_CHOCOLATE = 10,
    ZEN_SLOT_GLOVE = 11,
    ZEN_SLOT_MONEY_SIGN = 12,
    ZEN_SLOT_WHEELBARROW = 13,
    ZEN_SLOT_TREE_FOOD = 14,
    ZEN_SLOT_NEXT_GARDEN = 15,
};

bool IsMatchThree(GameMode mode)
{
    return mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST;
}

// The modes whose meter counts something of their own instead of waves.
bool IsCountingMode(GameMode mode)
{
    return mode == GAMEMODE_SLOT_MACHINE || mode == GAMEMODE_SQUIRREL || IsIZombieMode(mode);
}

void DrawImageAt(Tavo::Graphics* g, Tavo::Image* image, int x, int y)
{
    if (image != nullptr)
        g->DrawImage(image, x, y);
}

void DrawPulsing(Tavo::Graphics* g, int32_t playTicks, bool pulse, GameButton& button)
{
    if (!pulse)
    {
        button.Draw(g);
        return;
    }
    Tavo::Graphics lit(*g);
    const int32_t v = TutorialPulse(playTicks);
    lit.colorizeImages = true;
    lit.color = Tavo::Color(v, v, v, 255);
    button.Draw(&lit);
}

// The store keeps 1000 plus the number owned of the tools used up one at a time.
int32_t ToolsLeft(const PlayerProfile* profile, int32_t item)
{
    if (profile == nullptr)
        return 0;
    const int32_t value = profile->mPurchases[size_t(item)];
    // A stored 1005 means five left; 1000 and anything below it give 0.
    return value > kStoredCountBase ? value - kStoredCountBase : 0;
}

int32_t ConsumableItem(int32_t slot)
{
    switch (slot)
    {
    case ZEN_SLOT_FERTILIZER:
        return 14;
    case ZEN_SLOT_BUG_SPRAY:
        return 15;
    case ZEN_SLOT_CHOCOLATE:
        return 26;
    default:
        return 28;
    }
}
} // namespace

bool Board::IsProgressMeterShown() const
{
    const GameMode mode = Mode();
    // These modes show the meter even at zero progress, since this test comes before the one on
    // mProgressMeter.
    if (IsMatchThree(mode) || IsFinalBossLevel(mode, mLevel) || IsCountingMode(mode))
        return true;
    return mProgressMeter != 0 && !IsGoalBasedLevel(mode, mLevel) && mode != GAMEMODE_ZEN_GARDEN &&
           mode != GAMEMODE_TREE_OF_WISDOM && !IsSpookyPotsLevel(mode, mLevel);
}

// True while the next-stage countdown of a vase level runs with the guide present; DrawUITop uses
// it to show his speech outside the intro. Adventure level 35 is tested by number because its mode
// is plain adventure.
bool Board::IsPotLevelEnding() const
{
    const GameMode mode = Mode();
    const bool vases = IsSpookyPotsMode(mode) || (mode == GAMEMODE_ADVENTURE && mLevel == 35);
    const CutSceneHost* guide = mHost.GetCutSceneHost();
    return vases && mNextStageCountdown > 0 && guide != nullptr && guide->IsGuidePresent();
}

void Board::DrawUIBottom(Tavo::Graphics* g)
{
    if (mBackground == BACKGROUND_AQUARIUM)
    {
        // The cel number swings from 11 to 0 and back, one step every 8 ticks: tick 0 gives 11,
        // tick 88 gives 0 and tick 176 gives 11 again. So the waves never jump from the last cel
        // to the first.
        const int32_t n = std::abs((mPlayTicks / 8) % 22 - 11);
        Tavo::Graphics waves(*g);
        waves.drawMode = Tavo::DRAWMODE_ADDITIVE;
        const auto cel = [n](const Tavo::Image* image) {
            // The lower bound of 1 keeps the divisions below from dividing by zero. Cels are
            // numbered row by row: with 4 columns, cel 11 is column 3 of row 2.
            const int columns = std::max(image->celColumns, 1);
            return std::pair<int, int>(n % columns, n / columns);
        };
        if (Tavo::Image* side = IMAGE_WAVESIDE; side != nullptr)
        {
            const auto [column, row] = cel(side);
            waves.DrawImageCel(side, 0, 40, column, row);
            // The x scale of -1 mirrors the picture, so one picture serves both edges of the
            // 800-wide screen.
            DrawImageCel(&waves, side, 800, 40, column, row, -1.0f, 1.0f);
        }
        if (Tavo::Image* centre = IMAGE_WAVECENTER; centre != nullptr)
        {
            const auto [column, row] = cel(centre);
            for (const int x : {160, 320, 480})
                waves.DrawImageCel(centre, x, 40, column, row);
        }
    }
    if ((mBackground == BACKGROUND_GREENHOUSE || mBackground == BACKGROUND_AQUARIUM) &&
        IMAGE_BACKGROUND_GREENHOUSE_OVERLAY != nullptr)
    {
        Tavo::Graphics glass(*g);
        // Additive blending brightens what is already drawn. The overlay comes before the seed
        // bank so that the bank is not lit by it.
        glass.drawMode = Tavo::DRAWMODE_ADDITIVE;
        Tavo::Image* overlay = IMAGE_BACKGROUND_GREENHOUSE_OVERLAY;
        glass.DrawImageStretched(overlay, Tavo::Rect{0, 0, 800, 600},
                                 Tavo::Rect{0, 0, ImageWidth(overlay), ImageHeight(overlay)});
    }
    if (mHost.GetGameScene() != SCENE_ZOMBIES_WON && mSeedBank->mVisible)
    {
        // The bank draws from the context's origin, so the origin moves there and back; without
        // the second shift the shovel and buttons drawn next would be displaced.
        g->translateX += float(mSeedBank->mX);
        g->translateY += float(mSeedBank->mY);
        mSeedBank->Draw(g);
        g->translateX -= float(mSeedBank->mX);
        g->translateY -= float(mSeedBank->mY);
    }
    // The slot machine's message sits at the depth of the seed bank.
    if (mHost.GetGameScene() != SCENE_ZOMBIES_WON && mMessageBanner->mStyle == MESSAGE_STYLE_SLOT_MACHINE)
        mMessageBanner->Draw(g);
    DrawShovel(g);
    if (!MenuButtonsAboveFog())
        DrawMenuButtons(g);
}

// DrawUITop draws the buttons when this is true and DrawUIBottom when it is false, so both must
// use the same test or the buttons would appear twice or not at all.
bool Board::MenuButtonsAboveFog() const
{
    return mBackground == BACKGROUND_FOG && !IsStormyNightLevel(Mode(), mLevel) && Mode() != GAMEMODE_INVISIGHOUL;
}

void Board::DrawMenuButtons(Tavo::Graphics* g)
{
    if (Mode() == GAMEMODE_ZEN_GARDEN)
    {
        const bool sliding = mChallenge->mChallengeState == CHALLENGESTATE_ZEN_FADING;
        const int32_t counter = mChallenge->mChallengeStateCounter;
        // The position is stored in the button on each draw, so once the slide is over it returns
        // to -10. During the slide the menu button rises to -50 and the second button moves right
        // to 800.
        mMenuButton->mY =
            sliding ? CurveAnimateInt(kZenSlideTicks, 0, counter, -10, -50, CURVE_EASE_IN_OUT) : -10;
        if (mSecondButton != nullptr)
            mSecondButton->mX =
                sliding ? CurveAnimateInt(kZenSlideTicks, 0, counter, 678, 800, CURVE_EASE_IN_OUT) : 678;
    }
    DrawPulsing(g, mPlayTicks, mTutorialState == kPulseMenuButton, *mMenuButton);
    if (mSecondButton != nullptr && Mode() != GAMEMODE_LAST_STAND)
        DrawPulsing(g, mPlayTicks, mTutorialState == kPulseStoreButton, *mSecondButton);
}

int32_t Board::ToolBarStartX() const
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_SLOT_MACHINE || mode == GAMEMODE_SQUIRREL)
        return 600;
    // SetPacketCountForMode widens the bank by the same extension, so the shovel keeps its
    // distance from the bank's right end at any packet count.
    return 456 + SeedBankExtension(mSeedBank->mNumPackets);
}

void Board::DrawShovel(Tavo::Graphics* g)
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM)
    {
        DrawZenToolBar(g);
        return;
    }
    if (!mMenuButtonShown)
        return;
    const int32_t slotX = ToolBarStartX();
    DrawImageAt(g, IMAGE_SHOVELBANK, slotX, 0);
    // With the shovel in hand its slot stays on screen, empty.
    if (mCursorObject->mCursorType != kShovelCursor)
        DrawImageAt(g, IMAGE_SHOVEL, slotX - 7, -3);
}

void Board::DrawZenToolBar(Tavo::Graphics* g)
{
    const bool sliding = mChallenge->mChallengeState == CHALLENGESTATE_ZEN_FADING;
    // Each tool's y starts from this offset, so the bar moves as one, ending 72 pixels up; outside
    // the slide it is 0.
    const int32_t slide =
        sliding ? CurveAnimateInt(kZenSlideTicks, 0, mChallenge->mChallengeStateCounter, 0, -72, CURVE_EASE_IN_OUT)
                : 0;
    const PlayerProfile* profile = mHost.GetProfile();
    const int32_t cursor = mCursorObject->mCursorType;
    for (int32_t slot = ZEN_SLOT_WATERING_CAN; slot <= ZEN_SLOT_NEXT_GARDEN; ++slot)
    {
        if (!HasZenTool(slot))
            continue;
        if (slot == ZEN_SLOT_NEXT_GARDEN)
        {
            if (!mMenuButton->mHidden)
                DrawImageAt(g, IMAGE_ZEN_NEXTGARDEN, 566, slide);
            break;
        }
        const int32_t x = GetZenToolButtonX(slot);
        const int32_t y = slide;
        DrawImageAt(g, IMAGE_SHOVELBANK, x, y);
        if (cursor == slot + kToolCursorOffset)
            continue;
        switch (slot)
        {
        case ZEN_SLOT_WATERING_CAN:
        {
            const bool golden = profile != nullptr && profile->mPurchases[kGoldenWateringCanItem] != 0;
            DrawImageAt(g, golden ? IMAGE_WATERINGCANGOLD : IMAGE_WATERINGCAN, x - 2, y - 6);
            break;
        }
        case ZEN_SLOT_FERTILIZER:
        case ZEN_SLOT_BUG_SPRAY:
        case ZEN_SLOT_CHOCOLATE:
        case ZEN_SLOT_TREE_FOOD:
        {
            const int32_t count = ToolsLeft(profile, ConsumableItem(slot));
            Tavo::Graphics tool(*g);
            // The grey case comes first, so fertilizer that has run out does not pulse even on its
            // tutorial step. Tree food also turns grey when the tree cannot be fed, though its
            // count may be above 0.
            if (count == 0 || (slot == ZEN_SLOT_TREE_FOOD && !mChallenge->TreeOfWisdomCanFeed()))
            {
                const int shade = slot == ZEN_SLOT_FERTILIZER ? 96 : 128;
                tool.colorizeImages = true;
                tool.color = Tavo::Color(shade, shade, shade, 255);
            }
            else if (slot == ZEN_SLOT_FERTILIZER && mTutorialState == kPulseFertilizer)
            {
                const int32_t v = TutorialPulse(mPlayTicks);
                tool.colorizeImages = true;
                tool.color = Tavo::Color(v, v, v, 255);
            }
            if (slot == ZEN_SLOT_FERTILIZER)
                DrawImageAt(&tool, IMAGE_FERTILIZER, x - 6, y - 7);
            else if (slot == ZEN_SLOT_BUG_SPRAY)
                DrawImageAt(&tool, IMAGE_BUG_SPRAY, x, y - 1);
            else if (slot == ZEN_SLOT_CHOCOLATE)
                DrawImageAt(&tool, IMAGE_CHOCOLATE, x + 6, y + 4);
            else
                DrawImageAt(&tool, IMAGE_TREEFOOD, x - 6, y - 7);
            if (Tavo::_Font* font = FONT_GRIMHALL16; font != nullptr)
            {
                const std::string text = fmt::format("x{}", count);
                // The count goes to g and not to the tinted copy, so it stays white over a greyed
                // tool. It is right-aligned at x + 64, so more digits grow leftward.
                font->DrawString(g, x + 64 - font->StringWidth(text), y + 65, text, Tavo::Color(255, 255, 255, 255));
            }
            break;
        }
        case ZEN_SLOT_PHONOGRAPH:
            DrawImageAt(g, IMAGE_PHONOGRAPH, x + 2, y + 2);
            break;
        case ZEN_SLOT_GLOVE:
            // Carrying a plant by glove or wheelbarrow has its own cursor type, which the slot
            // test above does not match, so the glove is left out here.
            if (cursor != kGloveCursorPlant && cursor != kWheelbarrowCursorPlant)
                DrawImageAt(g, IMAGE_ZEN_GARDENGLOVE, x - 6, y - 4);
            break;
        case ZEN_SLOT_MONEY_SIGN:
            DrawImageAt(g, IMAGE_ZEN_MONEYSIGN, x - 5, y - 4);
            break;
        case ZEN_SLOT_WHEELBARROW:
            DrawWheelbarrow(g, slide);
            break;
        default:
            break;
        }
    }
}

void Board::DrawWheelbarrow(Tavo::Graphics* g, int32_t slide)
{
    const int32_t x = GetZenToolButtonX(ZEN_SLOT_WHEELBARROW);
    const int32_t y = slide;
    const ZenGarden* garden = mHost.GetZenGarden();
    const PottedPlant* load = garden != nullptr ? garden->GetPottedPlantInWheelbarrow() : nullptr;
    // A load the cursor has taken out is drawn there, not here.
    if (load == nullptr || mCursorObject->mCursorType == kWheelbarrowCursorPlant)
    {
        DrawImageAt(g, IMAGE_ZEN_WHEELBARROW, x - 7, y - 3);
        return;
    }
    const bool sliding = mChallenge->mChallengeState == CHALLENGESTATE_ZEN_FADING;
    // At rest a loaded wheelbarrow sits 7 pixels lower than an empty one, y + 4 against y - 3;
    // during the slide both use y - 3.
    DrawImageAt(g, IMAGE_ZEN_WHEELBARROW, x - 7, sliding ? y - 3 : y + 4);
    const float fx = float(x);
    const float fy = float(y);
    // A load can only have come from a garden, so garden is not null here. The scale falls from
    // 0.6 at age 1 to 0.4 for ages other than 1 and 2.
    if (load->mPlantAge == 1)
        garden->DrawPottedPlant(g, fx + 23.0f, fy - 8.0f, *load, 0.6f, true);
    else if (load->mPlantAge == 2)
        garden->DrawPottedPlant(g, fx + 28.0f, fy + 2.0f, *load, 0.5f, true);
    else
        garden->DrawPottedPlant(g, fx + 34.0f, fy + 12.0f, *load, 0.4f, true);
}

void Board::DrawCoinBank(Tavo::Graphics* g)
{
    const CutSceneHost* guideHost = mHost.GetCutSceneHost();
    const bool guide = guideHost != nullptr && guideHost->IsGuidePresent();
    if (mCoinBankCountdown <= 0 || (mHost.GetGameScene() != SCENE_PLAYING && !guide))
        return;
    Tavo::Image* bank = IMAGE_COINBANK;
    if (bank == nullptr)
        return;
    // The counter fades out over its last 15 ticks.
    const int alpha = int(std::clamp<int64_t>(int64_t(mCoinBankCountdown) * 17, 0, 255));
    const int y = 599 - ImageHeight(bank);
    // Taking off the board's x holds the bank at 450 on the screen while the board pans. The
    // member needs this->, since a plain x here would name the variable being declared.
    const int x = (Mode() == GAMEMODE_ZEN_GARDEN || guide) ? 450 - this->x : 57;
    Tavo::Graphics faded(*g);
    faded.colorizeImages = true;
    // With 10 ticks left alpha is 170; from 15 ticks up it is capped at 255.
    faded.color = Tavo::Color(255, 255, 255, alpha);
    faded.DrawImage(bank, x, y);
    const PlayerProfile* profile = mHost.GetProfile();
    Tavo::_Font* font = FONT_KELVARBOLD14;
    if (profile == nullptr || font == nullptr)
        return;
    const std::string money = FormatMoney(profile->mMoney);
    const Tavo::Color colour = kCoinBankMoneyColour;
    font->DrawString(&faded, x + kCoinBankMoneyRight - font->StringWidth(money), y + kCoinBankMoneyBaseline, money,
                     Tavo::Color(colour.red, colour.green, colour.blue, alpha));
}

void Board::DrawProgressMeter(Tavo::Graphics* g)
{
    Tavo::Image* meter = IMAGE_FLAGMETER;
    if (!IsProgressMeterShown() || meter == nullptr)
        return;
    const GameMode mode = Mode();
    const int cw = meter->GetCelWidth();
    const int ch = meter->GetCelHeight();
    g->DrawImageCel(meter, 600, 575, 0, 0);
    // The fill grows leftward from the meter's right end.
    const int e = CurveAnimateInt(0, 150, mProgressMeter, 0, 143, CURVE_LINEAR);
    // The filled cel lies one row below the empty one. Target and source x differ by exactly 600,
    // the meter's own x, so the fill lands on the matching part; at progress 150 it is 143 wide
    // and starts at cw + 450.
    g->DrawImageStretched(meter, Tavo::Rect{cw - e + 593, 575, e, ch}, Tavo::Rect{cw - e - 7, ch, e, ch});

    std::string caption;
    // The label is translated first and the finished line is looked up once more. Sun is clamped
    // before it gets here, so 2300 in the slot machine reads as 2000/2000.
    const auto counted = [](int32_t count, int32_t goal, const char* label) {
        return LookupText(fmt::format("{}/{} {}", count, goal, LookupText(label)));
    };
    if (IsMatchThree(mode))
        caption = counted(mChallenge->mChallengeScore, 75, "[MATCHES]");
    else if (mode == GAMEMODE_SQUIRREL)
        caption = counted(mChallenge->mChallengeScore, 7, "[SQUIRRELS]");
    else if (mode == GAMEMODE_SLOT_MACHINE)
        caption = counted(std::clamp(mSun, 0, 2000), 2000, "[SUN]");
    else if (mode == GAMEMODE_FISHCRYPT)
        caption = counted(std::clamp(mSun, 0, 1000), 1000, "[SUN]");
    else if (IsIZombieMode(mode))
        caption = counted(mChallenge->mChallengeScore, 5, "[BRAINS]");
    else if (ProgressMeterHasFlags())
        DrawProgressFlags(g, cw);
    if (!caption.empty() && FONT_DERADAVOZIRIDIZ12 != nullptr)
    {
        Tavo::_Font* font = FONT_DERADAVOZIRIDIZ12;
        font->DrawString(g, 600 + cw / 2 - font->StringWidth(caption) / 2, 589, caption, kMeterTextColor);
    }

    DrawImageAt(g, IMAGE_FLAGMETERLEVELPROGRESS, 638, 589);
    const bool noHead = IsMatchThree(mode) || mode == GAMEMODE_FISHCRYPT || IsCountingMode(mode) ||
                        IsFinalBossLevel(mode, mLevel);
    if (!noHead && IMAGE_FLAGMETERPARTS != nullptr)
    {
        // The head keeps to the fill's left end: at progress 0 it is at cw + 580 against the
        // fill's cw + 593, at 150 at cw + 445 against cw + 450.
        const int headX = cw + 580 - CurveAnimateInt(0, 150, mProgressMeter, 0, 135, CURVE_LINEAR);
        g->DrawImageCel(IMAGE_FLAGMETERPARTS, headX, 572, 0, 0);
    }
}

void Board::DrawProgressFlags(Tavo::Graphics* g, int meterCelWidth)
{
    Tavo::Image* parts = IMAGE_FLAGMETERPARTS;
    const int32_t perFlag = GetNumWavesPerFlag();
    if (parts == nullptr || perFlag <= 0)
        return;
    // Flags run from the meter's right end leftward.
    for (int32_t i = 1; i <= mNumWaves / perFlag; ++i)
    {
        const int32_t wave = i * perFlag;
        // Wave 0 would lie at the right end and the last wave lies at 606. With 20 waves and 10
        // per flag there are two flags, the first halfway and the second at 606; 25 waves also
        // give two, as the division drops the rest.
        const int x = CurveAnimateInt(0, mNumWaves, wave, meterCelWidth + 590, 606, CURVE_LINEAR);
        // A flag stays down before its wave, stands 14 pixels up once the wave is past, and during
        // its wave rises as mFlagRaiseCountdown runs from 100 to 0.
        int raise = 0;
        if (wave < mCurrentWave)
            raise = 14;
        else if (wave == mCurrentWave)
            raise = CurveAnimateInt(100, 0, mFlagRaiseCountdown, 0, 14, CURVE_LINEAR);
        g->DrawImageCel(parts, x, 571, 1, 0);
        g->DrawImageCel(parts, x, 572 - raise, 2, 0);
    }
}

void Board::DrawLevelName(Tavo::Graphics* g)
{
    const GameMode mode = Mode();
    std::string text;
    if (mode == GAMEMODE_ADVENTURE)
        text = LookupText("[LEVEL]") + " " + FormatStageNumber(mLevel);
    else if (const ChallengeDefinition* row = FindChallengeDefinition(mode))
    {
        text = row->mChallengeName;
        if (IsSurvivalMode(mode) || mode == GAMEMODE_LAST_STAND)
        {
            const int32_t flags = GetSurvivalFlagsCompleted();
            if (flags > 0)
            {
                const std::string count =
                    TranslateWithInt(flags == 1 ? "[ONE_FLAG]" : "[COUNT_FLAGS]", "{COUNT}", flags);
                // The name is translated on its own before the count is joined to it; names
                // without a suffix get their translation from the lookup near the end.
                text = fmt::format("{} - {}", LookupText(text),
                                   TranslateWithText("[FLAGS_COMPLETED]", "{FLAGS}", count));
            }
        }
        else if (mode == GAMEMODE_SPOOKY_POTS_ENDLESS || mode == GAMEMODE_I_ZOMBIE_ENDLESS)
        {
            // A stage counts towards the streak as soon as the countdown to the next one runs:
            // stage 3 shows 3 in play and 4 during the countdown.
            const int32_t streak = mChallenge->mSurvivalStage + (mNextStageCountdown > 0 ? 1 : 0);
            if (streak > 0)
                text = fmt::format("{} - {}", LookupText(text),
                                   TranslateWithInt("[ENDLESS_STREAK]", "{STREAK}", streak));
        }
    }
    Tavo::_Font* font = FONT_GRIMHALL16;
    if (text.empty() || font == nullptr)
        return;
    text = LookupText(text);
    // The meter starts at 600, so a right edge of 593 keeps the name clear of it.
    const int right = IsProgressMeterShown() ? 593 : 780;
    int y = 595;
    // The slide takes the name from 595 to 645, below the 600-high screen.
    if (mChallenge->mChallengeState == CHALLENGESTATE_ZEN_FADING)
        y += CurveAnimateInt(kZenSlideTicks, 0, mChallenge->mChallengeStateCounter, 0, 50, CURVE_EASE_IN_OUT);
    font->DrawString(g, right - font->StringWidth(text), y, text, kMeterTextColor);
}

void Board::DrawUITop(Tavo::Graphics* g)
{
    const GameMode mode = Mode();
    const GameScene scene = mHost.GetGameScene();
    if (MenuButtonsAboveFog())
        DrawMenuButtons(g);
    if (scene == SCENE_PLAYING || mode == GAMEMODE_TREE_OF_WISDOM)
    {
        DrawProgressMeter(g);
        DrawLevelName(g);
    }
    if (mode == GAMEMODE_LAST_STAND && mSecondButton != nullptr)
        mSecondButton->Draw(g);
    if (mode == GAMEMODE_INTRO)
        mCutScene->DrawIntro(g);
    if (scene == SCENE_LEVEL_INTRO || mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM ||
        IsPotLevelEnding())
    {
        // The bubble stays put on the screen while the board pans or shakes.
        Tavo::Graphics screen(*g);
        screen.translateX -= float(x);
        screen.translateY -= float(y);
        if (CutSceneHost* host = mHost.GetCutSceneHost())
            host->GuideDrawMessage(&screen);
    }
    // The banner; the slot machine's message sits lower, at the depth of the seed bank.
    if (mMessageBanner->mStyle != MESSAGE_STYLE_SLOT_MACHINE)
        mMessageBanner->Draw(g);
    // The held item, above the banner.
    if (mCursorObject->mVisible)
    {
        // The cursor object draws from its own corner; the shift is undone because the tool tip
        // and debug output use the same context.
        g->translateX += float(mCursorObject->mX);
        g->translateY += float(mCursorObject->mY);
        mCursorObject->Draw(g);
        g->translateX -= float(mCursorObject->mX);
        g->translateY -= float(mCursorObject->mY);
    }
    if (mToolTip != nullptr)
        mToolTip->Draw(g);
    // The debug output comes last so that the rest of this layer does not cover it.
    DrawDebugText(g);
    DrawDebugRects(g);
}
