#pragma once

#include <cstdint>
#include <string>

class CreditScreen;
class MusicPlayer;
struct ParticleSystem;
struct PoolEffect;

// What the credit screen asks of the application: its clock, music and sounds, the effects it
// fires, its resource groups, the pause dialog and the screens it leads to. Main thread only.
class CreditScreenHost
{
public:
    virtual ~CreditScreenHost() = default;

    // Milliseconds of the application's clock; differences are taken in unsigned 32-bit arithmetic.
    virtual uint32_t GetTicks() = 0;
    // Input is being recorded or played back: the movie then runs one step per update.
    virtual bool IsDemoActive() const = 0;
    // The catch-up of the update loop forgets the time spent so far (a load, a dialog).
    virtual void ResetFrameTiming() = 0;

    // Null before the music player is made.
    virtual MusicPlayer* GetMusicPlayer() = 0;
    virtual double GetMusicVolume() const = 0;
    virtual void SetMusicVolume(double volume) = 0;
    virtual void PlaySample(int32_t soundId) = 0;
    virtual void PlaySoundEffect(int32_t kind) = 0;
    // Takes one user off the first playing instance of the kind; the last user stops it.
    virtual void ReleaseSoundEffect(int32_t kind) = 0;

    // Loads a resource group unless it is loaded; a group that cannot be loaded ends the program.
    virtual void LoadResourceGroup(const std::string& name) = 0;
    // Kills and frees every live effect.
    virtual void FreeAllEffects() = 0;
    // Null when the pools are full or the type is unknown.
    virtual ParticleSystem* AddParticleSystem(float x, float y, int32_t renderOrder, int32_t particleType) = 0;
    // Null before the loading thread made it.
    virtual PoolEffect* GetPoolEffect() = 0;

    // 0 the arrow, 1 the hand; applied at once.
    virtual void SetCursorSlot(int32_t slot) = 0;
    // A modal message that runs the main loop until it is answered: 1000 yes, 1001 no, 0 closed.
    virtual int32_t DoModalMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                                   const std::string& yesLabel, const std::string& noLabel, int32_t buttonMode) = 0;
    // The screen is still the application's credit screen and the program is not shutting down: a
    // handler that waited for the pause dialog goes on only then. Only the address is compared.
    virtual bool IsCurrentCreditScreen(const CreditScreen* screen) const = 0;
    // Takes the credit screen out of the widget tree; it is deleted after the current update.
    virtual void KillCreditScreen() = 0;
    virtual void ReturnToMainMenu() = 0;
    // A new credit screen in place of this one, which must already be killed.
    virtual void ShowCreditScreen() = 0;
};
