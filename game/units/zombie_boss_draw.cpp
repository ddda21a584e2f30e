/*
 * Draws one part of the boss per call: legs, body and arm are render groups drawn through
 * DrawReanim, while the ball is an animation of its own, found by id and drawn in three passes.
 */
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "game/units/zombie.h"
#include "game/units/zombie_boss_internal.h"
#include "game/units/zombie_internal.h"

void Zombie::DrawBossPart(Tavo::Graphics* g, int32_t part) const
{
    const ZombieDrawPosition pos = GetDrawPos();
    switch (part)
    {
    case 0:
        DrawReanim(g, pos, kBossGroupInnerLeg);
        break;
    case 1:
        DrawReanim(g, pos, kBossGroupOuterLeg);
        break;
    case 2:
        DrawReanim(g, pos, kRenderGroupNormal);
        break;
    case 3:
    {
        // The RV and the bungee arm reach over to the block they aim at.
        float dx = 0.0f;
        float dy = 0.0f;
        if (mPhase == PHASE_BOSS_RV_THROW)
        {
            dx = float(80 * mTargetColumn);
            // With mTargetColumn 2 and mBossVariant 3, dx is 160 and dy is 170 - 40 = 130.
            dy = float(85 * (mBossVariant - 1) - 20 * mTargetColumn);
        }
        else if (mPhase >= PHASE_BOSS_BUNGEE_ARM_DOWN && mPhase <= PHASE_BOSS_BUNGEE_ARM_UP)
        {
            dx = float(80 * mTargetColumn - 23);
        }
        g->translateX += dx;
        g->translateY += dy;
        DrawReanim(g, pos, kBossGroupArm);
        // g belongs to the caller, so the shift is taken back and the next part starts unshifted.
        g->translateX -= dx;
        g->translateY -= dy;
        break;
    }
    case 4:
    {
        Reanimation* ball = FindLiveReanimation(mBossBallReanimId);
        if (ball == nullptr)
            break;
        // The ball lives in board coordinates.
        Tavo::Graphics board(*g);
        // Taking the corner off a copy leaves the caller's translation and draw mode as they were.
        board.translateX -= float(mX);
        board.translateY -= float(mY);
        ball->DrawRenderGroup(&board, kRenderGroupNormal);
        board.drawMode = Tavo::DRAWMODE_ADDITIVE;
        ball->DrawRenderGroup(&board, kBossBallGroupGlow);
        board.drawMode = Tavo::DRAWMODE_NORMAL;
        ball->DrawRenderGroup(&board, kBossBallGroupTop);
        break;
    }
    default:
        break;
    }
}
