#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/color.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_host.h"

namespace TestSupport
{

// Calls made on a tree of recording widgets, in order, as "Name.Call(args)".
struct CallLog
{
    std::vector<std::string> entries;

    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    void Clear() { entries.clear(); }
    // The entries whose text starts with one of the prefixes.
    std::vector<std::string> Filtered(const std::vector<std::string>& prefixes) const;
    std::vector<std::string> Without(const std::string& callName) const;
};

// A widget that records every handler call the toolkit makes on it. Hooks let a test act from
// inside Update or Draw (remove a widget, queue an overlay).
class RecordingWidget : public Tavo::Widget
{
public:
    RecordingWidget(std::string name, CallLog* log, const Tavo::Rect& rect = {}, int zOrder = 0);

    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void DrawOverlay(Tavo::Graphics* g, int overlayPriority) override;
    void OrderInManagerChanged() override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char c) override;
    void KeyDown(int key) override;
    void KeyUp(int key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseDrag(int mouseX, int mouseY) override;
    void MouseWheel(int delta) override;
    void ShowFinger(bool on) override;

    std::string name;
    CallLog* log;
    // Filled over the widget's own rectangle in Draw when its alpha is not 0.
    Tavo::Color fillColor{0, 0, 0, 0};
    std::function<void()> onUpdate;
    std::function<void(Tavo::Graphics*)> onDraw;
    std::function<void(int key)> onKeyDown;
};

// Records what widgets ask of the application, as "Call(args)", and answers from its fields.
class RecordingHost : public Tavo::WidgetHost
{
public:
    void SetCursor(int cursorNumber) override;
    void EnforceCursor() override;
    Tavo::_Font* GetDefaultFont() const override { return defaultFont; }
    void StartTextInput() override;
    void StopTextInput() override;
    void SetTextInputArea(const Tavo::Rect& area, int cursorOffset) override;
    std::string GetClipboardText() override;
    void SetClipboardText(std::string_view text) override;
    bool IsPlayingDemo() const override { return playingDemo; }
    // Runs onStep when set; without it the loop ends at once.
    bool RunMainLoopStep() override;
    void KillDialogIfOpen(int dialogId, const Tavo::Widget* dialog) override;

    std::vector<std::string> calls;
    Tavo::_Font* defaultFont = nullptr;
    std::string clipboard;
    bool playingDemo = false;
    std::function<bool()> onStep;
    std::function<void(int, const Tavo::Widget*)> onKillDialog;
};

} // namespace TestSupport
