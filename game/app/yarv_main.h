#pragma once

class YarvApp;

// What the program's main function runs on its application: Init, Start and Shutdown, in that
// order. An error box raised on the main thread ends the run there (YarvApp::EndWithErrorBox).
// Returns the exit code.
int RunYarvApp(YarvApp& app);
