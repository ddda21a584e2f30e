#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/definitions/reanim_definitions.h"
#include "framework/app/tavo_app_base.h"
#include "framework/imagelib/image_decoders.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tools/sampledata/sample_set.h"

namespace TestSupport
{

// The project's resource id list, read once per test program.
const std::vector<SampleData::ResourceIdEntry>& ProjectResourceIds();
// The sample set built from it, built once per test program.
const std::vector<SampleData::SampleFile>& ProjectSampleSet();
// The file of that name in the set, or null.
const SampleData::SampleFile* FindSampleFile(const std::string& name);
// The entry of that id name in the project's list, or null.
const SampleData::ResourceIdEntry* FindSampleId(const std::string& name);
// The colour picture the set holds for an image entry, PNG or JPEG, decoded; null with the reason
// in error.
std::unique_ptr<ImageLib::Image> DecodeSamplePicture(const SampleData::ResourceIdEntry& entry, std::string& error);
// A file of the set decoded as a picture, PNG or JPEG by its name; null, and a test failure that
// names it and the reason, when it does not decode.
std::unique_ptr<ImageLib::Image> DecodeSampleFile(const SampleData::SampleFile& file);
// The same by the file's name; null without a failure when the set has no such file.
std::unique_ptr<ImageLib::Image> DecodeSampleFile(const std::string& name);
// The pixel (0xAARRGGBB) at x, y of a decoded picture; the caller keeps within it.
uint32_t PixelAt(const ImageLib::Image& image, int x, int y);
// The relative luminance of an sRGB colour (0xRRGGBB; alpha ignored), 0 to 1.
double Luminance(uint32_t rgb);
// The contrast ratio of two sRGB colours (0xRRGGBB) by their relative luminance, 1 to 21.
double ContrastRatio(uint32_t a, uint32_t b);
// Whether two colours' red, green and blue each differ by no more than the tolerance (alpha aside).
bool ColoursNear(uint32_t a, uint32_t b, int tolerance);
// The first track of that name in an animation, or null.
const ReanimTrack* FindReanimTrack(const ReanimDefinition& definition, std::string_view name);
// The frames on which a track is shown, in order.
std::vector<int> ShownFrames(const ReanimTrack& track);
// A number of a font description of the set, after the first marker and skip spaces more; 0 when
// the font or the marker is missing.
int SampleFontNumber(const std::string& fontId, const std::string& marker, int skip = 0);
// A monospaced font's advance ("Define Widths (12 ..."), its cels' height ("Rects (0 0 1140 20)")
// and its main layer's ascent ("LayerSetAscent Main 14").
int SampleFontAdvance(const std::string& fontId);
int SampleFontCelHeight(const std::string& fontId);
int SampleFontAscent(const std::string& fontId);
// Every source file of the game (.cpp and .h), by its path under game/, and its text, read once
// per test program: the tests that ask what the game uses read it from the code itself.
const std::vector<std::pair<std::string, std::string>>& GameSources();

// A temporary folder serving as the resource folder, for tests that need a few of the set's files
// on disk. The program names its tables "Properties/..."; the set's one folder is "properties",
// reached through the disk lookup's case-free retry, so the tables load by the program's names.
class SampleFilesOnDisk
{
public:
    // The set's files of these names, each written under its own name.
    ::testing::AssertionResult Write(std::initializer_list<const char*> names) const;
    // The set's text table, written and loaded by the name the program gives it.
    ::testing::AssertionResult LoadStrings() const;

    TempFolder folder;
    ScopedResourceFolder resources{folder.Path() + "/"};
    ScopedPakInterface pak;
};

// A windowless application over the sample set on disk with an empty per-user folder: definition
// images resolve through its resource manager, and compiled caches are written there.
class SampleOnDisk : public ::testing::Test
{
protected:
    void SetUp() override;

    TempFolder resources;
    TempFolder user;
    ScopedAppFolders folders;
    ScopedPakInterface pak;
    std::unique_ptr<Tavo::TavoAppBase> app = std::make_unique<Tavo::TavoAppBase>();
};

} // namespace TestSupport
