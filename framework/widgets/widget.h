#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"
#include "framework/widgets/click_area.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_container.h"

namespace Tavo
{

class Image;

struct Insets
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// An interactive rectangle of the tree: visibility, enabled state, focus, pointer-over and
// pressed state, tab links, the default input handlers and text helpers for Draw.
class Widget : public WidgetContainer
{
public:
    Widget();
    // Leaves the tree first, so that no container or manager keeps a pointer to it.
    ~Widget() override;

    Widget* AsWidget() override { return this; }
    const Widget* AsWidget() const override { return this; }

    // Called after BringToFront, BringToBack, PutBehind or PutInFront moved this widget.
    virtual void OrderInManagerChanged();
    virtual void SetVisible(bool isVisible);
    virtual void SetDisabled(bool isDisabled);
    // Hand cursor on or off through the application.
    virtual void ShowFinger(bool on);
    virtual void ResizeRect(const Rect& rect);
    // Marks the old area and the new one and re-checks the widget under the pointer.
    virtual void Resize(int newX, int newY, int newWidth, int newHeight);
    virtual void Move(int newX, int newY);
    virtual bool WantsFocus() const;
    virtual void DrawOverlayPriority(Graphics* g, int overlayPriority);
    virtual void DrawOverlay(Graphics* g, int overlayPriority);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char c);
    // Each byte from 0x20 to 0x7F goes to KeyChar; every other byte is dropped.
    virtual void TextInput(std::string_view text);
    // Tab moves the focus along tabNext (tabPrev while Shift is held).
    virtual void KeyDown(int key);
    virtual void KeyUp(int key);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int mouseX, int mouseY);
    // button is a MouseButton.
    virtual void MouseDown(int mouseX, int mouseY, int button, int clickCount);
    virtual void MouseDownDispatch(int mouseX, int mouseY, int clickCode);
    virtual void MouseUp(int mouseX, int mouseY, int button, int clickCount);
    virtual void MouseUpDispatch(int mouseX, int mouseY, int clickCode);
    virtual void MouseUpCode(int mouseX, int mouseY, int clickCode);
    virtual void MouseDrag(int mouseX, int mouseY);
    virtual void MouseWheel(int delta);
    // Local coordinates; shaped controls say whether the point hits their picture.
    virtual bool IsPointVisible(int localX, int localY) const;

    virtual Rect WriteCenteredLineShadowed(Graphics* g, int lineY, std::string_view text, const Color& color,
                                           const Color& shadowColor, const Point& shadowOffset);
    virtual Rect WriteCenteredLine(Graphics* g, int lineY, std::string_view text);
    virtual int WriteString(Graphics* g, std::string_view text, int textX, int textY, int textWidth = -1,
                            int justification = -1, bool draw = true, int offset = 0, int length = -1);
    virtual int WriteWordWrapped(Graphics* g, const Rect& rect, std::string_view text, int lineSpacing = -1,
                                 int justification = -1);
    // The height WriteWordWrapped would use, measured without drawing.
    virtual int GetWordWrappedHeight(Graphics* g, int wrapWidth, std::string_view text, int lineSpacing = -1) const;
    virtual int GetNumDigits(int number) const;
    // strip holds the digits 0 to 9 side by side in equal cels.
    virtual void WriteNumberFromStrip(Graphics* g, int number, int numberX, int numberY, Image* strip, int spacing);
    // In the parent's coordinates.
    virtual bool Contains(int px, int py) const;
    virtual Rect GetInsetRect() const;
    // Appends the spots this widget itself answers clicks on now, in screen coordinates; its
    // children give their own. Widgets that hit-test spots of their own drawing add them here.
    virtual void GetClickAreas(std::vector<ClickArea>& areas) const;

    bool visible = true;
    // The widget itself can be hit; its children regardless.
    bool mouseVisible = true;
    bool disabled = false;
    bool hasFocus = false;
    bool isDown = false;
    bool isOver = false;
    // Never counts as an opaque cover when marking dirty.
    bool hasTransparencies = false;
    Insets insets;
    bool doFinger = false;
    bool wantsFocus = false;
    Widget* tabPrev = nullptr;
    Widget* tabNext = nullptr;
    // Screens whose picture covers the whole screen turn it off.
    bool clearBeforeDraw = true;
    // Names of the resource groups this screen loads when it needs them, in the order added.
    std::vector<std::string> delayLoadGroups;
};

} // namespace Tavo
