// Draws one of every control through a real OpenGL context (Mesa under Xvfb) and saves the screen,
// so that their looks can be checked by eye; a few pixels are checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/image_registry.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/checkbox.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/dialog_button.h"
#include "framework/widgets/edit_widget.h"
#include "framework/widgets/hyperlink_widget.h"
#include "framework/widgets/list_widget.h"
#include "framework/widgets/slider.h"
#include "framework/widgets/widget_manager.h"
#include "tests/support/platform_required.h"
#include "tests/support/scoped_state.h"
#include "tests/support/gl_window.h"
#include "tests/support/png_writer.h"
#include "tests/support/recording_widget.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_font.h"

namespace
{

// Pixels are stored row by row, 800 to a row to match the window, so (25, 45) is entry 45 * 800 +
// 25 = 36025. The mask drops the alpha byte.
uint32_t Rgb(const std::vector<uint32_t>& screen, int x, int y)
{
    return screen[size_t(y) * 800 + size_t(x)] & 0xFFFFFF;
}

// Sets up a window, an OpenGL interface on it and a widget manager that draws into its screen
// image. The order matters in both directions: the interface needs an open window, and the images
// and the manager depend on the interface.
class ControlsScreenshot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!window.Open(800, 600))
            TAVO_PLATFORM_MISSING("no OpenGL window can be made here");
        gl = std::make_unique<Tavo::GLInterface>(&registry, window.window, 800, 600);
        ASSERT_TRUE(gl->Init());
        gl->UpdateViewport();
        font.drawBoxes = true;
        host.defaultFont = &font;
        manager = std::make_unique<Tavo::WidgetManager>(&host);
        manager->width = 800;
        manager->height = 600;
        // Points the manager at the interface's screen image, so the widgets are drawn into the
        // window that the test reads back.
        manager->image = gl->GetScreenImage();
        manager->mouseDestRect = manager->mouseSourceRect = {0, 0, 800, 600};
    }

    void TearDown() override
    {
        // The manager refers to the screen image and the images were built on the interface, so
        // the interface goes last. The window is a member and outlives this call.
        manager.reset();
        images.clear();
        gl.reset();
    }

    // An image whose pixels come from pattern(x, y).
    Tavo::GLImage* MakeImage(int width, int height, uint32_t (*pattern)(int, int, int, int))
    {
        auto image = std::make_unique<Tavo::GLImage>(gl.get());
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y * width + x)] = pattern(x, y, width, height);
        image->SetBits(pixels.data(), width, height, true);
        // The fixture keeps the image until TearDown. The vector may move its unique_ptrs as it
        // grows, but the image stays in place, so the pointer handed out remains valid.
        images.push_back(std::move(image));
        return images.back().get();
    }

    // Declared first and so destroyed last, after the objects that may still use the global state
    // it restores.
    TestSupport::ScopedGLGlobals globals;
    Tavo::ImageRegistry registry;
    TestSupport::GLWindow window;
    std::unique_ptr<Tavo::GLInterface> gl;
    std::vector<std::unique_ptr<Tavo::GLImage>> images;
    TestSupport::TestFont font{8, 10, 14, 2};
    TestSupport::RecordingHost host;
    std::unique_ptr<Tavo::WidgetManager> manager;
};

// A framed tile: a light border three pixels wide around a blue face.
uint32_t Frame(int x, int y, int w, int h)
{
    // In a 24 by 24 tile the columns and rows 0 to 2 and 21 to 23 are border, which leaves a face
    // of 18 by 18.
    const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
    return edge ? 0xFFC0C0E0 : 0xFF3050A0;
}

// Three equal track parts: darker caps, a lighter middle.
uint32_t Track(int x, int, int w, int)
{
    // For a width of 30, columns 0 to 9 and 20 to 29 are dark and 10 to 19 are light.
    return x < w / 3 || x >= 2 * w / 3 ? 0xFF404040 : 0xFF909090;
}

// A filled disc on a transparent ground. Offsets from the centre are doubled so that a centre
// between two pixels stays a whole number: at width 20, x = 9 gives -1 and x = 10 gives 1. The
// limit w * h = 400 is then the square of 20, twice the radius of 10. A corner gives 361 + 361 =
// 722 and stays clear.
uint32_t Thumb(int x, int y, int w, int h)
{
    const int dx = 2 * x - w + 1;
    const int dy = 2 * y - h + 1;
    return dx * dx + dy * dy <= w * h ? 0xFFE0A020 : 0x00000000;
}

TEST_F(ControlsScreenshot, StandardControls_DrawForAVisualCheck)
{
    // Paints the whole screen in one colour. It is added to the manager before the controls, so
    // they lie over it.
    struct Backdrop : Tavo::Widget
    {
        void Draw(Tavo::Graphics* g) override
        {
            g->color = Tavo::Color{30, 60, 40, 255};
            g->FillRect(0, 0, width, height);
        }
    } backdrop;
    backdrop.Resize(0, 0, 800, 600);
    manager->AddWidget(&backdrop);

    Tavo::ButtonWidget plain(1, nullptr);
    plain.label = "Plain";
    plain.Resize(20, 20, 120, 30);
    Tavo::ButtonWidget pressed(2, nullptr);
    pressed.label = "Pressed";
    // Gives the pressed look without any pointer events.
    pressed.inverted = true;
    pressed.Resize(160, 20, 120, 30);
    Tavo::DialogButton framed(MakeImage(24, 24, Frame), 3, nullptr);
    framed.label = "Framed";
    framed.Resize(300, 20, 140, 36);
    Tavo::HyperlinkWidget link(4, nullptr);
    link.label = "A link";
    link.color = Tavo::Color{218, 184, 33, 255};
    link.Resize(460, 20, 120, 30);
    Tavo::Checkbox unchecked(nullptr, nullptr, 5, nullptr);
    unchecked.Resize(600, 24, 20, 20);
    Tavo::Checkbox checked(nullptr, nullptr, 6, nullptr);
    checked.Resize(640, 24, 20, 20);
    checked.checked = true;

    Tavo::EditWidget edit(7, nullptr);
    edit.Resize(20, 80, 260, 26);
    edit.SetText("Edit field text", true);
    edit.anchor = 5;
    Tavo::ListWidget list(8, &font, nullptr);
    list.Resize(20, 130, 260, 120);
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"})
        list.AddLine(name, false);
    // Lines count from 0, so "Bravo" is selected and "Charlie" is highlighted, which shows both
    // looks in one picture.
    list.SetSelect(1);
    list.hilite = 2;
    Tavo::Slider slider(MakeImage(30, 10, Track), MakeImage(20, 20, Thumb), 9, nullptr);
    slider.Resize(20, 280, 260, 24);
    slider.SetValue(0.4);
    Tavo::Slider upright(MakeImage(30, 10, Track), MakeImage(20, 20, Thumb), 10, nullptr);
    upright.horizontal = false;
    upright.Resize(300, 80, 20, 200);
    upright.SetValue(0.7);

    Tavo::Dialog dialog(11, false, "Dialog header",
                        "Body lines of the dialog wrap inside the box across several lines.", "Footer line", 1);
    dialog.dialogListener = nullptr;

    // The list's type is spelled out because the pointers are of different classes and no common
    // type would be deduced from them.
    for (Tavo::Widget* widget : std::initializer_list<Tavo::Widget*>{&plain, &pressed, &framed, &link, &unchecked,
                                                                     &checked, &edit, &list, &slider, &upright})
        manager->AddWidget(widget);
    // Comes after the loop, when the edit field already belongs to the manager.
    manager->SetFocus(&edit);
    // The width is known but the height depends on how the body text wraps. The dialog therefore
    // joins the manager with height 0, and is then resized to the height it asks for at a width of
    // 400.
    dialog.Resize(360, 300, 400, 0);
    manager->AddWidget(&dialog);
    dialog.Resize(360, 300, 400, dialog.GetPreferredHeight(400));

    ASSERT_TRUE(manager->DrawScreen());
    // Drawing is collected in batches, so what is still waiting must be sent out before the pixels
    // are read.
    Tavo::GLFlushBatch();
    const std::vector<uint32_t> screen = window.ReadScreen();
    const TestSupport::TempFolder shots;
    const std::string path = shots.Join("controls_screenshot.png");
    ASSERT_TRUE(TestSupport::WritePng(path, 800, 600, screen));
    // A rough lower limit that catches an empty or cut-off picture file, not a wrong image.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // The plain button's face, the checkbox outlines, the edit field's white background and the
    // selected list line.
    EXPECT_EQ(Rgb(screen, 25, 45), 0xD4D4D4u);
    // The top left corner of the unchecked box, where its outline begins.
    EXPECT_EQ(Rgb(screen, 600, 24), 0xFFFFFFu);
    // Near the right end of the field, beyond the text, which takes about 15 * 8 = 120 pixels.
    EXPECT_EQ(Rgb(screen, 270, 82), 0xFFFFFFu);
    // The first line starts at 134, four pixels below the top of the list, and a line is 14 high.
    // The second line therefore starts at 148, and 150 lies inside it. At x = 270 the short name
    // is far to the left.
    EXPECT_EQ(Rgb(screen, 270, 134 + 14 + 2), 0x000080u);
}

} // namespace
