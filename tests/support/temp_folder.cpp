/*
 * Creates a uniquely named folder with mkdtemp, writes test files below it and deletes the whole
 * tree when the object dies.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tests/support/byte_builder.h"

namespace TestSupport
{

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-test-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so pattern holds the real path only after it
    // succeeds.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    mPath = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

bool TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path path = std::filesystem::path(mPath) / name;
    std::error_code ignored;
    // A name without folders has mPath itself as its parent, which already exists.
    std::filesystem::create_directories(path.parent_path(), ignored);
    return ByteBuilder().Str(bytes).WriteToFile(path.string());
}

} // namespace TestSupport
