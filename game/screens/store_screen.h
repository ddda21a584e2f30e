#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"
#include "framework/util/id_pool.h"
#include "framework/widgets/button_listener.h"
#include "framework/widgets/dialog.h"
#include "game/board/board_records.h"
#include "game/data/store_item.h"
#include "game/player/player_profile.h"

class NewYarvButton;
class StoreScreen;
class StoreScreenHost;
class YarvApp;

enum StoreButtonId : int32_t
{
    STORE_BUTTON_BACK = 100,
    STORE_BUTTON_PREV = 101,
    STORE_BUTTON_NEXT = 102,
};

namespace Tavo
{
class MemoryImage;
}

// The picture of an item that is neither a seed packet nor a plant, and where it stands from its
// slot's top-left corner.
struct StoreItemPicture
{
    int32_t item;
    Tavo::MemoryImage** image;
    int32_t offsetX;
    int32_t offsetY;
};

// Draws the store's coins above its buttons.
class StoreScreenOverlay : public Tavo::Widget
{
public:
    explicit StoreScreenOverlay(StoreScreen* store);
    void Draw(Tavo::Graphics* g) override;

    StoreScreen* mStore;
};

// The store: a modal dialog (id 4) in which the guide sells from the back of his car. Its opener
// waits for it (result 1000 when it closes) and then reads the go-to-tree flag.
class StoreScreen : public Tavo::Dialog
{
public:
    static constexpr int32_t kNumPages = 4;
    static constexpr int32_t kSlotsPerPage = 8;
    static constexpr int32_t kClosedResult = 1000;
    // The page caption ("Page 1 of 4"), written in grey over the yard's paving below the car,
    // centred on its x on its baseline.
    static constexpr int32_t kPageCaptionCentreX = 470;
    static constexpr int32_t kPageCaptionBaseline = 500;
    static constexpr Tavo::Color kPageCaptionColour{80, 80, 80, 255};
    // Each item's price tag, from its slot's top-left corner; the price is written on it.
    static constexpr int32_t kPriceTagOffsetX = -3;
    static constexpr int32_t kPriceTagOffsetY = 70;
    // The caption's text for a page (counted from 0) of so many shown; the sample set's tests
    // measure the same text the store draws.
    static std::string PageCaption(int32_t page, int32_t pageCount);
    // The seed bank upgrade's slot count is written in white, word-wrapped and centred, in this box
    // from its slot's top-left corner; it reads the bank's size after the next of its upgrades.
    static constexpr Tavo::Rect kUpgradeCaptionBox{0, 6, 55, 70};
    static constexpr Tavo::Color kUpgradeCaptionColour{255, 255, 255, 255};
    static constexpr int32_t kMaxUpgrades = 4;
    static std::string UpgradeCaption(int32_t upgradesBought);

    StoreScreen(YarvApp* app, StoreScreenHost& host);
    ~StoreScreen() override;

    // The guide opens with a scripted talk from the message; the hatch stays shut and the back
    // button leads to the next level.
    void SetUpNextLevelButton(int32_t message);
    void EnableButtons(bool enable);

    int32_t GetItemCost(int32_t item) const;
    bool IsItemSoldOut(int32_t item) const;
    bool IsComingSoon(int32_t item) const;
    bool IsItemUnavailable(int32_t item) const;
    void DrawItem(Tavo::Graphics* g, int32_t slot, int32_t item, bool highlighted) const;
    void PurchaseItem(int32_t item);
    // The item of a slot of a page; -1 for an empty slot or a slot out of range.
    static int32_t GetStoreItemType(int32_t page, int32_t slot);
    // The top-left corner of a slot.
    static int32_t SlotX(int32_t slot);
    static int32_t SlotY(int32_t slot);
    static std::span<const StoreItemPicture> ItemPictures();
    bool IsPageShown(int32_t page) const;
    int32_t CountPages() const;
    // The talk message of an item under the pointer.
    int32_t ItemTalk(int32_t item) const;

    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    using Tavo::Dialog::DrawOverlay;
    void DrawOverlay(Tavo::Graphics* g);
    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    // The board raises every open dialog above itself on each drawing: the store's buttons and
    // overlay follow it, or they would lie under its picture and below its modal level.
    void OrderInManagerChanged() override;
    void KeyDown(int key) override;
    void MouseDownDispatch(int x, int y, int clickCount) override;
    // The slots whose item a click buys now.
    void GetClickAreas(std::vector<Tavo::ClickArea>& areas) const override;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    YarvApp* mApp;
    StoreScreenHost& mHost;
    std::unique_ptr<NewYarvButton> mBackButton;
    std::unique_ptr<NewYarvButton> mPrevButton;
    std::unique_ptr<NewYarvButton> mNextButton;
    std::unique_ptr<StoreScreenOverlay> mOverlay;
    int32_t mStoreTime = 0;
    int32_t mBubbleCountdown = 0;
    bool mBubbleClickToContinue = false;
    int32_t mAmbientSpeechCountdown = 200;
    int32_t mPreviousAmbientSpeechIndex = -1;
    int32_t mPage = 0;
    int32_t mMouseOverItem = STORE_ITEM_NONE;
    int32_t mHatchTimer = 0;
    bool mHatchOpen = true;
    int32_t mShakeX = 0;
    int32_t mShakeY = 0;
    int32_t mStartDialog = -1;
    bool mWaitForDialog = false;
    PottedPlant mPottedPlantSpecs{};
    Tavo::IdPool<Coin> mCoins;
    bool mDrawnOnce = false;
    int32_t mStartUpdateCount = 0;
    bool mGoToTreeNow = false;

private:
    void MakeDisplayPlant();
    bool OnePageOnly() const;
    void AdvanceScriptedTalk();
    void StartCarAnimation(int32_t updates);
    void MoveButtons(int32_t dx, int32_t dy);
    void UpdateGuide();
    void UpdateHover();
    bool IsBuyable(int32_t item) const;
    int32_t ItemValue(int32_t item) const;
    // Waits for a store message; false when the program shut down meanwhile.
    int32_t WaitForMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                           const std::string& footer, int32_t buttonMode);
};
