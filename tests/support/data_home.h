#pragma once

#include <optional>
#include <string>

namespace TestSupport
{

// Points the platform's per-user data folder root (XDG_DATA_HOME) at folder, so that an
// application's Init makes its folder there and not in the real home. SDL reads the environment
// through its own copy, taken once, so both are set.
void SetDataHome(const std::string& folder);

// Sets the per-user data folder root like SetDataHome and puts the earlier value (or its absence)
// back on destruction, so that no later test in the process finds a root that no longer exists.
class ScopedDataHome
{
public:
    explicit ScopedDataHome(const std::string& folder);
    ~ScopedDataHome();
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

    void Set(const std::string& folder) { SetDataHome(folder); }

private:
    std::optional<std::string> mPrevious;
};

} // namespace TestSupport
