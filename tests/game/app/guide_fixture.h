#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/app/guide.h"
#include "game/player/player_profile.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/game/data/resource_globals_guard.h"

namespace GuideTest
{

// A clip of a test-made animation: a track shown on frames first to last.
struct Clip
{
    std::string name;
    int first;
    int last;
};

// An animation of `frames` frames whose clips are tracks shown on their ranges and whose other
// tracks are shown on every frame, each at its own place, with an image when one is given.
std::string ClipReanimXml(double fps, int frames, const std::vector<Clip>& clips,
                          const std::vector<std::string>& tracks, const std::string& image = std::string());

// The guide's clips, four frames each in this order, then his parts.
inline constexpr const char* kGuideClips[] = {"anim_enter",      "anim_leave",        "anim_idle",
                                              "anim_idle_handing", "anim_talk_handing", "anim_smalltalk",
                                              "anim_mediumtalk", "anim_blahblah",     "anim_zizid",
                                              "anim_blink"};
inline constexpr int kClipFrames = 4;
int ClipStart(const char* clip);

// The guide's view of an application, recording the sounds it plays and stops ("play 95",
// "stop 96").
class FakeGuideHost : public GuideHost
{
public:
    void PlaySoundEffect(int32_t kind) override { sounds.push_back("play " + std::to_string(kind)); }
    void StopSoundEffect(int32_t kind) override { sounds.push_back("stop " + std::to_string(kind)); }
    bool IsStormyNightIntro() const override { return stormy; }
    const PlayerProfile* GetProfile() const override { return profile; }
    bool IsDialogOpen(int32_t dialogId) const override { return openDialogs.count(dialogId) != 0; }
    int32_t GetInteger(const std::string&, int32_t defaultValue) const override { return defaultValue; }
    std::string GetString(const std::string&, const std::string& defaultText) const override { return defaultText; }

    std::vector<std::string> sounds;
    bool stormy = false;
    const PlayerProfile* profile = nullptr;
    std::set<int32_t> openDialogs;
};

// A guide on test-made animations of himself and of the items he hands, in an effect system of
// its own, with a text table of the host's own and gRandom seeded.
class GuideFixture : public ::testing::Test
{
protected:
    GuideFixture();
    ~GuideFixture() override;

    Reanimation& GuideReanim();
    // The animation on the hand track; null when he holds nothing.
    Reanimation* HeldItem();
    // Steps the guide as the board does, then frees what died.
    void Update(int updates);
    // Updates until the state leaves the one given (bounded, so a fault cannot hang the test).
    void UpdateWhile(GuideState state);
    int32_t LiveReanimations() const { return int32_t(effects.mReanimationHolder->LiveCount()); }
    // Takes every free slot of the animation pool; they go with the effect system.
    void FillReanimationPool();

    TestSupport::ScopedResourceGlobals globals;
    DefinitionTest::DefinitionFolders folders;
    DefinitionTest::FakeHost effectsHost;
    EffectSystem effects;
    FakeGuideHost host;
    Guide guide{host};
};

} // namespace GuideTest
