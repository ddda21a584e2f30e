#pragma once

namespace TestSupport
{

// Keeps Mesa's software drivers mapped for the whole test program. SDL_Quit unloads the OpenGL
// library, Mesa then unloads its driver, and the driver's own small leaks are reported from an
// "unknown module" that the leak suppressions cannot name. Call before the first window opens.
void PinMesaDrivers();

} // namespace TestSupport
