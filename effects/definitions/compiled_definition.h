#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "effects/definitions/definition_schema.h"

// The compiled definition cache: a zlib-compressed image of a record and everything it owns, laid
// out by its schema, so that a definition loads with one read and one inflate instead of an XML
// parse. Little-endian: the magic, the body size, then the compressed body, which holds the schema
// checksum, the root record's image and its out-of-line data field by field in schema order.
// A cache comes from outside like any file: every size, count, length, enumeration and flag in it
// is checked, pointers in record images are never used, and any fault makes the definition compile
// from its source again.

inline constexpr uint32_t kCompiledDefinitionMagic = 0xDEADFED4;
// No definition comes near this; a larger cache or body is refused before it is allocated.
inline constexpr uint64_t kMaxCompiledDefinitionBytes = 64ull * 1024 * 1024;

// "compiled/" + source + ".compiled".
std::string CompiledDefinitionPath(const std::string& sourcePath);
// The compiled path under "cache64/" in the per-user data folder.
std::string CachePath(const std::string& compiledPath);

// Whether the compiled file of a source is current, so that loading it reads the cache instead of
// compiling: a cache inside the archive always is; otherwise the per-user cache, else the compiled
// file on disk under the resource folder, must be no older than the source on disk under the
// resource folder. A missing source logs one line and is not current.
bool IsCompiledDefinitionCurrent(const std::string& sourcePath);

// Fills the record from the cache or, when there is no usable cache, from the XML source, and
// writes the cache. True on success; when the source cannot be opened or read, ends the program
// with the error box "missing resource {source path}".
bool LoadDefinition(const std::string& sourcePath, const DefinitionSchema& schema, void* record);

// Reads the cache of a compiled path: the per-user cache, else the compiled path through the data
// file system (an archive or the resource folder). A cache older than its source file on disk is
// not used. False (the record untouched) when there is none or it is unusable; every unusable
// cache logs one line.
bool ReadCompiledDefinition(const std::string& compiledPath, const DefinitionSchema& schema, void* record);
// The reading of a whole cache file's bytes; compiledPath names it in the log lines. On failure
// the record is untouched and nothing is left allocated.
bool ReadCompiledDefinitionBytes(std::span<const uint8_t> bytes, const std::string& compiledPath,
                                 const DefinitionSchema& schema, void* record);

// The bytes of a cache file for the record; empty (one line logged) when it cannot be made.
std::vector<uint8_t> CompileDefinitionBytes(const DefinitionSchema& schema, const void* record);
// Writes the cache of the record to the per-user cache path, atomically. False with one line
// logged when it cannot be written.
bool WriteCompiledDefinition(const std::string& compiledPath, const DefinitionSchema& schema, const void* record);
