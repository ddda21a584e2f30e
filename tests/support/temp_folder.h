#pragma once

#include <string>

namespace TestSupport
{

// A fresh folder under the system temporary folder, removed with everything in it on destruction.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, without a trailing separator.
    const std::string& Path() const { return mPath; }
    // The folder joined with a relative name by "/".
    std::string Join(const std::string& name) const { return mPath + "/" + name; }
    // Writes bytes to a relative name inside the folder, making the folders on the way; false when
    // the file cannot be written.
    bool Write(const std::string& name, const std::string& bytes) const;

private:
    std::string mPath;
};

} // namespace TestSupport
