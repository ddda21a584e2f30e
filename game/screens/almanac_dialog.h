#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/rect.h"
#include "game/screens/yarv_dialog.h"

class AlmanacDialogHost;
class GameButton;
class PlayerProfile;
struct Plant;
struct Zombie;

enum AlmanacPage : int32_t
{
    ALMANAC_PAGE_INDEX = 0,
    ALMANAC_PAGE_PLANTS = 1,
    ALMANAC_PAGE_ZOMBIES = 2,
};

enum AlmanacButtonId : int32_t
{
    ALMANAC_BUTTON_CLOSE = 0,
    ALMANAC_BUTTON_PLANT = 1,
    ALMANAC_BUTTON_ZOMBIE = 2,
    ALMANAC_BUTTON_INDEX = 3,
};

// The almanac: a full-screen modal dialog with an index, a page of the player's plants and a page
// of the zombies met so far. Each page shows a live plant or zombie: records the dialog owns
// outside any board and pool, so they read no board, are never saved and drop no loot. The frame
// of the base dialog is never drawn and the dialog cannot be dragged.
class AlmanacDialog : public YarvDialog
{
public:
    static constexpr int32_t kNumAlmanacSeeds = 49;
    // Zombie kinds with a card; the plant-headed kinds and the red-eyed giant have none.
    static constexpr int32_t kNumAlmanacZombies = 26;

    AlmanacDialog(GameDialogHost* dialogHost, AlmanacDialogHost& host);
    ~AlmanacDialog() override;

    void SetPage(AlmanacPage page);
    void ClearObjects();
    // The usable packet (plants page) or open card (zombies page) under the point in dialog
    // coordinates; -1 for none, on another page or while the dialog takes no mouse input.
    int32_t SeedHitTest(int32_t x, int32_t y) const;
    int32_t ZombieHitTest(int32_t x, int32_t y) const;
    // The zombie's card is open: met by the player's progress (see the rule in the source).
    bool ZombieIsShown(int32_t zombieType) const;
    // The Yeti on the zombies page: a dark silhouette named "???" (its card may still be open).
    bool YetiHidden() const;
    // Where the packet or card of a type lies in dialog coordinates.
    static Tavo::Rect SeedRect(int32_t seedType);
    static Tavo::Rect ZombieCardRect(int32_t zombieType);

    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void KeyDown(int key) override;
    void MouseDownDispatch(int x, int y, int clickCount) override;
    void MouseUpDispatch(int x, int y, int clickCount) override;
    // Its four buttons and, on a card page, the cards a click selects.
    void GetClickAreas(std::vector<Tavo::ClickArea>& areas) const override;

    void DrawIndex(Tavo::Graphics* g);
    void DrawPlants(Tavo::Graphics* g);
    void DrawZombies(Tavo::Graphics* g);

    AlmanacDialogHost& mHost;
    std::unique_ptr<GameButton> mCloseButton;
    std::unique_ptr<GameButton> mIndexButton;
    std::unique_ptr<GameButton> mPlantButton;
    std::unique_ptr<GameButton> mZombieButton;
    AlmanacPage mPage = ALMANAC_PAGE_INDEX;
    int32_t mSelectedSeed = 0;
    int32_t mSelectedZombie = 0;
    std::unique_ptr<Plant> mPlant;
    std::unique_ptr<Zombie> mZombie;

private:
    void MakeButtons();
    void MakePlant(int32_t seedType, int32_t x, int32_t y);
    void MakeZombie(int32_t zombieType, float x, float y);
    void ShowPlantOfSelection();
    void ShowZombieOfSelection();
    // The player's adventure level and finished count; a new player's (level 1, never finished)
    // without a current player.
    int32_t Level() const;
    int32_t Finished() const;
    void DrawPlantObject(Tavo::Graphics* g) const;
    void DrawZombieObject(Tavo::Graphics* g) const;
    void DrawZombiePortrait(Tavo::Graphics* g, int32_t zombieType, const Tavo::Rect& card) const;
    void DrawZombieBigView(Tavo::Graphics* g) const;
    void DrawPlantCard(Tavo::Graphics* g) const;
    void DrawZombieCard(Tavo::Graphics* g) const;
    bool UpdatePointerCursor() const;
};

// Whether the text under the {METAL} tags shows on the zombies page at this progress: after a
// finished adventure, above level 50, or with more than 31 plants unlocked at the level.
bool AlmanacMetalTagsShown(int32_t level, int32_t finished);
