/*
 * Paints the award screen: either the achievement list or the award itself, then the buttons, then
 * a fade that covers them all. The award is chosen by kind, and a level award depends further on
 * the mode: the adventure goes by the next level, the other modes by the trophies held.
 * Backgrounds are painted before the pictures and texts that lie on them, so the order of the
 * calls matters. Pictures and fonts come from the resource globals, and the helpers here skip a
 * null one.
 */
#include <string>

#include "effects/core/curves.h"
#include "effects/draw/draw_helpers.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board_interface.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/data/game_mode.h"
#include "game/screens/award_screen.h"
#include "game/screens/award_screen_host.h"
#include "game/units/plant.h"

namespace
{
// Must match the value mFadeCounter starts from, or the fade would not begin fully opaque.
constexpr int32_t kFadeUpdates = 180;
constexpr Tavo::Color kTitleGold{213, 159, 43, 255};
constexpr Tavo::Color kNameWhite{255, 255, 255, 255};
constexpr Tavo::Color kDescriptionBlue{40, 50, 90, 255};
constexpr Tavo::Color kNoteTitle{255, 200, 0, 255};
constexpr int kCentredLines = 5;
constexpr int kScreenCentreX = 400;
// The pictures behind the notes are stretched far beyond the screen, so only their middle shows.
constexpr Tavo::Rect kNoteBackground{-700, -300, 2800, 1200};
constexpr Tavo::Rect kCreditsBackground{-900, -400, 2800, 1200};
constexpr Tavo::Point kNotePaper{80, 80};
constexpr int kPacketX = 350;
constexpr int kPacketY = 129;
constexpr float kPacketScale = 2.0f;
// Survival's trophies: the endless survival opens with the tenth.
constexpr int32_t kSurvivalTrophiesOpeningMore = 7;
constexpr int32_t kSurvivalTrophiesForEndless = 10;
constexpr int32_t kMiniGameTrophiesOpeningMore = 17;

// Expects text that has already been looked up, because the width is measured on the string as
// given. A text 120 wide starts at 400 - 60 = 340.
void DrawCentred(Tavo::Graphics* g, Tavo::_Font* font, const std::string& text, int y, const Tavo::Color& colour)
{
    if (font == nullptr)
        return;
    font->DrawString(g, kScreenCentreX - font->StringWidth(text) / 2, y, text, colour);
}

void DrawStretched(Tavo::Graphics* g, Tavo::Image* image, const Tavo::Rect& rect)
{
    if (image != nullptr)
        g->DrawImageSized(image, rect.x, rect.y, rect.width, rect.height);
}

void DrawAt(Tavo::Graphics* g, Tavo::Image* image, int x, int y)
{
    if (image != nullptr)
        g->DrawImage(image, x, y);
}

// A picture centred across the screen with its top at y.
void DrawCentredPicture(Tavo::Graphics* g, Tavo::Image* image, int y)
{
    if (image != nullptr)
        g->DrawImage(image, kScreenCentreX - image->GetWidth() / 2, y);
}

// The callers pair cel 0 with the silver trophy's texts and cel 1 with the gold one's.
void DrawSunflowerTrophy(Tavo::Graphics* g, int cel, float scale)
{
    if (IMAGE_SUNFLOWER_TROPHY != nullptr)
        DrawImageCelScaledF(g, IMAGE_SUNFLOWER_TROPHY, 325.0f, 65.0f, cel, scale, scale);
}

struct ItemAward
{
    // Compared with the next level, not the one just won: 5 is the award for winning level 4.
    int32_t mLevel;
    const char* mTitle;
    const char* mName;
    const char* mDescription;
    // The resource global, read when the award is drawn.
    Tavo::MemoryImage* const* mPicture;
    int mPictureY;
};

} // namespace

// Title and name are looked up here, while the description goes to DrawTextInRect as it is. The
// background covers the whole award, so callers draw their picture afterwards.
void DrawAwardTexts(Tavo::Graphics* g, const std::string& title, const std::string& name,
                    const std::string& description)
{
    DrawAt(g, IMAGE_AWARDSCREEN_BACK, 0, 0);
    DrawCentred(g, FONT_DERADAVOZIRIDIZ24, LookupText(title), 58, kTitleGold);
    DrawCentred(g, FONT_DERADAVOZIRIDIZ18YELLOW, LookupText(name), 326, kNameWhite);
    if (FONT_FENWABEX16 != nullptr)
        DrawTextInRect(g, description, Tavo::Rect{285, 360, 230, 90}, FONT_FENWABEX16, kDescriptionBlue,
                       kCentredLines);
}

void AwardScreen::Draw(Tavo::Graphics* g)
{
    g->linearFilter = true;
    if (mShowAchievements)
        DrawAchievementList(g);
    else
        DrawAward(g);
    mMainButton->Draw(g);
    mMenuButton->Draw(g);
    mContinueButton->Draw(g);
    // Last, so that the buttons fade in together with the award.
    DrawFade(g);
}

// The opacity falls evenly with the counter: 255 at 180, about half at 90 and nothing at 0, from
// where on the fill is skipped.
void AwardScreen::DrawFade(Tavo::Graphics* g)
{
    const int32_t alpha = CurveAnimateInt(kFadeUpdates, 0, mFadeCounter, 255, 0, CURVE_LINEAR);
    if (alpha <= 0)
        return;
    // The notes come out of black, the other awards and the achievement list out of white.
    const bool dark = mAwardKind == AWARD_KIND_CREDITS || mAwardKind == AWARD_KIND_HELP || ShowsNote();
    g->color = dark ? Tavo::Color{0, 0, 0, alpha} : Tavo::Color{255, 255, 255, alpha};
    g->FillRect(0, 0, width, height);
}

void AwardScreen::DrawAward(Tavo::Graphics* g)
{
    switch (mAwardKind)
    {
    case AWARD_KIND_CREDITS:
        // The blue tint is meant for the background alone, so it is switched off again before the
        // note is drawn.
        g->colorizeImages = true;
        g->color = Tavo::Color{125, 200, 255, 255};
        DrawStretched(g, IMAGE_BACKGROUND6BOSS, kCreditsBackground);
        g->colorizeImages = false;
        // A strip of black at a quarter of full opacity from y 525 down; its height runs past the
        // bottom edge of the screen.
        g->color = Tavo::Color{0, 0, 0, 64};
        g->FillRect(0, 525, 800, 600);
        DrawAt(g, IMAGE_ZOMBIE_NOTE, 75, 60);
        DrawStretched(g, IMAGE_CREDITS_ZOMBIENOTE, Tavo::Rect{149, 103, 475, 325});
        return;
    case AWARD_KIND_HELP:
        DrawStretched(g, IMAGE_BACKGROUND1, kNoteBackground);
        DrawAt(g, IMAGE_ZOMBIE_NOTE, kNotePaper.x, kNotePaper.y);
        DrawAt(g, IMAGE_ZOMBIE_NOTE_HELP, 131, 132);
        return;
    // Nothing to paint: this kind has only the list, which Draw paints instead while
    // mShowAchievements is set.
    case AWARD_KIND_ACHIEVEMENTS:
        return;
    case AWARD_KIND_LEVEL:
        if (mHost.GetGameMode() == GAMEMODE_ADVENTURE)
            DrawLevelAward(g);
        else
            DrawTrophyAward(g);
        return;
    }
}

// Holding all trophies outranks the mode just played. Otherwise the mode picks only the
// description, and the title, name and picture stay the same.
void AwardScreen::DrawTrophyAward(Tavo::Graphics* g)
{
    if (mHost.HasAllTrophies())
    {
        DrawAwardTexts(g, "[BEAT_GAME_MESSAGE1]", "[GOLD_SUNFLOWER_TROPHY]", "[BEAT_GAME_MESSAGE2]");
        DrawSunflowerTrophy(g, 1, 0.6f);
        return;
    }
    const GameMode mode = mHost.GetGameMode();
    std::string description;
    if (IsSurvivalMode(mode))
    {
        // Up to 7 trophies announce another survival level, exactly 10 announce the endless one,
        // and 8 or 9 ask for more.
        const int32_t trophies = mHost.CountTrophiesOnPage(CHALLENGE_PAGE_SURVIVAL);
        if (trophies <= kSurvivalTrophiesOpeningMore)
            description = "[YOU_UNLOCKED_A_SURVIVAL]";
        else if (trophies == kSurvivalTrophiesForEndless)
            description = "[YOU_UNLOCKED_ENDLESS_SURVIVAL]";
        else
            description = "[EARN_MORE_TROPHIES_FOR_ENDLESS_SURVIVAL]";
    }
    else if (IsSpookyPotsMode(mode))
    {
        // These modes are picked out first, so the puzzle branch below is left with the other
        // puzzles.
        description = "[UNLOCKED_ZOZIRUVORIR_LEVEL]";
    }
    else if (IsPuzzleMode(mode))
    {
        description = "[UNLOCKED_I_ZOMBIE_LEVEL]";
    }
    else if (mHost.CountTrophiesOnPage(CHALLENGE_PAGE_CHALLENGE) <= kMiniGameTrophiesOpeningMore)
    {
        // The remaining modes go by the mini-game page: 17 trophies still announce a new level,
        // while 18 only ask for more.
        description = "[CHALLENGE_UNLOCKED]";
    }
    else
    {
        description = "[GET_MORE_TROPHIES]";
    }
    DrawAwardTexts(g, "[GOT_TROPHY]", "[TROPHY]", description);
    DrawCentredPicture(g, IMAGE_TROPHY_HI_RES, 137);
}

// Tries the awards in order: the finished adventure, a zombies' note, a tool from the table, and a
// new plant for whatever level is left.
void AwardScreen::DrawLevelAward(Tavo::Graphics* g)
{
    const int32_t level = NextLevel();
    // Finishing the adventure brings the level back to 1. The level alone is not enough, as
    // NextLevel also gives 1 without a player.
    if (level == 1 && FinishedAdventure())
    {
        DrawAwardTexts(g, "[WIN_MESSAGE1]", "[SILVER_SUNFLOWER_TROPHY]", "[WIN_MESSAGE2]");
        DrawSunflowerTrophy(g, 0, 0.7f);
        return;
    }
    if (ShowsNote())
    {
        DrawNote(g, level);
        return;
    }
    // The tools and keys the adventure hands out, by the next level.
    static constexpr ItemAward kItems[] = {
        {5, "[GOT_SHOVEL]", "[SHOVEL]", "[SHOVEL_DESCRIPTION]", &IMAGE_SHOVEL_HI_RES, 137},
        {15, "[FOUND_ZIRO_ALMANAC]", "[ZIRO_ALMANAC]", "[ZIRO_ALMANAC_DESCRIPTION]", &IMAGE_ALMANAC, 160},
        {25, "[FOUND_KEYS]", "[KEYS]", "[KEYS_DESCRIPTION]", &IMAGE_CARKEYS, 160},
        {35, "[FOUND_TACO]", "[TACO]", "[TACO_DESCRIPTION]", &IMAGE_TACO, 160},
        {45, "[FOUND_WATERING_CAN]", "[WATERING_CAN]", "[WATERING_CAN_DESCRIPTION]", &IMAGE_WATERINGCAN, 160},
    };
    // Level 15 finds the almanac's row; level 7 has none and falls through to the new plant.
    for (const ItemAward& item : kItems)
    {
        if (item.mLevel != level)
            continue;
        DrawAwardTexts(g, item.mTitle, item.mName, item.mDescription);
        // The table outlives a single drawing, so it keeps the address of each global and the
        // picture is fetched only now, when it has been loaded.
        DrawCentredPicture(g, *item.mPicture, item.mPictureY);
        return;
    }
    DrawNewPlantAward(g);
}

// Draws nothing for a level outside its table, so the levels listed here have to cover those for
// which ShowsNote is true.
void AwardScreen::DrawNote(Tavo::Graphics* g, int32_t level)
{
    struct Note
    {
        int32_t mLevel;
        Tavo::Image* mBackground;
        Tavo::Image* mNote;
        Tavo::Point mAt;
    };
    // Built anew on each call, which lets it hold the picture pointers themselves, unlike the
    // static item table.
    const Note notes[] = {
        {10, IMAGE_BACKGROUND1, IMAGE_ZOMBIE_NOTE1, {131, 132}},
        {20, IMAGE_BACKGROUND2, IMAGE_ZOMBIE_NOTE2, {133, 127}},
        {30, IMAGE_BACKGROUND1, IMAGE_ZOMBIE_NOTE3, {120, 117}},
        {40, IMAGE_BACKGROUND2, IMAGE_ZOMBIE_NOTE4, {102, 117}},
        {50, IMAGE_BACKGROUND1, IMAGE_ZOMBIE_FINAL_NOTE, {114, 138}},
    };
    for (const Note& note : notes)
    {
        if (note.mLevel != level)
            continue;
        // From back to front: scenery, blank paper, the writing on it and the title.
        DrawStretched(g, note.mBackground, kNoteBackground);
        DrawAt(g, IMAGE_ZOMBIE_NOTE, kNotePaper.x, kNotePaper.y);
        DrawAt(g, note.mNote, note.mAt.x, note.mAt.y);
        DrawCentred(g, FONT_DERADAVOZIRIDIZ24, LookupText("[FOUND_NOTE]"), 70, kNoteTitle);
        return;
    }
}

void AwardScreen::DrawNewPlantAward(Tavo::Graphics* g)
{
    const int32_t seedType = NewPlantSeedType(NextLevel());
    DrawAwardTexts(g, "[NEW_PLANT]", Plant::GetNameString(seedType, SEED_NONE), Plant::GetToolTip(seedType));
    // Doubles the packet about its own top left corner, so it grows to the right and down while
    // the corner stays at 350, 129. The translation is added because the scale origin does not
    // include it.
    g->scaleX = kPacketScale;
    g->scaleY = kPacketScale;
    g->scaleOriginX = float(kPacketX) + g->translateX;
    g->scaleOriginY = float(kPacketY) + g->translateY;
    DrawSeedPacket(g, float(kPacketX), float(kPacketY), seedType, SEED_NONE, 0.0f, 255, true, false);
    // The buttons and the fade are drawn with the same graphics object next, so the scale must be
    // back at 1 by then.
    g->scaleX = 1.0f;
    g->scaleY = 1.0f;
    g->scaleOriginX = g->translateX;
    g->scaleOriginY = g->translateY;
}
