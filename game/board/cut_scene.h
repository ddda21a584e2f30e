#pragma once

#include <cstdint>

class Board;

// The level's intro and outro, owned by the board. Only the state the board reads is kept so far;
// the scripted intro is waiting for the cut-scene, so starting it changes nothing yet.
class CutScene
{
public:
    explicit CutScene(Board* board) : mBoard(board) {}

    // Waiting for the cut-scene: the street pan, the seed chooser and the ready-set-plant sequence.
    void StartLevelIntro() {}
    // The interface has slid in and play is under way: past the intro delay by more than 4500.
    bool ShowsInterfaceBelowObjects() const { return mCutsceneTime > mIntroDelay + 4500; }

    Board* mBoard;
    int32_t mCutsceneTime = 0;
    int32_t mIntroDelay = 0;
    // The intro's resources are loaded; the frame-rate samples count only from then on.
    bool mPreloadFinished = false;
    // The intro level lets dying zombies drop loot.
    bool mAllowLoot = false;
};
