#include "game/app/yarv_credit_screens.h"

#include <map>
#include <memory>

#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/app/yarv_credit_host.h"
#include "game/screens/credit_screen.h"

namespace
{
struct CreditScreens
{
    CreditScreen* screen = nullptr;
    std::unique_ptr<YarvCreditHost> host;
};

// One entry per application object that showed the credits.
std::map<const YarvApp*, CreditScreens>& Registry()
{
    static std::map<const YarvApp*, CreditScreens> registry;
    return registry;
}
} // namespace

CreditScreen* GetCreditScreen(const YarvApp& app)
{
    const auto found = Registry().find(&app);
    return found != Registry().end() ? found->second.screen : nullptr;
}

void ShowCreditScreen(YarvApp& app)
{
    app.mGameScene = SCENE_CREDIT;
    // The old screen goes through the deferred delete list: its own button may be what got here.
    KillCreditScreen(app);
    CreditScreens& entry = Registry()[&app];
    if (!entry.host)
        entry.host = std::make_unique<YarvCreditHost>(app);
    entry.screen = new CreditScreen(*entry.host);
    entry.screen->Resize(0, 0, app.width, app.height);
    app.widgetManager->AddWidget(entry.screen);
    app.widgetManager->BringToBack(entry.screen);
    app.widgetManager->SetFocus(entry.screen);
}

void KillCreditScreen(YarvApp& app)
{
    const auto found = Registry().find(&app);
    if (found == Registry().end() || found->second.screen == nullptr)
        return;
    // Cleared first: a handler of the screen may be what removes it, and no path deletes it twice.
    CreditScreen* removed = found->second.screen;
    found->second.screen = nullptr;
    app.widgetManager->RemoveWidget(removed);
    app.SafeDeleteWidget(removed);
}

void ForgetCreditScreens(const YarvApp& app)
{
    Registry().erase(&app);
}
