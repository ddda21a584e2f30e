/*
 * Derives a song's format tag from its file name: "a.b.MO3" gives "mo3", "a." an empty string.
 */
#include "framework/audio/music_interface.h"

#include "framework/util/ascii_case.h"

namespace Tavo
{

std::string SongExtension(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    return AsciiLowered(std::string_view(fileName).substr(dot + 1));
}

} // namespace Tavo
