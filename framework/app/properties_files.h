#pragma once

#include <functional>
#include <string>

#include "framework/files/property_maps.h"
#include "framework/util/buffer.h"

// The application's properties files and its missing-data message, as functions of their
// dependencies so that the application's own operations only forward to them.

namespace Tavo
{

// Shows a fatal error: the application's FatalErrorPopup.
using FatalErrorReporter = std::function<void(const std::string& text)>;
// Reads a whole file into a buffer: the application's ReadBufferFromFile, which also takes part in
// input recording.
using BufferFileReader = std::function<bool(const std::string& fileName, Buffer& buffer)>;
using ProcessExit = std::function<void(int exitCode)>;

// Reads a whole file through gPakInterface (archive first, then the disk). False when it does not
// open or does not read whole.
bool ReadBufferFromPak(const std::string& fileName, Buffer& buffer);

// Reads one properties file into the maps. A file that cannot be read is no error (true, nothing
// changed). A file that cannot be converted or parsed shows its first error through report and
// gives false; the values stored before the error stay.
bool LoadProperties(const std::string& fileName, PropertyMaps& maps, const BufferFileReader& read,
                    const FatalErrorReporter& report);

// The resource manager's error text (when there is one) and two line feeds, then where the data
// files belong: "Please place main.pak and the properties/ folder into:\n" and the resource folder.
std::string MissingDataMessage(const std::string& resourceError);
// Reports MissingDataMessage and, when exitFlag is set, ends the process with exit code 1.
void ShowMissingDataError(const std::string& resourceError, const FatalErrorReporter& report, bool exitFlag,
                          const ProcessExit& exitProcess);

} // namespace Tavo
