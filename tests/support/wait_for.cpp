/*
 * Polls the condition on the calling thread, sleeping a millisecond between tries.
 */
#include "tests/support/wait_for.h"

#include <thread>

namespace TestSupport
{

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition())
    {
        // It may have come true since the loop's test, so it is asked once more.
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace TestSupport
