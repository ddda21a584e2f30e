/*
 * Plays the scene after the zombies win, called by Update with the clock already moved on by 10.
 * The board slides towards the house, chewing is heard, and at 6000 a screen animation is started
 * whose id is kept in mZombiesWonReanimId. Later steps look it up again by that id and go without
 * it if it cannot be found. The scene ends by logging the board's hash and asking the host for the
 * game-over dialog.
 */
#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene.h"
#include "game/board/cut_scene_host.h"

namespace
{
constexpr ReanimType kZombiesWonReanim = ReanimType(72);
constexpr int32_t kZombiesWonOrder = 900000;
constexpr float kZombiesWonRate = 12.0f;
constexpr int32_t kChompSoundKind = 5;
constexpr int32_t kScreamSoundKind = 85;
constexpr int32_t kHouseX = 220;

// An id of 0 means no animation was made. Looking it up anew at each step avoids keeping a pointer
// between updates.
Reanimation* FindReanim(uint32_t id)
{
    EffectSystem* effects = g_effectSystem;
    if (id == 0 || effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    return effects->mReanimationHolder->Find(id);
}

// Accepts a null animation, so the result of FindReanim can be passed straight in. The name is
// tested before its index is used.
ReanimTrackState* FindTrack(Reanimation* reanim, const char* name)
{
    if (reanim == nullptr || reanim->mTrackInstances == nullptr || !reanim->HasTrack(name))
        return nullptr;
    return &reanim->mTrackInstances[reanim->TrackIndexByName(name)];
}
} // namespace

void CutScene::UpdateZombiesWon()
{
    Board& board = *mBoard;
    const int32_t t = mCutsceneTime;
    // Takes 200 updates to bring the board from x = 0 to 220, where it stays for the rest of the
    // scene.
    if (t > 1500 && t <= 3500)
        board.Move(CurveAnimateInt(1500, 3500, t, 0, kHouseX, CURVE_EASE_IN_OUT), 0);
    if (t == 5100 || t == 5600)
        board.mHost.PlaySoundEffect(kChompSoundKind);
    if (t == 6000)
    {
        // The definition is loaded before the animation that uses it is created.
        EnsureReanimDefinitionLoaded(kZombiesWonReanim, true);
        EffectSystem* effects = g_effectSystem;
        // Placed at x = -220 to offset the board, which has stood at 220 since 3500.
        Reanimation* screen = effects != nullptr && effects->mReanimationHolder
                                  ? AllocReanimation(effects->mReanimationHolder.get(), -float(kHouseX), 0,
                                                     kZombiesWonOrder, kZombiesWonReanim)
                                  : nullptr;
        if (screen != nullptr)
        {
            if (ReanimTrackState* fullscreen = FindTrack(screen, "fullscreen"))
                fullscreen->mTrackColor = Tavo::Color(0, 0, 0, 255);
            screen->PlayAnim("ZombiesWon", LOOP_ONCE_THEN_HOLD, 0, kZombiesWonRate);
            // This is reached only with a valid screen, so effects and its holder are known to
            // exist.
            mZombiesWonReanimId = effects->mReanimationHolder->IdOf(screen);
        }
        board.mHost.PlaySoundEffect(kScreamSoundKind);
    }
    if (t == 7000 || t == 8000)
    {
        // The words shake for a second.
        if (ReanimTrackState* words = FindTrack(FindReanim(mZombiesWonReanimId), "ZombiesWon"))
            words->mShakeOverride = t == 7000 ? 1.0f : 0.0f;
    }
    // The clock passes this time once, so the dialog is asked for once.
    if (t == kGameOverDialogTime)
    {
        if (Reanimation* screen = FindReanim(mZombiesWonReanimId))
            screen->PlayAnim("anim_screen", LOOP_ONCE_THEN_HOLD, 0, kZombiesWonRate);
        // The dialog opens whether or not the animation could be made: without it the loss would
        // have no way out.
        std::string message;
        const bool survival = IsSurvivalMode(board.Mode());
        if (survival)
        {
            const int32_t flags = board.GetSurvivalFlagsCompleted();
            // One flag has a text of its own; any other count, 0 included, is put into the general
            // one, so 3 fills {COUNT} with 3. Outside survival the message stays empty.
            const std::string count =
                flags == 1 ? LookupText("[ONE_FLAG]") : TranslateWithInt("[COUNT_FLAGS]", "{COUNT}", flags);
            message = ReplaceFirstPlaceholder(LookupText("[SURVIVAL_DEATH_MESSAGE]"), "{FLAGS}", count);
        }
        // A recorded loss and its playback must reach the same board.
        LogFormatted("Zombies won: board state hash {}", BoardStateHash(board));
        if (mHost != nullptr)
            mHost->ShowGameOverDialog(message, survival);
    }
}
