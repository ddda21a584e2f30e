#pragma once

#include <array>
#include <climits>
#include <string_view>
#include <vector>

#include "framework/graphics/rect.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_container.h"

namespace Tavo
{

class DrawObserver;
class Graphics;
class Image;
class Widget;
class WidgetHost;

// What AddBaseModal replaced, restored by RemoveBaseModal.
struct PreModalInfo
{
    Widget* baseModalWidget = nullptr;
    Widget* prevBaseModalWidget = nullptr;
    Widget* prevFocusWidget = nullptr;
    FlagsMod prevBelowModalFlagsMod;
};

struct DeferredOverlay
{
    Widget* widget = nullptr; // null once drawn or dropped
    int priority = 0;
};

// The root of the widget tree: takes every input event, decides which widget is under the
// pointer, which one is pressed and which has the keyboard focus, applies modality, and draws the
// tree into the screen image. Pointer coordinates are logical screen coordinates. Main thread only.
class WidgetManager : public WidgetContainer
{
public:
    static constexpr int kNoOverlayPriority = INT_MAX;
    static constexpr int kKeyCount = 255;

    explicit WidgetManager(WidgetHost* host);
    // Detaches every widget still in the tree; the widgets are not deleted.
    ~WidgetManager() override;

    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;

    void UpdateFrame();
    void UpdateFrameF(double frac);
    // Draws the whole tree when anything is dirty; true when a frame was drawn.
    bool DrawScreen();

    bool MouseMove(int mouseX, int mouseY);
    bool MouseDown(int mouseX, int mouseY, int clickCode);
    bool MouseUp(int mouseX, int mouseY, int clickCode);
    bool MouseExit();
    void MouseWheel(int delta);
    bool KeyDown(int key);
    bool KeyUp(int key);
    void KeyChar(char c);
    void TextInput(std::string_view text);

    void SetMousePosition(int mouseX, int mouseY);
    // Re-finds the widget under the pointer after the tree changed.
    void RehupMouse();
    // The topmost widget that takes the pointer at (x, y), with the point in its own coordinates.
    Widget* GetWidgetAt(int atX, int atY, int* localX = nullptr, int* localY = nullptr) const;

    void SetBaseModal(Widget* widget, const FlagsMod& belowFlagsMod);
    void AddBaseModal(Widget* widget);
    void RemoveBaseModal(Widget* widget);

    // The application window became active or inactive. LostFocus releases the held keys and the
    // focus; the application releases the held buttons with ReleaseHeldButtons after its own
    // lost-focus handling.
    void GotFocus();
    void LostFocus();
    // Sends the pressed widget a release for every button it holds.
    void ReleaseHeldButtons();

    // Queues widget's DrawOverlayPriority for the screen draw in progress.
    void DeferOverlay(Widget* widget, int overlayPriority);
    void FlushDeferredOverlays(int maxPriority);

    bool IsKeyDown(int key) const { return key >= 0 && key < kKeyCount && keyDown[key]; }
    // The flags at the root, before any widget's modifier.
    ModalFlags BuildModalFlags() const;

    Widget* defaultTab = nullptr;
    Graphics* currentGraphics = nullptr;
    WidgetHost* app = nullptr;
    Image* image = nullptr;
    // Handed to the Graphics each frame is drawn with; null unless a check records the drawing.
    DrawObserver* drawObserver = nullptr;
    WidgetContainer* popupWidget = nullptr;
    std::vector<DeferredOverlay> deferredOverlays;
    int minDeferredOverlayPriority = kNoOverlayPriority;
    bool appHasFocus = true;
    Widget* focusWidget = nullptr;
    Widget* pressedWidget = nullptr;
    Widget* overWidget = nullptr;
    Widget* baseModalWidget = nullptr;
    FlagsMod lostFocusFlagsMod;
    FlagsMod belowModalFlagsMod;
    // Below a modal widget, mouse input and keyboard focus are removed.
    FlagsMod defaultBelowModalFlagsMod{0, WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS};
    std::vector<PreModalInfo> modalStack;
    Rect mouseDestRect;
    Rect mouseSourceRect;
    bool mouseIn = false;
    int lastMouseX = 0;
    int lastMouseY = 0;
    // ButtonBit set of the held buttons delivered to pressedWidget.
    int downButtons = 0;
    // Every button physically held.
    int actualDownButtons = 0;
    std::array<bool, kKeyCount> keyDown{};
    // A DownButtonId, 0 before the first press.
    int lastDownButtonId = 0;
    int defaultFlags = WIDGETFLAGS_UPDATE | WIDGETFLAGS_DRAW | WIDGETFLAGS_CLIP | WIDGETFLAGS_ALLOW_MOUSE |
                       WIDGETFLAGS_ALLOW_FOCUS;

private:
    friend class WidgetContainer;

    int RootFlags() const;
    Widget* HitTest(const WidgetContainer* container, int atX, int atY, int flags, bool& passedModal, int* localX,
                    int* localY) const;
    // Drops the over widget: isOver cleared, MouseLeave, finger off.
    void DropOverWidget();
    void SetOverWidget(Widget* widget);
    // Releases each bit of buttons on widget, in the order left, right, middle.
    void ReleaseButtons(Widget* widget, int buttons);
    // Drops the queued overlays of widgets that left the tree and every link that points to them
    // (tab links, the pop-up, the Ctrl+Tab target), so that deleting them later leaves nothing dangling.
    void ForgetRemovedWidgets(const std::vector<Widget*>& removed);
    void ClearTabLinksTo(const std::vector<Widget*>& removed, WidgetContainer* container);
};

} // namespace Tavo
