#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct PakFileHandle;

namespace Tavo
{

enum XMLElementType : int32_t
{
    XML_ELEMENT_NONE = 0,
    XML_ELEMENT_START = 1,
    XML_ELEMENT_END = 2,
    XML_ELEMENT_TEXT = 3,
    XML_ELEMENT_INSTRUCTION = 4,
    // Read and skipped, never returned.
    XML_ELEMENT_COMMENT = 5,
};

// One open element and the elements around it. Shared, so that handing the open elements to every
// item costs nothing however deep the nesting is.
struct XMLSection
{
    XMLSection() = default;
    XMLSection(const XMLSection&) = delete;
    XMLSection& operator=(const XMLSection&) = delete;
    // Releases a long chain of parents one by one rather than recursively.
    ~XMLSection();

    std::shared_ptr<const XMLSection> parent;
    std::string name;
};

// One item of the input. The caller owns it and reuses it from call to call.
struct XMLElement
{
    int32_t type = XML_ELEMENT_NONE;
    // The open elements when the item began; for an end tag it includes the element itself. Null
    // at the top level.
    std::shared_ptr<const XMLSection> section;
    // Tag name, text, or the target of an instruction.
    std::string value;
    // The rest of an instruction after its target, starting with the whitespace that ended it.
    std::string instruction;
    // Byte-wise ordered; a name given twice keeps its later value.
    std::map<std::string, std::string> attributes;

    // The names of the open elements from the outermost inwards, joined by "/".
    std::string SectionPath() const;
};

// Pull reader of the program's XML-like files: one item per NextElement, end tags checked against
// start tags, nothing else validated. The syntax is looser than standard XML (see NextElement).
class XMLParser
{
public:
    XMLParser() = default;
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;
    virtual ~XMLParser();

    // Opens a file through gPakInterface and picks its encoding: UTF-16 after FF FE or FE FF, UTF-8
    // after EF BB BF, plain bytes otherwise.
    bool OpenFile(const std::string& fileName);
    // Makes a whole UTF-8 text the input; a leading byte-order mark is dropped.
    void SetSourceText(const std::string& text);
    void SetStringSource(const std::string& text) { SetSourceText(text); }

    // True when an item was read; false at the end of the input or on an error (HasFailed tells).
    bool NextElement(XMLElement* element);

    std::string GetFileName() const { return mFileName; }
    bool HasFailed() const { return mHasFailed; }
    const std::string& GetErrorText() const { return mErrorText; }
    int32_t GetCurrentLineNum() const { return mLineNum; }

private:
    enum class Reader
    {
        Plain,
        Utf8,
        Utf16,
    };
    enum class CharResult
    {
        Char,
        End,
        Illegal,
    };

    CharResult GetChar(uint8_t& c);
    // The next byte of the file, read in chunks; false at its end.
    bool NextFileByte(uint8_t& c);
    CharResult ReadPlain(uint8_t& c);
    CharResult ReadUtf8(uint8_t& c);
    CharResult ReadUtf16(uint8_t& c);
    bool ReadUnit16(uint16_t& unit);
    // Pushes bytes so that they are read next, in their order.
    void PushBack(const std::string& bytes);
    void CloseFile();
    void OpenSection(const std::string& name);
    // Back to the first line and character of a new source, with no error.
    void ResetReadState();
    void Fail(const std::string& text);

    std::string mFileName;
    std::string mErrorText;
    int32_t mLineNum = 0;
    PakFileHandle* mFile = nullptr;
    bool mHasFailed = false;
    // A stack: the last byte is the next character.
    std::vector<uint8_t> mPending;
    // The file's bytes not yet taken, from mInputPosition on.
    std::vector<uint8_t> mInput;
    size_t mInputPosition = 0;
    std::shared_ptr<const XMLSection> mSection;
    Reader mReader = Reader::Utf8;
    bool mFirstChar = false;
    bool mByteSwap = false;
};

// Replaces the entities lt, amp, gt, quot, apos, nbsp (a plain space) and cr (a line feed); any
// other name between "&" and ";" becomes a lone "&".
std::string DecodeXmlEntities(const std::string& text);

} // namespace Tavo
