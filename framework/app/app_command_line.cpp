/*
 * Turns the program's arguments into application settings. ParseCommandLine splits each argument
 * into a name and a value, and HandleCmdLineParam stores the result in order, so a later switch
 * overrides an earlier one. The demo file is chosen after the loop, because it depends on the
 * final combination of the play and record switches.
 */
#include <charconv>
#include <cstring>

#include "framework/app/command_line.h"
#include "framework/app/tavo_app_base.h"

namespace Tavo
{

namespace
{
// Switches whose value may follow as the next argument.
constexpr const char* kSwitchesWithValue[] = {"-play", "-playnum", "-record", "-recnum", "-resdir", "-savedir"};

bool TakesSeparateValue(const std::string& name)
{
    for (const char* candidate : kSwitchesWithValue)
    {
        if (name == candidate)
            return true;
    }
    return false;
}
} // namespace

int ParseSwitchNumber(const std::string& value)
{
    // Reads the leading digits only: "12abc" gives 12, while "abc", "+5" and a number too large
    // for an int give 0.
    size_t digitsStart = (!value.empty() && value[0] == '-') ? 1 : 0;
    size_t digitsEnd = digitsStart;
    while (digitsEnd < value.size() && value[digitsEnd] >= '0' && value[digitsEnd] <= '9')
        ++digitsEnd;
    if (digitsEnd == digitsStart)
        return 0;
    int result = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + digitsEnd, result);
    if (error != std::errc() || end != value.data() + digitsEnd)
        return 0;
    return result;
}

void TavoAppBase::ParseCommandLine()
{
    if (argv)
    {
        for (int i = 1; i < argc && !shutdownFlag; ++i)
        {
            const std::string arg = argv[i] ? argv[i] : "";
            std::string name;
            std::string value;
            // Split at the first equals sign, so a value may contain more of them: "-resdir=a=b"
            // gives "a=b".
            const size_t equals = arg.find('=');
            if (equals != std::string::npos)
            {
                name = arg.substr(0, equals);
                value = arg.substr(equals + 1);
            }
            else
            {
                name = arg;
                // An argument that begins with "-" is taken as the next switch, so a value of that
                // form has to be joined with "=".
                if (TakesSeparateValue(name) && i + 1 < argc && argv[i + 1] && argv[i + 1][0] != '-')
                {
                    value = argv[i + 1];
                    ++i;
                }
            }
            HandleCmdLineParam(name, value);
        }
    }
    // A switch that ended the program leaves nothing to choose.
    if (!shutdownFlag)
        ChooseDemoFile();
}

void TavoAppBase::HandleCmdLineParam(const std::string& name, const std::string& value)
{
    if (name == "-play" || name == "-playnum")
    {
        // Playing and recording exclude each other: whichever switch comes last clears the other.
        demoPlaying = true;
        demoRecording = false;
        demoFileNameGiven = false;
        demoPlayIndex = 0;
        if (name == "-playnum")
        {
            const int n = ParseSwitchNumber(value);
            // The switch counts from 1 and the index from 0: "-playnum=3" gives 2, and a missing
            // or invalid number gives 0.
            demoPlayIndex = n > 1 ? n - 1 : 0;
        }
        else if (!value.empty())
        {
            demoFileName = value;
            demoFileNameGiven = true;
        }
    }
    else if (name == "-record")
    {
        demoRecording = true;
        demoPlaying = false;
        demoFileNameGiven = false;
        if (!value.empty())
        {
            demoFileName = value;
            demoFileNameGiven = true;
        }
    }
    else if (name == "-recnum")
    {
        demoRecording = true;
        demoPlaying = false;
        demoFileNameGiven = false;
        const int n = ParseSwitchNumber(value);
        // A missing, invalid or non-positive count falls back to 5.
        demoKeepCount = n > 0 ? n : 5;
    }
    else if (name == "-resdir")
    {
        resourceFolderArg = value;
    }
    else if (name == "-savedir")
    {
        saveFolderArg = value;
    }
    else if (name == "-screensaver")
    {
        screensaverMode = true;
    }
    else
    {
        // A stray word that no switch took as its value also ends up here, under its own name.
        const std::string prefix = GetString("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ");
        FatalErrorPopup(prefix + name);
        EndProcess(1);
    }
}

} // namespace Tavo
