#pragma once

#include "framework/widgets/button_widget.h"

namespace Tavo
{

// A button drawn as underlined text.
class HyperlinkWidget : public ButtonWidget
{
public:
    HyperlinkWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;

    Color color{255, 255, 255, 255};
    Color overColor{255, 255, 255, 255};
    // Thickness of the underline in rows.
    int underlineSize = 1;
    // Rows below the baseline.
    int underlineOffset = 3;
};

} // namespace Tavo
