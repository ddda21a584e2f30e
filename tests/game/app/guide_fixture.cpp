#include "tests/game/app/guide_fixture.h"

#include <cstring>
#include <iterator>

#include <fmt/format.h>

#include "effects/core/attachment.h"
#include "framework/util/random.h"

namespace GuideTest
{

namespace
{
std::string TrackXml(const std::string& name, const std::vector<std::string>& frames)
{
    std::string text = "<track><name>" + name + "</name>";
    for (const std::string& frame : frames)
        text += frame.empty() ? "<t/>" : "<t>" + frame + "</t>";
    return text + "</track>";
}

// Shown on frames first to last, at (x, y), with the image on its first frame when given.
std::string ShownXml(const std::string& name, int frames, int first, int last, float x, float y,
                     const std::string& image)
{
    std::vector<std::string> keys(static_cast<size_t>(frames));
    keys[0] = fmt::format("<x>{}</x><y>{}</y><f>{}</f>", x, y, first == 0 ? 0 : -1);
    if (!image.empty())
        keys[0] += "<i>" + image + "</i>";
    if (first > 0)
        keys[size_t(first)] = "<f>0</f>";
    if (last + 1 < frames)
        keys[size_t(last + 1)] = "<f>-1</f>";
    return TrackXml(name, keys);
}
} // namespace

std::string ClipReanimXml(double fps, int frames, const std::vector<Clip>& clips,
                          const std::vector<std::string>& tracks, const std::string& image)
{
    std::string text = fmt::format("<fps>{}</fps>", fps);
    for (const Clip& clip : clips)
        text += ShownXml(clip.name, frames, clip.first, clip.last, 0, 0, std::string());
    float place = 0;
    for (const std::string& track : tracks)
    {
        text += ShownXml(track, frames, 0, frames - 1, place, place / 2, image);
        place += 10;
    }
    return text;
}

int ClipStart(const char* clip)
{
    for (size_t i = 0; i < std::size(kGuideClips); ++i)
    {
        if (std::strcmp(kGuideClips[i], clip) == 0)
            return int(i) * kClipFrames;
    }
    ADD_FAILURE() << "no clip " << clip;
    return -1;
}

GuideFixture::GuideFixture()
{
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
    EXPECT_TRUE(folders.WriteData(gReanimFileTable[99].mFileName,
                                  ClipReanimXml(24, 8, {{"anim_whack_zombie", 2, 7}}, {"Hammer_head"})));
    for (int type : {108, 121})
        EXPECT_TRUE(folders.WriteData(gReanimFileTable[type].mFileName,
                                      ClipReanimXml(12, 8, {{"bag", 4, 7}}, {"bag"})));
    effects.Init();
}

GuideFixture::~GuideFixture()
{
    effects.FreeAll();
    FreeReanimDefinitions();
}

Reanimation& GuideFixture::GuideReanim()
{
    Reanimation* reanim = guide.FindGuideReanim();
    EXPECT_NE(reanim, nullptr);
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
    ASSERT_NE(guide.mGuideState, state);
}

void GuideFixture::FillReanimationPool()
{
    while (effects.mReanimationHolder->LiveCount() < effects.mReanimationHolder->Capacity())
        effects.mReanimationHolder->Alloc();
}

} // namespace GuideTest
