/*
 * Tests DescParser through two small subclasses. RecordingParser runs whole descriptor texts with
 * RunDescriptorText and writes down the commands that reach HandleCommand, which shows how text is
 * cut into commands, split into values and rejected. ReaderParser skips the run: it parses single
 * values with ParseList, stores some as defines and passes others to the Dereference and DataTo
 * functions. After a run, the tests also look at the error text and at the current line and
 * command, which are set only while commands are running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/fonts/desc_parser.h"

using namespace Tavo;

namespace
{

// Records every command it is handed in its "(a, b)" form, with the line it began on.
class RecordingParser : public DescParser
{
public:
    // Called by RunDescriptorText for each command in turn; returning false stops the run.
    bool HandleCommand(const ListDataElement& command) override
    {
        commands.push_back(std::to_string(currentLine) + ":" + DataElementToString(command));
        // The command is recorded before the verdict, so a refused one is still the last entry.
        // The empty check is needed because find("") matches at position 0 and would refuse every
        // command.
        return !failOn.empty() ? commands.back().find(failOn) == std::string::npos : true;
    }

    std::vector<std::string> commands;
    // Matched anywhere in the recorded text, line prefix included, so "B" hits "2:(B, 1)".
    std::string failOn;
};

struct ParseCase
{
    const char* name;
    const char* text;
    // What reached HandleCommand, including commands that ran before a later one failed.
    std::vector<std::string> commands;
    const char* error; // empty: succeeds
};

const ParseCase kParseCases[] = {
    {"two commands on one line", "A 1; B 2", {"1:(A, 1)", "1:(B, 2)"}, ""},
    {"empty commands and blank lines", ";;\n\n  ;A;", {"3:(A)"}, ""},
    {"only comments", "# one\n  # two\n", {}, ""},
    {"an empty file", "", {}, ""},
    {"comment after a semicolon and blanks", "A; # B\nC", {"1:(A)", "2:(C)"}, ""},
    {"hash inside a command is a value", "A x#y", {"1:(A, x#y)"}, ""},
    {"continuation lines lose their leading blanks", "A 1,\n    2", {"1:(A, 1, 2)"}, ""},
    {"a carriage return is dropped", "A\r\n 1;\r\nB", {"1:(A, 1)", "3:(B)"}, ""},
    {"quoted value spans lines", "A 'x\n   y'", {"1:(A, 'x\ny')"}, ""},
    {"a hash opening a continuation line is a comment", "A 'x\n# c\ny'", {"1:(A, 'x\ny')"}, ""},
    {"semicolon inside quotes stays", "A \"x;y\"", {"1:(A, \"x;y\")"}, ""},
    {"escaped semicolon outside quotes ends the command", "A x\\;B", {"1:(A, x)", "1:(B)"}, ""},
    {"backslash joins words outside quotes", "A x\\ y", {"1:(A, x y)"}, ""},
    {"backslash makes a literal parenthesis", "A \\(x", {"1:(A, (x)"}, ""},
    {"escaped quote keeps the part open", "A 'it\\'s'", {"1:(A, 'it's')"}, ""},
    {"nested lists", "A (1, (2 3)) x", {"1:(A, (1, (2, 3)), x)"}, ""},
    {"separators in a row make no empty values", "A ,, 1\t,2", {"1:(A, 1, 2)"}, ""},
    {"list after a blank", "A x (1)", {"1:(A, x, (1))"}, ""},
    {"a list closes a single", "A (1)x", {"1:(A, (1), x)"}, ""},
    {"line of a later command", "A;\n\n  B 1", {"1:(A)", "3:(B, 1)"}, ""},
    {"unclosed parenthesis", "A (1", {}, "Unterminated List"},
    {"closing parenthesis without opening", "A 1)", {}, "Unexpected List End"},
    {"parenthesis directly after a word", "A x(1)", {}, "Unexpected List Start"},
    {"unterminated single quotes", "A 'x", {}, "Unterminated Single Quotes"},
    {"unterminated double quotes", "A \"x", {}, "Unterminated Double Quotes"},
    {"command beginning with a list", "(A) B", {}, "Missing Command"},
    {"later commands are not read after a failure", "A 1); B", {}, "Unexpected List End"},
    {"commands before a failure ran", "A; B (", {"1:(A)"}, "Unterminated List"},
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class ParseTable : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, CutsAndSplitsCommandsOrReportsTheError)
{
    const ParseCase& c = GetParam();
    RecordingParser parser;
    const bool ok = parser.RunDescriptorText(c.text);
    // The return value must agree with the table: true exactly when no error text is expected.
    EXPECT_EQ(ok, std::string(c.error).empty());
    EXPECT_EQ(parser.commands, c.commands);
    EXPECT_EQ(parser.error, c.error);
    // Outside a run there is no current command or line, also after a failure.
    EXPECT_EQ(parser.currentLine, 0);
    EXPECT_EQ(parser.currentCommand, "");
}

// Tests are named by row index, Case0 onwards, because the row descriptions contain blanks, which
// GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(DescParser, ParseTable, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return "Case" + std::to_string(info.index); });

TEST(DescParser, FailingCommandStopsTheRunAndClearsTheCommand)
{
    RecordingParser parser;
    parser.failOn = "B";
    EXPECT_FALSE(parser.RunDescriptorText("A;\nB 1;\nC"));
    // B was handed over and refused, so it is listed with its line, while C after it was not
    // reached.
    EXPECT_EQ(parser.commands, (std::vector<std::string>{"1:(A)", "2:(B, 1)"}));
    EXPECT_EQ(parser.currentCommand, "");
    EXPECT_EQ(parser.currentLine, 0);
}

TEST(DescParser, UnquoteRemovesTheOpeningKindAndKeepsDoubledQuotes)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Only the kind of quote that opens the text is treated specially. In each run of such quotes
    // the first is dropped and the rest stay: 'it''s' loses the outer two and one of the middle
    // pair, and four quotes in a row leave three. Text that does not begin with a quote comes back
    // unchanged, as do backslashes.
    const Case cases[] = {
        {"'ab'", "ab"},        {"'it''s'", "it's"},   {"\"a'b\"", "a'b"}, {"plain", "plain"},
        {"''''", "'''"},       {"'''''", "''''"},       {"'a\\b'", "a\\b"}, {"", ""},
        {"'", ""},             {"x'y'", "x'y'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DescParser::Unquote(c.in), c.out);
    }
}

// Runs "Define"-like commands by storing defines directly, then reads typed values.
class ReaderParser : public DescParser
{
public:
    // Present to complete the class; the tests using ReaderParser do not run a descriptor text.
    bool HandleCommand(const ListDataElement&) override { return true; }

    // Stores the name exactly as given. The tests pass upper-case names and look them up in other
    // cases.
    void Define(const std::string& name, const std::string& valueText)
    {
        ListDataElement list;
        ASSERT_TRUE(ParseList(valueText, list, false));
        // Must hold before elements[0] is taken: the text has to be one value, though that value
        // may itself be a list.
        ASSERT_EQ(list.elements.size(), 1u);
        defines[name] = std::move(list.elements[0]);
    }

    // Parses a single value and hands its ownership to the caller. Text in parentheses yields one
    // list element, which is why callers may cast the result to ListDataElement.
    std::unique_ptr<DataElement> Value(const std::string& text)
    {
        ListDataElement list;
        EXPECT_TRUE(ParseList(text, list, false));
        // at() throws on an empty list, where operator[] would read past its end.
        return std::move(list.elements.at(0));
    }
};

TEST(DescParser, DereferenceResolvesNamesAndLeavesNumbersAndQuotes)
{
    ReaderParser parser;
    parser.Define("WIDE", "(1 2)");
    parser.Define("QUOTED", "'x y'");
    ListDataElement out;
    auto value = parser.Value("(wide, Quoted, -3, +4, 5, 'a''b', (wide))");
    ASSERT_TRUE(parser.DereferenceList(static_cast<const ListDataElement&>(*value), out));
    // A define is inserted as stored, so 'x y' keeps its quotes, while the quoted literal 'a''b'
    // is unquoted to a'b. Names inside inner lists are resolved too, which turns (wide) into ((1,
    // 2)).
    EXPECT_EQ(DescParser::DataElementToString(out), "((1, 2), 'x y', -3, +4, 5, a'b, ((1, 2)))");

    auto unknown = parser.Value("(1, .5)");
    // A digit or a sign marks a number that is left alone; ".5" starts with neither and is looked
    // up as a name.
    EXPECT_FALSE(parser.DereferenceList(static_cast<const ListDataElement&>(*unknown), out));
    EXPECT_EQ(parser.error, "Unable to Dereference \".5\"");
}

TEST(DescParser, TypedReadersFollowTheirRules)
{
    ReaderParser parser;
    parser.Define("QUOTED", "'x y'");
    parser.Define("NUMS", "(1 0x10 -010)");
    parser.Define("NESTED", "((1))");
    parser.Define("ONE", "7");

    std::string text;
    EXPECT_TRUE(parser.DataToString(*parser.Value("quoted"), text));
    EXPECT_EQ(text, "x y");
    // For a string, an unknown name is no error and stands for itself; the list readers below
    // refuse it.
    EXPECT_TRUE(parser.DataToString(*parser.Value("undefined"), text));
    EXPECT_EQ(text, "undefined");
    // A list is not a string, whether it comes from a define or is written in place.
    EXPECT_FALSE(parser.DataToString(*parser.Value("nums"), text));
    EXPECT_FALSE(parser.DataToString(*parser.Value("(1)"), text));

    std::vector<int> ints;
    EXPECT_TRUE(parser.DataToIntVector(*parser.Value("nums"), ints));
    // The prefixes count here as well: 0x10 is 16 and -010 is octal, hence -8.
    EXPECT_EQ(ints, (std::vector<int>{1, 16, -8}));
    EXPECT_TRUE(parser.DataToIntVector(*parser.Value("(3, ' 4')"), ints));
    EXPECT_EQ(ints, (std::vector<int>{3, 4}));
    EXPECT_FALSE(parser.DataToIntVector(*parser.Value("(3, 4x)"), ints));
    // The 3 had been readable before 4x failed, yet nothing of a partly read list remains.
    EXPECT_TRUE(ints.empty());
    // 4294967296 is 2 to the power of 32, beyond the range of int, and is refused rather than
    // wrapped.
    EXPECT_FALSE(parser.DataToIntVector(*parser.Value("(3, 4294967296)"), ints));
    EXPECT_FALSE(parser.DataToIntVector(*parser.Value("one"), ints)); // a single define is no list
    EXPECT_FALSE(parser.DataToIntVector(*parser.Value("nested"), ints));

    // Several calls above have failed already, so the text is cleared to be sure the next message
    // comes from the next call.
    parser.error.clear();
    EXPECT_FALSE(parser.DataToIntVector(*parser.Value("missing"), ints));
    EXPECT_EQ(parser.error, "Unable to Dereference \"missing\"");

    std::vector<double> reals;
    EXPECT_TRUE(parser.DataToRealVector(*parser.Value("(0.5, -1e2, 3)"), reals));
    EXPECT_EQ(reals, (std::vector<double>{0.5, -100.0, 3.0}));
    EXPECT_FALSE(parser.DataToRealVector(*parser.Value("(0.5x)"), reals));

    ListDataElement list;
    EXPECT_TRUE(parser.DataToList(*parser.Value("nested"), list));
    EXPECT_EQ(DescParser::DataElementToString(list), "((1))");
    EXPECT_FALSE(parser.DataToList(*parser.Value("one"), list));

    std::vector<std::string> strings;
    EXPECT_TRUE(parser.DataToStringVector(*parser.Value("(quoted, 'b')"), strings));
    // As in DereferenceList, the value of a define keeps its quotes and a literal loses them.
    EXPECT_EQ(strings, (std::vector<std::string>{"'x y'", "b"}));
}

TEST(DescParser, FindDefineIgnoresCase)
{
    ReaderParser parser;
    parser.Define("MIXED", "1");
    EXPECT_NE(parser.FindDefine("mIxEd"), nullptr);
    EXPECT_EQ(parser.FindDefine("other"), nullptr);
}

TEST(DescParser, ListsNestedDeeperThanTheLimitAreRefused)
{
    RecordingParser parser;
    // The blank after A is required, since a parenthesis directly after a word is an error of its
    // own.
    std::string ok = "A " + std::string(kMaxListNesting, '(') + std::string(kMaxListNesting, ')');
    // The limit is inclusive: exactly kMaxListNesting levels pass and one more is refused.
    EXPECT_TRUE(parser.RunDescriptorText(ok));
    std::string deep = "A " + std::string(kMaxListNesting + 1, '(') + std::string(kMaxListNesting + 1, ')');
    EXPECT_FALSE(parser.RunDescriptorText(deep));
    // The text is balanced, so the only thing wrong with it is its depth.
    EXPECT_EQ(parser.error, "List Nesting Too Deep");
    // A million parentheses must not exhaust the stack either.
    EXPECT_FALSE(parser.RunDescriptorText("A " + std::string(1000000, '(')));
}

} // namespace
