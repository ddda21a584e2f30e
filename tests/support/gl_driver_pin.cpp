#include "tests/support/gl_driver_pin.h"

#include <dlfcn.h>

namespace TestSupport
{

void PinMesaDrivers()
{
    static const bool pinned = [] {
        const char* drivers[] = {
            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so",
        };
        // Missing drivers are fine: then nothing of theirs can leak either.
        for (const char* driver : drivers)
            dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
}

} // namespace TestSupport
