#pragma once

#include <atomic>

#include "framework/app/tavo_app.h"

// The game's application object: the 800 by 600 screen, the product fields and the close handling.
// Its title screen starts the loading thread, so Start does not.
class YarvApp : public Tavo::TavoApp
{
public:
    YarvApp();
    ~YarvApp() override;

    void Init() override;
    void Shutdown() override;
    bool UpdateAppStep(bool* updated = nullptr) override;
    void CloseRequest() override;

    // Set by a close request; the next step shuts the program down.
    std::atomic<bool> stopRequested{false};
};

extern YarvApp* gYarvApp;
