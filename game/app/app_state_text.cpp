/*
 * Turns the current scene and level into a short state text. The free function forwards to the
 * application object, which copies mode, level number and finished flag into a LevelInPlay, and
 * AppStateText chooses the words from those values alone.
 */
#include "game/app/app_state_text.h"

#include "game/app/yarv_app.h"
#include "game/board/board.h"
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
    // A scene named in the switch wins even when a board exists; the level counts only for the
    // others.
    if (!level)
        return "Not Playing";
    if (level->mGameMode != GAMEMODE_ADVENTURE)
    {
        const ChallengeDefinition* row = FindChallengeDefinition(level->mGameMode);
        // A mode without a table row gives an empty text.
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
    // The board belongs to the main thread; other threads name the scene only.
    std::optional<LevelInPlay> level;
    if (IsMainThread() && mBoard != nullptr)
    {
        // Without a profile the adventure counts as unfinished, so no "F" is added.
        const bool finished = mProfile != nullptr && mProfile->HasFinishedAdventure();
        level = LevelInPlay{mGameMode, mBoard->mLevel, finished};
    }
    return AppStateText(mGameScene.load(), level);
}
