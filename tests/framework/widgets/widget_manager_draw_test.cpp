/*
 * Draws frames of a small widget tree onto a recording image and checks what arrives there, in
 * which order and in which place. The constructor gives the manager a screen and four widgets; a
 * test then marks something dirty, calls DrawScreen and reads the widgets' log and the recorded
 * fills. As adding widgets leaves the tree dirty, most tests first draw one frame and throw its
 * records away. Further cases cover overlays queued while drawing, the text and number helpers of
 * a widget, and the observer passed along with each frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/widgets/widget_manager.h"
#include "tests/support/recording_draw_observer.h"
#include "tests/support/recording_image.h"
#include "tests/support/recording_widget.h"
#include "tests/support/test_font.h"

using TestSupport::CallLog;
using TestSupport::RecordingHost;
using TestSupport::RecordingImage;
using TestSupport::RecordingWidget;

namespace
{

const Tavo::Color kRed{255, 0, 0, 255};
const Tavo::Color kGreen{0, 255, 0, 255};
const Tavo::Color kBlue{0, 0, 255, 255};

// The rectangle is in screen pixels, after translation and clipping, so a nested widget shows its
// parent's offset.
struct Fill
{
    Tavo::Rect rect;
    Tavo::Color color;

    bool operator==(const Fill&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print mismatches. The stream
// is set back to decimal so that later numbers are not printed in hex.
void PrintTo(const Fill& fill, std::ostream* os)
{
    *os << "{" << fill.rect.x << "," << fill.rect.y << "," << fill.rect.width << "," << fill.rect.height << " #"
        << std::hex << fill.color.ToInt() << std::dec << "}";
}

// a (0,0,100,100) red; b (200,0,100,100) green holding c (10,10,20,20) blue; h hidden.
class DrawTest : public ::testing::Test
{
public:
    DrawTest() : screen(800, 600), manager(&host)
    {
        manager.width = 800;
        manager.height = 600;
        manager.image = &screen;
        a->fillColor = kRed;
        b->fillColor = kGreen;
        c->fillColor = kBlue;
        h->fillColor = kRed;
        // Hidden before it is added, so the first frame leaves it out.
        h->visible = false;
        manager.AddWidget(a.get());
        manager.AddWidget(b.get());
        b->AddWidget(c.get());
        manager.AddWidget(h.get());
    }

    std::vector<Fill> Fills() const
    {
        std::vector<Fill> fills;
        for (const RecordingImage::Call& call : screen.calls)
            if (call.op == "FillRect")
                fills.push_back(Fill{call.rect, call.color});
        return fills;
    }

    // Drawing clears the dirty flags, and clearing the records afterwards lets a test see just the
    // frame it causes itself.
    void DrawAndForget()
    {
        manager.DrawScreen();
        screen.calls.clear();
        log.Clear();
    }

    CallLog log;
    RecordingHost host;
    RecordingImage screen;
    Tavo::WidgetManager manager;
    std::unique_ptr<RecordingWidget> a = std::make_unique<RecordingWidget>("a", &log, Tavo::Rect{0, 0, 100, 100});
    std::unique_ptr<RecordingWidget> b = std::make_unique<RecordingWidget>("b", &log, Tavo::Rect{200, 0, 100, 100});
    std::unique_ptr<RecordingWidget> c = std::make_unique<RecordingWidget>("c", &log, Tavo::Rect{10, 10, 20, 20});
    std::unique_ptr<RecordingWidget> h = std::make_unique<RecordingWidget>("h", &log, Tavo::Rect{0, 0, 50, 50});
};

TEST_F(DrawTest, WidgetManager_DrawsNothingWhenNothingIsDirty)
{
    // The first frame is due because adding the widgets marked them; the second call finds nothing
    // to do, returns false and touches neither widgets nor screen.
    EXPECT_TRUE(manager.DrawScreen());
    screen.calls.clear();
    log.Clear();
    EXPECT_FALSE(manager.DrawScreen());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(DrawTest, WidgetManager_DrawsTheWholeTreeWhenAnythingIsDirty)
{
    struct Case
    {
        const char* name;
        void (*mark)(DrawTest&);
    };
    const Case cases[] = {
        {"NestedWidget", [](DrawTest& t) { t.c->MarkDirty(); }},
        {"TopLevelWidget", [](DrawTest& t) { t.a->MarkDirty(); }},
        {"HiddenWidgetShown", [](DrawTest& t) { t.h->SetVisible(true); }},
    };
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.name);
        // Hidden through the field before the discarded frame, so that in the third case
        // SetVisible is a real change and adds h on top.
        h->visible = false;
        DrawAndForget();
        cs.mark(*this);
        EXPECT_TRUE(manager.DrawScreen());

        // The back buffer starts empty each frame, so a widget left out would vanish from it.
        std::vector<std::string> expectedLog = {"a.Draw", "b.Draw", "c.Draw"};
        std::vector<Fill> expectedFills = {{{0, 0, 100, 100}, kRed}, {{200, 0, 100, 100}, kGreen}, {{210, 10, 20, 20}, kBlue}};
        if (h->visible)
        {
            expectedLog.push_back("h.Draw");
            expectedFills.push_back({{0, 0, 50, 50}, kRed});
        }
        EXPECT_EQ(log.entries, expectedLog);
        EXPECT_EQ(Fills(), expectedFills);
        for (RecordingWidget* w : {a.get(), b.get(), c.get(), h.get()})
            EXPECT_FALSE(w->dirty) << w->name;
        // Drawing must have cleared every flag, those of nested widgets included, or this call
        // would draw again.
        EXPECT_FALSE(manager.DrawScreen());
    }
}

TEST_F(DrawTest, WidgetManager_RemovingTheLastWidgetStillPresentsAFrame)
{
    // Removing b takes its child c along, which leaves a as the only widget.
    manager.RemoveWidget(b.get());
    manager.RemoveWidget(h.get());
    DrawAndForget();
    manager.RemoveWidget(a.get());
    // An empty tree still gets one frame with no fills, or a would stay visible in the last one.
    EXPECT_TRUE(manager.DrawScreen());
    EXPECT_TRUE(Fills().empty());
    EXPECT_FALSE(manager.DrawScreen());
}

TEST_F(DrawTest, WidgetContainer_DrawIsClippedToTheWidgetUnlessItOptsOut)
{
    struct Case
    {
        const char* name;
        bool clip;
        int removeFlags;
        Tavo::Rect expected;
    };
    const Case cases[] = {
        {"Clipped", true, 0, {210, 10, 20, 20}},
        {"ClipFieldOff", false, 0, {205, 5, 40, 40}},
        {"ClipFlagOff", true, Tavo::WIDGETFLAGS_CLIP, {205, 5, 40, 40}},
    };
    // A fully transparent fill colour keeps c's own background out of the records, so the third
    // fill is the one made by onDraw.
    c->fillColor = Tavo::Color{0, 0, 0, 0};
    c->onDraw = [](Tavo::Graphics* g) {
        g->color = kBlue;
        g->FillRect(-5, -5, 40, 40);
    };
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.name);
        c->clip = cs.clip;
        // Clipping needs both the field and the flag. c sits at (210, 10), so the unclipped fill
        // starts at (205, 5) and is 40 wide, while the clipped one is cut to c's 20 by 20.
        c->flagsMod.removeFlags = cs.removeFlags;
        DrawAndForget();
        c->MarkDirty();
        manager.DrawScreen();
        std::vector<Fill> fills = Fills();
        ASSERT_EQ(fills.size(), 3u);
        EXPECT_EQ(fills[2], (Fill{cs.expected, kBlue}));
    }
}

TEST_F(DrawTest, WidgetContainer_DrawFlagAndParentStateDoNotLeakToChildren)
{
    // b changes its graphics context while drawing. c must still land at 200 + 10 = 210, not 260,
    // which shows that children do not inherit those changes.
    b->onDraw = [](Tavo::Graphics* g) {
        g->colorizeImages = true;
        g->translateX += 50;
    };
    // Without the draw flag a is skipped entirely, so b's fill is the first one recorded.
    a->flagsMod.removeFlags = Tavo::WIDGETFLAGS_DRAW;
    DrawAndForget();
    manager.MarkAllDirty();
    manager.DrawScreen();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"b.Draw", "c.Draw"}));
    ASSERT_EQ(Fills().size(), 2u);
    EXPECT_EQ(Fills()[1], (Fill{{210, 10, 20, 20}, kBlue}));
}

TEST_F(DrawTest, WidgetManager_DrawSubtractsTheMouseDestinationOrigin)
{
    manager.mouseDestRect = Tavo::Rect{100, 0, 800, 600};
    DrawAndForget();
    a->MarkDirty();
    manager.DrawScreen();
    ASSERT_FALSE(Fills().empty());
    // b stands at x 200, and the origin of 100 is taken off everything drawn.
    EXPECT_EQ(Fills()[1].rect, (Tavo::Rect{100, 0, 100, 100}));
}

TEST_F(DrawTest, WidgetManager_DeferredOverlaysDrawBelowHigherPriorityWidgets)
{
    // a's overlay has priority 5, below b's 10, so it is drawn just before b and b can cover it.
    b->priority = 10;
    a->onDraw = [this](Tavo::Graphics*) { manager.DeferOverlay(a.get(), 5); };
    c->onDraw = [this](Tavo::Graphics*) {
        manager.DeferOverlay(c.get(), 20);
        manager.DeferOverlay(c.get(), 7);
    };
    DrawAndForget();
    manager.MarkAllDirty();
    manager.DrawScreen();
    // c's overlays are queued after b's flush: both wait for the end of the frame, lowest first,
    // each at the widget's screen position.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Draw", "a.Overlay(5 at 0,0)", "b.Draw", "c.Draw",
                                                     "c.Overlay(7 at 210,10)", "c.Overlay(20 at 210,10)"}));
    // The queue and its lowest priority must be back at their starting state, or the next frame
    // would begin with stale overlays; the graphics pointer is valid only during a frame.
    EXPECT_TRUE(manager.deferredOverlays.empty());
    EXPECT_EQ(manager.minDeferredOverlayPriority, Tavo::WidgetManager::kNoOverlayPriority);
    EXPECT_EQ(manager.currentGraphics, nullptr);
}

TEST_F(DrawTest, WidgetManager_RemovedWidgetLosesItsQueuedOverlay)
{
    RecordingWidget* doomed = new RecordingWidget("doomed", &log, {5, 5, 5, 5});
    b->AddWidget(doomed);
    a->onDraw = [this, &doomed](Tavo::Graphics*) {
        manager.DeferOverlay(doomed, 1);
        // The widget is detached before it is deleted, and the removal has to drop the overlay
        // queued on the line above. a draws before b, so this happens before b gets to its
        // children.
        b->RemoveWidget(doomed);
        delete doomed; // a queued overlay left behind would now be used after free
        doomed = nullptr;
    };
    DrawAndForget();
    EXPECT_EQ(log.Filtered({"doomed."}), std::vector<std::string>{});
    // The callback refers to a local variable of this test, so it is dropped before that variable
    // goes out of scope.
    a->onDraw = nullptr;
}

TEST_F(DrawTest, Widget_WriteNumberFromStripShowsOneCelPerDigit)
{
    RecordingImage strip(100, 12); // ten cels of 10 by 12
    struct Case
    {
        int number;
        std::vector<int> sourceX;
    };
    // Each digit selects the cel at ten times its value, so 97 reads from x 90 and 70. Zero still
    // shows one digit, and a negative number draws nothing.
    const Case cases[] = {{0, {0}}, {1200, {10, 20, 0, 0}}, {97, {90, 70}}, {-5, {}}};
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.number);
        screen.calls.clear();
        Tavo::Graphics g(&screen);
        a->WriteNumberFromStrip(&g, cs.number, 40, 30, &strip, 2);
        ASSERT_EQ(screen.calls.size(), cs.sourceX.size());
        for (size_t i = 0; i < cs.sourceX.size(); ++i)
        {
            EXPECT_EQ(screen.calls[i].op, "DrawImage");
            // Cels are placed 12 apart: 10 for the width plus the spacing of 2.
            EXPECT_EQ(screen.calls[i].rect, (Tavo::Rect{40 + int(i) * 12, 30, 10, 12}));
            EXPECT_EQ(screen.calls[i].srcRect, (Tavo::Rect{cs.sourceX[i], 0, 10, 12}));
        }
    }
}

TEST_F(DrawTest, Widget_CenteredLinesMeasureWithTheGraphicsFont)
{
    TestSupport::TestFont font(10, 8, 12, 2);
    Tavo::Graphics g(&screen);
    g.font = &font;
    a->width = 200;

    // Three characters take 30 pixels, so x is (200 - 30) / 2 = 85. The given y is the baseline,
    // and the top lies the ascent of 8 above it, at 32.
    EXPECT_EQ(a->WriteCenteredLine(&g, 40, "abc"), (Tavo::Rect{85, 32, 30, 12}));
    Tavo::Rect shadowed = a->WriteCenteredLineShadowed(&g, 40, "abc", kRed, kBlue, Tavo::Point{-2, 3});
    // The result encloses text and shadow: x from 83 to 115 and y from 32 to 47.
    EXPECT_EQ(shadowed, (Tavo::Rect{83, 32, 32, 15}));
    ASSERT_EQ(font.calls.size(), 3u);
    // Call 0 belongs to the plain line above. The shadow is call 1 and the text call 2, so the
    // text ends up on top.
    EXPECT_EQ(font.calls[1].x, 83);
    EXPECT_EQ(font.calls[1].y, 43);
    EXPECT_EQ(font.calls[1].color, kBlue);
    EXPECT_EQ(font.calls[2].x, 85);
    EXPECT_EQ(font.calls[2].color, kRed);
    EXPECT_EQ(g.color, kRed);

    // An odd leftover truncates toward zero, also when the text is wider than the widget.
    a->width = 25;
    // (25 - 30) / 2 is -2.5 and becomes -2.
    EXPECT_EQ(a->WriteCenteredLine(&g, 40, "abc").x, -2);
}

TEST_F(DrawTest, Widget_WordWrappedHeightMatchesTheDrawnHeight)
{
    TestSupport::TestFont font(10, 8, 12, 2);
    Tavo::Graphics g(&screen);
    g.font = &font;
    g.writeColoredString = false;
    const std::string text = "one two three four five";
    // Layout code reserves space with the measured height, so the two paths have to break lines
    // alike. Sixty pixels hold six characters and "one two" needs seven, so the text wraps.
    const int measured = a->GetWordWrappedHeight(&g, 60, text);
    const int drawn = a->WriteWordWrapped(&g, Tavo::Rect{0, 0, 60, 200}, text);
    EXPECT_EQ(measured, drawn);
    // More than one line spacing proves that wrapping took place; two equal single-line heights
    // would show little.
    EXPECT_GT(measured, font.GetLineSpacing());
    EXPECT_FALSE(g.writeColoredString); // the call's own setting is put back
}

} // namespace

// A check records a screen by handing the manager an observer: every widget of the frame, nested
// ones too, draws through a context that carries it; without one, none does.
TEST_F(DrawTest, WidgetManager_HandsItsDrawObserverToEveryWidgetOfAFrame)
{
    TestSupport::RecordingDrawObserver observer;
    std::vector<std::string> seen;
    // Builds a draw callback for one widget. The name is copied into it because the parameter is
    // gone by the time of drawing, while the list and the observer are locals that outlive the
    // frames drawn here.
    const auto note = [&seen, &observer](std::string name) {
        return [&seen, &observer, name](Tavo::Graphics* g) {
            seen.push_back(name + (g->observer == &observer ? " observed" : " unobserved"));
        };
    };
    a->onDraw = note("a");
    b->onDraw = note("b");
    c->onDraw = note("c");
    struct Case
    {
        const char* name;
        Tavo::DrawObserver* observer;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"with an observer", &observer, {"a observed", "b observed", "c observed"}},
        {"without one", nullptr, {"a unobserved", "b unobserved", "c unobserved"}},
    };
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.name);
        seen.clear();
        manager.drawObserver = cs.observer;
        // Without this the second case would find a clean tree and draw nothing, since changing
        // the observer field marks no widget.
        manager.MarkAllDirty();
        manager.DrawScreen();
        EXPECT_EQ(seen, cs.seen);
    }
}
