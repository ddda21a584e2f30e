/*
 * Builds the animations and the effect system that the guide tests run on, and the helpers that
 * step him and look at his parts. The constructor lays his clips end to end on one timeline,
 * writes a file for each animation type used to its path in the file table, then starts the effect
 * system. The helpers look his animation up anew at each call, because entering again gives it a
 * new id.
 */
#include "tests/game/app/guide_fixture.h"

#include <cstring>
#include <iterator>

#include "effects/core/attachment.h"
#include "framework/util/random.h"
#include "tests/support/test_reanim_xml.h"

namespace GuideTest
{

std::string ClipReanimXml(double fps, int frames, const std::vector<Clip>& clips,
                          const std::vector<std::string>& tracks, const std::string& image)
{
    std::vector<ReanimXmlTest::TestTrack> all;
    for (const Clip& clip : clips)
        all.push_back({clip.name, clip.first, clip.last});
    float place = 0;
    for (const std::string& track : tracks)
    {
        // Places run (0, 0), (10, 5), (20, 10), so no two tracks share one.
        all.push_back({track, 0, frames - 1, place, place / 2, image});
        place += 10;
    }
    return ReanimXmlTest::TestReanimXml(fps, frames, all);
}

int ClipStart(const char* clip)
{
    for (size_t i = 0; i < std::size(kGuideClips); ++i)
    {
        // "anim_idle" has index 2, so it starts at frame 2 * 4 = 8.
        if (std::strcmp(kGuideClips[i], clip) == 0)
            return int(i) * kClipFrames;
    }
    ADD_FAILURE() << "no clip " << clip;
    return -1;
}

GuideFixture::GuideFixture()
{
    // A fixed seed gives each test the same random numbers on every run.
    gRandom.Seed(1234);
    std::vector<Clip> clips;
    for (const char* clip : kGuideClips)
    {
        const int first = ClipStart(clip);
        clips.push_back({clip, first, first + kClipFrames - 1});
    }
    const int frames = int(std::size(kGuideClips)) * kClipFrames;
    InitReanimDefinitions();
    EXPECT_TRUE(folders.WriteData(gReanimFileTable[97].mFileName,
                                  ClipReanimXml(12, frames, clips,
                                                {"Vuri_body", "Vuri_head", "Vuri_eye", "Vuri_mouths",
                                                 "Vuri_handinghand"})));
    EXPECT_TRUE(folders.WriteData(gReanimFileTable[5].mFileName,
                                  ClipReanimXml(12, 8, {{"anim_idle", 0, 7}}, {"Wallnut_body"})));
    // The hammer's clip starts at frame 2 and the bags' at 4, so a test can tell a chosen clip
    // from the default start at 0.
    EXPECT_TRUE(folders.WriteData(gReanimFileTable[99].mFileName,
                                  ClipReanimXml(24, 8, {{"anim_whack_zombie", 2, 7}}, {"Hammer_head"})));
    for (int type : {108, 121})
        EXPECT_TRUE(folders.WriteData(gReanimFileTable[type].mFileName,
                                      ClipReanimXml(12, 8, {{"bag", 4, 7}}, {"bag"})));
    effects.Init();
}

GuideFixture::~GuideFixture()
{
    // Animations go before the definitions they were made from.
    effects.FreeAll();
    FreeReanimDefinitions();
}

Reanimation& GuideFixture::GuideReanim()
{
    Reanimation* reanim = guide.FindGuideReanim();
    EXPECT_NE(reanim, nullptr);
    // Lets a caller go on after the recorded failure without a null reference.
    static Reanimation none{};
    return reanim != nullptr ? *reanim : none;
}

Reanimation* GuideFixture::HeldItem()
{
    Reanimation* reanim = guide.FindGuideReanim();
    if (reanim == nullptr || reanim->mTrackInstances == nullptr)
        return nullptr;
    return FindAttachedReanimation(reanim->mTrackInstances[reanim->TrackIndexByName("Vuri_handinghand")].mAttachmentId);
}

void GuideFixture::Update(int updates)
{
    for (int i = 0; i < updates; ++i)
    {
        guide.Update();
        effects.ProcessDeletes();
    }
}

void GuideFixture::UpdateWhile(GuideState state)
{
    for (int i = 0; i < 1000 && guide.mGuideState == state; ++i)
        Update(1);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(guide.mGuideState, state);
}

void GuideFixture::FillReanimationPool()
{
    while (effects.mReanimationHolder->LiveCount() < effects.mReanimationHolder->Capacity())
        effects.mReanimationHolder->Alloc();
}

} // namespace GuideTest
