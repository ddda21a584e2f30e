#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavo
{
class Graphics;
}
class PlayerProfile;
struct Reanimation;

enum GuideState : int32_t
{
    GUIDE_ABSENT = 0,
    GUIDE_ENTERING = 1,
    GUIDE_LEAVING = 2,
    GUIDE_IDLE = 3,
    GUIDE_TALKING = 4,
    GUIDE_HANDING_TALKING = 5,
    GUIDE_HANDING_IDLE = 6,
};

// What the guide needs of the application that owns him.
class GuideHost
{
public:
    virtual ~GuideHost() = default;

    virtual void PlaySoundEffect(int32_t kind) = 0;
    // Stops one playing instance of the kind, if any.
    virtual void StopSoundEffect(int32_t kind) = 0;
    // The level intro of the stormy night, where he is shown in the dark.
    virtual bool IsStormyNightIntro() const = 0;
    // Null when there is no current player.
    virtual const PlayerProfile* GetProfile() const = 0;
    virtual bool IsDialogOpen(int32_t dialogId) const = 0;
    virtual int32_t GetInteger(const std::string& id, int32_t defaultValue) const = 0;
    virtual std::string GetString(const std::string& id, const std::string& defaultText) const = 0;
};

// The neighbour who walks on, talks numbered messages from the text table in a speech bubble and
// hands items over. One at a time; his animation lives in the effect system's pool but only his
// own Update advances it. Main thread only.
class Guide
{
public:
    explicit Guide(GuideHost& host) : mHost(host) {}
    Guide(const Guide&) = delete;
    Guide& operator=(const Guide&) = delete;

    // A guide already present is removed first, so that no animation is left that nothing updates
    // or frees. With the animation pool full there is no guide (logged).
    void Enter();
    void Remove();
    void Leave();
    // Says message index + 1 when the text table has it; otherwise false and nothing changes.
    bool HasMessage();
    void TalkIndex(int32_t index);
    // The text of message n with the player's name, money and the next upgrade's price filled in.
    std::string GetMessage(int32_t index) const;
    // The text keeps its tokens: the mouth is read from it on every update.
    void Talk(const std::string& text);
    void StopTalking();
    void StopVoice();
    void DropItem();
    void Update();
    void DrawMessage(Tavo::Graphics* g);

    // The guide's animation; null when he is absent (or the effects were freed under him).
    Reanimation* FindGuideReanim() const;
    Reanimation* FindBlinkReanim() const;

    uint32_t mGuideReanimId = 0;
    GuideState mGuideState = GUIDE_ABSENT;
    int32_t mBlinkCountdown = 0;
    uint32_t mBlinkReanimId = 0;
    int32_t mMessageIndex = -1;
    std::string mMessageText;

private:
    // Hands an item: a new animation of the type on the hand track, at the offset and scale.
    Reanimation* HandItem(int32_t reanimType, float x, float y, float scale);
    // Plays a clip of the guide from its start after a blend from the current pose.
    void PlayGuideAnim(const char* clip, int32_t playMode, int32_t blendUpdates, float rate);

    GuideHost& mHost;
};

// The key of message n: "[ZIZID_VURI_n]".
std::string GuideMessageKey(int32_t index);
// Characters outside braces: "{" starts a token, "}" ends it, neither is counted. A UTF-8 character
// counts once.
int32_t CountVisibleCharacters(std::string_view text);
// The price of the next seed-slot upgrade in coins after that many bought.
int32_t SeedSlotUpgradeCost(int32_t bought);
