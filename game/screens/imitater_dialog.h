#pragma once

#include <cstdint>
#include <memory>

#include "game/screens/yarv_dialog.h"

class SeedChooserHost;
class ToolTip;

// The imitater's choice: a grid of imitater packets, one per basic plant the player owns. A click
// makes the seed chooser's imitater a copy of that plant and sends it to the bank; any key answer
// only closes the dialog.
class ImitaterDialog : public YarvDialog
{
public:
    static constexpr int32_t kNumCells = 40;

    ImitaterDialog(GameDialogHost* dialogHost, SeedChooserHost& host);
    ~ImitaterDialog() override;

    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void MouseDownDispatch(int x, int y, int clickCode) override;
    // The packets a click picks, over the dialog's own buttons.
    void GetClickAreas(std::vector<Tavo::ClickArea>& areas) const override;

    // The cell of a seed type in dialog coordinates; a type the player does not own still keeps
    // its place, so the grid never moves up.
    void GetCellPosition(int32_t seedType, int32_t& x, int32_t& y) const;
    // The first owned type whose cell holds the point (dialog coordinates), -1 none.
    int32_t SeedHitTest(int32_t x, int32_t y) const;
    void UpdateToolTip();

    SeedChooserHost& mHost;
    std::unique_ptr<ToolTip> mToolTip;
    int32_t mToolTipSeed = -1;

private:
    bool IsRestricted(int32_t seedType) const;
    // Not recommended bits of the current chooser; 0 without one.
    int32_t NotRecommended(int32_t seedType) const;
};
