/*
 * A pull tokenizer that hands out one start tag, end tag, text or instruction per NextElement
 * call. GetChar supplies its bytes, first from mPending and then from the open file through the
 * reader chosen by its byte order mark, and UTF-16 arrives converted to UTF-8. mSection is the
 * innermost open section, linked to its parents; start tags extend the chain and end tags shorten
 * it. OpenFile or SetSourceText must come first and resets this state. After a failure NextElement
 * returns false until a new source is set.
 */
#include "framework/files/xml_parser.h"

#include <algorithm>
#include <string_view>

#include "framework/files/pak_interface.h"
#include "framework/util/utf8.h"

namespace Tavo
{
namespace
{
// The C library's isspace in the "C" locale, without depending on the process locale.
bool IsXmlSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool EndsWith(const std::string& text, const char* tail, size_t tailLength)
{
    return text.size() >= tailLength && text.compare(text.size() - tailLength, tailLength, tail) == 0;
}

struct XmlEntity
{
    std::string_view name;
    char value;
};

// "nbsp" becomes a plain space and "cr" a line break; an unknown name leaves its "&" behind.
// Files are read through the file system in chunks of this size, not one character per call.
constexpr int32_t kInputChunkBytes = 64 * 1024;

// Names are compared exactly, letter case included, without the "&" and ";" around them.
constexpr XmlEntity kXmlEntities[] = {{"lt", '<'},    {"amp", '&'},  {"gt", '>'},  {"quot", '"'},
                                      {"apos", '\''}, {"nbsp", ' '}, {"cr", '\n'}};
} // namespace

XMLSection::~XMLSection()
{
    // Only this node's parents that nothing else holds are released here, each after taking its
    // own parent, so that a document nested a million deep cannot exhaust the stack.
    std::shared_ptr<const XMLSection> next = std::move(parent);
    // A count above 1 means that an element or another section still holds the node, and with it
    // the rest of the chain, so the walk stops there.
    while (next != nullptr && next.use_count() == 1)
    {
        // Taking the parent out first leaves the node with a null parent. Its own destructor, run
        // by the assignment below, then finds nothing to walk. The cast is allowed because
        // OpenSection creates the nodes as non-const objects.
        std::shared_ptr<const XMLSection> after = std::move(const_cast<XMLSection&>(*next).parent);
        next = std::move(after);
    }
}

std::string XMLElement::SectionPath() const
{
    // The chain runs from the innermost section outwards, so the names are collected first and
    // joined in reverse, giving for example "Properties/StringArray". No section gives an empty
    // path.
    std::vector<const std::string*> names;
    size_t length = 0;
    for (const XMLSection* node = section.get(); node != nullptr; node = node->parent.get())
    {
        names.push_back(&node->name);
        length += node->name.size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
    {
        if (it != names.rbegin())
            path += '/';
        path += **it;
    }
    return path;
}

void XMLParser::OpenSection(const std::string& name)
{
    // The section is the open names joined by "/", and an end tag closes the text after its last
    // "/": a name that holds "/" opens one section level per part.
    size_t begin = 0;
    for (;;)
    {
        const size_t slash = name.find('/', begin);
        std::string part = name.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        // An empty name at the top level leaves the joined section empty.
        if (mSection != nullptr || !part.empty())
        {
            auto section = std::make_shared<XMLSection>();
            // The old innermost node becomes the parent. Elements handed out earlier keep their
            // own pointers, so their paths do not change.
            section->parent = std::move(mSection);
            section->name = std::move(part);
            mSection = std::move(section);
        }
        if (slash == std::string::npos)
            break;
        begin = slash + 1;
    }
}

XMLParser::~XMLParser()
{
    CloseFile();
}

// Dropping the buffered bytes matters as much as closing the file: NextFileByte would otherwise
// serve what was left of the old file first.
void XMLParser::CloseFile()
{
    if (mFile != nullptr)
        gPakInterface->FClose(mFile);
    mFile = nullptr;
    mInput.clear();
    mInputPosition = 0;
}

bool XMLParser::NextFileByte(uint8_t& c)
{
    // Refills only when the buffer is used up. The buffer is cut to the number of bytes that
    // arrived, so a short read is served in full, and an empty one is the end of the file.
    if (mInputPosition == mInput.size())
    {
        mInput.resize(kInputChunkBytes);
        int32_t got = gPakInterface->FRead(mInput.data(), 1, kInputChunkBytes, mFile);
        mInput.resize(static_cast<size_t>(std::max(got, 0)));
        mInputPosition = 0;
        if (mInput.empty())
            return false;
    }
    c = mInput[mInputPosition++];
    return true;
}

void XMLParser::Fail(const std::string& text)
{
    mHasFailed = true;
    mErrorText = text;
}

bool XMLParser::OpenFile(const std::string& fileName)
{
    CloseFile();
    mPending.clear();
    // Binary, so that the bytes reach the readers as the file holds them.
    mFile = gPakInterface->FOpen(fileName.c_str(), "rb");
    if (mFile == nullptr)
    {
        mLineNum = 0;
        Fail("Unable to open file " + fileName);
        return false;
    }

    gPakInterface->FSeek(mFile, 0, SEEK_END);
    int32_t length = gPakInterface->FTell(mFile);
    gPakInterface->FSeek(mFile, 0, SEEK_SET);

    mReader = Reader::Plain;
    // The head is read straight from the file, not through NextFileByte, so the chunk buffer is
    // still empty and the seek back returns to the first byte.
    uint8_t head[3] = {};
    int32_t got = length >= 2 ? gPakInterface->FRead(head, 1, length >= 3 ? 3 : 2, mFile) : 0;
    // Both byte orders choose the same reader; ReadUtf16 finds out from the mark whether to swap.
    // A file shorter than two bytes has no mark and is read as plain bytes.
    if (got >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)))
        mReader = Reader::Utf16;
    else if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        mReader = Reader::Utf8;
    // Seek back rather than push back: an archive entry's byte reader skips carriage returns.
    gPakInterface->FSeek(mFile, 0, SEEK_SET);

    mFileName = fileName;
    // Clears the failure of an earlier source, without which NextElement would refuse to read this
    // one.
    ResetReadState();
    return true;
}

void XMLParser::ResetReadState()
{
    mSection.reset();
    mLineNum = 1;
    mHasFailed = false;
    mErrorText.clear();
    mFirstChar = true;
    mByteSwap = false;
}

void XMLParser::SetSourceText(const std::string& text)
{
    CloseFile();
    ResetReadState();
    // Only a UTF-8 mark is recognised in a source text; the text itself is taken as bytes and not
    // converted.
    size_t skip = (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) ? 3 : 0;
    // mPending is stored back to front so that taking the next byte is a cheap pop from its end.
    // "abc" is held as "cba", and stopping the reverse range early leaves out the mark at the
    // front of the text.
    mPending.assign(text.rbegin(), text.rend() - static_cast<std::ptrdiff_t>(skip));
}

void XMLParser::PushBack(const std::string& bytes)
{
    // Goes in reversed as well, so the first byte of the argument is the next one read and bytes
    // already pending follow after it.
    mPending.insert(mPending.end(), bytes.rbegin(), bytes.rend());
}

XMLParser::CharResult XMLParser::GetChar(uint8_t& c)
{
    CharResult result = CharResult::Char;
    if (!mPending.empty())
    {
        c = mPending.back();
        mPending.pop_back();
    }
    else if (mFile == nullptr)
    {
        return CharResult::End;
    }
    else
    {
        switch (mReader)
        {
        case Reader::Plain: result = ReadPlain(c); break;
        case Reader::Utf8: result = ReadUtf8(c); break;
        case Reader::Utf16: result = ReadUtf16(c); break;
        }
    }
    // Lines are counted as bytes are delivered, not as they are fetched, so bytes read ahead and
    // pushed back by a reader count once.
    if (result == CharResult::Char && c == '\n')
        ++mLineNum;
    return result;
}

XMLParser::CharResult XMLParser::ReadPlain(uint8_t& c)
{
    return NextFileByte(c) ? CharResult::Char : CharResult::End;
}

XMLParser::CharResult XMLParser::ReadUtf8(uint8_t& c)
{
    if (!NextFileByte(c))
        return CharResult::End;
    if (!mFirstChar)
        return CharResult::Char;
    mFirstChar = false;
    if (c != 0xEF)
        return CharResult::Char;

    // The mark has three bytes, so two more are needed to decide. If they complete it, the byte
    // after the mark is delivered; otherwise 0xEF is delivered and the bytes read ahead go back,
    // even if the file ended after one.
    uint8_t next[2] = {};
    int32_t got = 0;
    while (got < 2 && NextFileByte(next[got]))
        ++got;
    if (got == 2 && next[0] == 0xBB && next[1] == 0xBF)
        return ReadPlain(c);
    PushBack(std::string(reinterpret_cast<const char*>(next), static_cast<size_t>(got)));
    return CharResult::Char;
}

bool XMLParser::ReadUnit16(uint16_t& unit)
{
    uint8_t bytes[2];
    // A single byte left at the end of the file is not a unit and counts as the end.
    if (!NextFileByte(bytes[0]) || !NextFileByte(bytes[1]))
        return false;
    // Assembled low byte first. The file bytes FF FE give 0xFEFF, so no swap is needed; FE FF give
    // 0xFFFE, which makes ReadUtf16 turn swapping on for the units that follow.
    unit = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    if (mByteSwap)
        unit = static_cast<uint16_t>((unit >> 8) | (unit << 8));
    return true;
}

XMLParser::CharResult XMLParser::ReadUtf16(uint8_t& c)
{
    uint16_t unit = 0;
    if (!ReadUnit16(unit))
        return CharResult::End;
    if (mFirstChar)
    {
        mFirstChar = false;
        if (unit == 0xFEFF || unit == 0xFFFE)
        {
            mByteSwap = unit == 0xFFFE;
            if (!ReadUnit16(unit))
                return CharResult::End;
        }
    }

    uint32_t cp = unit;
    // A low surrogate may only follow a high one, and a high one needs a low one after it;
    // anything else is illegal.
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return CharResult::Illegal;
    if (unit >= 0xD800 && unit <= 0xDBFF)
    {
        uint16_t low = 0;
        if (!ReadUnit16(low) || low < 0xDC00 || low > 0xDFFF)
            return CharResult::Illegal;
        // Each half carries ten bits. D83D and DE00 give 0x3D and 0x200, joined to 0xF600, and
        // adding 0x10000 gives the code point U+1F600.
        cp = (((unit & 0x3FFu) << 10) | (low & 0x3FFu)) + 0x10000;
    }
    std::string bytes;
    Utf8Append(bytes, cp);
    // One unit can become several UTF-8 bytes, but a call delivers only one; the others wait in
    // mPending and are taken before the next unit is read.
    c = static_cast<uint8_t>(bytes[0]);
    PushBack(bytes.substr(1));
    return CharResult::Char;
}

// The tokenizer accepts what the program's data files were written against, which is not quite
// XML: attribute values need no quotes, a quote in text swallows everything up to the next quote,
// "<!--" starts a comment only when whitespace follows it, runs of whitespace in text collapse to
// one space, and an empty element is handed out as a start tag followed by its end tag.
bool XMLParser::NextElement(XMLElement* element)
{
    if (mHasFailed)
        return false;

    // Runs again only after a comment, so callers never receive one.
    for (;;)
    {
        element->type = XML_ELEMENT_NONE;
        // Taken before the tag is processed: a start tag carries the section around it, while an
        // end tag carries the section it closes.
        element->section = mSection;
        element->value.clear();
        element->instruction.clear();
        element->attributes.clear();

        // Whitespace is only noted here and acted on when another character follows, which is how
        // runs collapse and trailing space disappears.
        bool pendingSpace = false;
        bool inQuotes = false;
        bool attributeMode = false;
        bool inValue = false;
        // Set once a quoted part has ended, so that a value given as "" counts as present although
        // no character was stored.
        bool quoted = false;
        std::string attributeName;
        std::string attributeValue;
        std::string closingAttribute;

        auto putAttribute = [&] {
            // A name given twice in a tag keeps its last value.
            element->attributes[DecodeXmlEntities(attributeName)] = DecodeXmlEntities(attributeValue);
        };

        // Appends a character of a text, an end tag or a start tag.
        auto store = [&](uint8_t c) {
            int32_t& type = element->type;
            if (type == XML_ELEMENT_NONE)
                type = XML_ELEMENT_TEXT;
            if (type == XML_ELEMENT_TEXT || type == XML_ELEMENT_END)
            {
                if (pendingSpace)
                    element->value += ' ';
                pendingSpace = false;
                element->value += static_cast<char>(c);
                return;
            }
            if (!attributeMode)
            {
                // The tag name runs up to the first whitespace; the first character after that
                // begins the attributes.
                if (!pendingSpace)
                {
                    element->value += static_cast<char>(c);
                    return;
                }
                attributeMode = true;
            }
            if (pendingSpace)
            {
                // After a space this decides whether the attribute before it is finished. In "a=1
                // b" the value has begun, so a is stored. In "a b" no "=" followed, so a is stored
                // with an empty value. In "a = 1" neither holds at the "=" or at the 1, so the
                // same attribute goes on.
                bool valueBegun = !attributeValue.empty() || quoted;
                if (!attributeName.empty() && (valueBegun || (!inValue && c != '=')))
                {
                    putAttribute();
                    attributeName.clear();
                    attributeValue.clear();
                    inValue = false;
                    quoted = false;
                }
                pendingSpace = false;
            }
            // An "=" inside quotes belongs to the value: values such as "a=b" keep it.
            if (c == '=' && !inQuotes)
            {
                inValue = true;
                quoted = false;
            }
            else if (inValue)
            {
                attributeValue += static_cast<char>(c);
            }
            else
            {
                attributeName += static_cast<char>(c);
            }
        };

        bool complete = false;
        while (!complete)
        {
            uint8_t c = 0;
            CharResult result = GetChar(c);
            if (result != CharResult::Char)
            {
                // Running out of input between elements is the normal end and returns false
                // without an error. Inside a started element it is a failure, which includes text
                // that no tag follows; trailing whitespace starts no element.
                if (element->type != XML_ELEMENT_NONE)
                    Fail("Unexpected End of File");
                else if (result == CharResult::Illegal)
                    Fail("Illegal Character");
                return false;
            }

            // Comments and instructions are taken raw, ahead of the quote and tag rules, so quotes
            // and angle brackets inside them have no effect.
            switch (element->type)
            {
            case XML_ELEMENT_COMMENT:
                element->instruction += static_cast<char>(c);
                if (c == '>' && EndsWith(element->instruction, "-->", 3))
                {
                    element->instruction.resize(element->instruction.size() - 3);
                    complete = true;
                }
                continue;
            case XML_ELEMENT_INSTRUCTION:
            {
                // The name goes to value up to the first whitespace, and everything from that
                // whitespace on goes to instruction. A declaration starting with "xml version"
                // gives the value "xml" and an instruction that begins with the space.
                std::string& target =
                    (element->instruction.empty() && !IsXmlSpace(c)) ? element->value : element->instruction;
                target += static_cast<char>(c);
                if (c == '>' && EndsWith(target, "?>", 2))
                {
                    target.resize(target.size() - 2);
                    complete = true;
                }
                continue;
            }
            default: break;
            }

            const int32_t type = element->type;
            const bool inTag = type == XML_ELEMENT_START || type == XML_ELEMENT_END;
            if (c == '"')
            {
                inQuotes = !inQuotes;
                if (!inQuotes)
                    quoted = true;
                // Quotes in a tag only delimit and are dropped; in text they are part of the text.
                if (!inTag)
                    store(c);
            }
            else if (inQuotes)
            {
                // Inside quotes every character is stored as it is, so whitespace is not collapsed
                // and "<" or ">" does not end the element.
                store(c);
            }
            else if (c == '<')
            {
                if (type == XML_ELEMENT_TEXT)
                {
                    // The "<" ends the text but belongs to the next tag, so it goes back for the
                    // next call.
                    mPending.push_back(c);
                    complete = true;
                }
                else if (type == XML_ELEMENT_NONE)
                {
                    element->type = XML_ELEMENT_START;
                }
                else
                {
                    Fail("Unexpected '<'");
                    return false;
                }
            }
            else if (c == '>')
            {
                if (type == XML_ELEMENT_START)
                {
                    bool empty = false;
                    // The slash of an empty element ends up in one of three places. After a space,
                    // as in "a /", it is an attribute name of its own. Directly after an
                    // attribute, as in 'a b="1"/', it has been added to the value, giving "1/".
                    // Directly after the name, as in "a/", it is the name's last character. It has
                    // to be taken off in each case.
                    if (attributeName == "/")
                    {
                        empty = true;
                    }
                    else if (!attributeName.empty())
                    {
                        putAttribute();
                        closingAttribute = DecodeXmlEntities(attributeName);
                        std::string& stored = element->attributes[closingAttribute];
                        if (!stored.empty() && stored.back() == '/')
                        {
                            stored.pop_back();
                            empty = true;
                        }
                    }
                    if (closingAttribute.empty() && !element->value.empty() && element->value.back() == '/')
                    {
                        element->value.pop_back();
                        empty = true;
                    }
                    // The end tag is pushed into the input, so the next call reads it like a
                    // written one and closes the section in the usual way.
                    if (empty)
                        PushBack("</" + element->value + ">");
                    // Must follow the removal of the slash, or the section name would not match
                    // its end tag.
                    OpenSection(element->value);
                    complete = true;
                }
                else if (type == XML_ELEMENT_END)
                {
                    if (mSection == nullptr)
                    {
                        Fail("Unexpected End");
                        return false;
                    }
                    const std::string& last = mSection->name;
                    // Both names are still undecoded here, as entities are replaced only after the
                    // loop, so an end tag must be spelled like its start tag.
                    if (element->value != last)
                    {
                        Fail("End '" + element->value + "' Doesn't Match Start '" + last + "'");
                        return false;
                    }
                    mSection = mSection->parent;
                    complete = true;
                }
                else
                {
                    Fail("Unexpected '>'");
                    return false;
                }
            }
            else if (c == '/' && type == XML_ELEMENT_START && element->value.empty())
            {
                // Only directly after the "<"; a later slash is an ordinary character of the name
                // or of an attribute.
                element->type = XML_ELEMENT_END;
            }
            else if (c == '?' && type == XML_ELEMENT_START && element->value.empty())
            {
                element->type = XML_ELEMENT_INSTRUCTION;
            }
            else if (IsXmlSpace(c))
            {
                if (type == XML_ELEMENT_START && element->value == "!--")
                    element->type = XML_ELEMENT_COMMENT;
                else if (!element->value.empty())
                    pendingSpace = true;
            }
            else if (c <= 0x20)
            {
                Fail("Illegal Character");
                return false;
            }
            else
            {
                store(c);
            }
        }

        // Decoded only once the element is complete, so that "&lt;" in a text gives "<" without
        // starting a tag.
        element->value = DecodeXmlEntities(element->value);
        if (element->type != XML_ELEMENT_COMMENT)
            return true;
    }
}

std::string DecodeXmlEntities(const std::string& text)
{
    if (text.find('&') == std::string::npos)
        return text;

    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    // The next ";" at or after i, found once and reused, so that many "&" without a ";" after them
    // cost one scan, not one each.
    size_t semicolon = text.find(';');
    while (i < text.size())
    {
        if (text[i] != '&')
        {
            out += text[i++];
            continue;
        }
        // A position behind i has been used up, so the search resumes from i. npos is the largest
        // value and never compares below i, so after a search without a result no further one is
        // made.
        if (semicolon < i)
            semicolon = text.find(';', i);
        // With no ";" left nothing more can be an entity, and the rest is copied unchanged, "&"
        // included.
        if (semicolon == std::string::npos)
        {
            out.append(text, i, std::string::npos);
            break;
        }
        const std::string_view name(text.data() + i + 1, semicolon - i - 1);
        char decoded = '&';
        for (const XmlEntity& entity : kXmlEntities)
            if (name == entity.name)
                decoded = entity.value;
        out += decoded;
        // Continues behind the ";" without looking at the decoded character again, so "&amp;lt;"
        // becomes "&lt;" and not "<".
        i = semicolon + 1;
    }
    return out;
}

} // namespace Tavo
