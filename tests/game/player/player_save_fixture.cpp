/*
 * Gives the save tests file access inside their own temporary folder, with names relative to it.
 */
#include "tests/game/player/player_save_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

bool PlayerSaveTest::Exists(const std::string& name) const
{
    return std::filesystem::exists(UserPath(name));
}

std::vector<uint8_t> PlayerSaveTest::FileBytes(const std::string& name) const
{
    // A missing file reads as an empty vector; use Exists to tell the two apart.
    std::ifstream in(UserPath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PlayerSaveTest::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    // Tests may empty the folder between cases, so the parent is created again here.
    std::filesystem::create_directories(std::filesystem::path(UserPath(name)).parent_path());
    std::ofstream out(UserPath(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing reports a failed write now instead of losing it in the destructor.
    ASSERT_TRUE(out.flush());
}
