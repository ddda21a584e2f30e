#pragma once

#include <string>
#include <vector>

#include "framework/graphics/rect.h"
#include "tests/tools/sampledata/screen_record.h"

namespace Tavo
{
class WidgetManager;
}

namespace TestSupport
{

// A button on the screen that answers clicks: visible, enabled, above any modal base.
struct ClickableButton
{
    Tavo::Rect rect; // on the screen
    std::string label;
    int id = 0;
    // The pictures the button draws for its states; empty for a button that draws itself.
    std::vector<const Tavo::Image*> images;
    // A spot a page answers on that nothing but the page's background shows (its highlight draws
    // only under the pointer): the finished screen must show something there.
    bool paintedSpot = false;
};

// One drawn screen as the checks read it.
struct DrawnScreen
{
    std::string name;
    const ScreenRecord* record = nullptr;
    std::vector<ClickableButton> buttons;
    // The rectangles of the dialogs on the screen: their frames' side pieces stay in sight.
    std::vector<Tavo::Rect> dialogs;
    int width = 800;
};

// Every spot the widget tree answers clicks on now, button widget or not: each widget above any
// modal base gives its own (Tavo::Widget::GetClickAreas); those off the screen answer no player.
std::vector<ClickableButton> FindClickableButtons(const Tavo::WidgetManager& manager);
// The visible dialogs of the widget tree, above any modal base.
std::vector<Tavo::Rect> FindDialogs(const Tavo::WidgetManager& manager);

// Each check gives one line per fault, naming the screen, the check's number, the picture or text,
// their rectangles and the measured value.

// 1. No picture's id label (the generator's writing on its placeholder) shows under a text.
std::vector<std::string> CheckNoLabelUnderText(const DrawnScreen& screen);
// 2. Every text stands at 3:1 or more against the screen under its glyphs, and so does each of
//    its characters against what lies under its own ink.
std::vector<std::string> CheckTextContrast(const DrawnScreen& screen);
// 3. A laid-out text breaks only between words; a button's caption stays on its pictures and off
//    the end caps of a three-piece button; no letter stands on a dialog frame's side piece.
std::vector<std::string> CheckBreaksAndCaptions(const DrawnScreen& screen);
// 4. The pictures drawn for a thing of the board (a shot, a particle, a small effect), each at most
//    a cell; what names the thing.
std::vector<std::string> CheckWithinCell(const std::string& screen, const std::string& what,
                                         const std::vector<PictureDraw>& pictures, int cellWidth, int cellHeight);
// 5. A clickable button shows a picture or caption of its own (not hovered), and no picture drawn
//    after it covers most of its pictures; no picture or fill drawn later covers a dialog frame's
//    side piece.
std::vector<std::string> CheckButtonsShowAndUncovered(const DrawnScreen& screen);

// 6. A clickable button's face pictures (their opaque pixels) and its caption (a text of its label)
//    lie within the rectangle it answers clicks on.
std::vector<std::string> CheckButtonsAnswerWhereTheyShow(const DrawnScreen& screen);
// 7. No picture drawn after a text covers part of its ink: a letter loses no ink to a later picture
//    while the rest of its text shows (a text wholly covered, or reaching under a dialog drawn over
//    it, belongs to a screen behind).
std::vector<std::string> CheckTextsUncovered(const DrawnScreen& screen);

std::string Describe(const Tavo::Rect& rect);

} // namespace TestSupport
