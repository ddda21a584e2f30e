#pragma once

namespace Tavo
{

// Thrown on the loading thread after a fatal error has been handed to the main thread, and caught
// where the thread's body begins: the loading work must stop there, at whatever depth the error was
// found, without returning to the code that found it.
struct LoadingThreadStop
{
};

} // namespace Tavo
