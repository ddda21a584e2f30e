#include "game/app/yarv_main.h"

#include "effects/definitions/error_box.h"
#include "framework/resources/resource_manager.h"
#include "game/app/yarv_app.h"
#include "game/data/resource_globals.h"
#include "game/data/text_styles.h"

void SetUpYarvProcess()
{
    gTextFormatTable = gYarvTextStyles;
    gTextFormatCount = kYarvTextStyleCount;
    Tavo::gResourceGroupHook = AssignResourceGlobals;
}

int RunYarvApp(YarvApp& app)
{
    try
    {
        // The results are not examined: a failed Init leaves the shut-down flag set and Start returns.
        app.Init();
        app.Start();
        app.Shutdown();
    }
    catch (const ErrorBoxError& error)
    {
        app.EndWithErrorBox(error.what());
    }
    return app.GetExitCode();
}
