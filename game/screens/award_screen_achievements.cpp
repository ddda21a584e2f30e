/*
 * Collects the achievements the player has earned but not yet been told of and raises them line by
 * line from below the screen. The list is built first, and its entry count fixes both the timing
 * and the resting place of each line. While it shows, the two regular buttons are hidden and their
 * earlier state is kept in the screen, to be put back when the player continues. The continue
 * button appears once the last line has landed, and it leads either to the covered award or
 * straight on to the next screen.
 */
#include <string>

#include "effects/core/curves.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/achievement_table.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/screens/award_screen.h"
#include "game/screens/award_screen_host.h"

namespace
{
// Line n starts rising at tick kFirstStartTick + kTickPitch n and lands kRiseTicks later.
constexpr int32_t kFirstStartTick = 150;
constexpr int32_t kRiseTicks = 100;
constexpr int32_t kTickPitch = 100;
// The lines are centred on this y, kLinePitch apart.
constexpr int32_t kListCentreY = 284;
constexpr int32_t kLinePitch = 76;

constexpr int kIconCel = 70;
constexpr int kIconsPerSheetRow = 7;
constexpr int kIconX = 220;
constexpr int kNameCentreX = 450;
constexpr int kTitleY = 58;
constexpr Tavo::Color kTitleColour{220, 220, 220, 255};
constexpr Tavo::Color kNameColour{224, 187, 98, 255};
constexpr Tavo::Color kWhite{255, 255, 255, 255};
constexpr int kCentredLines = 5;
} // namespace

// Walks the achievement ids in order, so the lines stand in id order. An achievement is flagged as
// shown while it is being listed, which keeps it out of the next list.
void AwardScreen::BuildAchievementList()
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile != nullptr)
    {
        for (int32_t id = 0; id < NUM_ACHIEVEMENTS; ++id)
        {
            if (!profile->mAchievements[id] || profile->mAchievementsShown[id])
                continue;
            profile->mAchievementsShown[id] = true;
            // The size before the push is the new line's index: the third line has n = 2 and rises
            // from tick 350 to 450. Its target stays 0 until the number of lines is known.
            const int32_t n = int32_t(mAchievementEntries.size());
            mAchievementEntries.push_back(AwardAchievementEntry{id, kFirstStartTick + kTickPitch * n,
                                                                kFirstStartTick + kRiseTicks + kTickPitch * n, 0,
                                                                AwardAchievementEntry::kStartY,
                                                                AwardAchievementEntry::kStartY});
        }
    }
    // A missing profile also ends here, since nothing was listed; SaveDetails below relies on
    // that.
    if (mAchievementEntries.empty())
    {
        mShowAchievements = false;
        return;
    }
    const int32_t count = int32_t(mAchievementEntries.size());
    // Centres the block on kListCentreY by starting half a pitch higher for each line. Three lines
    // land at 284 - 38 * 3 = 170, 246 and 322, and their block ends at 398.
    for (int32_t k = 0; k < count; ++k)
        mAchievementEntries[size_t(k)].mTargetY = kListCentreY - (kLinePitch / 2) * count + kLinePitch * k;
    profile->SaveDetails();
}

// Call this once per list: a second call would record both buttons as hidden, and
// AchievementListContinue would then leave them so.
void AwardScreen::HideButtonsForList()
{
    mMainButtonWasShown = !mMainButton->mHidden;
    mMenuButtonWasShown = !mMenuButton->mHidden;
    mMainButton->mHidden = true;
    mMainButton->mDisabled = true;
    mMenuButton->mHidden = true;
    mMenuButton->mDisabled = true;
    mContinueButton->SetLabel("[CONTINUE_BUTTON]");
}

// Needs at least one entry, because it looks at the last one. A line whose start tick has not come
// keeps waiting at kStartY.
void AwardScreen::UpdateAchievementList()
{
    ++mAchievementTick;
    for (AwardAchievementEntry& entry : mAchievementEntries)
    {
        if (entry.mStartTick <= mAchievementTick)
            entry.mY = CurveAnimateInt(entry.mStartTick, entry.mEndTick, mAchievementTick, entry.mStartY,
                                       entry.mTargetY, CURVE_EASE_IN_OUT);
    }
    // The last line starts latest, so the whole list is in place when it lands. The comparison is
    // exact and counts on the curve ending on mTargetY itself.
    const AwardAchievementEntry& last = mAchievementEntries.back();
    if (last.mY == last.mTargetY)
    {
        mContinueButton->mHidden = false;
        mContinueButton->mDisabled = false;
    }
}

void AwardScreen::DrawAchievementList(Tavo::Graphics* g)
{
    g->colorizeImages = true;
    g->color = kWhite;
    g->FillRect(0, 0, width, height);
    g->colorizeImages = false;
    if (IMAGE_CHALLENGE_BACKGROUND != nullptr)
        g->DrawImage(IMAGE_CHALLENGE_BACKGROUND, 0, 0);

    if (Tavo::_Font* font = FONT_GRIMHALL28)
    {
        const std::string title = LookupText(mHost.GetString("ACHIEVEMENTS_TITLE", "ACHIEVEMENTS"));
        font->DrawString(g, 400 - font->StringWidth(title) / 2, kTitleY, title, kTitleColour);
    }
    for (const AwardAchievementEntry& entry : mAchievementEntries)
    {
        const AchievementDefinition& achievement = AchievementTable[size_t(entry.mId)];
        if (IMAGE_ACHEESEMENTS_ICONS != nullptr)
        {
            // The cels are 70 pixels square whatever cel grid the sheet declares.
            const Tavo::Rect cel{(entry.mId % kIconsPerSheetRow) * kIconCel, (entry.mId / kIconsPerSheetRow) * kIconCel,
                                 kIconCel, kIconCel};
            g->DrawImageStretched(IMAGE_ACHEESEMENTS_ICONS, Tavo::Rect{kIconX, entry.mY + 10, kIconCel, kIconCel},
                                  cel);
        }
        if (Tavo::_Font* font = FONT_DERADAVOZIRIDIZ15)
        {
            const std::string name = LookupText(std::string(achievement.mName) + " Earned!");
            font->DrawString(g, kNameCentreX - font->StringWidth(name) / 2, entry.mY + 25, name, kNameColour);
        }
        if (FONT_DERADAVOZIRIDIZ12 != nullptr)
            DrawTextInRect(g, achievement.mDescription, Tavo::Rect{300, entry.mY + 20, 300, 60},
                           FONT_DERADAVOZIRIDIZ12, kWhite, kCentredLines);
    }
}

// With the achievements kind there is no award underneath, so the list leads to the next adventure
// level or back to the challenge page of the mode just played.
void AwardScreen::AchievementListContinue()
{
    if (mAwardKind == AWARD_KIND_ACHIEVEMENTS)
    {
        // The screen is only taken out of the widget tree here and deleted later, so mHost can
        // still be used below.
        mHost.KillAwardScreen();
        const GameMode mode = mHost.GetGameMode();
        if (mode == GAMEMODE_ADVENTURE)
            mHost.StartGame(GAMEMODE_ADVENTURE, false);
        else
            mHost.ShowChallengeScreen(ReturnPageOfMode(mode));
        return;
    }
    // A button that was hidden before the list comes back hidden and disabled.
    mMainButton->mHidden = !mMainButtonWasShown;
    mMainButton->mDisabled = !mMainButtonWasShown;
    mMenuButton->mHidden = !mMenuButtonWasShown;
    mMenuButton->mDisabled = !mMenuButtonWasShown;
    mContinueButton->mHidden = true;
    mContinueButton->mDisabled = true;
    // The award the list covered shows now, also the silver trophy of a first finish: its own
    // button leads on to the credits note.
    mShowAchievements = false;
}
