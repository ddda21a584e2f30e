#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/draw_observer.h"
#include "framework/graphics/graphics.h"

namespace TestSupport
{

// A draw observer that writes what it is told as lines ("begin 'ab' at 3,8 colour 255,0,0", "end",
// "break 'ab cd' 2 3"). With drawCalls set it also notes how many draws the destination had taken
// when a text began and when it ended, so a test can tell that the glyphs fell between the two.
class RecordingDrawObserver : public Tavo::DrawObserver
{
public:
    void TextBegins(const Tavo::Graphics&, const Tavo::_Font&, std::string_view text, int x, int y,
                    const Tavo::Color& color) override
    {
        lines.push_back("begin '" + std::string(text) + "' at " + std::to_string(x) + "," + std::to_string(y) +
                        " colour " + std::to_string(color.red) + "," + std::to_string(color.green) + "," +
                        std::to_string(color.blue));
        drawsAtBegin.push_back(drawCalls ? drawCalls() : 0);
    }
    void TextEnds(const Tavo::Graphics&) override
    {
        lines.push_back("end");
        drawsAtEnd.push_back(drawCalls ? drawCalls() : 0);
    }
    void LineBroken(std::string_view text, size_t lineEnd, size_t nextStart) override
    {
        lines.push_back("break '" + std::string(text) + "' " + std::to_string(lineEnd) + " " +
                        std::to_string(nextStart));
    }

    std::vector<std::string> lines;
    std::function<size_t()> drawCalls;
    std::vector<size_t> drawsAtBegin;
    std::vector<size_t> drawsAtEnd;
};

} // namespace TestSupport
