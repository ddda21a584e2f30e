#include <string>

#include "effects/text/text_table.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/app/yarv_app.h"
#include "game/data/achievement_table.h"
#include "game/modes/player_progress.h"

static_assert(NUM_ACHIEVEMENTS == PlayerProfile::kNumAchievements, "one earned and one shown flag per achievement");

namespace
{
constexpr const char* kAchievementMessageKey = "%s Achievement!";
} // namespace

void YarvApp::GrantAchievement(int32_t id, bool show)
{
    if (mProfile == nullptr)
        return;
    if (!IsAchievementId(id))
    {
        LogFormatted("GrantAchievement: no achievement {}", id);
        return;
    }
    // Announced at most once: a second grant neither shows nor plays anything.
    if (mProfile->mAchievements[id])
        return;
    mProfile->mAchievements[id] = true;
    if (!show)
        return;
    // Without a board the shown flag stays clear, so the next award screen lists the achievement.
    if (mBoard == nullptr || !mBoard->mMessageBanner)
        return;
    // Shown as advice without an id: every time, and the board's last advice becomes none.
    mBoard->mMessageBanner->SetText(LookupText(GetAchievementMessage(id)), MESSAGE_STYLE_ACHIEVEMENT);
    mBoard->mAdviceShown = -1;
    mProfile->mAchievementsShown[id] = true;
    PlaySample(int(SOUND_ACHIEVEMENT));
}

std::string YarvApp::GetAchievementMessage(int32_t id) const
{
    if (!IsAchievementId(id))
        return {};
    const std::string english(AchievementTable[static_cast<size_t>(id)].mName);
    const std::string name = GetString(english, english);
    return FormatMessage(kAchievementMessageKey, kAchievementMessageKey, name);
}

bool YarvApp::HasAllPlants() const
{
    for (int32_t seedType = 0; seedType < kNumProgressSeedTypes; ++seedType)
    {
        if (!HasSeedType(seedType))
            return false;
    }
    return true;
}
