/*
 * Keeps one pending URL request: OpenURL records it with its tick, and either outcome callback
 * clears it; only success goes on to Shutdown, when the request asked for that.
 */
#include "framework/app/tavo_app_base.h"

namespace Tavo
{

bool TavoAppBase::OpenURL(const std::string& url, bool shutdownAfter)
{
    // A repeated request keeps the first one's time.
    if (urlPending && pendingUrl == url)
        return true;
    shutdownAfterUrl = shutdownAfter;
    urlPending = true;
    pendingUrl = url;
    urlRequestTick = clock->GetTicks();
    return true;
}

void TavoAppBase::URLOpenFailed(const std::string&)
{
    urlPending = false;
}

void TavoAppBase::URLOpenSucceeded(const std::string&)
{
    urlPending = false;
    if (shutdownAfterUrl)
        Shutdown();
}

} // namespace Tavo
