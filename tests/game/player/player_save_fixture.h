#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

// A per-user data folder of its own for each test, the log captured.
class PlayerSaveTest : public ::testing::Test
{
protected:
    PlayerSaveTest() { gUserDataFolder = mFolder.Path(); }

    std::string UserPath(const std::string& name) const { return mFolder.Join(name); }
    bool Exists(const std::string& name) const;
    std::vector<uint8_t> FileBytes(const std::string& name) const;
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const;
    // The captured lines that are not empty.
    size_t LogLineCount() const { return mLog.Texts().size(); }

    TestSupport::TempFolder mFolder;
    TestSupport::ScopedAppFolders mFolders;
    TestSupport::LogCapture mLog;
};
