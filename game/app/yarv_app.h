#pragma once

#include <atomic>

#include "framework/app/tavo_app.h"

// The game's application object. So far it is the 800 by 600 window with the product fields and the
// close handling; the screens arrive on top of it.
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
