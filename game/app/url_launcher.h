#pragma once

#include <memory>
#include <string>

// Hands a web address to the platform's browser. Tests replace it, so that nothing is opened.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    // False when the platform could not take the address.
    virtual bool Launch(const std::string& url) = 0;
};

// The platform's launcher (SDL_OpenURL).
std::unique_ptr<UrlLauncher> MakePlatformUrlLauncher();

// Only these addresses are handed to the platform: any other scheme could start a program or
// open a local file.
bool IsWebUrl(const std::string& url);
