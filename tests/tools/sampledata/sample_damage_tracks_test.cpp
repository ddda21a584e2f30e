// The damaged looks a loaded board gives its armoured vehicles and giants land on the tracks the
// rule names, in the sample set's own animations: a track the animation lacks would put the damage
// picture on track 0, the idle clip.
#include <gtest/gtest.h>

#include <string>

#include "bench/sample_app_scene.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/units/zombie.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/support/log_capture.h"

namespace
{

TEST(SampleDamageTracks, AResumedDamagedVehicleOrGiantShowsItsDamageOnItsOwnTracks)
{
    TestSupport::ScopedResourceGlobals globals;
    SampleAppScene scene("tavo_test_sample_damage_tracks");
    Board& board = *scene.PlayAdventureLevel(30);
    struct Case
    {
        const char* name;
        int32_t type;
    };
    const Case cases[] = {{"gargantuar", GARGANTUAR}, {"red-eyed gargantuar", REDEYED_GARGANTUAR}, {"ice cart", ZOMBONI}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zombie* zombie = board.AddZombieInRow(c.type, 2, 1);
        ASSERT_NE(zombie, nullptr);
        // The last stage before death: every damage row of the kind applies.
        zombie->mBodyHealth = 1;
        ASSERT_EQ(zombie->GetBodyDamageIndex(), 2);
        Reanimation* body = FindReanimationById(zombie->mBodyReanimId);
        ASSERT_NE(body, nullptr);
        TestSupport::LogCapture log;
        board.RestoreAfterLoad();
        for (const std::string& line : log.Texts())
            if (line.find("Can't find track") != std::string::npos)
                ADD_FAILURE() << "the " << c.name << "'s animation lacks a damage track: " << line;
        EXPECT_EQ(body->mTrackInstances[0].mImageOverride, nullptr);
        zombie->DieNoLoot();
        board.RemoveDeadObjects();
    }
}

} // namespace
