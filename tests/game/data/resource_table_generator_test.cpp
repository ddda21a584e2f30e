/*
 * Runs the resource table generator as a separate process on edited copies of the real id list and
 * checks its exit code, its error output and the two files it writes. IdList makes the edits,
 * RunGenerator quotes the command and gathers the results, and WithLineNumbers fits the expected
 * messages to the list's actual line numbers. Each run uses a temporary folder of its own, because
 * the presence of an output file is taken as proof that the run wrote it. Refused lists must leave
 * neither file behind.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace
{

// Only the line feed is dropped from each line. A file that cannot be opened gives an empty
// vector.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Binary mode keeps the bytes as written, so outputs can be compared exactly. A file that cannot
// be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The real list, edited line by line: lines are addressed by their resource id.
class IdList
{
public:
    IdList() : mLines(ReadLines(TAVO_RESOURCE_ID_LIST)) {}

    // The index of the line that begins with the id.
    size_t LineOf(int id) const
    {
        // The trailing space makes the number match whole: "87 " does not match the line of id
        // 878. Comment lines start with '#' and so are never taken for an id.
        const std::string start = std::to_string(id) + " ";
        for (size_t i = 0; i < mLines.size(); ++i)
        {
            if (mLines[i].rfind(start, 0) == 0)
                return i;
        }
        ADD_FAILURE() << "no line for id " << id;
        return 0;
    }
    // Replaces column (0 to 4) of the id's line.
    void SetColumn(int id, size_t column, const std::string& value)
    {
        // The line is split at white space and joined again with single spaces, so its original
        // alignment is lost. Changing column 0 renames the line: afterwards LineOf finds it under
        // the new id, not the old one. A column past the end of the line throws from at().
        std::string& line = mLines[LineOf(id)];
        std::istringstream in(line);
        std::vector<std::string> columns;
        for (std::string word; in >> word;)
            columns.push_back(word);
        columns.at(column) = value;
        line.clear();
        for (const std::string& word : columns)
            line += (line.empty() ? "" : " ") + word;
    }
    void SetLine(int id, const std::string& text) { mLines[LineOf(id)] = text; }
    void Remove(int id) { mLines.erase(mLines.begin() + static_cast<std::ptrdiff_t>(LineOf(id))); }
    std::vector<std::string>& Lines() { return mLines; }

    std::string Text(const std::string& lineEnd = "\n") const
    {
        std::string text;
        for (const std::string& line : mLines)
            text += line + lineEnd;
        return text;
    }

private:
    std::vector<std::string> mLines;
};

// What one run left behind. The texts stay empty when the matching file was not written, so the
// flags tell a missing file from an empty one.
struct GeneratorRun
{
    int exitCode = -1;
    std::string errors;
    bool wroteHeader = false;
    bool wroteSource = false;
    std::string header;
    std::string source;
};

GeneratorRun RunGenerator(const TestSupport::TempFolder& folder, const std::string& listPath)
{
    const std::string header = folder.Join("resource_globals.h");
    const std::string source = folder.Join("resource_globals.cpp");
    const std::string errors = folder.Join("errors.txt");
    // Single quotes let the paths contain spaces; a path must not contain a single quote itself.
    // The error stream goes to a file because std::system returns nothing but a status.
    const std::string command = std::string("'") + TAVO_RESOURCE_TABLE_GENERATOR + "' '" + listPath + "' '" + header +
                                "' '" + source + "' 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    GeneratorRun run;
    // The status is in wait format, so the exit code has to be extracted. A process ended by a
    // signal has none and is reported as -1, which fails both the 0 and the 1 the tests expect.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = ReadAll(errors);
    run.wroteHeader = std::filesystem::exists(header);
    run.wroteSource = std::filesystem::exists(source);
    if (run.wroteHeader)
        run.header = ReadAll(header);
    if (run.wroteSource)
        run.source = ReadAll(source);
    return run;
}

// "@N" in an expected message stands for the line number (from 1) of id N in the unedited list,
// so that the messages follow the comment lines at the list's head.
std::string WithLineNumbers(const std::string& pattern, const IdList& list)
{
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] != '@')
        {
            text += pattern[i];
            continue;
        }
        // Takes all digits after the '@' as the id. If three comment lines stand before id 0 and
        // the ids follow in order, id 5 has index 8, so ":@5:" becomes ":9:".
        size_t end = i + 1;
        while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end])))
            ++end;
        text += std::to_string(list.LineOf(std::stoi(pattern.substr(i + 1, end - i - 1))) + 1);
        // The loop's own increment then lands on the first character after the digits.
        i = end - 1;
    }
    return text;
}

TEST(ResourceTableGenerator, RefusesEveryListThatDiffersFromTheFixedTable)
{
    struct Case
    {
        const char* name;
        std::function<void(IdList&)> edit;
        std::vector<std::string> messages;
    };
    // Each case makes one edit and names fragments that must all appear in the errors, which shows
    // that the generator goes on after the first problem. Renaming id 5 to 4, for instance, yields
    // both a duplicate and a missing id. Turning image 30 into a sound breaks the prefix rule, the
    // group's count (367 images become 366 and 1 sound) and the total (691 and 168 become 690 and
    // 169).
    const Case cases[] = {
        {"doubled id", [](IdList& list) { list.SetColumn(5, 0, "4"); },
         {":@5: id 4 appears twice (first on line @4)", ": id 5 is missing"}},
        {"lost last id", [](IdList& list) { list.Remove(878); }, {": id 878 is missing"}},
        {"id past the end", [](IdList& list) { list.SetColumn(878, 0, "879"); },
         {"id '879' is not a number from 0 to 878", ": id 878 is missing"}},
        {"negative id", [](IdList& list) { list.SetColumn(0, 0, "-1"); }, {"id '-1' is not a number from 0 to 878"}},
        {"id with a sign", [](IdList& list) { list.SetColumn(0, 0, "+0"); }, {"id '+0' is not a number"}},
        {"id moved into another group", [](IdList& list) { list.SetColumn(3, 3, "Init"); },
         {"id 3 lies outside group Init (ids 0 to 2)"}},
        {"unknown group", [](IdList& list) { list.SetColumn(0, 3, "init"); }, {"unknown group 'init'"}},
        {"unknown kind", [](IdList& list) { list.SetColumn(0, 2, "picture"); },
         {"unknown kind 'picture' (image, font or sound)"}},
        {"kind changed",
         [](IdList& list) { list.SetColumn(30, 2, "sound"); },
         {"IMAGE_EDITBOX is of kind sound but its prefix is not SOUND_",
          "group LoadingImages has 366 images, 0 fonts, 1 sounds; expected 367 images, 0 fonts, 0 sounds",
          "the list has 690 images, 20 fonts, 169 sounds; expected 691 images, 20 fonts, 168 sounds"}},
        {"font image made a font", [](IdList& list) { list.SetColumn(12, 2, "font"); },
         {"FONT_IMAGE_GRIMHALL28 must be an image, not a font"}},
        {"a second image with a font prefix", [](IdList& list) { list.SetColumn(0, 1, "FONT_IMAGE_BLANK"); },
         {"FONT_IMAGE_BLANK is of kind image but its prefix is not IMAGE_"}},
        {"no kind prefix", [](IdList& list) { list.SetColumn(0, 1, "BLANK"); },
         {"BLANK is of kind image but its prefix is not IMAGE_"}},
        {"doubled id text", [](IdList& list) { list.SetColumn(1, 1, "IMAGE_BLANK"); },
         {"id text IMAGE_BLANK appears twice (first on line @0)"}},
        {"id text that is no identifier", [](IdList& list) { list.SetColumn(0, 1, "IMAGE-BLANK"); },
         {"id text 'IMAGE-BLANK' is not made of capital letters, digits and underscores"}},
        {"doubled fetch position", [](IdList& list) { list.SetColumn(1, 4, "0"); },
         {"fetch position 0 of group Init appears twice (first on line @0)"}},
        {"fetch position past the group", [](IdList& list) { list.SetColumn(1, 4, "3"); },
         {"fetch position 3 is outside 0 to 2 of group Init"}},
        {"negative fetch position", [](IdList& list) { list.SetColumn(878, 4, "-1"); },
         {"fetch position -1 is outside 0 to 219 of group DelayLoad_Morbex"}},
        {"fetch position that is no number", [](IdList& list) { list.SetColumn(0, 4, "x"); },
         {"fetch position 'x' is not a number"}},
        {"missing columns", [](IdList& list) { list.SetLine(0, "0 IMAGE_BLANK image Init"); },
         {"expected the columns id, id text, kind, group, fetch position; found 4"}},
        {"empty list", [](IdList& list) { list.Lines().clear(); }, {": id 0 is missing", ": id 878 is missing"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempFolder folder;
        // A fresh copy of the list for each case, so edits do not add up.
        IdList list;
        c.edit(list);
        ASSERT_TRUE(folder.Write("resource_ids.txt", list.Text()));
        const GeneratorRun run = RunGenerator(folder, folder.Join("resource_ids.txt"));
        EXPECT_EQ(run.exitCode, 1);
        for (const std::string& pattern : c.messages)
        {
            // Numbers are looked up in an unedited list, because the edit may have removed the
            // very id: after id 5 is renamed to 4, no line begins with 5. The edits that use a
            // number replace text within a line, so the numbering still holds.
            const std::string message = WithLineNumbers(pattern, IdList());
            EXPECT_NE(run.errors.find(message), std::string::npos) << "missing: " << message << "\nin:\n" << run.errors;
        }
        EXPECT_NE(run.errors.find("no resource tables written"), std::string::npos);
        EXPECT_FALSE(run.wroteHeader);
        EXPECT_FALSE(run.wroteSource);
    }
}

TEST(ResourceTableGenerator, MissingListFails)
{
    TestSupport::TempFolder folder;
    // The file is deliberately never created. The message must carry the path, so that the user
    // sees which list was meant.
    const GeneratorRun run = RunGenerator(folder, folder.Join("absent.txt"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("absent.txt: cannot open the resource id list"), std::string::npos) << run.errors;
    EXPECT_FALSE(run.wroteHeader);
}

// Other readers of the list add columns; Windows line ends and trailing comments change nothing.
TEST(ResourceTableGenerator, IgnoresColumnsAfterTheFifthCommentsAndLineEnds)
{
    // The unedited list gives the reference output that the extended one has to reproduce byte for
    // byte.
    TestSupport::TempFolder plainFolder;
    ASSERT_TRUE(plainFolder.Write("resource_ids.txt", IdList().Text()));
    const GeneratorRun plain = RunGenerator(plainFolder, plainFolder.Join("resource_ids.txt"));
    ASSERT_EQ(plain.exitCode, 0) << plain.errors;

    IdList extended;
    for (std::string& line : extended.Lines())
    {
        // Blank lines and full comment lines stay as they are. The others get a tab, four more
        // columns and a trailing comment, so a tab as separator is covered as well.
        if (!line.empty() && line[0] != '#')
            line += "\t64 32 1 1 # size and cel grid";
    }
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("resource_ids.txt", extended.Text("\r\n")));
    const GeneratorRun run = RunGenerator(folder, folder.Join("resource_ids.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // A successful run must print nothing to the error stream, not even a warning about the extra
    // columns.
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.header, plain.header);
    EXPECT_EQ(run.source, plain.source);
    // This id has a font prefix but is an image, so its declaration must follow the kind column
    // and not the name.
    EXPECT_NE(run.header.find("extern Tavo::MemoryImage* FONT_IMAGE_GRIMHALL28;"), std::string::npos);
    EXPECT_NE(run.header.find("extern int64_t SOUND_BUTTONCLICK;"), std::string::npos);
    EXPECT_NE(run.header.find("extern Tavo::_Font* FONT_FENWABEX16;"), std::string::npos);
}

} // namespace
