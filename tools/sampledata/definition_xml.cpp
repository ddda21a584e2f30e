/*
 * Builds definition text in memory by joining strings. A keyframe collects its elements in one
 * string, a track holds one keyframe per frame, and ReanimXml wraps them in tags. XmlNumber spells
 * the numbers, so that a whole value never carries a point.
 */
#include "tools/sampledata/definition_xml.h"

#include <cmath>
#include <cstdio>

namespace SampleData
{

std::string XmlElement(std::string_view name, std::string_view text)
{
    std::string element;
    element.reserve(name.size() * 2 + text.size() + 6);
    element.append("<").append(name).append(">").append(text).append("</").append(name).append(">\n");
    return element;
}

std::string XmlNumber(double value)
{
    const double whole = std::round(value);
    // A value this near a whole number is cast, so 2.9997 gives 3; 2.5 prints as 2.500 and loses
    // its zeros below.
    if (std::fabs(value - whole) < 0.0005)
        return std::to_string(static_cast<long long>(whole));
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", value);
    std::string number = text;
    while (number.back() == '0')
        number.pop_back();
    return number;
}

SampleKeyframe& SampleKeyframe::Set(std::string_view element, double value)
{
    return Text(element, XmlNumber(value));
}

SampleKeyframe& SampleKeyframe::Text(std::string_view element, std::string_view text)
{
    // Appended piece by piece: GCC 12's restrict check misreads a joined temporary here.
    values.append("<").append(element).append(">").append(text).append("</").append(element).append(">");
    return *this;
}

std::string ReanimXml(double fps, const std::vector<SampleTrack>& tracks)
{
    std::string text = XmlElement("fps", XmlNumber(fps));
    for (const SampleTrack& track : tracks)
    {
        text += "<track>\n" + XmlElement("name", track.name);
        // A frame without values still gets an empty element, or later frames would move up by
        // one.
        for (const SampleKeyframe& frame : track.frames)
            text += frame.values.empty() ? "<t/>\n" : "<t>" + frame.values + "</t>\n";
        text += "</track>\n";
    }
    return text;
}

SampleTrack ShownTrack(std::string_view name, int frames, const std::vector<FrameRange>& shown)
{
    SampleTrack track{std::string(name), std::vector<SampleKeyframe>(size_t(frames))};
    bool previous = false;
    for (int frame = 0; frame < frames; ++frame)
    {
        bool visible = false;
        for (const FrameRange& range : shown)
            visible = visible || (frame >= range.first && frame <= range.last);
        // Frame 0 is stated even when hidden, which equals the starting previous. With 5 frames
        // and the range 1 to 2, frames 0, 1 and 3 get -1, 0 and -1.
        if (frame == 0 || visible != previous)
            track.frames[size_t(frame)].Set("f", visible ? 0 : -1);
        previous = visible;
    }
    return track;
}

} // namespace SampleData
