#pragma once

#include <string>

#include "framework/files/property_maps.h"
#include "framework/util/buffer.h"

// The application's properties files and its missing-data message. The application reads the
// file (ReadBufferFromFile) and shows the errors; these only turn bytes into map entries and texts.

namespace Tavo
{

// Reads one properties document, in any encoding the buffer converts to UTF-8, into the maps.
// False after the first conversion or parse error, whose text (with its line) is then in
// errorText; the values stored before the error stay.
bool ParseProperties(const Buffer& bytes, PropertyMaps& maps, std::string& errorText);

// The resource manager's error text (when there is one) and two line feeds, then where the data
// files belong: "Please place main.pak and the properties/ folder into:\n" and the resource folder.
// An archive that is there but did not mount (damagedArchive, its path; empty when none) is named
// first: every file it should have held then seems to be missing.
std::string MissingDataMessage(const std::string& resourceError, const std::string& damagedArchive);

} // namespace Tavo
