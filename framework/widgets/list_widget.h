#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/color.h"
#include "framework/widgets/scroll_listener.h"
#include "framework/widgets/widget.h"

namespace Tavo
{

class ListListener;
class ScrollControl;
class _Font;

// Indices into ListWidget::colors.
enum ListColor : int
{
    LISTCOLOR_BKG = 0,
    LISTCOLOR_OUTLINE = 1,
    LISTCOLOR_TEXT = 2,
    LISTCOLOR_HILITE_TEXT = 3,
    LISTCOLOR_SELECT = 4,
    LISTCOLOR_SELECT_TEXT = 5,
    LISTCOLOR_COUNT = 6,
};

// ListWidget::justification values.
enum ListJustify : int
{
    LISTJUSTIFY_LEFT = 0,
    LISTJUSTIFY_CENTER = 1,
    LISTJUSTIFY_RIGHT = 2,
};

// A list box: one-line texts, each in its own colour, with a line highlighted under the mouse, a
// line selected by the owner, sorting and a scroll position in lines. Lists linked by prevList and
// nextList form the columns of one table: operations marked "chain" act on every list of it, the
// lines staying in step while each list keeps its own texts.
class ListWidget : public Widget, public ScrollListener
{
public:
    using Colors = std::array<Color, LISTCOLOR_COUNT>;

    // The font and listener are not owned; either may be null.
    ListWidget(int id, _Font* font, ListListener* listener);

    // The line's text padded to sortPadding, joined with the next list's key.
    virtual std::string GetSortKey(int line) const;
    // Chain.
    virtual void Sort(bool ascending);
    // Empty for an index that is not a line.
    virtual std::string GetStringAt(int line) const;
    // selectedText decides whether the selected line's text takes LISTCOLOR_SELECT_TEXT.
    virtual void SetColors(const Colors& newColors, int selectedText);
    // Chain. With sorted, before the first line that compares greater byte by byte; returns the index.
    virtual int AddLine(std::string_view text, bool sorted);
    virtual void SetLine(int line, std::string_view text);
    virtual int GetLineCount() const;
    // -1 when no line has the text.
    virtual int GetLineIdx(std::string_view text) const;
    // Chain.
    virtual void SetColorByText(std::string_view text, const Color& color);
    virtual void SetLineColor(int line, const Color& color);
    virtual void RemoveLine(int line);
    virtual void RemoveAll();
    virtual int GetOptimalWidth() const;
    virtual int GetOptimalHeight() const;
    // Chain; the listener is not told.
    virtual void SetSelect(int line);

    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void MouseLeave() override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseWheel(int delta) override;
    // Travels down the chain, never up.
    void ScrollPosition(int scrollId, double position) override;

    // The item height, or the font's height when that is -1; never below 1.
    int GetLineHeight() const;

    int id;
    _Font* font;
    // Not owned; optional.
    ScrollControl* scrollControl = nullptr;
    int justification = LISTJUSTIFY_LEFT;
    Colors colors;
    bool selectedText = true;
    std::vector<std::string> lines;
    std::vector<Color> lineColors;
    // In lines; fractions shift the lines.
    double scrollPosition = 0.0;
    double pageSize = 0.0;
    // The line under the mouse, -1 for none.
    int hilite = -1;
    int selected = -1;
    ListListener* listener;
    // The chain links, not owned; set and cleared by the owner.
    ListWidget* prevList = nullptr;
    ListWidget* nextList = nullptr;
    // In sort keys the next list's key goes first.
    bool nextKeyFirst = false;
    bool drawOutline = true;
    // Sort keys shorter than this are padded at the front with '0'.
    int sortPadding = 0;
    // -1: the font's height.
    int itemHeight;
    // Also fill the background of the highlighted line.
    bool hiliteBackground = false;
    bool handCursor = true;

private:
    ListWidget* ChainHead();
    template <typename Action>
    void ForChain(Action action);
    void SetHilite(int line);
    void UpdateScrollMaximum();
};

} // namespace Tavo
