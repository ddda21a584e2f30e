#include "tools/sampledata/sample_set.h"
#include "tools/writers/wav_writer.h"

namespace SampleData
{

namespace
{
constexpr int kSoundRate = 22050;
constexpr int kSoundMilliseconds = 150;
} // namespace

void AddSoundFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files)
{
    int ordinal = 0;
    for (const ResourceIdEntry& entry : ids)
    {
        if (entry.kind != ResourceKind::kSound)
            continue;
        // A pitch of its own for every sound, so each is told apart by ear.
        const double frequency = 200.0 + 7.0 * ordinal++;
        files.push_back({ManifestPath(entry) + ".wav", Writers::BuildToneWav(kSoundRate, kSoundMilliseconds, frequency)});
    }
}

} // namespace SampleData
