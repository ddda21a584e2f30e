#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace TestSupport;

namespace
{

class SampleCredits : public SampleOnDisk
{
protected:
    void SetUp() override
    {
        SampleOnDisk::SetUp();
        InitReanimDefinitions();
    }
    void TearDown() override { FreeReanimDefinitions(); }

    static const ReanimTrack* FindTrack(const ReanimDefinition& definition, std::string_view name)
    {
        for (const ReanimTrack& track : std::span(definition.mTracks.mItems, size_t(definition.mTracks.mCount)))
            if (name == track.mName)
                return &track;
        return nullptr;
    }
};

// The credits' parts play at 7 frames per second for as long as the song gives each, and hold the
// tracks the movie reads by name; every part carries the singing sunflower.
TEST_F(SampleCredits, ThePartsHaveTheirLengthsAndTheTracksTheMovieReads)
{
    struct Part
    {
        int type;
        int frames;
        std::vector<const char*> tracks;
    };
    const Part parts[] = {
        {122, 400, {"Background", "Background2", "SpotFront", "attacher__SunFlower"}},
        {123, 384, {"Background", "Background2", "Background3", "Background4", "Words", "Words2", "SpotFront",
                    "attacher__SunFlower", "attacher__Zombie1"}},
        {124, 330, {"Background", "Background2", "Background3", "Words", "Words2", "SpotFront", "attacher__SunFlower",
                    "attacher__DiscoLights"}},
    };
    for (const Part& part : parts)
    {
        SCOPED_TRACE(part.type);
        EnsureReanimDefinitionLoaded(ReanimType(part.type), true);
        const ReanimDefinition& definition = g_reanimDefinitions[part.type];
        EXPECT_FLOAT_EQ(definition.mFps, 7.0f);
        ASSERT_GT(definition.mTracks.mCount, 0);
        EXPECT_EQ(definition.mTracks.mItems[0].mTransforms.mCount, part.frames);
        for (const char* name : part.tracks)
            EXPECT_NE(FindTrack(definition, name), nullptr) << name;
    }
    EnsureReanimDefinitionLoaded(ReanimType(125), true);
    EXPECT_NE(FindTrack(g_reanimDefinitions[125], "anim_tongue"), nullptr);
}

// The roll's game name, its sections of roles and names, a heading among them, and the buttons' and
// the pause dialog's texts.
TEST_F(SampleCredits, TheRollAndTheDialogHaveTheirTexts)
{
    ASSERT_TRUE(LoadStringTable(SampleData::kStringsPath));
    std::string text;
    for (const char* key : {"[CREDITS_GAMENAME]", "[CREDITS_MAIN_MENU_BUTTON]", "[CREDITS_REPLAY_BUTTON]",
                            "[CREDITS_PAUSE_HEADER]", "[CREDITS_PAUSE_BODY]", "[CREDITS_RESUME_BUTTON]",
                            "[MAIN_MENU_BUTTON]"})
        EXPECT_TRUE(TryLookupText(key, text)) << key;
    int headings = 0;
    int sections = 0;
    for (int n = 3; n <= 11; ++n)
    {
        std::string roles;
        if (!TryLookupText("[CREDITS_ROLES" + std::to_string(n) + "]", roles))
            continue;
        ++sections;
        if (roles.starts_with("^"))
        {
            ++headings;
            continue;
        }
        EXPECT_TRUE(TryLookupText("[CREDITS_NAMES" + std::to_string(n) + "]", text)) << n;
    }
    EXPECT_GT(sections, headings);
    EXPECT_GT(headings, 0);
}

} // namespace
