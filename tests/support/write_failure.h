#pragma once

#include <csignal>

#include <sys/resource.h>

namespace TestSupport
{

// Every write of this process to a file fails while it lives, as on a full disk, and what is on the
// disk stays as it was. A read-only folder would not do: tests may run as root, whom it does not
// stop. Pipes and terminals are not files, so the test's own output still flows.
class ScopedFailingWrites
{
public:
    ScopedFailingWrites()
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        // A write past the limit would otherwise end the process.
        mSavedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mSaved;
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFailingWrites()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mSavedSignal);
    }
    ScopedFailingWrites(const ScopedFailingWrites&) = delete;
    ScopedFailingWrites& operator=(const ScopedFailingWrites&) = delete;

private:
    rlimit mSaved{};
    void (*mSavedSignal)(int) = SIG_DFL;
};

} // namespace TestSupport
