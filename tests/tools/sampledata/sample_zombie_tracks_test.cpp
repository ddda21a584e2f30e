#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "effects/core/effect_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/data/zombie_definitions.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
class SampleZombieTracks : public SampleOnDisk
{
};

// The tracks a resumed zombie's damage pictures go on, by zombie kind, read from the rule's own
// table ("{ZOMBONI, 1, 2, "Zombie_icecart_1", &IMAGE_...}"), so that no kind is missed.
std::map<std::string, std::set<std::string>> ResumedDamageTracks()
{
    static const std::regex kLook(R"re(\{(\w+),\s*\d+,\s*\d+,\s*"(\w+)",\s*&IMAGE_\w+\})re");
    std::map<std::string, std::set<std::string>> tracks;
    for (const auto& [name, source] : GameSources())
        if (name == "board/board_restore.cpp")
            for (auto m = std::sregex_iterator(source.begin(), source.end(), kLook); m != std::sregex_iterator(); ++m)
                tracks[(*m)[1].str()].insert((*m)[2].str());
    return tracks;
}
} // namespace

// Every zombie kind whose damage pictures a resumed game puts back on named tracks (the ice cart,
// the catapult, the gargantuars, the boss) has those tracks in its body's animation: a missing name
// would put the picture on the animation's first track, its idle clip.
TEST_F(SampleZombieTracks, BodiesCarryTheTracksTheirResumedDamageGoesOn)
{
    const std::map<std::string, std::set<std::string>> damage = ResumedDamageTracks();
    ASSERT_TRUE(damage.contains("ZOMBONI"));
    ASSERT_TRUE(damage.contains("GARGANTUAR"));
    InitReanimDefinitions();
    for (const auto& [kind, tracks] : damage)
    {
        SCOPED_TRACE(kind);
        const ZombieDefinition* zombie = nullptr;
        for (const ZombieDefinition& definition : gZombieDefs)
            if (kind == definition.mZombieName)
                zombie = &definition;
        ASSERT_NE(zombie, nullptr);
        EnsureReanimDefinitionLoaded(ReanimType(zombie->mReanimType), true);
        const ReanimDefinition& body = g_reanimDefinitions[zombie->mReanimType];
        for (const std::string& name : tracks)
        {
            const ReanimTrack* track = FindReanimTrack(body, name);
            ASSERT_NE(track, nullptr) << name;
            // Shown, so that the damage picture put on it is drawn.
            EXPECT_GE(track->mTransforms.mItems[0].mFrame, 0.0f) << name;
        }
    }
    FreeReanimDefinitions();
}
