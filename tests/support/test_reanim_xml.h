#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ReanimXmlTest
{

// A track of a test-made animation: shown on frames first to last at (x, y), moving dx to the right
// each frame, with an image (a resource id) when one is given.
struct TestTrack
{
    TestTrack(std::string name_, int first_, int last_, float x_ = 0, float y_ = 0, std::string image_ = {},
              float dx_ = 0)
        : name(std::move(name_)), first(first_), last(last_), x(x_), y(y_), image(std::move(image_)), dx(dx_)
    {
    }

    std::string name;
    int first;
    int last;
    float x;
    float y;
    std::string image;
    float dx;
};

// A whole animation definition of `frames` frames.
std::string TestReanimXml(double fps, int frames, const std::vector<TestTrack>& tracks);

} // namespace ReanimXmlTest
