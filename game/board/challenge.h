#pragma once

#include <cstdint>

class Board;
namespace Tavo
{
class Graphics;
}

// The rules of the special levels (mini-games, puzzles, survival stages), owned by the board. Only
// the state the board reads is kept so far; the rules themselves are waiting for the special
// levels, so the hooks below change nothing.
class Challenge
{
public:
    explicit Challenge(Board* board) : mBoard(board) {}

    // Waiting for the special levels: their own set-up of a level (storm, portals, vases, ...).
    void InitLevel() {}
    // Waiting for the special levels: the zombie kinds they allow. The board's own table decides
    // until then.
    void InitZombieWaves() {}
    // Waiting for the whack-a-zombie level: its nine grave stones.
    void SpawnGraves(int32_t /*count*/) {}
    // Waiting for the special levels: their own backdrop, rain and storm flashes.
    void DrawBackdrop(Tavo::Graphics* /*g*/) {}

    Board* mBoard;
    // Stages of a survival mode played on this board so far.
    int32_t mSurvivalStage = 0;
    int32_t mChallengeState = 0;
    int32_t mChallengeStateCounter = 0;
};
