#pragma once

#include <chrono>
#include <functional>

namespace TestSupport
{

// Waits for a condition that another thread, a window system or a child process makes true. The
// bound only catches a hang: it is far beyond any machine's speed, so a slow, loaded machine never
// fails the wait. False when the condition never held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(120));

} // namespace TestSupport
