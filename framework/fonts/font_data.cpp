#include "framework/fonts/font_data.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <utility>

#include "framework/app/tavo_app_base.h"
#include "framework/files/pak_file_read.h"
#include "framework/files/pak_interface.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/ascii_case.h"
#include "framework/util/paths.h"
#include "framework/util/strings.h"
#include "framework/util/utf8.h"

namespace Tavo
{

const FontCharData& FontLayer::GetCharData(uint32_t codePoint) const
{
    static const FontCharData kEmpty;
    auto found = chars.find(codePoint);
    return found == chars.end() ? kEmpty : found->second;
}

namespace
{

// Reads a strip font's widths file in one pass, as the C library's "%d" and "%1s" read a text:
// blanks before each item are skipped, the text ends at its first zero byte. Scanning the text
// again for every entry would take time in the square of the file's length.
class WidthsReader
{
public:
    explicit WidthsReader(const std::vector<uint8_t>& bytes)
        : mText(reinterpret_cast<const char*>(bytes.data()), bytes.size())
    {
        mText = mText.substr(0, mText.find('\0'));
    }

    // An optionally signed decimal number that fits an int; false (and the reader at its end)
    // otherwise, OutOfRange telling a number too large from a missing one.
    bool Number(int& value)
    {
        SkipBlanks();
        const char* first = mText.data() + mPosition;
        const char* last = mText.data() + mText.size();
        // from_chars takes a minus sign only.
        if (last - first >= 2 && first[0] == '+' && first[1] >= '0' && first[1] <= '9')
            ++first;
        const auto [end, result] = std::from_chars(first, last, value);
        if (result != std::errc())
        {
            mOutOfRange = result == std::errc::result_out_of_range;
            return Stop();
        }
        mPosition = size_t(end - mText.data());
        return true;
    }

    // One byte that is not a blank.
    bool Glyph(char& glyph)
    {
        SkipBlanks();
        if (mPosition == mText.size())
            return false;
        glyph = mText[mPosition++];
        return true;
    }

    bool OutOfRange() const { return mOutOfRange; }

private:
    static bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    void SkipBlanks()
    {
        while (mPosition < mText.size() && IsBlank(mText[mPosition]))
            ++mPosition;
    }

    bool Stop()
    {
        mPosition = mText.size();
        return false;
    }

    std::string_view mText;
    size_t mPosition = 0;
    bool mOutOfRange = false;
};

} // namespace

uint32_t Utf8ToCodePoint(const std::string& text)
{
    size_t position = 0;
    uint32_t codePoint = 0;
    if (!Utf8Decode(text.data(), text.size(), position, codePoint) || position != text.size())
        return 0;
    return codePoint;
}

bool FontData::Error(const std::string& message)
{
    if (app == nullptr)
        return false;
    std::string report = errorPrefix + message;
    if (!currentCommand.empty())
        report += " on Line " + std::to_string(currentLine) + ":\r\n\r\n" + currentCommand;
    app->FatalErrorPopup(report);
    return false;
}

bool FontData::ReadDescriptorText(const std::string& path, std::string& text)
{
    if (app != nullptr)
        return app->ReadTextFile(path, text);
    return DescParser::ReadDescriptorText(path, text);
}

FontLayer* FontData::DataToLayer(const DataElement& element)
{
    if (element.isList)
        return nullptr;
    auto found = layerNames.find(StringToUpper(static_cast<const SingleDataElement&>(element).text));
    if (found == layerNames.end())
    {
        Error("Undefined Layer");
        return nullptr;
    }
    return found->second;
}

bool FontData::DataToColor(const DataElement& element, Color& color)
{
    if (!element.isList)
    {
        bool negative = false;
        uint64_t magnitude = 0;
        const std::string& text = static_cast<const SingleDataElement&>(element).text;
        // The value is read as strtol would and kept as its low 32 bits: 0xAARRGGBB.
        if (!ParseIntegerMagnitude(text, negative, magnitude) || magnitude > 0xFFFFFFFFull)
            return false;
        uint32_t value = negative ? uint32_t(0) - uint32_t(magnitude) : uint32_t(magnitude);
        int alpha = int(value >> 24);
        color = Color(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF),
                      alpha != 0 ? alpha : 255);
        return true;
    }
    std::vector<double> channels;
    if (!DataToRealVector(element, channels) || channels.size() != 4)
        return false;
    auto channel = [](double fraction) {
        double value = fraction * 255.0;
        if (!(value > 0.0)) // also NaN
            return 0;
        return value >= 255.0 ? 255 : int(value);
    };
    color = Color(channel(channels[0]), channel(channels[1]), channel(channels[2]), channel(channels[3]));
    return true;
}

bool FontData::SetLayerImage(FontLayer& layer, const std::string& fileName)
{
    // Layer image names come from data files: they resolve inside the resource folder (or, for a
    // description outside it, inside the description's own folder), never anywhere else.
    std::string folder = GetParentPath(sourcePath);
    std::string relative;
    std::string path;
    if (IsAbsolutePath(folder))
    {
        if (!NormaliseDataName(fileName, relative))
            return Error("Failed to Load Image");
        path = folder + "/" + relative;
    }
    else
    {
        std::string slashed = fileName;
        for (char& c : slashed)
            if (c == '\\')
                c = '/';
        if (IsAbsolutePath(slashed) || !NormaliseDataName(folder.empty() ? slashed : folder + "/" + slashed, path))
            return Error("Failed to Load Image");
    }

    // Without an application there is no image cache to load from.
    if (app == nullptr)
        return Error("Failed to Load Image");
    // Converted once, by whoever puts the image into the cache, before another thread can have it;
    // later fonts find it converted.
    SharedImageRef image = app->GetSharedImage(path, "", nullptr, [](MemoryImage& made) {
        made.Palettize();
        return true;
    });
    if (image.GetImage() == nullptr)
        return Error("Failed to Load Image");
    layer.image = std::move(image);
    return true;
}

bool FontData::LoadLegacy(MemoryImage* image, const std::string& widthsPath)
{
    if (loaded || image == nullptr)
        return false;
    FontLayer& layer = layers.emplace_back(this);
    layerNames[""] = &layer;
    // Not owned: the strip's owner keeps it for as long as the font.
    layer.image.AssignUnshared(image);
    layer.defaultHeight = image->GetHeight();
    layer.ascent = image->GetHeight();

    std::vector<uint8_t> bytes;
    if (ReadPakFile(widthsPath, bytes) != FileReadResult::kOk)
        return false;
    sourcePath = widthsPath;
    WidthsReader widths(bytes);

    int spaceWidth = 0;
    int ascent = 0;
    if (!widths.Number(spaceWidth) || !widths.Number(ascent))
        return false;
    layer.CharDataForWrite(' ').width = spaceWidth;
    layer.ascent = ascent;

    int64_t x = 0;
    for (;;)
    {
        char glyph = 0;
        int width = 0;
        if (!widths.Glyph(glyph) || !widths.Number(width))
            break;
        // A strip is at most as wide as an int; a negative width would overlap the glyph before.
        if (width < 0 || x + width > std::numeric_limits<int>::max())
            return false;
        FontCharData& record = layer.CharDataForWrite(uint32_t(int32_t(int8_t(glyph))));
        record.imageRect = Rect{int(x), 0, width, image->GetHeight()};
        record.width = width;
        x += width;
    }
    if (widths.OutOfRange())
        return false;

    for (char letter = 'A'; letter <= 'Z'; ++letter)
    {
        const uint32_t upper = uint32_t(letter);
        const uint32_t lower = uint32_t(AsciiToLower(letter));
        if (layer.GetCharData(upper).width == 0 && layer.GetCharData(lower).width != 0)
            charMap[upper] = lower;
        else if (layer.GetCharData(lower).width == 0 && layer.GetCharData(upper).width != 0)
            charMap[lower] = upper;
    }
    loaded = true;
    return true;
}

} // namespace Tavo
