/*
 * Turns recorded image draws into short text lines that a test can compare, and builds plain
 * images to stand behind the button resource globals. StonePieces fills those globals and its name
 * map from the same pointers, so its names can go straight to ImageDraws, which finds a picture by
 * its address.
 */
#include "tests/game/screens/button_draw_log.h"

#include <initializer_list>

#include "game/data/resource_globals.h"
#include "tests/support/pattern_image.h"

namespace ButtonTest
{

namespace
{
// Appends " label a,b,..." built by appends only: g++ 12 warns falsely on "text" + std::string&&.
void AppendNumbers(std::string& line, const char* label, std::initializer_list<int> numbers)
{
    line += label;
    // The first number follows a space and the later ones a comma, so " cel" with 0, 0, 12, 33
    // appends " cel 0,0,12,33".
    const char* separator = " ";
    for (int number : numbers)
    {
        line += separator;
        line += std::to_string(number);
        separator = ",";
    }
}
} // namespace

std::vector<std::string> ImageDraws(const TestSupport::RecordingImage& image, const ImageNames& names)
{
    std::vector<std::string> draws;
    for (const TestSupport::RecordingImage::Call& call : image.calls)
    {
        if (call.op != "DrawImage")
            continue;
        const auto found = names.find(call.source);
        // A source that is not in the map still gives a line, so an unexpected draw breaks the
        // comparison.
        std::string line = found != names.end() ? found->second : "?";
        AppendNumbers(line, "", {call.rect.x, call.rect.y});
        const Tavo::Rect whole{0, 0, call.source->GetWidth(), call.source->GetHeight()};
        if (call.srcRect != whole)
            AppendNumbers(line, " cel", {call.srcRect.x, call.srcRect.y, call.srcRect.width, call.srcRect.height});
        if (call.color != Tavo::kColorWhite)
            AppendNumbers(line, " tint", {call.color.red, call.color.green, call.color.blue, call.color.alpha});
        if (call.drawMode == Tavo::DRAWMODE_ADDITIVE)
            line += " add";
        draws.push_back(line);
    }
    return draws;
}

std::unique_ptr<Tavo::MemoryImage> SizedImage(int width, int height)
{
    return TestSupport::PatternImage(nullptr, width, height, [](int, int) { return 0xFF808080u; });
}

StonePieces::StonePieces(int leftWidth, int middleWidth, int rightWidth, int middleHeight)
    : left(SizedImage(leftWidth, 33)), middle(SizedImage(middleWidth, middleHeight)),
      right(SizedImage(rightWidth, 33)), downLeft(SizedImage(leftWidth, 33)),
      downMiddle(SizedImage(middleWidth, middleHeight)), downRight(SizedImage(rightWidth, 33))
{
    // The globals receive raw pointers while the members keep ownership.
    IMAGE_BUTTON_LEFT = left.get();
    IMAGE_BUTTON_MIDDLE = middle.get();
    IMAGE_BUTTON_RIGHT = right.get();
    IMAGE_BUTTON_DOWN_LEFT = downLeft.get();
    IMAGE_BUTTON_DOWN_MIDDLE = downMiddle.get();
    IMAGE_BUTTON_DOWN_RIGHT = downRight.get();
    // Keyed by address, two pieces of equal size, such as left and downLeft, still get their own
    // names.
    names = {{left.get(), "LEFT"},          {middle.get(), "MIDDLE"},         {right.get(), "RIGHT"},
             {downLeft.get(), "DOWN_LEFT"}, {downMiddle.get(), "DOWN_MIDDLE"}, {downRight.get(), "DOWN_RIGHT"}};
}

} // namespace ButtonTest
