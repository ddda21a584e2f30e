#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/command_line.h"
#include "framework/app/tavo_app.h"
#include "tests/support/app_fakes.h"
#include "tests/support/temp_folder.h"

namespace
{

// The switches alone: which recording is named or played is chosen from the files in the demo
// folder, which the demo tests cover.
class SwitchesApp : public Tavo::TavoApp
{
public:
    void ChooseDemoFile() override {}
};

// Runs ParseCommandLine over the given arguments (the program name is added) with a recording
// message presenter.
struct ParsedApp
{
    explicit ParsedApp(std::vector<std::string> args)
    {
        storage.push_back("yarv");
        for (auto& a : args)
            storage.push_back(std::move(a));
        for (auto& s : storage)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
        auto presenterOwned = std::make_unique<TestSupport::RecordingPresenter>();
        presenter = presenterOwned.get();
        app.messagePresenter = std::move(presenterOwned);
        app.argc = static_cast<int>(storage.size());
        app.argv = pointers.data();
        // A recording is written when the application goes; into a folder of the test's own.
        app.demoFolder = demoFolder.Path();
        app.resourceFolderArg = "unset";
        app.saveFolderArg = "unset";
        app.ParseCommandLine();
    }

    std::vector<std::string> storage;
    std::vector<char*> pointers;
    TestSupport::TempFolder demoFolder;
    SwitchesApp app;
    TestSupport::RecordingPresenter* presenter = nullptr;
};

TEST(CommandLine, ParseCommandLine_AppliesSwitchesAndValues)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string resourceFolder;
        std::string saveFolder;
        bool playing;
        bool recording;
        bool screensaver;
    };
    const Case cases[] = {
        {{"-resdir", "/data/game"}, "/data/game", "unset", false, false, false},
        {{"-resdir=/data/game"}, "/data/game", "unset", false, false, false},
        {{"-resdir=a=b"}, "a=b", "unset", false, false, false}, // split at the first '='
        {{"-savedir"}, "unset", "", false, false, false},       // last argument: empty value
        {{"-savedir", "-play"}, "unset", "", true, false, false},
        {{"-play", "-record"}, "unset", "unset", false, true, false}, // the last switch wins
        {{"-record", "-play"}, "unset", "unset", true, false, false},
        {{"-screensaver"}, "unset", "unset", false, false, true},
        {{}, "unset", "unset", false, false, false},
    };
    for (const Case& c : cases)
    {
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        ParsedApp parsed(c.args);
        EXPECT_EQ(parsed.app.GetExitCode(), 0);
        EXPECT_FALSE(parsed.app.shutdownFlag);
        EXPECT_EQ(parsed.app.resourceFolderArg, c.resourceFolder);
        EXPECT_EQ(parsed.app.saveFolderArg, c.saveFolder);
        EXPECT_EQ(parsed.app.demoPlaying, c.playing);
        EXPECT_EQ(parsed.app.demoRecording, c.recording);
        EXPECT_EQ(parsed.app.screensaverMode, c.screensaver);
        EXPECT_TRUE(parsed.presenter->Boxes().empty());
    }
}

TEST(CommandLine, ParseCommandLine_DemoSwitchesSetFileIndexAndCount)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string fileName;
        bool nameGiven;
        int playIndex;
        int keepCount;
    };
    const Case cases[] = {
        {{"-play", "run.dmo"}, "run.dmo", true, 0, 0},
        {{"-play"}, "kerm.dmo", false, 0, 0},
        {{"-playnum", "3"}, "kerm.dmo", false, 2, 0},
        {{"-playnum=0"}, "kerm.dmo", false, 0, 0},
        {{"-playnum", "abc"}, "kerm.dmo", false, 0, 0}, // not a switch: taken as the value
        {{"-record=rec.dmo"}, "rec.dmo", true, 0, 0},
        {{"-record"}, "kerm.dmo", false, 0, 0}, // alone it keeps every recording
        {{"-recnum", "0"}, "kerm.dmo", false, 0, 5},
        {{"-recnum", "12"}, "kerm.dmo", false, 0, 12},
        {{"-record", "x.dmo", "-recnum=3"}, "x.dmo", false, 0, 3}, // the name stays, not "given"
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args[0]);
        ParsedApp parsed(c.args);
        EXPECT_EQ(parsed.app.GetExitCode(), 0);
        EXPECT_EQ(parsed.app.demoFileName, c.fileName);
        EXPECT_EQ(parsed.app.demoFileNameGiven, c.nameGiven);
        EXPECT_EQ(parsed.app.demoPlayIndex, c.playIndex);
        EXPECT_EQ(parsed.app.demoKeepCount, c.keepCount);
    }
}

TEST(CommandLine, ParseCommandLine_RejectsUnknownSwitchWithExitCodeOne)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string rejected;
        bool boxShown;
    };
    const Case cases[] = {
        {{"-bogus"}, "-bogus", true},
        // A word after a value-less switch is a switch of its own; in screensaver mode the fatal
        // box is left to the override.
        {{"-screensaver", "word"}, "word", false},
        {{""}, "", true},
        {{"-Resdir", "x"}, "-Resdir", true},       // names are case-sensitive
        {{"-bogus", "-version"}, "-bogus", true}, // nothing after the first rejection is handled
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rejected);
        ParsedApp parsed(c.args);
        EXPECT_EQ(parsed.app.GetExitCode(), 1);
        EXPECT_TRUE(parsed.app.shutdownFlag);
        std::vector<std::string> boxes;
        if (c.boxShown)
            boxes.push_back("FATAL ERROR|Invalid command line parameter: " + c.rejected);
        EXPECT_EQ(parsed.presenter->Boxes(), boxes);
    }
}

TEST(CommandLine, ParseCommandLine_PrintingSwitchesEndWithExitCodeZero)
{
    for (const char* name : {"-version", "-license", "-copyright"})
    {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStdout();
        ParsedApp parsed({name, "-bogus"});
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(parsed.app.GetExitCode(), 0);
        EXPECT_TRUE(parsed.app.shutdownFlag);
        EXPECT_TRUE(parsed.presenter->Boxes().empty());
        // The whole text, once, ending its last line: nothing from the rejected switch after it.
        const Tavo::TavoApp& app = parsed.app;
        const std::string expected =
            std::string(name) == "-version"
                ? Tavo::FormatVersionText(app.productName, app.versionString, app.buildNumber, app.commitDate) + "\n"
                : std::string(Tavo::LicenceText());
        EXPECT_EQ(out, expected);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), '\n');
    }
}

TEST(CommandLine, FormatVersionText_ListsProductFields)
{
    const std::string text = Tavo::FormatVersionText("Yarv", "1.2", 7, "2026-01-02");
    EXPECT_EQ(text.rfind("Product: Yarv\nVersion: 1.2\nBuild Num: 7\nCommit Date: 2026-01-02\n", 0), 0u);
    EXPECT_GT(text.size(), 60u); // a licence line follows
}

TEST(CommandLine, ParseSwitchNumber_ReadsLeadingDecimal)
{
    struct Case
    {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"3", 3},         {"-4", -4},          {"12abc", 12},         {"abc", 0},           {"", 0},
        {"-", 0},         {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483648", -2147483647 - 1},
        {"99999999999", 0}, {"+5", 0},        {" 5", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tavo::ParseSwitchNumber(c.text), c.value);
    }
}

} // namespace
