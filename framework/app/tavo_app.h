#pragma once

#include <string>

#include "framework/app/tavo_app_base.h"

namespace Tavo
{

// The thin layer between the framework and the game: product and version fields, the version and
// licence switches and the partner properties.
class TavoApp : public TavoAppBase
{
public:
    TavoApp();

    void Init() override;
    void UpdateFrames() override;
    void HandleCmdLineParam(const std::string& name, const std::string& value) override;
    void ReadAppProperties() override;
    bool WriteToRegistry() override;
    void ReadFromRegistry() override;

    unsigned int buildNumber = 0;
    std::string commitDate;
};

// The text "-version" prints (without the final newline).
std::string FormatVersionText(const std::string& productName, const std::string& versionString,
                              unsigned int buildNumber, const std::string& commitDate);

// The text "-license" and "-copyright" print.
const char* LicenceText();

} // namespace Tavo
