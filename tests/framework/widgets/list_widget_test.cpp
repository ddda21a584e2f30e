/*
 * Exercises the list's lines, its links to neighbouring lists, its page arithmetic and its
 * reaction to the pointer. Lists joined through nextList and prevList act as columns of one table,
 * so adding, sorting, selecting and scrolling on the first list carry over to the second.
 * Highlight and selection are line indices that have to follow their line when others move or
 * disappear. Most tests call the list directly; the pointer and closing tests put it under the
 * fixture's manager and read the listener's log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/widgets/list_widget.h"
#include "tests/framework/widgets/control_fixture.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

using TestSupport::RecordingImage;
using TestSupport::TestFont;

namespace
{

class ListTest : public ControlFixture
{
protected:
    TestFont font{10, 16, 20};
    Tavo::ListWidget list{1, &font, &listener};
};

TEST_F(ListTest, ListWidget_SortedInsertsFindTheirPlace)
{
    // A sorted insert looks for its place among the existing lines, so "a" goes in before "b" and
    // returns 0; an unsorted one is appended.
    EXPECT_EQ(list.AddLine("b", false), 0);
    EXPECT_EQ(list.AddLine("a", true), 0);
    EXPECT_EQ(list.AddLine("c", false), 2);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.GetLineIdx("c"), 2);
    EXPECT_EQ(list.GetLineIdx("d"), -1);
}

TEST_F(ListTest, ListWidget_ChainAddsPlaceholdersAndSortsByJoinedKeys)
{
    Tavo::ListWidget second(2, &font, nullptr);
    // Both directions are linked by hand, as nextList and prevList are separate fields.
    list.nextList = &second;
    second.prevList = &list;
    list.colors[Tavo::LISTCOLOR_TEXT] = Tavo::Color{1, 2, 3, 255};
    list.AddLine("name", false);
    // A line added to the first list gives the second a "-" in the first list's text colour, so
    // the columns keep equal lengths until SetLine fills in the value.
    EXPECT_EQ(second.lines, (std::vector<std::string>{"-"}));
    EXPECT_EQ(second.lineColors[0], (Tavo::Color{1, 2, 3, 255}));

    second.SetLine(0, "12");
    list.AddLine("other", false);
    second.SetLine(1, "7");
    // The first list's key leads; with next key first the second column decides, padded to 3.
    list.nextKeyFirst = true;
    second.sortPadding = 3;
    list.SetSelect(0);
    // Padded to three characters, "7" sorts ahead of "12", so "other" comes first and both columns
    // move together.
    list.Sort(true);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"other", "name"}));
    EXPECT_EQ(second.lines, (std::vector<std::string>{"7", "12"}));
    // The selection stays on its line.
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(second.selected, 1);

    // Without padding "12" sorts before "7".
    second.sortPadding = 0;
    list.Sort(true);
    EXPECT_EQ(second.lines, (std::vector<std::string>{"12", "7"}));
}

TEST_F(ListTest, ListWidget_RemovalKeepsHiliteAndSelectionOnTheirLines)
{
    for (const char* text : {"a", "b", "c", "d"})
        list.AddLine(text, false);
    struct Case
    {
        int removed;
        int selected;
        int expected;
    };
    const Case cases[] = {{1, 2, 1}, {2, 2, -1}, {3, 1, 1}, {-1, 1, 1}, {9, 1, 1}};
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.removed);
        Tavo::ListWidget fresh(1, &font, nullptr);
        for (const char* text : {"a", "b", "c", "d"})
            fresh.AddLine(text, false);
        fresh.SetSelect(cs.selected);
        fresh.hilite = cs.selected;
        fresh.RemoveLine(cs.removed);
        EXPECT_EQ(fresh.selected, cs.expected);
        EXPECT_EQ(fresh.hilite, cs.expected);
        EXPECT_EQ(fresh.GetLineCount(), cs.removed >= 0 && cs.removed < 4 ? 3 : 4);
    }
    list.SetSelect(2);
    list.RemoveAll();
    EXPECT_EQ(list.selected, -1);
    // Asking an empty list for a line yields an empty string.
    EXPECT_EQ(list.GetStringAt(0), "");
}

TEST_F(ListTest, ListWidget_PageSizeAndDrawnLines)
{
    list.itemHeight = 20;
    list.Resize(0, 0, 100, 100);
    // Four pixels at the top and bottom are not used for lines: (100 - 8) / 20 = 4.6, with the
    // fraction kept.
    EXPECT_DOUBLE_EQ(list.pageSize, 4.6);
    for (int i = 0; i < 8; ++i)
        list.AddLine("line" + std::to_string(i), false);
    RecordingImage screen(200, 200);
    Tavo::Graphics g(&screen);
    // Cleared so that the recorded calls come from this one Draw.
    font.calls.clear();
    list.Draw(&g);
    std::vector<std::string> drawn;
    for (const TestFont::DrawCall& call : font.calls)
        drawn.push_back(call.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"line0", "line1", "line2", "line3", "line4", "line5"}));

    list.itemHeight = 24;
    for (int i = 0; i < 3; ++i)
        list.RemoveLine(0);
    // Five lines are left: 5 * 24 + 8 = 128.
    EXPECT_EQ(list.GetOptimalHeight(), 128);
    // A line height below 1 counts as 1.
    list.itemHeight = 0;
    EXPECT_EQ(list.GetLineHeight(), 1);
    list.Resize(0, 0, 100, 50);
    EXPECT_DOUBLE_EQ(list.pageSize, 42.0);
}

TEST_F(ListTest, ListWidget_PointerHighlightsClicksAndLeaves)
{
    list.itemHeight = 24;
    list.Resize(0, 0, 200, 200);
    manager.AddWidget(&list);
    list.AddLine("a", false);
    list.AddLine("b", false);
    // y 3 gives (3 - 4) / 24 = -0.04, which truncates to line 0; y 28 is line 1.
    Run({{'m', 10, 3}, {'m', 10, 28}, {'d', 10, 28, 2}, {'u', 10, 28, 2}, {'m', 10, 150}, {'m', 10, 28}, {'x'}});
    // The log shows id, old line and new line. At y 150 the quotient is 146 / 24 = 6, past the two
    // lines, so the highlight drops to -1; returning to y 28 sets it again, and leaving the list
    // clears it.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"ListHiliteChanged(1,-1,0)", "ListHiliteChanged(1,0,1)",
                                                     "ListClicked(1,1,2)", "ListHiliteChanged(1,1,-1)",
                                                     "ListHiliteChanged(1,-1,1)", "ListHiliteChanged(1,1,-1)"}));
    EXPECT_EQ(host.calls.back(), "EnforceCursor");
    EXPECT_EQ(host.calls[host.calls.size() - 2], "SetCursor(0)");
    // The press does not select.
    EXPECT_EQ(list.selected, -1);
    // No scroll control: the wheel does nothing.
    list.MouseWheel(1);
    EXPECT_EQ(list.scrollPosition, 0.0);
}

TEST_F(ListTest, ListWidget_ClosedOnceWhenItsParentLeaves)
{
    Tavo::Widget holder;
    holder.Resize(0, 0, 300, 300);
    list.Resize(10, 10, 100, 100);
    manager.AddWidget(&holder);
    holder.AddWidget(&list);
    // The list is a grandchild of the manager, so the notice has to reach it through the removed
    // holder, and exactly once.
    manager.RemoveWidget(&holder);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"ListClosed(1)"}));
}

TEST_F(ListTest, ListWidget_ScrollPositionTravelsDownTheChain)
{
    Tavo::ListWidget second(2, &font, nullptr);
    list.nextList = &second;
    second.prevList = &list;
    // Scrolling a later column does not move the one before it.
    second.ScrollPosition(0, 3.0);
    EXPECT_EQ(list.scrollPosition, 0.0);
    list.ScrollPosition(0, 2.0);
    EXPECT_EQ(second.scrollPosition, 2.0);
}

} // namespace
