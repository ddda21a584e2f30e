/*
 * Decides what a mouse press means in the current mode: true tells the caller that the press was
 * used, false leaves it to the caller. The checks run in a fixed order, with the garden before the
 * test for a running board, and the guide's talk and coins before the other modes' own actions.
 * StartPotHammer starts the swing at a vase and stores the vase's cell and a new state, but does
 * not open the vase itself.
 */
#include "effects/core/reanimation.h"
#include "game/board/zen_garden.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene_host.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"

namespace
{
constexpr int32_t kHammerReanim = 99;
constexpr int32_t kSwingSound = 47;
constexpr int32_t kHammerCursor = 7;
constexpr int32_t kEmptyCursor = 0;
constexpr int32_t kPotHammerRenderOrder = 400000;
} // namespace

bool Challenge::MouseDown(int32_t x, int32_t y, int32_t click, const ChallengeHit& hit)
{
    const GameMode mode = Mode();
    // The garden answers every press of its mode; without the garden nothing takes it.
    if (mode == GAMEMODE_ZEN_GARDEN)
    {
        ZenGarden* garden = mHost.GetZenGarden();
        return garden != nullptr && garden->MouseDown(x, y, click, HitResult{hit.mKind, hit.mGridItem});
    }
    if (mHost.GetGameScene() != SCENE_PLAYING || mBoard == nullptr)
        return false;
    const CutSceneHost* guide = mHost.GetCutSceneHost();
    if (mBoard->IsPotLevelEnding() && guide != nullptr && guide->GetGuideMessageIndex() != -1)
    {
        SpookyPotsGuideTalk();
        return true;
    }
    if (hit.mKind == HIT_COIN && click >= 0)
        return false;

    if (mode == GAMEMODE_GEMROT)
    {
        if (mChallengeState != CHALLENGESTATE_NORMAL)
            return false;
        if (hit.mKind == HIT_PLANT)
        {
            if (mBoard->IsLevelEnding())
                return true;
            // These three fields are the start that GemrotMouseDrag measures from. They are
            // written only in the normal state, so a press cannot begin a drag while plants swap
            // or fall.
            mGemrotMouseDown = 1;
            mGemrotMouseDownX = x;
            mGemrotMouseDownY = y;
            return true;
        }
    }
    else if (mode == GAMEMODE_GEMROT_TWIST)
    {
        if (mChallengeState != CHALLENGESTATE_NORMAL)
            return false;
        // The twist happens at the press itself; its outcome is not reported, and the checks below
        // go on.
        GemrotMouseDownTwist(x, y);
    }

    const std::optional<int32_t> level = BoardLevel();
    const int32_t cursor = mBoard->mCursorObject->mCursorType;
    if (HasBoard() && mode == GAMEMODE_SLOT_MACHINE && hit.mKind == HIT_SLOT_MACHINE_HANDLE &&
        cursor == kEmptyCursor && mChallengeState == CHALLENGESTATE_NORMAL)
    {
        // Taken even when the pull is refused for lack of sun.
        SlotMachinePull();
        return true;
    }
    if (IsWhackAZombieLevel(mode, level) && hit.mKind == HIT_NONE && cursor == kHammerCursor && click >= 0)
    {
        WhackAZombieSwing(x, y);
        return true;
    }
    if (mode == GAMEMODE_FISHCRYPT)
    {
        // A positive click goes to FishcryptMouseDown and still returns false; any other click
        // taps the glass and is used up.
        if (click > 0)
        {
            FishcryptMouseDown(x, y);
            return false;
        }
        mHost.PlaySample(SOUND_TAPGLASS);
        return true;
    }
    if (IsSpookyPotsLevel(mode, level) && hit.mKind == HIT_VASE && hit.mGridItem != nullptr)
    {
        StartPotHammer(*hit.mGridItem);
        return true;
    }
    return false;
}

void Challenge::StartPotHammer(const GridItem& pot)
{
    mChallengeGridX = pot.mColumn;
    mChallengeGridY = pot.mRow;
    const float x = float(mBoard->GridToPixelX(pot.mColumn, pot.mRow));
    const float y = float(mBoard->GridToPixelY(pot.mColumn, pot.mRow));
    // A failed hammer leaves out only the animation: the state and the sound still follow.
    if (Reanimation* hammer = MakeReanimation(kHammerReanim, x, y, kPotHammerRenderOrder, false, mReanimChallenge))
        hammer->PlayAnim("anim_pot_open", LOOP_ONCE_THEN_HOLD, 0, 40.0f);
    mChallengeState = CHALLENGESTATE_POT_HAMMER;
    mHost.PlaySoundEffect(kSwingSound);
}
