#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/memory_image.h"
#include "tests/support/recording_image.h"

namespace ButtonTest
{

// Names for the images a test hands to the code under test.
using ImageNames = std::map<const Tavo::Image*, std::string>;

// Each image drawn into the recording, in order: "NAME x,y", then " cel x,y,w,h" when only part of
// the source was drawn, " tint r,g,b,a" when not drawn in plain white, " add" in additive mode.
std::vector<std::string> ImageDraws(const TestSupport::RecordingImage& image, const ImageNames& names);

// Which of an image button's normal, over, down and disabled images a table case sets.
namespace ImageBits
{
constexpr int kN = 1;
constexpr int kO = 2;
constexpr int kD = 4;
constexpr int kX = 8;
constexpr int kAll = kN | kO | kD | kX;
} // namespace ImageBits

// A plain memory image of the size, for drawing code that only places it.
std::unique_ptr<Tavo::MemoryImage> SizedImage(int width, int height);

// The six stone pieces with distinct widths, installed in the resource globals for the lifetime
// of the object (the test holds a ScopedResourceGlobals around it).
struct StonePieces
{
    StonePieces(int leftWidth = 12, int middleWidth = 20, int rightWidth = 14, int middleHeight = 33);

    std::unique_ptr<Tavo::MemoryImage> left;
    std::unique_ptr<Tavo::MemoryImage> middle;
    std::unique_ptr<Tavo::MemoryImage> right;
    std::unique_ptr<Tavo::MemoryImage> downLeft;
    std::unique_ptr<Tavo::MemoryImage> downMiddle;
    std::unique_ptr<Tavo::MemoryImage> downRight;
    ImageNames names;
};

} // namespace ButtonTest
