/*
 * Builds the definition as text: the frame rate, then one track element per entry with exactly one
 * t element per frame. A frame on which nothing changes gets an empty t, which keeps the later
 * frames at their places.
 */
#include "tests/support/test_reanim_xml.h"

#include <fmt/format.h>

namespace ReanimXmlTest
{

std::string TestReanimXml(double fps, int frames, const std::vector<TestTrack>& tracks)
{
    std::string text = fmt::format("<fps>{}</fps>", fps);
    for (const TestTrack& track : tracks)
    {
        std::vector<std::string> keys(static_cast<size_t>(frames));
        for (int frame = 0; frame < frames; ++frame)
        {
            std::string& key = keys[size_t(frame)];
            // With x 100 and dx 2, frame 3 gets 106; a still track states x on frame 0 alone.
            if (frame == 0 || track.dx != 0)
                key += fmt::format("<x>{}</x>", track.x + track.dx * float(frame));
            if (frame == 0)
            {
                // First 2 and last 4 give f -1 on frame 0, 0 on frame 2 and -1 again on frame 5.
                key += fmt::format("<y>{}</y><f>{}</f>", track.y, track.first == 0 ? 0 : -1);
                if (!track.image.empty())
                    key += "<i>" + track.image + "</i>";
            }
            else if (frame == track.first)
                key += "<f>0</f>";
            else if (frame == track.last + 1)
                key += "<f>-1</f>";
        }
        text += "<track><name>" + track.name + "</name>";
        for (const std::string& key : keys)
            text += key.empty() ? "<t/>" : "<t>" + key + "</t>";
        text += "</track>";
    }
    return text;
}

} // namespace ReanimXmlTest
