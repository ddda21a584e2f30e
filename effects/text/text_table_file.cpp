/*
 * Reads a table file, converts it to UTF-8 and stores each "[name] text" entry in the host's
 * string properties. The parser alternates between reading a name and reading its text, both
 * moving one shared position forward. It stops at the end of the input or at the first malformed
 * name.
 */
#include "effects/text/text_table.h"

#include <cstdint>
#include <vector>

#include "effects/core/effects_host.h"
#include "framework/files/pak_file_read.h"
#include "framework/files/property_maps.h"
#include "framework/util/buffer.h"
#include "framework/util/log.h"
#include "framework/util/strings.h"

namespace
{
enum class NameResult
{
    kFound,
    kEndOfFile,
    kFailed,
};

bool IsBlankOnly(std::string_view text)
{
    for (char c : text)
    {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return false;
    }
    return true;
}

// The name between the next "[" and the first "]" after it; pos moves past the "]".
NameResult ReadStringName(std::string_view text, size_t& pos, std::string& name)
{
    const size_t open = text.find('[', pos);
    if (open == std::string_view::npos)
    {
        // After an entry the position is either on a "[" or at the end, so the failure below can
        // arise only on the first call, for a text with characters but no "[" at all.
        if (IsBlankOnly(text.substr(pos)))
            return NameResult::kEndOfFile;
        LogFormatted("Failed to find string name");
        return NameResult::kFailed;
    }
    const size_t close = text.find(']', open + 1);
    if (close == std::string_view::npos)
    {
        LogFormatted("Failed to find ']'");
        return NameResult::kFailed;
    }
    // Trimmed before the length test, so "[ A ]" gives "A" and a name of blanks alone fails.
    name = TrimWhitespace(std::string(text.substr(open + 1, close - open - 1)));
    if (name.empty())
    {
        LogFormatted("Name Too Short");
        return NameResult::kFailed;
    }
    pos = close + 1;
    return NameResult::kFound;
}

// Everything up to the next "[" or the end, trimmed, without carriage returns; line feeds stay.
std::string ReadStringText(std::string_view text, size_t& pos)
{
    // A "[" starts the next entry, so a stored text can never contain one.
    size_t end = text.find('[', pos);
    if (end == std::string_view::npos)
        end = text.size();
    std::string entry = TrimWhitespace(std::string(text.substr(pos, end - pos)));
    std::erase(entry, '\r');
    // Left on the "[" and not after it, because ReadStringName searches from here: in
    // "[A]one[B]two" the first text is "one" and the position stops at "[B]".
    pos = end;
    return entry;
}
} // namespace

bool ParseStringFile(std::string_view text)
{
    Tavo::PropertyMaps& strings = GetEffectsHost().GetStringProperties();
    size_t pos = 0;
    for (;;)
    {
        std::string name;
        switch (ReadStringName(text, pos, name))
        {
        case NameResult::kFailed:
            return false;
        case NameResult::kEndOfFile:
            return true;
        case NameResult::kFound:
            break;
        }
        std::string entry = ReadStringText(text, pos);
        // The upper-case name makes "[Title]" and "[TITLE]" in a file the same entry.
        strings.SetString(StringToUpper(name), entry);
    }
}

bool LoadStringTable(const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    Tavo::Buffer buffer;
    std::string text;
    // Capped at what a buffer holds, so that a larger file fails here instead of reading as empty.
    bool read = Tavo::ReadPakFile(fileName, bytes, Tavo::Buffer::kMaxBytes) == Tavo::FileReadResult::kOk;
    if (read)
    {
        buffer.SetData(bytes.data(), static_cast<int64_t>(bytes.size()));
        // A failed conversion ends in the same message and result as a failed read.
        read = buffer.ToUtf8String(text);
    }
    if (!read)
    {
        LogWithCString("Failed to open '{}'", fileName.c_str());
        return false;
    }
    return ParseStringFile(text);
}
