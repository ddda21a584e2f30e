#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "framework/graphics/font.h"
#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"
#include "framework/widgets/widget.h"

namespace Tavo
{

class ButtonListener;
class Image;

// Indices into ButtonWidget::colors.
enum ButtonColor : int
{
    BUTTONCOLOR_LABEL = 0,
    BUTTONCOLOR_LABEL_HILITE = 1,
    BUTTONCOLOR_DARK_OUTLINE = 2,
    BUTTONCOLOR_LIGHT_OUTLINE = 3,
    BUTTONCOLOR_MEDIUM_OUTLINE = 4,
    BUTTONCOLOR_BKG = 5,
    BUTTONCOLOR_COUNT = 6,
};

// labelJustify values; any other value puts the label at x 0.
enum ButtonLabelJustify : int
{
    BUTTONLABEL_CENTER = 0,
    BUTTONLABEL_RIGHT = 1,
    BUTTONLABEL_LEFT = 2,
};

// Where a button's label goes inside a box of width by height, from the box's corner: across by the
// justification, down to the baseline that centres the font's ascent (integer halves truncated
// toward zero, as every button of the toolkit and the game places it).
Point ButtonLabelOffset(_Font& font, std::string_view label, int labelJustify, int width, int height);

// A state of an image button has a look when it has its own image or a cel of the sheet; a cel
// counts as set when its width is not 0.
inline bool HasButtonLook(const Image* image, const Rect& celRect)
{
    return image != nullptr || celRect.width != 0;
}

// Draws celRect of the sheet when the cel is set, else the state's own image whole; nothing when
// the one it needs is null.
void DrawButtonLook(Graphics* g, Image* sheet, Image* image, const Rect& celRect, int imageX, int imageY);

// The push button: reports presses, clicks, hold ticks and pointer movement to its listener and
// draws from images (one per state, or cels of one sheet) or, without images, as a bevelled box.
class ButtonWidget : public Widget
{
public:
    using Colors = std::array<Color, BUTTONCOLOR_COUNT>;

    ButtonWidget(int id, ButtonListener* listener);

    // Draws celRect of buttonImage when the cel is set, else image whole.
    virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& celRect, int imageX, int imageY);
    // Keeps a copy of the font.
    virtual void SetFont(const _Font* newFont);
    virtual void SetColors(const Colors& newColors);
    virtual void SetTextColor(const Color& color);
    virtual void SetTextHiliteColor(const Color& color);
    virtual void SetFillColor(const Color& color);
    // Held with the pointer over it, and enabled.
    virtual bool IsButtonDown() const;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool isDisabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    // Itself while visible, enabled and hit by the pointer, its images as its faces.
    void GetClickAreas(std::vector<ClickArea>& areas) const override;

    bool HasOverLook() const { return HasButtonLook(overImage, overRect); }
    bool HasNormalLook() const { return HasButtonLook(buttonImage, normalRect); }
    bool HasDownLook() const { return HasButtonLook(downImage, downRect); }
    bool HasDisabledLook() const { return HasButtonLook(disabledImage, disabledRect); }

    int id;
    std::string label;
    int labelJustify = BUTTONLABEL_CENTER;
    std::unique_ptr<_Font> font;
    Colors colors;
    // Not owned. buttonImage is also the sheet the cel rectangles refer to.
    Image* buttonImage = nullptr;
    Image* overImage = nullptr;
    Image* downImage = nullptr;
    Image* disabledImage = nullptr;
    // A cel counts as set when its width is not 0.
    Rect normalRect;
    Rect overRect;
    Rect downRect;
    Rect disabledRect;
    // Swaps the pressed and released looks.
    bool inverted = false;
    bool btnNoDraw = false;
    // The bevelled box draws no face and no edges.
    bool frameNoDraw = false;
    ButtonListener* listener;
    // Strength of the over look while it fades, 0 to 1.
    double overAlpha = 0.0;
    // Subtracted per update while fading out; 0 drops the over look at once.
    double overAlphaSpeed = 0.0;
    // Added per update while fading in; 0 shows the over look at once.
    double overAlphaFadeInSpeed = 0.0;

protected:
    // Takes a copy of the application's default font when the label needs one and none was set.
    void EnsureFont();
    // The pointer crossing the edge changes the look only with an over look, a held button or a
    // distinct hilite colour.
    bool CrossingChangesLook() const;
    // The label's colour while the pointer is over the button or not.
    const Color& LabelColor() const { return colors[isOver ? BUTTONCOLOR_LABEL_HILITE : BUTTONCOLOR_LABEL]; }
    // overAlpha as the alpha of a tint colour.
    Color OverFadeTint() const { return Color{255, 255, 255, int(overAlpha * 255)}; }

private:
    void DrawBevel(Graphics* g, bool pressed, int labelX, int labelY);
    void DrawImages(Graphics* g, bool pressed, int labelX, int labelY);
    void DrawLabel(Graphics* g, int labelX, int labelY, const Color& color);
};

} // namespace Tavo
