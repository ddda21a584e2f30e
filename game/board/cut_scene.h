#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Board;
class CutSceneHost;
namespace Tavo
{
class Graphics;
}

// The level's intro and the zombies-won sequence, owned by the board. The intro shows the house,
// pans to the street where the level's zombies wait, brings the seed bank in, rolls out the sod,
// raises the grave stones, rolls the mowers in and ends in Board::StartLevel. All times are
// milliseconds of mCutsceneTime, which grows by 10 per update; a mark "at T" fires in the update in
// which the time equals T exactly, so every jump of the time lands on a multiple of 10.
class CutScene
{
public:
    // Guide messages the intro acts on.
    static constexpr int32_t kShovelTutorialMessage = 2406;
    static constexpr int32_t kTreeOfWisdomGiftMessage = 3200;
    // The street's spots: 5 columns by 5 rows right of the ziro.
    static constexpr int32_t kStreetColumns = 5;
    static constexpr int32_t kStreetRows = 5;
    // When the zombies-won sequence opens the game-over dialog.
    static constexpr int32_t kGameOverDialogTime = 11000;
    // The intro mode hands over to the adventure at this time.
    static constexpr int32_t kIntroModeEndTime = 13890;
    // The guide's marks of a talking intro: he walks on, then he talks.
    static constexpr int32_t kGuideEnterTime = 2000;
    static constexpr int32_t kGuideTalkTime = 2750;

    CutScene(Board* board, CutSceneHost* host);
    ~CutScene();
    CutScene(const CutScene&) = delete;
    CutScene& operator=(const CutScene&) = delete;

    // The timeline (cut_scene_timeline.cpp).
    // Resets the time and the once-only flags and sets every phase length; may end at once in Skip.
    void StartLevelIntro();
    // Once per board update, after the board's update counter went up.
    void Update();
    // Jumps to the seed chooser, or to two updates before the intro's end.
    void Skip();
    // The shovel lesson that held the intro is over: the timeline goes on past the guide's marks,
    // which have fired already; played again they would bring him back to stand there for good.
    void ResumeAfterShovelLesson();
    // The intro's end: the sum of the phase lengths and 6000.
    int32_t IntroEndTime() const;
    // The interface has slid in and play is under way: the bank is drawn below the objects.
    bool ShowsInterfaceBelowObjects() const { return mCutsceneTime > mGuideTime + 4500; }
    // The guide's talk of the intro runs: clicks and keys move it on.
    bool IsGuideTalkRunning() const { return mGuideTime > 0 && mCutsceneTime < mGuideTime + 3500; }

    // Level queries (cut_scene.cpp).
    bool IsSurvivalRepick() const;
    bool IsNonScrollingIntro() const;
    bool IsHouseView() const { return !IsSurvivalRepick() && !IsNonScrollingIntro(); }
    bool HasSeedBank() const;
    bool IsFinalBossLevel() const;
    bool IsFirstPlayThrough() const;
    // Adventure level l (0 outside the adventure never matches a level of 1 or more).
    bool IsAdventureLevel(int32_t level) const;

    // The street, the preload and the fixtures (cut_scene_street.cpp); each runs once per intro.
    void PreloadResources();
    void PlaceStreetZombies();
    void PlaceStreetZombie(int32_t zombieType, int32_t spotX, int32_t spotY);
    void PlaceLevelFixtures();

    // The guide's talk (cut_scene_talk.cpp).
    void AdvanceGuideMessage(bool skipping);

    // The zombies-won sequence (cut_scene_zombies_won.cpp).
    void UpdateZombiesWon();

    // The intro mode (cut_scene_intro_mode.cpp): a fixed scene that scrolls under the titles and
    // the logo, then the adventure.
    // Empties the board: every record, mower and effect but the guide's animations.
    void ClearBoardForIntro();
    // The scene's plants and zombies, already one second into their play.
    void SetUpIntroScene();
    // The titles, the logo and the fades over the board's own drawing.
    void DrawIntro(Tavo::Graphics* g) const;

    Board* mBoard;
    CutSceneHost* mHost;
    int32_t mCutsceneTime = 0;
    int32_t mSodTime = 0;
    int32_t mGraveStoneTime = 0;
    int32_t mReadySetPlantTime = 0;
    int32_t mFogTime = 0;
    int32_t mBossTime = 0;
    // How long the whole timeline is delayed for the guide's talk; also when the talk starts.
    int32_t mGuideTime = 0;
    int32_t mZiroMowerTime = 0;
    int32_t mGuideMessage = -1;
    bool mSeedChoosing = false;
    uint32_t mZombiesWonReanimId = 0;
    // The intro's resources are loaded; the frame-rate samples count only from then on.
    bool mPreloaded = false;
    bool mPlacedZombies = false;
    bool mPlacedFixtures = false;
    // The intro mode runs the board's update itself; Update does nothing meanwhile.
    bool mPreUpdatingBoard = false;
    std::vector<std::string> mPreloadGroups;

private:
    // One update of the intro mode's script; it ignores every hold.
    void UpdateIntroMode();
    void UpdateIntroTimeline();
    void EndIntro();
    void ChooseGuideMessage();
    void ShowHouseName();
    void StartIntroMusic();
    void RollSod();
    void RollInMowers();
    void ShowShovelIfAllowed();
    void ShowGraveStones();
    void OfferSeedSlotUpgrade(int32_t message);
    // The talk is over: the guide leaves and the music follows the level.
    void EndGuideTalk(bool skipping);
    void RaiseGraveStones();
    using StreetSpots = std::array<std::array<bool, kStreetRows>, kStreetColumns>;
    // A spot for the type by the street's rules, marked used; (2, 2) when none is free.
    void ChooseStreetSpot(int32_t zombieType, StreetSpots& used, int32_t& spotX, int32_t& spotY) const;
    bool IsStreetSpotAllowed(int32_t zombieType, const StreetSpots& used, int32_t spotX, int32_t spotY) const;
    void PlaceZiroMowers();
};
