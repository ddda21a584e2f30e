#pragma once

#include <string>

// Renames a file that could not be read to the first free name of "<path>.bad", "<path>.bad2", ...,
// so that the next write of path does not destroy it and no file kept earlier is lost. Returns the
// new path, or empty when it could not be renamed (the file then stays where it is).
std::string KeepFileAside(const std::string& path);
