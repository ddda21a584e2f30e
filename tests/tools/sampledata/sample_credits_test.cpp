#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "framework/graphics/image.h"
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
            EXPECT_NE(FindReanimTrack(definition, name), nullptr) << name;
    }
    EnsureReanimDefinitionLoaded(ReanimType(125), true);
    EXPECT_NE(FindReanimTrack(g_reanimDefinitions[125], "anim_tongue"), nullptr);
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

// The lyric's lines stand clear of the singing sunflower: on every frame both are shown, the box of
// each line's letters (its advance times its length, centred on the track's place, as tall as the
// font's cels) meets none of the sunflower's pictures where its attacher carries it, its singing
// heads included; and the last frame, held while the roll's names pass, shows no words. A letter on
// a head read at 1.47 to 1 against it.
TEST_F(SampleCredits, TheLyricsStandClearOfTheSunflowersHeads)
{
    struct Box
    {
        float left = 1e9f;
        float top = 1e9f;
        float right = -1e9f;
        float bottom = -1e9f;
        void Add(float x, float y, float width, float height)
        {
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + width);
            bottom = std::max(bottom, y + height);
        }
        bool Meets(const Box& other, float dx, float dy) const
        {
            return left + dx < other.right && other.left < right + dx && top + dy < other.bottom &&
                   other.top < bottom + dy;
        }
    };
    // The sunflower's pictures over all its frames, in its own place; the game puts its singing
    // and winking heads on its idle track.
    constexpr int kSunflower = 7;
    EnsureReanimDefinitionLoaded(ReanimType(kSunflower), true);
    const ReanimDefinition& flower = g_reanimDefinitions[kSunflower];
    Box heads;
    for (const ReanimTrack& track : std::span(flower.mTracks.mItems, size_t(flower.mTracks.mCount)))
    {
        for (const ReanimKeyframe& frame : std::span(track.mTransforms.mItems, size_t(track.mTransforms.mCount)))
        {
            if (frame.mFrame < 0)
                continue;
            if (const Tavo::Image* image = frame.mImage.GetImage())
                heads.Add(frame.mX, frame.mY, float(image->width) * frame.mScaleX,
                          float(image->height) * frame.mScaleY);
            if (std::string_view(track.mName) != "anim_idle")
                continue;
            for (const char* id : {"IMAGE_REANIM_SUNFLOWER_HEAD_SING1", "IMAGE_REANIM_SUNFLOWER_HEAD_SING5",
                                   "IMAGE_REANIM_SUNFLOWER_HEAD_WINK"})
            {
                const SampleData::ResourceIdEntry* entry = FindSampleId(id);
                ASSERT_NE(entry, nullptr) << id;
                heads.Add(frame.mX, frame.mY, float(entry->width), float(entry->height));
            }
        }
    }
    ASSERT_LT(heads.left, heads.right) << "the sunflower shows no picture";

    constexpr const char* kWordsFont = "FONT_FENWABEX32";
    const int advance = SampleFontAdvance(kWordsFont);
    const int height = SampleFontCelHeight(kWordsFont);
    ASSERT_TRUE(advance > 0 && height > 0);
    int lyricFrames = 0;
    for (int type : {123, 124})
    {
        SCOPED_TRACE(type);
        EnsureReanimDefinitionLoaded(ReanimType(type), true);
        const ReanimDefinition& part = g_reanimDefinitions[type];
        const ReanimTrack* carrier = FindReanimTrack(part, "attacher__SunFlower");
        ASSERT_NE(carrier, nullptr);
        for (const char* name : {"Words", "Words2"})
        {
            SCOPED_TRACE(name);
            const ReanimTrack* words = FindReanimTrack(part, name);
            ASSERT_NE(words, nullptr);
            ASSERT_EQ(words->mTransforms.mCount, carrier->mTransforms.mCount);
            // The movie holds a part's last frame while the roll passes under it: no words there.
            EXPECT_LT(words->mTransforms.mItems[words->mTransforms.mCount - 1].mFrame, 0.0f);
            for (int k = 0; k < words->mTransforms.mCount; ++k)
            {
                const ReanimKeyframe& line = words->mTransforms.mItems[k];
                const ReanimKeyframe& at = carrier->mTransforms.mItems[k];
                if (line.mFrame < 0 || at.mFrame < 0 || line.mText == nullptr || *line.mText == '\0')
                    continue;
                ++lyricFrames;
                // A text track's line is centred on its place, its letters' tops there.
                const float width = float(std::strlen(line.mText) * size_t(advance));
                Box letters;
                letters.Add(line.mX - width / 2, line.mY, width, float(height));
                EXPECT_FALSE(heads.Meets(letters, at.mX, at.mY))
                    << "frame " << k << ": \"" << line.mText << "\" at " << line.mX << "," << line.mY
                    << " on the sunflower at " << at.mX << "," << at.mY;
            }
        }
    }
    EXPECT_GT(lyricFrames, 0);
}

} // namespace
