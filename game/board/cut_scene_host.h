#pragma once

#include <cstdint>
#include <string>

#include "game/data/game_mode.h"

namespace Tavo
{
class Graphics;
}
class SeedChooserView;

// What the level's intro and the zombies-won sequence ask of the application beyond the board's
// own host: the guide character, the tunes, the dialogs they open and the sound mute. Main thread
// only.
class CutSceneHost
{
public:
    virtual ~CutSceneHost() = default;

    // The guide walks on; a guide already present is replaced.
    virtual void GuideEnter() = 0;
    // The guide goes at once, without walking off.
    virtual void GuideRemove() = 0;
    // The guide walks off; no message is active afterwards, even when he had no animation.
    virtual void GuideLeave() = 0;
    virtual void GuideUpdate() = 0;
    virtual void GuideTalkIndex(int32_t index) = 0;
    // Talks the message after the active one when the text table has it; false, nothing changed,
    // when the talk is over.
    virtual bool GuideTalkNextMessage() = 0;
    // -1 while no message is active.
    virtual int32_t GetGuideMessageIndex() const = 0;
    virtual void SetGuideMessageIndex(int32_t index) = 0;
    // The guide is on screen (entering, talking, leaving).
    virtual bool IsGuidePresent() const = 0;
    // He walks off (and is gone once that is over).
    virtual bool IsGuideLeaving() const = 0;
    // The final boss grabs the guide: his grab clip, once and held.
    virtual void GuidePlayGrab() = 0;
    // His speech bubble, in screen coordinates.
    virtual void GuideDrawMessage(Tavo::Graphics* g) = 0;

    // Starts the tune at the order unless it is already the tune.
    virtual void EnsureTunePlaying(int32_t tune, int32_t order) = 0;
    // The seed-slot upgrade offer (dialog 50 with the price as its header, moved by 120 and 130
    // from its place); the talk waits for the answer while the application keeps updating. 1000
    // is the accept button, 1001 the decline button; anything else means closed or removed.
    virtual int32_t AskUpgradeOffer(int32_t price, const std::string& body) = 0;
    // The lost level's dialog 17, focused.
    virtual void ShowGameOverDialog(const std::string& message, bool showModeName) = 0;
    // Writes the current player's details; false (logged) when that failed or there is no player.
    virtual bool SaveProfile() = 0;
    // While set, sound effects and samples play nothing.
    virtual void SetSoundEffectsMuted(bool muted) = 0;
    // The player may use the plant type.
    virtual bool HasSeedType(int32_t seedType) const = 0;
    // The level's seed chooser, null when there is none.
    virtual SeedChooserView* GetSeedChooser() const = 0;
    // The intro is over: the chooser leaves the widget tree and is deleted later.
    virtual void KillSeedChooser() = 0;
    // One of the guide's two animations (his body, his blink): they outlive a cleared board.
    virtual bool IsGuideReanim(uint32_t reanimId) const = 0;
    // Ends the current board and starts a level of the mode on a new one, as the menu does. The
    // caller's board is deleted later, by the deferred delete list.
    virtual void StartGame(GameMode mode, bool resume) = 0;
};
