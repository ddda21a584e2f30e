#include "game/app/app_state_text.h"

#include "game/app/yarv_app.h"
#include "game/data/challenge_table.h"
#include "game/modes/mode_rules.h"

std::string AppStateText(GameScene scene, const std::optional<LevelInPlay>& level)
{
    switch (scene)
    {
    case SCENE_LOADING:
        return "Game Loading";
    case SCENE_MENU:
        return "Game Selector";
    case SCENE_AWARD:
        return "Award Screen";
    case SCENE_CREDIT:
        return "Credits";
    case SCENE_CHALLENGE:
        return "Challenge Screen";
    default:
        break;
    }
    if (!level)
        return "Not Playing";
    if (level->mGameMode != GAMEMODE_ADVENTURE)
    {
        const ChallengeDefinition* row = FindChallengeDefinition(level->mGameMode);
        return row ? row->mChallengeName : std::string();
    }
    const std::string stage = FormatStageNumber(level->mLevel);
    return level->mFinishedAdventure ? "F" + stage : stage;
}

std::string GetAppStateString()
{
    const YarvApp* app = gYarvApp;
    if (!app)
        return "Before App";
    return app->GetAppStateString();
}

std::string YarvApp::GetAppStateString() const
{
    // waiting: the board's level in play, once there is a board.
    return AppStateText(mGameScene.load(), std::nullopt);
}
