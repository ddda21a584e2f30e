/*
 * Opens addresses through SDL and tells web addresses from others; Launch does not test the scheme
 * itself, so IsWebUrl has to be asked first.
 */
#include "game/app/url_launcher.h"

#include <SDL3/SDL_misc.h>

#include "framework/util/log.h"
#include "framework/util/strings.h"

namespace
{
class PlatformUrlLauncher final : public UrlLauncher
{
public:
    bool Launch(const std::string& url) override
    {
        if (SDL_OpenURL(url.c_str()))
            return true;
        LogFormatted("Could not open '{}': {}", url, SDL_GetError());
        return false;
    }
};

} // namespace

std::unique_ptr<UrlLauncher> MakePlatformUrlLauncher()
{
    return std::make_unique<PlatformUrlLauncher>();
}

bool IsWebUrl(const std::string& url)
{
    return Tavo::StartsWithIgnoringCase(url, "http://") || Tavo::StartsWithIgnoringCase(url, "https://");
}
