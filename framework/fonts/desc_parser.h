#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/fonts/data_element.h"

namespace Tavo
{

// Lists may nest this deep and no deeper, in a command and in a define built from others, so that
// a crafted description cannot exhaust the stack of the recursive readers.
inline constexpr int kMaxListNesting = 64;

// Every use of a defined name copies its whole value, so a few short lines that each repeat the
// name before them would expand to gigabytes. The copies made from defines during one description
// may add up to this many bytes (counted by ExpandedBytes) and no more.
inline constexpr int64_t kMaxExpandedBytes = int64_t{16} << 20;

// Reads the font description language: cuts a file into commands at ";", splits each command into
// values, resolves defined names and hands each command to HandleCommand as a list whose first
// element is the command name.
class DescParser
{
public:
    DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    // Stores the message as the error text; always false.
    virtual bool Error(const std::string& message);
    // The define of the upper-cased name (owned by the parser), or null.
    virtual const DataElement* FindDefine(const std::string& name) const;
    virtual bool HandleCommand(const ListDataElement& command) = 0;
    virtual ~DescParser() = default;

    // True when every command of the file succeeded; stops at the first failing command.
    bool LoadDescriptor(const std::string& path);
    // The same for a description already in memory.
    bool RunDescriptorText(std::string_view text);
    bool ParseCommand(const std::string& command);
    // Splits text from position into values appended to out. With expectListEnd the call ends at
    // the ")" closing its list. A null position starts a local one at 0.
    bool ParseList(std::string_view text, ListDataElement& out, bool expectListEnd, size_t* position = nullptr);

    // Removes the enclosing quote kind; a doubled quote character stays as one.
    static std::string Unquote(const std::string& text);
    bool DereferenceList(const ListDataElement& in, ListDataElement& out);
    static std::string DataElementToString(const DataElement& element);

    // Typed readers of one parameter; they report nothing of their own beyond an unresolved name.
    bool DataToString(const DataElement& element, std::string& out);
    bool DataToStringVector(const DataElement& element, std::vector<std::string>& out);
    bool DataToList(const DataElement& element, ListDataElement& out);
    bool DataToIntVector(const DataElement& element, std::vector<int>& out);
    bool DataToRealVector(const DataElement& element, std::vector<double>& out);

    std::string error;
    // The line on which the command being run began, from 1; 0 outside a load.
    int currentLine = 0;
    std::string currentCommand;
    std::map<std::string, std::unique_ptr<DataElement>> defines;

protected:
    // The whole description as UTF-8 text; false when it cannot be read.
    virtual bool ReadDescriptorText(const std::string& path, std::string& text);
    // Counts bytes about to be made from defines; past kMaxExpandedBytes for this description it
    // reports "Expanded Size Too Large" and gives false.
    bool ChargeExpansion(int64_t bytes);
    // A copy of a define's value, charged first; null (reported) past the bound.
    std::unique_ptr<DataElement> DuplicateDefine(const DataElement& define);

private:
    int64_t mExpandedBytes = 0;

    bool ParseListAt(std::string_view text, ListDataElement& out, bool expectListEnd, size_t& position, int depth);
    bool DereferenceListAt(const ListDataElement& in, ListDataElement& out, int depth);
    // Each text of a string list parsed whole; any failure empties out and fails.
    template <typename Number, typename Parse>
    bool DataToNumbers(const DataElement& element, std::vector<Number>& out, Parse parse);
};

// The text of a file as UTF-8, read whole through the virtual file system and converted as every
// text file of the program is; false when it does not read or convert.
bool ReadPakTextFile(const std::string& path, std::string& text);

} // namespace Tavo
