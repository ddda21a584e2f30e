#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/memory_image.h"
#include "game/app/yarv_app.h"
#include "game/screens/game_selector.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/game/app/dialog_log.h"
#include "tests/game/data/resource_globals_guard.h"

namespace SelectorTest
{

// The test scene's clips, as frame ranges of its one frame list.
inline constexpr int kFrames = 24;
inline constexpr int kOpenLast = 3;
inline constexpr int kSignFirst = 4;
inline constexpr int kSignLast = 7;

// Where the test scene puts its tracks (constant over the scene's frames).
inline constexpr float kRightX = 10.75f;
inline constexpr float kRightY = 20.25f;
inline constexpr float kLeftX = -5.0f;
inline constexpr float kLeftY = 3.0f;

// The application with its sounds recorded instead of played.
class RecordingYarvApp : public DialogLogging<>
{
public:
    void PlaySample(int soundId) override { sounds.push_back("sample " + std::to_string(soundId)); }
    void PlaySoundEffect(int32_t kind) override { sounds.push_back("kind " + std::to_string(kind)); }
    // A modal wait ends at once, its dialog still open: there is no main loop here.
    bool RunMainLoopStep() override { return false; }
    int Count(const std::string& sound) const;

    std::vector<std::string> sounds;
};

std::string Sample(int64_t soundGlobal);
std::string Kind(int32_t kind);

// A menu on a test-made selector animation and zombie hand read through the program's own
// definition reader, every sound global its own number, sized images for the buttons and the level
// digits, and a player written by the test (or none).
class GameSelectorFixture : public ::testing::Test
{
protected:
    GameSelectorFixture();
    ~GameSelectorFixture() override;

    PlayerProfile* AddPlayer(const std::string& name, int32_t level);
    // Made by the application, as the title's hand-over makes it.
    GameSelector* ShowMenu();
    void Update(int updates);
    // Updates until the opening has ended (bounded, so a fault cannot hang the test).
    void UpdateUntilOpen();
    Reanimation& Selector();
    int32_t RenderGroup(const char* track);
    int32_t LiveReanimations() const { return int32_t(app.mEffectSystem->mReanimationHolder->LiveCount()); }

    TestSupport::ScopedResourceGlobals globals;
    DefinitionTest::DefinitionFolders folders;
    RecordingYarvApp app;
    // Registered with the application's images: they go before it.
    std::vector<std::unique_ptr<Tavo::MemoryImage>> images;
    GameSelector* menu = nullptr;
};

} // namespace SelectorTest
