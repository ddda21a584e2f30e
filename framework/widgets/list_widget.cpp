/*
 * Keeps the texts and colours of one table column in parallel vectors and draws the rows that the
 * scroll position brings into view. Adding, removing, recolouring, selecting and sorting walk the
 * whole chain from its head, so that one index means the same row in each column. Additions and
 * removals pass the new line count to the scroll control, while positions come in through
 * ScrollPosition and become pixel offsets in Draw. Mouse movement sets the hilite, and a press
 * reports the hilited line, so a click relies on an earlier move.
 */
#include "framework/widgets/list_widget.h"

#include <algorithm>
#include <cstring>

#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/widgets/list_listener.h"
#include "framework/widgets/scroll_control.h"
#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_host_access.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

namespace
{
// The lines stand this far inside the list's edges.
constexpr int kInset = 4;
// GetOptimalWidth's margin beside the widest line.
constexpr int kOptimalWidthMargin = 16;
// Lines scrolled per wheel notch.
constexpr double kWheelLines = 5.0;
// The text other lists of a chain get for a line added to one of them.
constexpr const char* kPlaceholder = "-";

// Where a line at old index ends up after a removal at removed: past it moves up, on it is gone.
int IndexAfterRemoval(int index, int removed)
{
    // With removed 2, index 1 stays 1, index 2 becomes -1 and index 5 becomes 4. An index of -1
    // lies below the removed line and stays -1.
    if (index == removed)
        return -1;
    return index > removed ? index - 1 : index;
}
} // namespace

// The font's height is copied into itemHeight here, so assigning another font later does not
// change the row height. Without a font itemHeight is -1 and GetLineHeight works the height out on
// each call.
ListWidget::ListWidget(int listId, _Font* listFont, ListListener* listListener)
    : id(listId), font(listFont), listener(listListener), itemHeight(listFont != nullptr ? listFont->GetHeight() : -1)
{
    // In ListColor order: white background and outline, black text, green hilited text, then dark
    // blue behind white for the selected line.
    colors = {Color{255, 255, 255, 255}, Color{255, 255, 255, 255}, Color{0, 0, 0, 255},
              Color{0, 192, 0, 255},     Color{0, 0, 128, 255},     Color{255, 255, 255, 255}};
    MarkDirty();
}

// Walks back until prevList is null, so the links must never form a ring.
ListWidget* ListWidget::ChainHead()
{
    ListWidget* head = this;
    while (head->prevList != nullptr)
        head = head->prevList;
    return head;
}

// Visits this list too, whichever column the call was made on. The next link is read after action
// returns, so action must not unlink or destroy the list it is given.
template <typename Action>
void ListWidget::ForChain(Action action)
{
    for (ListWidget* list = ChainHead(); list != nullptr; list = list->nextList)
        action(*list);
}

int ListWidget::GetLineHeight() const
{
    const int lineHeight = itemHeight != -1 ? itemHeight : (font != nullptr ? font->GetHeight() : 0);
    // A zero or negative height would divide by zero and draw every line at one place.
    return std::max(1, lineHeight);
}

void ListWidget::UpdateScrollMaximum()
{
    // The maximum is in lines, the same unit as scrollPosition. Only this list's own control is
    // told.
    if (scrollControl != nullptr)
        scrollControl->SetMaxValue(double(lines.size()));
}

// Keys are compared as bytes, which would put "120" before "37"; with sortPadding 4 they become
// "0120" and "0037" and sort by number. The recursion covers this list and those after it, each
// using its own sortPadding and nextKeyFirst; earlier columns add nothing.
std::string ListWidget::GetSortKey(int line) const
{
    std::string key = GetStringAt(line);
    if (static_cast<int>(key.size()) < sortPadding)
        key.insert(0, size_t(sortPadding) - key.size(), '0');
    if (nextList == nullptr)
        return key;
    std::string nextKey = nextList->GetSortKey(line);
    return nextKeyFirst ? nextKey + key : key + nextKey;
}

void ListWidget::Sort(bool ascending)
{
    const int count = static_cast<int>(lines.size());
    // The keys are built once and swapped together with order, where order[j] ends as the old
    // index of the line that belongs at j.
    std::vector<std::string> keys;
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
    {
        keys.push_back(GetSortKey(i));
        order.push_back(i);
    }
    // Bubble sort keeps equal keys in their order; lists are short.
    for (int pass = 1; pass < count; ++pass)
    {
        // Each pass carries the largest remaining key, or the smallest when descending, to the
        // end, so the next pass can stop one pair earlier.
        for (int k = 0; k < count - pass; ++k)
        {
            const int cmp = keys[size_t(k)].compare(keys[size_t(k) + 1]);
            if (ascending ? cmp > 0 : cmp < 0)
            {
                std::swap(keys[size_t(k)], keys[size_t(k) + 1]);
                std::swap(order[size_t(k)], order[size_t(k) + 1]);
            }
        }
    }
    // Where each old line went, so that the hilite and selection stay on their lines.
    std::vector<int> newIndex(size_t(count), -1);
    for (int j = 0; j < count; ++j)
        newIndex[size_t(order[size_t(j)])] = j;
    auto remap = [&](int index) { return index >= 0 && index < count ? newIndex[size_t(index)] : index; };

    ForChain([&](ListWidget& list) {
        // A list of another length keeps its order, since order's indices fit only vectors of
        // count entries.
        if (static_cast<int>(list.lines.size()) != count || static_cast<int>(list.lineColors.size()) != count)
            return;
        std::vector<std::string> sortedLines;
        std::vector<Color> sortedColors;
        for (int j = 0; j < count; ++j)
        {
            // Moving is possible because order names each old line exactly once.
            sortedLines.push_back(std::move(list.lines[size_t(order[size_t(j)])]));
            sortedColors.push_back(list.lineColors[size_t(order[size_t(j)])]);
        }
        list.lines = std::move(sortedLines);
        list.lineColors = std::move(sortedColors);
        list.hilite = remap(list.hilite);
        list.selected = remap(list.selected);
        list.MarkDirty();
    });
}

std::string ListWidget::GetStringAt(int line) const
{
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return {};
    return lines[size_t(line)];
}

void ListWidget::SetColors(const Colors& newColors, int selectedTextFlag)
{
    colors = newColors;
    selectedText = selectedTextFlag != 0;
    MarkDirty();
}

int ListWidget::AddLine(std::string_view text, bool sorted)
{
    int index = static_cast<int>(lines.size());
    if (sorted)
    {
        // Only this list's texts choose the place. A text equal to existing ones goes after them:
        // "b" added to "a", "b", "c" gets index 2.
        for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        {
            if (std::string_view(lines[size_t(i)]).compare(text) > 0)
            {
                index = i;
                break;
            }
        }
    }
    const Color newColor = colors[LISTCOLOR_TEXT];
    ForChain([&](ListWidget& list) {
        // A shorter list in the chain takes the line at its end instead of past it.
        const size_t at = std::min(size_t(index), list.lines.size());
        list.lines.insert(list.lines.begin() + ptrdiff_t(at), &list == this ? std::string(text) : kPlaceholder);
        list.lineColors.insert(list.lineColors.begin() + ptrdiff_t(std::min(at, list.lineColors.size())),
                               newColor);
        list.MarkDirty();
    });
    UpdateScrollMaximum();
    return index;
}

void ListWidget::SetLine(int line, std::string_view text)
{
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return;
    lines[size_t(line)] = std::string(text);
    MarkDirty();
}

int ListWidget::GetLineCount() const
{
    return static_cast<int>(lines.size());
}

int ListWidget::GetLineIdx(std::string_view text) const
{
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[size_t(i)] == text)
            return i;
    return -1;
}

void ListWidget::SetColorByText(std::string_view text, const Color& color)
{
    // Without a match GetLineIdx gives -1, which SetLineColor ignores; among duplicates only the
    // first line's index is used.
    SetLineColor(GetLineIdx(text), color);
}

void ListWidget::SetLineColor(int line, const Color& color)
{
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return;
    ForChain([&](ListWidget& list) {
        if (line < static_cast<int>(list.lineColors.size()))
            list.lineColors[size_t(line)] = color;
        list.MarkDirty();
    });
}

void ListWidget::RemoveLine(int line)
{
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return;
    ForChain([&](ListWidget& list) {
        if (line < static_cast<int>(list.lines.size()))
            list.lines.erase(list.lines.begin() + line);
        if (line < static_cast<int>(list.lineColors.size()))
            list.lineColors.erase(list.lineColors.begin() + line);
        // Hilite and selection follow their lines without ListHiliteChanged being called.
        list.hilite = IndexAfterRemoval(list.hilite, line);
        list.selected = IndexAfterRemoval(list.selected, line);
        list.MarkDirty();
    });
    UpdateScrollMaximum();
}

void ListWidget::RemoveAll()
{
    ForChain([](ListWidget& list) {
        list.lines.clear();
        list.lineColors.clear();
        list.hilite = -1;
        list.selected = -1;
        list.MarkDirty();
    });
    UpdateScrollMaximum();
}

int ListWidget::GetOptimalWidth() const
{
    int widest = 0;
    if (font != nullptr)
        for (const std::string& line : lines)
            widest = std::max(widest, font->StringWidth(line));
    return widest + kOptimalWidthMargin;
}

int ListWidget::GetOptimalHeight() const
{
    return GetLineHeight() * static_cast<int>(lines.size()) + 2 * kInset;
}

void ListWidget::SetSelect(int line)
{
    // -1 is let through and clears the selection in the whole chain.
    if (line < -1 || line >= static_cast<int>(lines.size()))
        return;
    ForChain([&](ListWidget& list) {
        list.selected = line;
        list.MarkDirty();
    });
}

void ListWidget::RemovedFromManager(WidgetManager* manager)
{
    // The tree repeats this call for nested widgets after their manager link is gone; the owner
    // hears of the closing once.
    const bool wasManaged = widgetManager != nullptr;
    WidgetContainer::RemovedFromManager(manager);
    if (wasManaged && listener != nullptr)
        listener->ListClosed(id);
}

void ListWidget::OrderInManagerChanged()
{
    if (widgetManager == nullptr)
        return;
    if (nextList != nullptr)
        widgetManager->PutInFront(nextList, this);
    if (scrollControl != nullptr)
        widgetManager->PutInFront(scrollControl, this);
}

void ListWidget::ScrollPosition(int scrollId, double position)
{
    // Earlier columns are not reached, so a position meant for the whole table has to be given to
    // the head of the chain.
    if (nextList != nullptr)
        nextList->ScrollPosition(scrollId, position);
    scrollPosition = position;
    MarkDirty();
}

void ListWidget::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    const int lineHeight = GetLineHeight();
    // Lines per page, fractions included: height 148 with line height 14 gives 140 / 14 = 10. A
    // list too low for more than one line counts as one.
    pageSize = height > lineHeight + 2 * kInset ? double(height - 2 * kInset) / lineHeight : 1.0;
    if (scrollControl != nullptr)
        scrollControl->SetPageSize(pageSize);
}

void ListWidget::Draw(Graphics* g)
{
    g->color = colors[LISTCOLOR_BKG];
    g->FillRect(0, 0, width, height);

    // The clips go on copies, so the outline drawn through g later is not cut. Text is clipped on
    // all four sides, row backgrounds only at top and bottom so that they reach the side edges.
    Graphics textGraphics(*g);
    textGraphics.ClipRect(kInset, kInset, width - 2 * kInset, height - 2 * kInset);
    Graphics rowGraphics(*g);
    rowGraphics.ClipRect(0, kInset, width, height - 2 * kInset);

    const int lineHeight = GetLineHeight();
    const int count = static_cast<int>(lines.size());
    const int first = std::max(0, static_cast<int>(scrollPosition));
    // One row beyond the page covers a partly scrolled view: position 2.5 with page size 10 gives
    // rows 2 to 13, and at line height 14 row 2 starts at -7, its upper half clipped.
    const int last = std::min(count - 1, static_cast<int>(scrollPosition) + static_cast<int>(pageSize) + 1);
    // Centres the text in rows of another height than the font's: 20 against 14 shifts it down by
    // 3.
    const int textOffset = itemHeight != -1 && font != nullptr ? (itemHeight - font->GetHeight()) / 2 : 0;

    for (int i = first; i <= last; ++i)
    {
        const int rowY = static_cast<int>((i - scrollPosition) * lineHeight);
        if (i == selected || (i == hilite && hiliteBackground))
        {
            rowGraphics.color = colors[LISTCOLOR_SELECT];
            rowGraphics.FillRect(0, rowY + kInset, width, lineHeight);
        }
        if (font == nullptr)
            continue;
        // Reads lineColors by line index, so it must be as long as lines. The hilite colour wins
        // over the selected one.
        Color textColor = lineColors[size_t(i)];
        if (i == hilite)
            textColor = colors[LISTCOLOR_HILITE_TEXT];
        else if (i == selected && selectedText)
            textColor = colors[LISTCOLOR_SELECT_TEXT];
        const std::string& line = lines[size_t(i)];
        int textX = kInset;
        if (justification == LISTJUSTIFY_CENTER)
            textX = (width - font->StringWidth(line)) / 2;
        else if (justification != LISTJUSTIFY_LEFT)
            textX = width - font->StringWidth(line) - kInset;
        textGraphics.color = textColor;
        font->DrawString(&textGraphics, textX, rowY + kInset + textOffset + font->GetAscent(), line, textColor);
    }

    if (drawOutline)
    {
        g->color = colors[LISTCOLOR_OUTLINE];
        g->DrawRect(0, 0, width - 1, height - 1);
    }
}

void ListWidget::SetHilite(int line)
{
    // The new value is stored before the listener is called. Each column reports to its own
    // listener under its own id, so a listener shared by three columns hears three calls.
    ForChain([&](ListWidget& list) {
        const int old = list.hilite;
        list.hilite = line;
        if (old != line && list.listener != nullptr)
            list.listener->ListHiliteChanged(list.id, old, line);
        list.MarkDirty();
    });
}

void ListWidget::MouseMove(int, int mouseY)
{
    const int count = static_cast<int>(lines.size());
    // Truncated toward zero: a point just above the first line still counts as on it.
    int line = static_cast<int>(double(mouseY - kInset) / GetLineHeight() + scrollPosition);
    if (line < 0 || line >= count)
        line = -1;
    // Moving within one line causes no redraw and no cursor change.
    if (line == hilite)
        return;
    SetHilite(line);
    ShowHostCursor(*this, hilite != -1 && handCursor ? CURSOR_HAND : CURSOR_ARROW);
}

void ListWidget::MouseLeave()
{
    SetHilite(-1);
    ShowHostCursor(*this, CURSOR_ARROW);
}

void ListWidget::MouseDown(int, int, int, int clickCount)
{
    // The hilite alone names the line; the press's coordinates and button are not consulted.
    if (hilite != -1 && listener != nullptr)
        listener->ListClicked(id, hilite, clickCount);
}

void ListWidget::MouseWheel(int delta)
{
    if (scrollControl == nullptr || delta == 0)
        return;
    const double value = scrollControl->GetValue();
    // Only the sign of delta counts: positive moves toward the first line. The list's own
    // scrollPosition is left to ScrollPosition.
    scrollControl->SetValue(delta > 0 ? value - kWheelLines : value + kWheelLines);
}

} // namespace Tavo
