/*
 * Adds the product's identity to TavoAppBase: the default demo file name, the lines logged at
 * start, the switches that print version or licence text and end the process, and the settings
 * taken from the partner properties. Startup, frame updates, registry access and other command
 * line parameters are passed on to the base class.
 */
#include "framework/app/tavo_app.h"

#include <cstdio>

#include <fmt/format.h>

#include "framework/util/log.h"

namespace Tavo
{

namespace
{
constexpr const char* kLicenceLine = "License: all rights reserved; see -license.";
constexpr const char* kLicenceText =
    "This program and its data are provided for personal use only.\n"
    "Copying, redistribution and modification require the permission of the authors.\n";
} // namespace

// The result has no final line feed; the caller that prints it adds one, whereas the licence text
// brings its own.
std::string FormatVersionText(const std::string& productName, const std::string& versionString,
                              unsigned int buildNumber, const std::string& commitDate)
{
    return fmt::format("Product: {}\nVersion: {}\nBuild Num: {}\nCommit Date: {}\n{}", productName, versionString,
                       buildNumber, commitDate, kLicenceLine);
}

const char* LicenceText()
{
    return kLicenceText;
}

TavoApp::TavoApp()
{
    demoPrefix = "kerm";
    demoFileName = demoPrefix + ".dmo";
}

void TavoApp::Init()
{
    // Logged before the base class starts up, so the log names the build even when that startup
    // fails.
    LogWithString("Product: {}", productName);
    LogFormatted("BuildNum: {}", buildNumber);
    LogWithString("CommitDate: {}", commitDate);
    TavoAppBase::Init();
}

void TavoApp::UpdateFrames()
{
    TavoAppBase::UpdateFrames();
}

void TavoApp::HandleCmdLineParam(const std::string& name, const std::string& value)
{
    if (name == "-version")
    {
        const std::string text = FormatVersionText(productName, versionString, buildNumber, commitDate);
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
        // Flushed here so that the text is out before the process ends.
        std::fflush(stdout);
        EndProcess(0);
    }
    else if (name == "-license" || name == "-copyright")
    {
        std::fputs(LicenceText(), stdout);
        std::fflush(stdout);
        EndProcess(0);
    }
    else
    {
        TavoAppBase::HandleCmdLineParam(name, value);
    }
}

void TavoApp::ReadAppProperties()
{
    // A file that does not parse has shown its error; what it held before the error still counts.
    LoadProperties("properties/partner.xml");

    // The current value is passed as the fallback, so a property that is absent leaves the member
    // as it was.
    productName = GetString("ProdName", productName);
    windowed = GetBoolean("DefaultWindowed", windowed);
    const std::string titleText = GetString("Title", std::string());
    // A title of "Game" with version "1.2" becomes "Game 1.2"; an absent or empty one keeps the
    // present title, without adding the version.
    if (!titleText.empty())
        title = titleText + " " + versionString;
}

bool TavoApp::WriteToRegistry()
{
    return TavoAppBase::WriteToRegistry();
}

void TavoApp::ReadFromRegistry()
{
    TavoAppBase::ReadFromRegistry();
}

} // namespace Tavo
