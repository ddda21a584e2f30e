#pragma once

#include <cstdint>

class GameButton;
namespace Tavo
{
class WidgetManager;
}

// The seed chooser as the board sees it: the level's intro slides it in and out and hands it the
// focus, and the board's input and tool tips keep off it. The chooser screen implements it, so the
// board never needs the screen itself.
class SeedChooserView
{
public:
    // Where the chooser waits while it is not shown.
    static constexpr int32_t kHiddenY = 516;

    virtual ~SeedChooserView() = default;

    virtual bool IsChooserVisible() const = 0;
    // The point, in the chooser's parent's coordinates, is inside the chooser.
    virtual bool ChooserContains(int32_t x, int32_t y) const = 0;
    // The store, almanac or imitater button is under the mouse: the board shows no tool tip there.
    virtual bool IsMouseOverSideButton() const = 0;
    // The store or the almanac button is shown (tool tips keep above them).
    virtual bool HasStoreOrAlmanacButton() const = 0;
    // The imitater button is shown.
    virtual bool HasImitaterButton() const = 0;
    virtual void SetChooserMouseVisible(bool visible) = 0;
    // Keeps the chooser at the left edge and moves its top to y.
    virtual void MoveChooserTo(int32_t y) = 0;
    // The chooser's own menu button, which the intro slides in with it.
    virtual GameButton& GetChooserMenuButton() = 0;
    // The view-ziro hold at its click point: a click or key moves it on.
    virtual void EndViewZiroHold() = 0;
    virtual void FocusChooser(Tavo::WidgetManager& manager) = 0;
    // Above its siblings; nothing while it has no parent.
    virtual void BringChooserToFront() = 0;

protected:
    SeedChooserView() = default;
    SeedChooserView(const SeedChooserView&) = default;
    SeedChooserView& operator=(const SeedChooserView&) = default;
};
