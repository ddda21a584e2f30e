#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/resource_globals.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/support/pattern_image.h"
#include "tests/support/test_font.h"

namespace TestSupport
{

// The frame pieces, stone-button pieces and fonts a game dialog measures and draws with, each of
// its own size so that a piece taken for another shows in the numbers. Every resource global is
// zeroed while the fixture lives and put back afterwards.
class DialogImages
{
public:
    static constexpr uint32_t kTop = 0xFFFF0000u;
    static constexpr uint32_t kCentre = 0xFF00FF00u;
    static constexpr uint32_t kBottom = 0xFF0000FFu;
    static constexpr uint32_t kTallBottom = 0xFF00FFFFu;
    static constexpr uint32_t kHeader = 0xFFFFFF00u;
    static constexpr uint32_t kButton = 0xFFFF00FFu;
    static constexpr uint32_t kButtonDown = 0xFFFFFFFFu;

    // Widths: left pieces 40, middle 30, right 50. Heights: top row 44, centre rows 20, bottom
    // row 46, tall bottom row 70; header plate 160 by 40; button caps 12 and 14, middle 10, 30 high.
    DialogImages()
    {
        // Each row of the frame has its own colour: top red, centre green, bottom blue, tall bottom
        // cyan; the header plate is yellow, the stone button pieces magenta (pressed: white).
        Set(IMAGE_DIALOG_TOPLEFT, 40, 44, kTop);
        Set(IMAGE_DIALOG_TOPMIDDLE, 30, 44, kTop);
        Set(IMAGE_DIALOG_TOPRIGHT, 50, 44, kTop);
        Set(IMAGE_DIALOG_CENTERLEFT, 40, 20, kCentre);
        Set(IMAGE_DIALOG_CENTERMIDDLE, 30, 20, kCentre);
        Set(IMAGE_DIALOG_CENTERRIGHT, 50, 20, kCentre);
        Set(IMAGE_DIALOG_BOTTOMLEFT, 40, 46, kBottom);
        Set(IMAGE_DIALOG_BOTTOMMIDDLE, 30, 46, kBottom);
        Set(IMAGE_DIALOG_BOTTOMRIGHT, 50, 46, kBottom);
        Set(IMAGE_DIALOG_BIGBOTTOMLEFT, 40, 70, kTallBottom);
        Set(IMAGE_DIALOG_BIGBOTTOMMIDDLE, 30, 70, kTallBottom);
        Set(IMAGE_DIALOG_BIGBOTTOMRIGHT, 50, 70, kTallBottom);
        Set(IMAGE_DIALOG_HEADER, 160, 40, kHeader);
        Set(IMAGE_BUTTON_LEFT, 12, 30, kButton);
        Set(IMAGE_BUTTON_MIDDLE, 10, 30, kButton);
        Set(IMAGE_BUTTON_RIGHT, 14, 30, kButton);
        Set(IMAGE_BUTTON_DOWN_LEFT, 12, 30, kButtonDown);
        Set(IMAGE_BUTTON_DOWN_MIDDLE, 10, 30, kButtonDown);
        Set(IMAGE_BUTTON_DOWN_RIGHT, 14, 30, kButtonDown);
        Set(IMAGE_EDITBOX, 24, 24);
        // Header: 10 pixels a character, ascent 20, height 26, ascent padding 3.
        headerFont.ascentPadding = 3;
        FONT_DERADAVOZIRIDIZ24 = &headerFont;
        // Body: 6 pixels a character, ascent 8, height 12, line spacing 14.
        FONT_DERADAVOZIRIDIZ15 = &linesFont;
        FONT_DERADAVOZIRIDIZ18GREENINSET = &buttonFont;
        FONT_DERADAVOZIRIDIZ18BRIGHTGREENINSET = &buttonFont;
        FONT_FENWABEX16 = &buttonFont;
    }

    // A piece of the given size and colour (0xAARRGGBB) in place of one of the above; (0, 0) leaves
    // the global null.
    void Set(Tavo::MemoryImage*& global, int width, int height, uint32_t color = 0xFF808080u)
    {
        if (width == 0 && height == 0)
        {
            global = nullptr;
            return;
        }
        images.push_back(PatternImage(nullptr, width, height, [color](int, int) { return color; }));
        global = images.back().get();
    }

    ScopedResourceGlobals globals;
    std::vector<std::unique_ptr<Tavo::MemoryImage>> images;
    TestFont headerFont{10, 20, 26, 0};
    TestFont linesFont{6, 8, 12, 2};
    TestFont buttonFont{8, 12, 16, 0};
};

} // namespace TestSupport
