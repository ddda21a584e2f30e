/*
 * Answers the questions about mode, level and play-through that the intro's steps depend on, and
 * ties the cut-scene to its board and host. Nothing is cached: each query reads the board again,
 * so an answer can change with the mode, level or scene. The board must not be null, while the
 * host may be.
 */
#include "game/board/cut_scene.h"

#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene_host.h"
#include "game/modes/mode_rules.h"

CutScene::CutScene(Board* board, CutSceneHost* host) : mBoard(board), mHost(host) {}

CutScene::~CutScene()
{
    // The intro mode mutes the sound effects; no mute may outlive its board.
    if (mHost != nullptr)
        mHost->SetSoundEffectsMuted(false);
}

bool CutScene::IsAdventureLevel(int32_t level) const
{
    return mBoard->Mode() == GAMEMODE_ADVENTURE && mBoard->mLevel == level;
}

bool CutScene::IsFirstPlayThrough() const
{
    return mBoard->IsFirstPlayThrough();
}

bool CutScene::IsFinalBossLevel() const
{
    // The leading :: is needed to reach the free function, since the plain name finds this member,
    // which takes no arguments.
    return ::IsFinalBossLevel(mBoard->Mode(), mBoard->mLevel);
}

bool CutScene::IsSurvivalRepick() const
{
    // The mode is tested first, so mChallenge is only read in survival modes. Stage 0 is the first
    // pick and does not count.
    return IsSurvivalMode(mBoard->Mode()) && mBoard->mChallenge->mSurvivalStage >= 1 &&
           mBoard->mHost.GetGameScene() == SCENE_LEVEL_INTRO;
}

bool CutScene::IsNonScrollingIntro() const
{
    const GameMode mode = mBoard->Mode();
    const std::optional<int32_t> level = mBoard->mLevel;
    if (mode == GAMEMODE_FISHCRYPT || mode == GAMEMODE_ICE_LEVEL || mode == GAMEMODE_ZEN_GARDEN ||
        mode == GAMEMODE_TREE_OF_WISDOM || IsSpookyPotsLevel(mode, level))
        return true;
    // The cut-scene always has its board, so the modes that need one count here.
    if (IsIZombieMode(mode) || mode == GAMEMODE_CAN_YOU_DIG_IT || mode == GAMEMODE_SQUIRREL)
        return true;
    return IsWhackAZombieLevel(mode, level) || IsWallnutBowlingLevel(mode, level);
}

bool CutScene::HasSeedBank() const
{
    // This list differs from the one for non-scrolling intros: I, Zombie and Wall-nut Bowling are
    // not excluded here.
    const GameMode mode = mBoard->Mode();
    const std::optional<int32_t> level = mBoard->mLevel;
    return mode != GAMEMODE_ITS_RAINING_SEEDS && mode != GAMEMODE_INTRO && mode != GAMEMODE_ZEN_GARDEN &&
           mode != GAMEMODE_TREE_OF_WISDOM && !IsWhackAZombieLevel(mode, level) && mode != GAMEMODE_SQUIRREL &&
           !IsSpookyPotsLevel(mode, level);
}

void CutScene::ShowShovelIfAllowed()
{
    const GameMode mode = mBoard->Mode();
    const std::optional<int32_t> level = mBoard->mLevel;
    // The last clause covers adventure levels up to 4 on the first play-through; level 5 no longer
    // matches it.
    const bool noShovel =
        IsWhackAZombieLevel(mode, level) || IsWallnutBowlingLevel(mode, level) || mode == GAMEMODE_GEMROT ||
        mode == GAMEMODE_FISHCRYPT || mode == GAMEMODE_GEMROT_TWIST || mode == GAMEMODE_ZEN_GARDEN ||
        mode == GAMEMODE_TREE_OF_WISDOM || IsIZombieMode(mode) ||
        (mode == GAMEMODE_ADVENTURE && IsFirstPlayThrough() && mBoard->mLevel <= 4);
    if (!noShovel)
        mBoard->mMenuButtonShown = true;
}
