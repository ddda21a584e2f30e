#pragma once

class CreditScreen;
class CreditScreenHost;
class YarvApp;

// The application's credit screen: at most one at a time, with the host it asks the application
// through. Main thread only.

// The credit screen while it shows; null otherwise.
CreditScreen* GetCreditScreen(const YarvApp& app);
// A new credit screen (scene SCENE_CREDIT) in place of the one held, sized to the screen, behind
// the other widgets and focused; the one held is deleted after the current update.
void ShowCreditScreen(YarvApp& app);
// Takes the credit screen out of the widget tree; it is deleted after the current update.
void KillCreditScreen(YarvApp& app);
// Once the application has deleted its screens: forgets its credit screen's host.
void ForgetCreditScreens(const YarvApp& app);
