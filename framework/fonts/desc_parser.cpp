/*
 * Runs font description text: RunDescriptorText cuts it into commands at semicolons, ParseListAt
 * turns a command into a tree of texts and lists, and ParseCommand hands that tree to
 * HandleCommand. The DataTo methods convert elements to strings, lists or numbers, replacing names
 * by the values in defines. Texts keep their quotes while parsed, because DereferenceListAt needs
 * them to tell literals from names. Two limits keep short input from growing without bound:
 * kMaxListNesting for depth, and kMaxExpandedBytes for the define copies charged during one run.
 * Failures return false, and some also leave a message in error.
 */
#include "framework/fonts/desc_parser.h"

#include <cstdint>

#include "framework/files/pak_file_read.h"
#include "framework/util/buffer.h"
#include "framework/util/strings.h"

namespace Tavo
{

namespace
{

bool IsQuote(char c)
{
    return c == '\'' || c == '"';
}

// Looks at the first character only, so "-abc" passes as a number here while ".5" does not and is
// looked up as a define.
bool StartsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

const SingleDataElement& AsSingle(const DataElement& element)
{
    return static_cast<const SingleDataElement&>(element);
}

const ListDataElement& AsList(const DataElement& element)
{
    return static_cast<const ListDataElement&>(element);
}

} // namespace

bool ReadPakTextFile(const std::string& path, std::string& text)
{
    std::vector<uint8_t> bytes;
    if (ReadPakFile(path, bytes) != FileReadResult::kOk || bytes.size() > size_t(Buffer::kMaxBytes))
        return false;
    Buffer buffer;
    buffer.SetData(bytes.data(), int64_t(bytes.size()));
    return buffer.ToUtf8String(text);
}

// Returns false so that a caller can record the message and fail in one statement.
bool DescParser::Error(const std::string& message)
{
    error = message;
    return false;
}

// Lookup folds the name to upper case, so keys in defines have to be stored in upper case to be
// found. The element stays owned by defines; a caller that keeps the value must copy it.
const DataElement* DescParser::FindDefine(const std::string& name) const
{
    auto found = defines.find(StringToUpper(name));
    return found == defines.end() ? nullptr : found->second.get();
}

bool DescParser::ReadDescriptorText(const std::string& path, std::string& text)
{
    return ReadPakTextFile(path, text);
}

bool DescParser::LoadDescriptor(const std::string& path)
{
    // RunDescriptorText does not clear error itself, so a message from an earlier load would
    // otherwise survive a successful one.
    error.clear();
    currentLine = 0;
    std::string text;
    if (!ReadDescriptorText(path, text))
        return Error("Failed to open file");
    return RunDescriptorText(text);
}

bool DescParser::RunDescriptorText(std::string_view text)
{
    // The expansion budget covers the whole text, not a single command.
    mExpandedBytes = 0;
    currentLine = 0;
    currentCommand.clear();
    int lineFeeds = 0;
    bool singleQuoted = false;
    bool doubleQuoted = false;
    bool escaped = false;
    bool comment = false;
    bool lineStart = true;

    auto add = [&](char c) {
        if (currentCommand.empty())
            currentLine = 1 + lineFeeds;
        currentCommand.push_back(c);
    };
    auto runCommand = [&]() {
        if (!currentCommand.empty() && !ParseCommand(currentCommand))
        {
            currentCommand.clear();
            currentLine = 0;
            return false;
        }
        currentCommand.clear();
        singleQuoted = doubleQuoted = escaped = comment = false;
        lineStart = true;
        return true;
    };

    for (char c : text)
    {
        if (c == '\r')
            continue;
        if (c == '\n')
        {
            ++lineFeeds;
            if (comment)
            {
                comment = false;
                lineStart = true;
                continue;
            }
            // Blank lines, and the line end after a semicolon, add nothing. A line feed stored
            // here would start the next command one or more lines too early.
            if (lineStart)
                continue;
            if (escaped)
            {
                add('\\');
                escaped = false;
            }
            // Inside a command the line feed is kept, since ParseListAt treats it as a separator;
            // without it the last word of one line would join the first word of the next.
            add('\n');
            lineStart = true;
            continue;
        }
        if (comment)
            continue;
        if (lineStart)
        {
            if (c == ' ' || c == '\t')
                continue;
            lineStart = false;
            // A # opens a comment only as the first non-blank character of a line or after a
            // semicolon; elsewhere it is ordinary text.
            if (c == '#')
            {
                comment = true;
                continue;
            }
        }
        if (escaped)
        {
            // The backslash is passed on with its character because ParseListAt resolves escapes
            // itself. Here it only matters that an escaped quote does not end the quoted text.
            add('\\');
            add(c);
            escaped = false;
            continue;
        }
        const bool quoted = singleQuoted || doubleQuoted;
        if (quoted && c == '\\')
        {
            escaped = true;
            continue;
        }
        if (c == '\'' && !doubleQuoted)
            singleQuoted = !singleQuoted;
        else if (c == '"' && !singleQuoted)
            doubleQuoted = !doubleQuoted;
        else if (c == ';' && !quoted)
        {
            if (!runCommand())
                return false;
            continue;
        }
        add(c);
    }
    // The last command needs no semicolon. A quote still open at this point is reported by
    // ParseListAt.
    if (!runCommand())
        return false;
    currentCommand.clear();
    currentLine = 0;
    return true;
}

bool DescParser::ChargeExpansion(int64_t bytes)
{
    // Compares with what is left instead of adding first, so the sum cannot overflow. Charges are
    // not given back when a copy is destroyed.
    if (bytes > kMaxExpandedBytes - mExpandedBytes)
        return Error("Expanded Size Too Large");
    mExpandedBytes += bytes;
    return true;
}

// The size is charged before copying, so a define that exceeds the budget is refused before its
// memory is taken. Null means that error is already set.
std::unique_ptr<DataElement> DescParser::DuplicateDefine(const DataElement& define)
{
    if (!ChargeExpansion(ExpandedBytes(define)))
        return nullptr;
    return define.Duplicate();
}

bool DescParser::ParseCommand(const std::string& command)
{
    // The tree lives only for this call, so HandleCommand has to copy or move out what it wants to
    // keep.
    ListDataElement list;
    if (!ParseList(command, list, false))
        return false;
    // A command of nothing but separators is accepted and does nothing.
    if (list.elements.empty())
        return true;
    if (list.elements.front()->isList)
        return Error("Missing Command");
    return HandleCommand(list);
}

bool DescParser::ParseList(std::string_view text, ListDataElement& out, bool expectListEnd, size_t* position)
{
    size_t local = 0;
    return ParseListAt(text, out, expectListEnd, position != nullptr ? *position : local, 0);
}

// Reads elements into out from position on, calling itself for each "(". A nested call returns
// just past its ")", where the outer one continues. Depth is 0 for the command itself, so
// kMaxListNesting levels of parentheses are accepted.
bool DescParser::ParseListAt(std::string_view text, ListDataElement& out, bool expectListEnd, size_t& position,
                             int depth)
{
    if (depth > kMaxListNesting)
        return Error("List Nesting Too Deep");
    bool singleQuoted = false;
    bool doubleQuoted = false;
    bool escaped = false;
    // The text being built, or null between elements. The pointer survives growth of out.elements,
    // because the vector moves only the owning pointers.
    SingleDataElement* current = nullptr;
    auto append = [&](char c) {
        if (current == nullptr)
        {
            auto single = std::make_unique<SingleDataElement>();
            current = single.get();
            out.elements.push_back(std::move(single));
        }
        current->text.push_back(c);
    };

    while (position < text.size())
    {
        char c = text[position++];
        if (escaped)
        {
            escaped = false;
            append(c);
            continue;
        }
        if (c == '\\')
        {
            escaped = true;
            continue;
        }
        if (c == '\'' && !doubleQuoted)
        {
            singleQuoted = !singleQuoted;
            append(c);
            continue;
        }
        if (c == '"' && !singleQuoted)
        {
            doubleQuoted = !doubleQuoted;
            append(c);
            continue;
        }
        if (singleQuoted || doubleQuoted)
        {
            append(c);
            continue;
        }
        switch (c)
        {
        case '\t':
        case '\n':
        case ' ':
        case ',':
            current = nullptr;
            break;
        case '(':
        {
            // A list must be separated from a text before it: "a (b)" is accepted, "a(b)" is not.
            if (current != nullptr)
                return Error("Unexpected List Start");
            auto nested = std::make_unique<ListDataElement>();
            if (!ParseListAt(text, *nested, true, position, depth + 1))
                return false;
            out.elements.push_back(std::move(nested));
            break;
        }
        case ')':
            if (expectListEnd)
                return true;
            return Error("Unexpected List End");
        default:
            append(c);
            break;
        }
    }
    if (singleQuoted)
        return Error("Unterminated Single Quotes");
    if (doubleQuoted)
        return Error("Unterminated Double Quotes");
    if (expectListEnd)
        return Error("Unterminated List");
    return true;
}

// Drops the enclosing quotes and turns a doubled quote inside into one: 'it''s' becomes it's. The
// other kind of quote is kept as an ordinary character, and text that does not start with a quote
// comes back unchanged.
std::string DescParser::Unquote(const std::string& text)
{
    if (text.empty() || !IsQuote(text.front()))
        return text;
    const char quote = text.front();
    std::string result;
    result.reserve(text.size());
    bool afterQuote = false;
    for (char c : text)
    {
        if (c == quote)
        {
            if (afterQuote)
                result.push_back(c);
            afterQuote = true;
            continue;
        }
        result.push_back(c);
        afterQuote = false;
    }
    return result;
}

bool DescParser::DereferenceList(const ListDataElement& in, ListDataElement& out)
{
    return DereferenceListAt(in, out, 1);
}

// Quoted texts become literals, number-like ones are copied, and what remains must name a define,
// whose value is inserted without being dereferenced again. Since out is cleared first, it must
// not be the same list as in; after a failure it may be partly filled. Depth starts at 1 because
// out itself counts as a level.
bool DescParser::DereferenceListAt(const ListDataElement& in, ListDataElement& out, int depth)
{
    out.elements.clear();
    for (const auto& element : in.elements)
    {
        if (element->isList)
        {
            if (depth + 1 > kMaxListNesting)
                return Error("List Nesting Too Deep");
            auto nested = std::make_unique<ListDataElement>();
            ListDataElement& target = *nested;
            out.elements.push_back(std::move(nested));
            if (!DereferenceListAt(AsList(*element), target, depth + 1))
                return false;
            continue;
        }
        const std::string& text = AsSingle(*element).text;
        if (!text.empty() && IsQuote(text.front()))
        {
            out.elements.push_back(std::make_unique<SingleDataElement>(Unquote(text)));
            continue;
        }
        if (!text.empty() && StartsNumber(text.front()))
        {
            out.elements.push_back(element->Duplicate());
            continue;
        }
        const DataElement* define = FindDefine(text);
        if (define == nullptr)
            return Error("Unable to Dereference \"" + text + "\"");
        // A define built from other defines may already be deep; substituting it must not make
        // the result deeper than a command could be written.
        if (depth + ListDepth(*define) > kMaxListNesting)
            return Error("List Nesting Too Deep");
        std::unique_ptr<DataElement> copy = DuplicateDefine(*define);
        if (!copy)
            return false;
        out.elements.push_back(std::move(copy));
    }
    return true;
}

std::string DescParser::DataElementToString(const DataElement& element)
{
    if (!element.isList)
        return AsSingle(element).text;
    std::string result = "(";
    bool first = true;
    for (const auto& child : AsList(element).elements)
    {
        if (!first)
            result += ", ";
        first = false;
        result += DataElementToString(*child);
    }
    return result + ")";
}

// A name found in defines gives the define's text; one that is not found stands for itself and is
// no error. Lists fail without setting error, so the caller has to supply a message.
bool DescParser::DataToString(const DataElement& element, std::string& out)
{
    out.clear();
    if (element.isList)
        return false;
    const std::string& text = AsSingle(element).text;
    if (const DataElement* define = FindDefine(text))
    {
        if (define->isList)
            return false;
        out = Unquote(AsSingle(*define).text);
        return true;
    }
    out = Unquote(text);
    return true;
}

// Accepts a written list, which is dereferenced first, or the name of a define that holds a list.
// The result must be flat: a nested list empties out and fails.
bool DescParser::DataToStringVector(const DataElement& element, std::vector<std::string>& out)
{
    out.clear();
    const ListDataElement* source = nullptr;
    ListDataElement resolved;
    if (element.isList)
    {
        if (!DereferenceList(AsList(element), resolved))
            return false;
        source = &resolved;
    }
    else
    {
        const std::string& name = AsSingle(element).text;
        const DataElement* define = FindDefine(name);
        if (define == nullptr)
            return Error("Unable to Dereference \"" + name + "\"");
        // A define that is not a list fails without a message; only the budget check sets one.
        if (!define->isList || !ChargeExpansion(ExpandedBytes(*define)))
            return false;
        source = &AsList(*define);
    }
    for (const auto& child : source->elements)
    {
        if (child->isList)
        {
            out.clear();
            return false;
        }
        out.push_back(AsSingle(*child).text);
    }
    return true;
}

// Unlike DataToStringVector this keeps nested lists, and an unknown name fails without setting
// error.
bool DescParser::DataToList(const DataElement& element, ListDataElement& out)
{
    if (element.isList)
        return DereferenceList(AsList(element), out);
    const DataElement* define = FindDefine(AsSingle(element).text);
    if (define == nullptr || !define->isList || !ChargeExpansion(ExpandedBytes(*define)))
        return false;
    // Cleared only after the checks, so a name that cannot be used leaves out as it was.
    out.elements.clear();
    for (const auto& child : AsList(*define).elements)
        out.elements.push_back(child->Duplicate());
    return true;
}

bool DescParser::DataToIntVector(const DataElement& element, std::vector<int>& out)
{
    return DataToNumbers(element, out, [](const std::string& text, int& value) { return StringToInt(text, &value); });
}

bool DescParser::DataToRealVector(const DataElement& element, std::vector<double>& out)
{
    return DataToNumbers(element, out, [](const std::string& text, double& value) { return StringToDouble(text, value); });
}

// Names are resolved before parsing, so a list of numbers may contain defines. One text that does
// not parse rejects the whole list and leaves out empty.
template <typename Number, typename Parse>
bool DescParser::DataToNumbers(const DataElement& element, std::vector<Number>& out, Parse parse)
{
    out.clear();
    std::vector<std::string> texts;
    if (!DataToStringVector(element, texts))
        return false;
    for (const std::string& text : texts)
    {
        Number value{};
        if (text.empty() || !parse(text, value))
        {
            out.clear();
            return false;
        }
        out.push_back(value);
    }
    return true;
}

} // namespace Tavo
