#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/text/text_table.h"
#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
// A text key the game's sources name, and where.
struct SourceKey
{
    std::string key;
    std::string place;
};

bool IsKeyCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The string literals of a source text that are a whole text key ("[KEY]"), comments left out.
// Literals that only make part of a key ("[CREDITS_ROLES" + n + "]", "[{}_DESCRIPTION]") are built
// from the game's tables and are checked from those.
std::vector<SourceKey> KeysInSource(const std::string& text, const std::string& file)
{
    std::vector<SourceKey> keys;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n')
            ++line;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            while (i < text.size() && text[i] != '\n')
                ++i;
            --i;
        }
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? text.size() : end + 1;
            line += int(std::count(text.begin() + std::ptrdiff_t(i), text.begin() + std::ptrdiff_t(stop), '\n'));
            i = stop;
        }
        else if (c == '\'')
        {
            // A character literal, so that '"' opens no string.
            ++i;
            while (i < text.size() && text[i] != '\'')
                i += text[i] == '\\' ? 2 : 1;
        }
        else if (c == '"')
        {
            std::string literal;
            ++i;
            while (i < text.size() && text[i] != '"' && text[i] != '\n')
            {
                if (text[i] == '\\' && i + 1 < text.size())
                    literal += text[i++];
                literal += text[i++];
            }
            if (literal.size() >= 3 && literal.front() == '[' && literal.back() == ']' &&
                std::all_of(literal.begin() + 1, literal.end() - 1, IsKeyCharacter))
                keys.push_back({literal, file + ":" + std::to_string(line)});
        }
    }
    return keys;
}

// A key the game fills a placeholder of, with the placeholder ("{STREAK}").
struct PlaceholderKey
{
    std::string key;
    std::string placeholder;
    std::string place;
};

// Where the sources pass a key and its placeholder together: TranslateWithInt ("[KEY]", "{P}", ...),
// TranslateWithText and ReplaceFirstPlaceholder (LookupText ("[KEY]"), "{P}", ...).
std::vector<PlaceholderKey> PlaceholdersInSource(const std::string& text, const std::string& file)
{
    static const std::regex kUse(R"re((?:TranslateWith(?:Int|Text)\(|ReplaceFirstPlaceholder\(LookupText\()"(\[[A-Z0-9_]+\])"\)?,\s*"(\{[A-Z_]+\})")re");
    std::vector<PlaceholderKey> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kUse); it != std::sregex_iterator(); ++it)
    {
        const auto line = 1 + std::count(text.begin(), text.begin() + it->position(0), '\n');
        keys.push_back({(*it)[1].str(), (*it)[2].str(), file + ":" + std::to_string(line)});
    }
    return keys;
}

// The guide's messages a source starts by number ("[ZIZID_VURI_n]"): the numbers on the lines that
// set the guide's message or make him talk, and the constants those lines name, by their value in
// the same file.
std::vector<SourceKey> GuideMessagesInSource(const std::string& text, const std::string& file)
{
    static const std::regex kUse(R"re((mGuideMessage = |GuideTalkIndex\(|GetGuideMessage\()([^;\n]*))re");
    static const std::regex kNumber(R"re(\b([1-9][0-9]{2,3})\b)re");
    static const std::regex kName(R"re(\b(k[A-Za-z]+)\b)re");
    std::vector<SourceKey> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kUse); it != std::sregex_iterator(); ++it)
    {
        const std::string place =
            file + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + it->position(0), '\n'));
        const std::string arguments = (*it)[2].str();
        std::vector<std::string> numbers;
        for (auto n = std::sregex_iterator(arguments.begin(), arguments.end(), kNumber); n != std::sregex_iterator(); ++n)
            numbers.push_back((*n)[1].str());
        for (auto n = std::sregex_iterator(arguments.begin(), arguments.end(), kName); n != std::sregex_iterator(); ++n)
        {
            std::smatch value;
            const std::regex definition("\\b" + (*n)[1].str() + " = ([0-9]+);");
            if (std::regex_search(text, value, definition))
                numbers.push_back(value[1].str());
        }
        for (const std::string& number : numbers)
            keys.push_back({"[ZIZID_VURI_" + number + "]", place});
    }
    return keys;
}

class SampleTextKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both tables the program loads: the texts and the avatar editor's terms.
        ASSERT_TRUE(files.LoadStrings());
        ASSERT_TRUE(files.Write({kEditorTermsPath}));
        ASSERT_TRUE(LoadStringTable("Properties/MorbexTOS.txt"));
    }

    // Every key of the list without a text, one a line.
    static std::string KeysWithoutText(const std::vector<SourceKey>& keys)
    {
        std::string missing;
        for (const SourceKey& key : keys)
        {
            std::string text;
            if (!TryLookupText(key.key, text) || text.empty())
                missing += key.key + " (" + key.place + ")\n";
        }
        return missing;
    }

    SampleFilesOnDisk files;
};
} // namespace

// The scan finds whole keys in code and skips comments, partial keys and character literals.
TEST(SampleTextKeysScan, FindsWholeKeyLiteralsOnly)
{
    const std::string source = "// \"[IN_COMMENT]\"\n"
                               "Show(\"[FIRST_KEY]\"); char q = '\"'; Show(\"[SECOND]\");\n"
                               "/* \"[IN_BLOCK]\"\n */ Show(\"[PART\" + n + \"]\", \"[{}_DESCRIPTION]\", \"[lower]\");\n"
                               "Show(\"plain\", \"[THIRD_2]\");\n";
    const std::vector<SourceKey> keys = KeysInSource(source, "f.cpp");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, "[FIRST_KEY]");
    EXPECT_EQ(keys[0].place, "f.cpp:2");
    EXPECT_EQ(keys[1].key, "[SECOND]");
    EXPECT_EQ(keys[2].key, "[THIRD_2]");
    EXPECT_EQ(keys[2].place, "f.cpp:5");
    const std::vector<PlaceholderKey> filled = PlaceholdersInSource(
        "a = TranslateWithInt(\"[ONE]\", \"{COUNT}\", n);\nb = ReplaceFirstPlaceholder(LookupText(\"[TWO]\"), \"{FLAGS}\", c);",
        "g.cpp");
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0].key, "[ONE]");
    EXPECT_EQ(filled[0].placeholder, "{COUNT}");
    EXPECT_EQ(filled[1].key, "[TWO]");
    EXPECT_EQ(filled[1].placeholder, "{FLAGS}");
    EXPECT_EQ(filled[1].place, "g.cpp:2");
    const std::vector<SourceKey> guide = GuideMessagesInSource(
        "constexpr int32_t kFirst = 2100;\nmGuideMessage = firstPlay ? 2400 : 2411;\nhost.GuideTalkIndex(kFirst);\n"
        "mOrder = 152;\n",
        "h.cpp");
    ASSERT_EQ(guide.size(), 3u);
    EXPECT_EQ(guide[0].key, "[ZIZID_VURI_2400]");
    EXPECT_EQ(guide[1].key, "[ZIZID_VURI_2411]");
    EXPECT_EQ(guide[2].key, "[ZIZID_VURI_2100]");
    EXPECT_EQ(guide[2].place, "h.cpp:3");
}

// Every whole "[KEY]" literal of the game's sources has a text in the sample table, so no screen
// of a fresh clone shows "<Missing ...>".
TEST_F(SampleTextKeys, EveryKeyInTheGameSourcesHasText)
{
    std::vector<SourceKey> keys;
    for (const auto& [name, text] : GameSources())
    {
        std::vector<SourceKey> found = KeysInSource(text, name);
        keys.insert(keys.end(), found.begin(), found.end());
    }
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(KeysWithoutText(keys), "");
}

// Every message the game starts the guide's talk with has a text: the guide shows the first one
// whatever it holds.
TEST_F(SampleTextKeys, EveryGuideMessageTheGameStartsHasText)
{
    std::vector<SourceKey> keys;
    for (const auto& [name, text] : GameSources())
    {
        std::vector<SourceKey> found = GuideMessagesInSource(text, name);
        keys.insert(keys.end(), found.begin(), found.end());
    }
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(KeysWithoutText(keys), "");
}

// A key whose placeholder the game fills holds that placeholder, or the number never shows.
TEST_F(SampleTextKeys, EveryFilledPlaceholderIsInItsText)
{
    std::string wrong;
    int found = 0;
    for (const auto& [name, text] : GameSources())
    {
        for (const PlaceholderKey& use : PlaceholdersInSource(text, name))
        {
            ++found;
            std::string value;
            if (!TryLookupText(use.key, value) || value.find(use.placeholder) == std::string::npos)
                wrong += use.key + " " + use.placeholder + " (" + use.place + ")\n";
        }
    }
    EXPECT_GT(found, 0);
    EXPECT_EQ(wrong, "");
}

// The keys the game builds from its plant and zombie tables: the names, the packets' tooltips and the
// almanac's descriptions.
TEST_F(SampleTextKeys, EveryPlantAndZombieKeyBuiltFromTheTablesHasText)
{
    std::vector<SourceKey> keys;
    for (const PlantDefinition& plant : gPlantDefs)
        for (const char* suffix : {"", "_TOOLTIP", "_DESCRIPTION"})
            keys.push_back({std::string("[") + plant.mPlantName + suffix + "]", "gPlantDefs"});
    for (const ZombieDefinition& zombie : gZombieDefs)
    {
        keys.push_back({std::string("[") + zombie.mZombieName + "]", "gZombieDefs"});
        // The almanac's cards end at the boss.
        if (zombie.mZombieType <= BOSS)
            keys.push_back({std::string("[") + zombie.mZombieName + "_DESCRIPTION]", "gZombieDefs"});
    }
    EXPECT_EQ(KeysWithoutText(keys), "");
}
