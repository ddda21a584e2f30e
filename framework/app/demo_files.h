#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "framework/util/buffer.h"

namespace Tavo
{

// A named value carried by the demo format. Nothing in the program adds markers, but files may hold
// them and they are read and written back.
struct DemoMarker
{
    std::string name;
    int32_t value = 0;
};

// One input recording with what a replay needs besides its inputs.
struct DemoRecording
{
    uint32_t randomSeed = 0;
    // Seconds since 1970, UTC, when the recording started.
    int64_t baseTime = 0;
    // Local time minus UTC, in seconds, when the recording started.
    int32_t localTimeOffset = 0;
    std::string versionTag;
    std::vector<DemoMarker> markers;
    // At the moment the file was written; a reader ignores it.
    uint32_t updateCount = 0;
    // The event stream, read position 0 after a read.
    Buffer stream;
};

inline constexpr uint32_t kDemoMagic = 0x42BEEF78;
inline constexpr uint32_t kDemoVersion = 6;

// The whole file as bytes: header, version tag, marker block, update count and the stream's bytes.
std::vector<uint8_t> EncodeDemoFile(const DemoRecording& recording);

// Reads a demo file's bytes into recording. On failure error holds the text to show the player
// ("Invalid demo file." or "Incompatible demo file version."). A missing or different version tag
// is logged and the reading goes on. The recording may be partly filled after a failure.
bool DecodeDemoFile(std::span<const uint8_t> bytes, const std::string& programVersion, DemoRecording& recording,
                    std::string& error);
// Reads the file at path whole, then as DecodeDemoFile; a file that cannot be opened gives
// "Demo file not found: " and the path.
bool LoadDemoFile(const std::string& path, const std::string& programVersion, DemoRecording& recording,
                  std::string& error);

// The name has the form P-YYYYMMDD-HHMMSS.dmo or P-YYYYMMDD-HHMMSS-N.dmo for the prefix P.
bool IsDemoFileName(const std::string& prefix, const std::string& name);
// The names of the regular files in folder that look like recordings with this prefix, newest
// first. Strict keeps only the names this program makes (IsDemoFileName).
std::vector<std::string> ListDemoFiles(const std::string& folder, const std::string& prefix, bool strict);
// The name (no folder) for a new recording started at localTime: numbered after the recordings of
// the same second already in folder.
std::string MakeDemoFileName(const std::string& folder, const std::string& prefix, const std::tm& localTime);
// The recording to play: the entry at playIndex of the newest-first list, the oldest when the index
// is past the end, empty when folder holds none.
std::string ChooseDemoToPlay(const std::string& folder, const std::string& prefix, int playIndex);

// Where a demo file name lives: names are relative to folder ("." is the working folder itself).
std::string DemoFilePath(const std::string& folder, const std::string& name);

// How a finished recording is stored and which old recordings go.
struct DemoFileNaming
{
    std::string folder = ".";
    std::string prefix;
    std::string fileName;
    // The name came from the command line: old recordings are never removed then.
    bool fileNameGiven = false;
    // The newest generated recordings kept after a write; 0 keeps all.
    int keepCount = 0;
};

// Writes the recording atomically to the named file. When that succeeded, the name is a generated
// one and a keep count is set, the generated recordings past the newest keepCount are removed. A
// failed write logs one line, removes nothing and gives false.
bool WriteDemoRecording(const DemoFileNaming& naming, const DemoRecording& recording);

} // namespace Tavo
