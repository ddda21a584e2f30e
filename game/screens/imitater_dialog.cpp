/*
 * Lets the player pick which owned plant the seed chooser's imitater copies, by clicking a packet
 * in a grid. GetCellPosition decides where a seed type sits, and drawing, hit testing, the tooltip
 * and the click areas all go through it, so they stay aligned. Update refreshes the tooltip and
 * the cursor from the mouse position, while a click in MouseDownDispatch writes the choice into
 * the chooser and closes the dialog. Ownership, game mode and the chooser are asked of the
 * SeedChooserHost at the time of use, not cached.
 */
#include "game/screens/imitater_dialog.h"

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/rect.h"
#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/data/game_mode.h"
#include "game/services/game_button.h"
#include "game/screens/seed_chooser.h"
#include "game/screens/seed_chooser_host.h"
#include "game/services/tool_tip.h"
#include "game/screens/yarv_stone_button.h"
#include "game/units/plant.h"

namespace
{
constexpr int kDialogWidth = 500;
constexpr int kDialogHeight = 600;
constexpr int32_t kUnsuitableGrey = 115;
constexpr int32_t kFullBrightness = 255;
constexpr int32_t kArrowCursor = 0;
constexpr int32_t kHandCursor = 1;
constexpr int kYesNoButtons = 1;
} // namespace

ImitaterDialog::ImitaterDialog(GameDialogHost* dialogHost, SeedChooserHost& host)
    : YarvDialog(dialogHost, DIALOG_IMITATER, true, "[CHOOSE_SEED_TO_COPY]", "", "[DIALOG_BUTTON_OK]", kYesNoButtons),
      mHost(host)
{
    // Still unsized: the extra room makes it 500 by 600.
    CalcSize(kDialogWidth - width, kDialogHeight - height);
    mToolTip = MakeToolTip();
    clip = false;
    for (YarvStoneButton* button : {mYesButton.get(), mNoButton.get()})
    {
        if (button == nullptr)
            continue;
        // Hiding alone is not relied on: the button also stops taking the mouse, so it cannot
        // compete with the packets for a click.
        button->SetVisible(false);
        button->mouseVisible = false;
    }
}

ImitaterDialog::~ImitaterDialog()
{
    mToolTip.reset();
    Cleanup();
}

void ImitaterDialog::GetCellPosition(int32_t seedType, int32_t& cellX, int32_t& cellY) const
{
    // Eight cells to a row, 51 apart across and 71 down. At a width of 500, type 13 is column 5 of
    // row 1: x = 250 + 255 - 210 = 295 and y = 112 + 71 = 183.
    cellX = width / 2 + 51 * (seedType % 8) - 210;
    cellY = 112 + 71 * (seedType / 8);
}

int32_t ImitaterDialog::SeedHitTest(int32_t pointX, int32_t pointY) const
{
    for (int32_t i = 0; i < kNumCells; ++i)
    {
        // An unowned type leaves a hole in the grid, and a point inside that hole hits nothing.
        if (!mHost.HasSeedType(i))
            continue;
        int32_t cellX = 0;
        int32_t cellY = 0;
        GetCellPosition(i, cellX, cellY);
        if (Tavo::Rect{cellX, cellY, SeedChooserScreen::kPacketWidth, SeedChooserScreen::kPacketHeight}.Contains(
                pointX, pointY))
            return i;
    }
    return SEED_NONE;
}

// Restriction is stricter than NotRecommended: a restricted packet cannot be picked, while one
// that is merely not recommended is greyed and warned about but still works.
bool ImitaterDialog::IsRestricted(int32_t seedType) const
{
    return mHost.GetGameMode() == GAMEMODE_LAST_STAND && SeedChooserScreen::IsForbiddenInLastStand(seedType);
}

int32_t ImitaterDialog::NotRecommended(int32_t seedType) const
{
    const SeedChooserScreen* chooser = mHost.GetSeedChooser();
    return chooser != nullptr ? chooser->SeedNotRecommended(seedType) : 0;
}

void ImitaterDialog::UpdateToolTip()
{
    ToolTip& tip = *mToolTip;
    const Tavo::Point origin = GetAbsPos();
    // The host reports the mouse in its own coordinates, so the dialog's absolute position is
    // subtracted before the hit test. A mouse outside the window or an inactive host counts as no
    // hit, which hides the tip.
    const int32_t hit = mHost.IsMouseInWindow() && mHost.IsActive()
                            ? SeedHitTest(mHost.GetMouseX() - origin.x, mHost.GetMouseY() - origin.y)
                            : SEED_NONE;
    if (hit == SEED_NONE)
    {
        tip.mVisible = false;
        mToolTipSeed = SEED_NONE;
        return;
    }
    // The tip is rebuilt when the pointer reaches another packet, not on each update. Leaving the
    // grid resets mToolTipSeed, so coming back to the same packet builds it again.
    if (hit == mToolTipSeed)
        return;
    const int32_t flags = NotRecommended(hit);
    // One warning is shown at most, the strongest first: a ban beats any advice, and the nocturnal
    // bit beats the other bits even when several are set.
    if (IsRestricted(hit))
        tip.mWarningText = LookupText("[NOT_ALLOWED_ON_THIS_LEVEL]");
    else if (flags == NOT_RECOMMENDED_NONE)
        tip.mWarningText.clear();
    else if ((flags & NOT_RECOMMENDED_NOCTURNAL) != 0)
        tip.mWarningText = LookupText("[NOCTURNAL_WARNING]");
    else
        tip.mWarningText = LookupText("[NOT_RECOMMENDED_FOR_LEVEL]");
    tip.mTitle = Plant::GetNameString(IMITATER, hit);
    tip.mLabel = Plant::GetToolTip(hit);
    // Must follow the texts and precede the placing, because the centring below reads mWidth. A
    // tip 100 wider than a packet starts 50 to the left of the cell.
    tip.CalculateSize();
    int32_t cellX = 0;
    int32_t cellY = 0;
    GetCellPosition(hit, cellX, cellY);
    tip.mX = cellX + (SeedChooserScreen::kPacketWidth - tip.mWidth) / 2;
    tip.mY = cellY + SeedChooserScreen::kPacketHeight;
    tip.mVisible = true;
    mToolTipSeed = hit;
}

void ImitaterDialog::Update()
{
    // Calls the Widget base directly, so an Update of a class in between does not run here.
    Tavo::Widget::Update();
    MarkDirty();
    UpdateToolTip();
    const Tavo::Point origin = GetAbsPos();
    const int32_t hit = SeedHitTest(mHost.GetMouseX() - origin.x, mHost.GetMouseY() - origin.y);
    mHost.SetCursorSlot(hit != SEED_NONE && !IsRestricted(hit) ? kHandCursor : kArrowCursor);
}

void ImitaterDialog::Draw(Tavo::Graphics* g)
{
    YarvDialog::Draw(g);
    g->linearFilter = true;
    for (int32_t i = 0; i < kNumCells; ++i)
    {
        if (!mHost.HasSeedType(i))
            continue;
        int32_t cellX = 0;
        int32_t cellY = 0;
        GetCellPosition(i, cellX, cellY);
        // Grey covers both banned and merely unsuitable plants; the click code tells the two
        // apart.
        const bool grey = IsRestricted(i) || NotRecommended(i) != NOT_RECOMMENDED_NONE;
        DrawSeedPacket(g, float(cellX), float(cellY), IMITATER, i, 0.0f, grey ? kUnsuitableGrey : kFullBrightness,
                       true, false);
    }
    // Drawn last so that the tip lies over the packets below its own cell.
    mToolTip->Draw(g);
}

void ImitaterDialog::GetClickAreas(std::vector<Tavo::ClickArea>& areas) const
{
    if (!visible || !mouseVisible)
        return;
    const Tavo::Point at = GetAbsPos();
    for (int32_t i = 0; i < kNumCells; ++i)
    {
        // Leaves out the packets that MouseDownDispatch would ignore. The areas are in absolute
        // coordinates, unlike the cells, and carry the seed type as their id.
        if (!mHost.HasSeedType(i) || IsRestricted(i))
            continue;
        int32_t cellX = 0;
        int32_t cellY = 0;
        GetCellPosition(i, cellX, cellY);
        Tavo::ClickArea area;
        area.rect = Tavo::Rect{at.x + cellX, at.y + cellY, SeedChooserScreen::kPacketWidth,
                               SeedChooserScreen::kPacketHeight};
        area.id = int(i);
        areas.push_back(std::move(area));
    }
}

void ImitaterDialog::MouseDownDispatch(int pointX, int pointY, int clickCode)
{
    const int32_t hit = SeedHitTest(pointX, pointY);
    if (hit == SEED_NONE)
    {
        YarvDialog::MouseDownDispatch(pointX, pointY, clickCode);
        return;
    }
    // A click on a banned packet is swallowed: the dialog stays open and the base class does not
    // see it.
    if (IsRestricted(hit))
        return;
    // The chooser may have been killed under the dialog: then the dialog only closes itself.
    if (SeedChooserScreen* chooser = mHost.GetSeedChooser(); chooser != nullptr)
    {
        ChosenSeed& imitater = chooser->mChosenSeeds[IMITATER];
        // State, copied type and position are all set before FlyToBank gets the seed. With a full
        // bank the flight is skipped, but the imitater still keeps the new type in the chooser.
        imitater.mSeedState = SEED_IN_CHOOSER;
        imitater.mImitaterType = hit;
        chooser->GetSeedPositionInChooser(IMITATER, imitater.mX, imitater.mY);
        if (!chooser->IsBankFull())
            chooser->FlyToBank(imitater);
        chooser->UpdateImitaterButton();
    }
    // Deletes this dialog: nothing of it is touched afterwards.
    mHost.KillDialog(DIALOG_IMITATER);
}
