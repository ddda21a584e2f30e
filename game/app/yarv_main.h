#pragma once

class YarvApp;

// What the process sets before it makes its application: the game's text styles ({KEYWORD},
// {STAT}) and the hook through which every group loaded copies its resources into the globals.
// The program and the screen check both start so, so that what a check draws is what a player sees.
void SetUpYarvProcess();

// What the program's main function runs on its application: Init, Start and Shutdown, in that
// order. An error box raised on the main thread ends the run there (YarvApp::EndWithErrorBox).
// Returns the exit code.
int RunYarvApp(YarvApp& app);
