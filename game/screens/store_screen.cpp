/*
 * Runs the store dialog: the guide's entrance and talk, the car's hatch, paging between shelves
 * and the buying of items. Update drives it in stages: it waits for a first picture, brings the
 * guide in, then counts mStoreTime while UpdateGuide handles hatch and speech and UpdateHover
 * handles the pointer. Two fields gate most input: mHatchTimer while the car animates, and
 * mBubbleClickToContinue while a scripted talk waits for a click or key. Purchases go through
 * PurchaseItem, which changes the profile and saves it. The buttons and the coin overlay are owned
 * here but live in the widget manager beside the dialog, so adding, removing, ordering and shaking
 * them is done by hand.
 */
#include "game/screens/store_screen.h"

#include <algorithm>

#include "effects/text/text_table.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/day_number.h"
#include "game/services/dialog_id.h"
#include "game/services/music_player.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/data/store_catalogue.h"
#include "game/screens/new_yarv_button.h"
#include "framework/graphics/memory_image.h"
#include "game/screens/store_screen_host.h"

namespace
{
constexpr int32_t kStoreDialogId = 4;
constexpr const char* kStoreGroup = "DelayLoad_Store";
constexpr int32_t kStoreCoinCapacity = 1024;

// All of these are counts of updates. Hover and clicks wait for mStoreTime to reach 120, which is
// after the sign in Draw has finished its drop at 110.
constexpr int32_t kHoverStoreTime = 120;
constexpr int32_t kIdleRemarkHold = 800;
constexpr int32_t kHoverTalkHold = 100;
constexpr int32_t kTalkEndHold = 500;
constexpr int32_t kOpenHatchUpdates = 150;
constexpr int32_t kPageHatchUpdates = 50;
// While this many updates or more of the car's animation are left, the car shakes.
constexpr int32_t kShakeUntil = 36;
// Fertilizer, bug spray and tree food store this base plus the amount held in the profile, so 1005
// stands for five.
constexpr int32_t kConsumableBase = 1000;
constexpr int32_t kAllPlantsAchievement = 6;
// The all-plants check includes this seed type, so it asks about 49 types, 0 to 48.
constexpr int32_t kLastSeedType = 48;

// Guide messages with an effect in the store.
constexpr int32_t kOpensHatchFirst = 3100;
constexpr int32_t kGiftDiamondMessage = 603;
constexpr int32_t kFirstAidTalk = 3400;
constexpr int32_t kAllPlantsTalk = 4000;
// The order matters: UpdateGuide pairs these with its weights by position, and the fourth is
// spoken only once the adventure is finished.
constexpr int32_t kIdleRemarks[] = {2015, 2016, 2017, 2018};

// The guide's voices; his remark is held while one still plays.
constexpr int32_t kGuideVoiceKinds[] = {95, 96, 97};
// The guide and his car, and the animations he hands over or shows in the store.
constexpr int32_t kGuideReanims[] = {97, 108};
constexpr int32_t kFinishedReanims[] = {82, 70, 81, 88, 87, 25, 85, 93};
constexpr int32_t kEnteringReanims[] = {86, 89};

constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorHand = 1;
} // namespace

StoreScreenOverlay::StoreScreenOverlay(StoreScreen* store) : mStore(store)
{
    // The overlay covers the whole screen above the buttons, so it must not take the mouse or they
    // could not be clicked.
    mouseVisible = false;
    hasTransparencies = true;
    Resize(0, 0, 800, 600);
}

void StoreScreenOverlay::Draw(Tavo::Graphics* g)
{
    mStore->DrawOverlay(g);
}

StoreScreen::StoreScreen(YarvApp* app, StoreScreenHost& host)
    : Tavo::Dialog(kStoreDialogId, true, host.GetString("STORE", "Store"), "", "", 0), mApp(app), mHost(host)
{
    clip = false;
    // Coins live in this pool of fixed capacity, and the destructor releases it. Alloc's result is
    // checked for null before use.
    mCoins.Init(kStoreCoinCapacity, "coins");
    // The group is loaded before the buttons are made, because they are handed the store's image
    // pointers as they stand at that moment.
    mHost.LoadResourceGroup(kStoreGroup);
    Resize(0, 0, 800, 600);
    MakeDisplayPlant();

    mBackButton = MakeNewButton(STORE_BUTTON_BACK, this, "[STORE_MAIN_MENU_BUTTON]", FONT_GRIMHALL20,
                                IMAGE_STORE_MAINMENUBUTTON, IMAGE_STORE_MAINMENUBUTTONHIGHLIGHT,
                                IMAGE_STORE_MAINMENUBUTTONDOWN);
    mBackButton->Move(366, 512);
    mBackButton->colors[Tavo::BUTTONCOLOR_LABEL] = Tavo::Color{98, 153, 235, 255};
    mBackButton->colors[Tavo::BUTTONCOLOR_LABEL_HILITE] = Tavo::Color{167, 192, 235, 255};
    mBackButton->textOffsetX = -7;
    mBackButton->textOffsetY = 1;
    mBackButton->mTextDownOffsetX = 2;
    mBackButton->mTextDownOffsetY = 1;

    mPrevButton = MakeNewButton(STORE_BUTTON_PREV, this, "", nullptr, IMAGE_STORE_PREVBUTTON,
                                IMAGE_STORE_PREVBUTTONHIGHLIGHT, IMAGE_STORE_PREVBUTTONHIGHLIGHT);
    mPrevButton->Move(252, 402);
    mNextButton = MakeNewButton(STORE_BUTTON_NEXT, this, "", nullptr, IMAGE_STORE_NEXTBUTTON,
                                IMAGE_STORE_NEXTBUTTONHIGHLIGHT, IMAGE_STORE_NEXTBUTTONHIGHLIGHT);
    mNextButton->Move(596, 402);
    mOverlay = std::make_unique<StoreScreenOverlay>(this);

    // With one page there is nothing to turn to. EnableButtons repeats this test, so the arrows
    // disabled here are not switched on again when the hatch opens.
    if (OnePageOnly())
    {
        mPrevButton->disabledImage = IMAGE_STORE_PREVBUTTONDISABLED;
        mNextButton->disabledImage = IMAGE_STORE_NEXTBUTTONDISABLED;
        mPrevButton->SetDisabled(true);
        mNextButton->SetDisabled(true);
    }
    mDrawnOnce = false;
    mStartUpdateCount = mHost.GetUpdateCount();
    mGoToTreeNow = false;
}

StoreScreen::~StoreScreen()
{
    mCoins.Release();
}

void StoreScreen::MakeDisplayPlant()
{
    mPottedPlantSpecs.Init(MARIGOLD);
    // Picks one of eleven draw variations, 2 to 12. The plant shown on the shelf is the very one
    // PurchaseItem puts in the garden.
    mPottedPlantSpecs.mDrawVariation = int32_t(gRandom.NextRange(11)) + 2;
}

bool StoreScreen::OnePageOnly() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    // A missing profile counts as a new player. With the adventure unfinished, level 41 still has
    // one page and level 42 gets the arrows.
    return profile == nullptr || (!profile->HasFinishedAdventure() && profile->mLevel < 42);
}

// Must be called before the guide starts talking: UpdateGuide picks the message up once and resets
// it to -1. The shut hatch and disabled buttons stay so until AdvanceScriptedTalk starts the car
// animation or the talk ends.
void StoreScreen::SetUpNextLevelButton(int32_t message)
{
    mStartDialog = message;
    mHatchOpen = false;
    mBackButton->label = LookupText("[STORE_NEXT_LEVEL_BUTTON]");
    EnableButtons(false);
}

void StoreScreen::EnableButtons(bool enable)
{
    // Only the back button comes back when there is a single page. Disabling takes the path below,
    // so it reaches all three buttons in either case.
    if (enable && OnePageOnly())
    {
        mBackButton->mouseVisible = true;
        mBackButton->SetDisabled(false);
        return;
    }
    for (NewYarvButton* button : {mNextButton.get(), mPrevButton.get(), mBackButton.get()})
    {
        button->mouseVisible = enable;
        button->SetDisabled(!enable);
    }
}

void StoreScreen::AddedToManager(Tavo::WidgetManager* manager)
{
    // The buttons and overlay are added as widgets of the manager, not as children of the dialog.
    // The overlay goes last so that it is drawn on top.
    Tavo::Dialog::AddedToManager(manager);
    for (Tavo::Widget* widget : {static_cast<Tavo::Widget*>(mBackButton.get()),
                                 static_cast<Tavo::Widget*>(mPrevButton.get()),
                                 static_cast<Tavo::Widget*>(mNextButton.get()),
                                 static_cast<Tavo::Widget*>(mOverlay.get())})
        manager->AddWidget(widget);
}

void StoreScreen::RemovedFromManager(Tavo::WidgetManager* manager)
{
    Tavo::Dialog::RemovedFromManager(manager);
    // The manager was given plain pointers while the store owns the widgets, so they have to leave
    // it before the store is destroyed.
    for (Tavo::Widget* widget : {static_cast<Tavo::Widget*>(mBackButton.get()),
                                 static_cast<Tavo::Widget*>(mPrevButton.get()),
                                 static_cast<Tavo::Widget*>(mNextButton.get()),
                                 static_cast<Tavo::Widget*>(mOverlay.get())})
        manager->RemoveWidget(widget);
    mHost.GuideRemove();
}

void StoreScreen::OrderInManagerChanged()
{
    Tavo::Dialog::OrderInManagerChanged();
    if (widgetManager == nullptr)
        return;
    // In the order they were added: the overlay's coins stay above the buttons.
    Tavo::Widget* before = this;
    for (Tavo::Widget* widget : {static_cast<Tavo::Widget*>(mBackButton.get()),
                                 static_cast<Tavo::Widget*>(mPrevButton.get()),
                                 static_cast<Tavo::Widget*>(mNextButton.get()),
                                 static_cast<Tavo::Widget*>(mOverlay.get())})
    {
        // The order can change before all four widgets have been added or after some have left.
        // One that is absent is skipped, and the chain goes on from the last one placed.
        if (!widgetManager->HasWidget(widget))
            continue;
        widgetManager->PutInFront(widget, before);
        before = widget;
    }
}

// Moves relative to where the buttons are now, so a shake has to be taken back with the opposite
// offset before the next is applied.
void StoreScreen::MoveButtons(int32_t dx, int32_t dy)
{
    for (NewYarvButton* button : {mBackButton.get(), mPrevButton.get(), mNextButton.get()})
        button->Move(button->x + dx, button->y + dy);
}

// The hatch is marked open at once, but Draw shows the car closed while the timer runs, so the
// open car appears when it reaches 0. Calling this again in mid-animation restarts the count.
void StoreScreen::StartCarAnimation(int32_t updates)
{
    mHatchTimer = updates;
    mHatchOpen = true;
}

void StoreScreen::Update()
{
    if (MusicPlayer* music = mHost.GetMusicPlayer())
        music->StartTune(MUSIC_TUNE_TITLE_AND_MENU, GetTuneStartOrder(MUSIC_TUNE_TITLE_AND_MENU));
    mHost.GuideUpdate();
    for (Coin& coin : mCoins)
    {
        if (!coin.mDead)
            coin.Update();
    }
    // While a message is open, the music, guide and coins above go on, but store time, talk and
    // hover stand still.
    if (mWaitForDialog)
        return;

    // Guide state 0 means he has not entered yet. In state 1 only time and hover advance; above 1
    // he also talks and the hatch can move.
    if (mHost.GetGuideState() != 0)
    {
        ++mStoreTime;
        if (mHost.GetGuideState() > 1)
            UpdateGuide();
        UpdateHover();
        ++updateCount;
        MarkDirty();
        return;
    }
    const bool demo = mHost.IsDemoActive();
    // Normally the store waits until Draw has run once, so its picture is up before the loading
    // below. A demo goes by the update count instead and does not depend on when a frame was
    // drawn: started at count 100, it is ready at 102.
    const bool ready = demo ? mHost.GetUpdateCount() > mStartUpdateCount + 1 : mDrawnOnce;
    if (!ready)
        return;
    // The guide's own animations have to be loaded before GuideEnter; the others can follow it.
    for (int32_t type : kGuideReanims)
        mHost.EnsureReanimLoaded(type);
    mHost.GuideEnter();
    for (int32_t type : kEnteringReanims)
        mHost.EnsureReanimLoaded(type);
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile != nullptr && profile->HasFinishedAdventure())
    {
        for (int32_t type : kFinishedReanims)
            mHost.EnsureReanimLoaded(type);
    }
}

void StoreScreen::UpdateGuide()
{
    // The hatch comes before all talk, so a waiting scripted message does not hold up the
    // animation.
    if (mHatchTimer > 0)
    {
        --mHatchTimer;
        // The old shake is undone before a new one is picked, so offsets never add up. With
        // mShakeY at 2 and a new value of 3, the buttons move up 2 and then down 3, ending 3 below
        // their place.
        MoveButtons(-mShakeX, -mShakeY);
        mShakeX = 0;
        // The timer is already lowered here, so a count of 150 shakes from 149 down to 36, which
        // is 114 updates, and a page turn's 50 shakes for 14. The last 36 updates are still, which
        // leaves the buttons at their exact places when they are enabled.
        mShakeY = mHatchTimer >= kShakeUntil ? int32_t(gRandom.NextRange(3)) + 1 : 0;
        if (mHatchTimer == 0)
            EnableButtons(true);
        MoveButtons(mShakeX, mShakeY);
        return;
    }
    if (mStartDialog != -1)
    {
        // A scripted talk has no countdown. It stays until AdvanceScriptedTalk moves it on, and
        // the idle remarks below are held back meanwhile.
        mHost.GuideTalkIndex(mStartDialog);
        mBubbleCountdown = 0;
        mBubbleClickToContinue = true;
        mStartDialog = -1;
        return;
    }
    if (mBubbleClickToContinue)
        return;
    if (mBubbleCountdown <= 0)
    {
        // This countdown runs only while no bubble is showing, so the pause between remarks starts
        // when the last one has gone.
        if (--mAmbientSpeechCountdown > 0)
            return;
        const PlayerProfile* profile = mHost.GetProfile();
        const bool finished = profile != nullptr && profile->HasFinishedAdventure();
        int32_t weights[4] = {100, 100, 100, finished ? 20 : 0};
        int32_t total = 0;
        for (int32_t i = 0; i < 4; ++i)
        {
            // The remark spoken last gets weight 0, so it is not repeated at once. At most one
            // weight is cleared this way, which keeps the total at 200 or more and never gives the
            // random call an empty range.
            if (kIdleRemarks[i] == mPreviousAmbientSpeechIndex)
                weights[i] = 0;
            total += weights[i];
        }
        // The pick walks down the weights. With the adventure unfinished and 2016 spoken last, the
        // weights are 100, 0, 100, 0. A pick of 150 loses 100, then 0, and the remaining 50 falls
        // under the third weight, so 2017 is spoken.
        int32_t pick = int32_t(gRandom.NextRange(uint32_t(total)));
        int32_t remark = kIdleRemarks[0];
        for (int32_t i = 0; i < 4; ++i)
        {
            if (pick < weights[i])
            {
                remark = kIdleRemarks[i];
                break;
            }
            pick -= weights[i];
        }
        mPreviousAmbientSpeechIndex = remark;
        mHost.GuideTalkIndex(remark);
        mBubbleCountdown = kIdleRemarkHold;
        mBubbleClickToContinue = false;
        // The next remark comes after 500 to 1000 quiet updates.
        mAmbientSpeechCountdown = int32_t(gRandom.NextRange(501)) + 500;
        return;
    }
    if (--mBubbleCountdown > 0)
        return;
    const bool voice = std::any_of(std::begin(kGuideVoiceKinds), std::end(kGuideVoiceKinds),
                                   [&](int32_t kind) { return mHost.IsSoundEffectActive(kind); });
    // A countdown of 1 brings the code back here on the next update, so the bubble closes as soon
    // as the voice ends.
    if (voice)
        mBubbleCountdown = 1;
    else
        mHost.GuideStopTalking();
}

void StoreScreen::UpdateHover()
{
    // Cleared on each call before the early return, so no item stays highlighted while a talk, the
    // hatch or a message has the screen.
    mMouseOverItem = STORE_ITEM_NONE;
    if (mStoreTime < kHoverStoreTime || mBubbleClickToContinue || mHatchTimer > 0 || mWaitForDialog)
        return;
    const int32_t mouseX = mHost.GetMouseX() - x;
    const int32_t mouseY = mHost.GetMouseY() - y;
    for (int32_t slot = 0; slot < kSlotsPerPage; ++slot)
    {
        const int32_t item = GetStoreItemType(mPage, slot);
        if (item == STORE_ITEM_NONE || IsItemUnavailable(item))
            continue;
        const int32_t left = SlotX(slot);
        const int32_t top = SlotY(slot);
        if (mouseX >= left && mouseX < left + 50 && mouseY >= top && mouseY < top + 87)
        {
            mMouseOverItem = item;
            const int32_t talk = ItemTalk(item);
            // The talk is started only when the message changes. Without this test it would start
            // over on each update while the pointer rests on the item.
            if (mHost.GetGuideMessageIndex() != talk)
            {
                mHost.GuideTalkIndex(talk);
                mBubbleClickToContinue = false;
            }
            // Renewed while the pointer stays, so the bubble lasts about 100 updates after it
            // leaves.
            mBubbleCountdown = kHoverTalkHold;
            break;
        }
    }
    const bool overButton = mBackButton->isOver || mPrevButton->isOver || mNextButton->isOver;
    // A sold-out item can still be hovered and talked about, but only one that can be bought, or a
    // button, turns the cursor into a hand.
    mHost.SetCursorSlot((mMouseOverItem != STORE_ITEM_NONE && IsBuyable(mMouseOverItem)) || overButton ? kCursorHand
                                                                                                         : kCursorArrow);
}

void StoreScreen::AdvanceScriptedTalk()
{
    // Tested before GuideHasMessage is called, so the hatch opens on the click that leaves this
    // message, not on the one that brings it up.
    if (mHost.GetGuideMessageIndex() == kOpensHatchFirst)
    {
        StartCarAnimation(kOpenHatchUpdates);
        mHost.PlaySample(SOUND_HATCHBACK_OPEN);
    }
    if (mHost.GuideHasMessage())
    {
        mBubbleCountdown = 0;
    }
    else
    {
        mHost.GuideStopTalking();
        mBubbleClickToContinue = false;
        mBubbleCountdown = kTalkEndHold;
        // If the hatch is still moving, the buttons are left alone here and UpdateGuide enables
        // them when the timer reaches 0.
        if (mHatchTimer <= 0)
            EnableButtons(true);
    }
    // Read again rather than reused from the top, so the cases below go by the message that is
    // current after the calls above.
    const int32_t message = mHost.GetGuideMessageIndex();
    if (message == 303 || message == 606 || message == 2601)
    {
        StartCarAnimation(kOpenHatchUpdates);
        mHost.PlaySample(SOUND_HATCHBACK_OPEN);
    }
    else if (message == kGiftDiamondMessage)
    {
        if (PlayerProfile* profile = mHost.GetProfile())
        {
            // The visit is marked as done and saved before the coin appears, so leaving the store
            // early does not bring the gift again through this flag.
            profile->mNeedsStoreVisit = 0;
            mHost.SaveProfile();
        }
        mHost.PlaySample(SOUND_DIAMOND);
        if (Coin* coin = mCoins.Alloc())
        {
            coin->Init(80, 520, COIN_DIAMOND, COIN_MOTION_BURST);
            // The store's coins belong to no board: collected, they pay the player and nothing else.
            coin->mBoard = nullptr;
            // Set after Init so that these values replace whatever Init left there: the diamond
            // starts straight up from the lower left.
            coin->mVelX = 0.0f;
            coin->mVelY = -5.0f;
        }
    }
    else if (message == 902 || message == 1002)
    {
        if (PlayerProfile* profile = mHost.GetProfile())
            profile->mMoney = std::clamp(profile->mMoney + 100, 0, PlayerProfile::kMaxMoney);
    }
}

void StoreScreen::KeyDown(int key)
{
    if (key == Tavo::kKeyEscape)
    {
        ButtonDepress(STORE_BUTTON_BACK);
        return;
    }
    if (key == Tavo::kKeySpace || key == Tavo::kKeyEnter)
    {
        // Space and Enter only move a scripted talk on; they do not press a button or buy
        // anything. Of the remaining keys only Tab reaches the base dialog.
        if (mBubbleClickToContinue)
            AdvanceScriptedTalk();
        return;
    }
    if (key == Tavo::kKeyTab)
        Tavo::Dialog::KeyDown(key);
}

void StoreScreen::MouseDownDispatch(int mouseX, int mouseY, int clickCount)
{
    Tavo::Dialog::MouseDownDispatch(mouseX, mouseY, clickCount);
    // A click during a scripted talk is used up by it, even over an item, so one click cannot both
    // advance the talk and buy.
    if (mBubbleClickToContinue)
    {
        AdvanceScriptedTalk();
        return;
    }
    if (mStoreTime < kHoverStoreTime || mHatchTimer > 0 || mWaitForDialog)
        return;
    for (int32_t slot = 0; slot < kSlotsPerPage; ++slot)
    {
        const int32_t item = GetStoreItemType(mPage, slot);
        if (item == STORE_ITEM_NONE)
            continue;
        const int32_t left = SlotX(slot);
        const int32_t top = SlotY(slot);
        if (mouseX >= left && mouseX < left + 50 && mouseY >= top && mouseY < top + 87)
        {
            // The slot under the pointer ends the search whether or not its item can be bought.
            if (IsBuyable(item))
                PurchaseItem(item);
            return;
        }
    }
}

void StoreScreen::GetClickAreas(std::vector<Tavo::ClickArea>& areas) const
{
    // These conditions and the 50 by 87 box must match MouseDownDispatch, or areas would be
    // reported where a click does nothing. The positions here are absolute, while the click
    // handler's are relative to the dialog.
    if (!visible || mBubbleClickToContinue || mStoreTime < kHoverStoreTime || mHatchTimer > 0 || mWaitForDialog)
        return;
    const Tavo::Point at = GetAbsPos();
    for (int32_t slot = 0; slot < kSlotsPerPage; ++slot)
    {
        const int32_t item = GetStoreItemType(mPage, slot);
        if (item == STORE_ITEM_NONE || !IsBuyable(item))
            continue;
        Tavo::ClickArea area;
        area.rect = Tavo::Rect{at.x + SlotX(slot), at.y + SlotY(slot), 50, 87};
        area.id = int(item);
        areas.push_back(std::move(area));
    }
}

void StoreScreen::ButtonPress(int id)
{
    // The arrows stay silent on the press because ButtonDepress plays the hatch sound for them.
    if (id != STORE_BUTTON_PREV && id != STORE_BUTTON_NEXT)
        mHost.PlaySample(SOUND_BUTTONCLICK);
}

void StoreScreen::ButtonDepress(int id)
{
    if (id == STORE_BUTTON_BACK)
    {
        result = kClosedResult;
        return;
    }
    if (id != STORE_BUTTON_PREV && id != STORE_BUTTON_NEXT)
        return;
    StartCarAnimation(kPageHatchUpdates);
    mHost.PlaySample(SOUND_HATCHBACK_CLOSE);
    mBubbleCountdown = 0;
    mHost.GuideStopTalking();
    EnableButtons(false);
    // Page 0 is always shown, so the walk ends.
    const int32_t step = id == STORE_BUTTON_PREV ? kNumPages - 1 : 1;
    do
    {
        mPage = (mPage + step) % kNumPages;
    } while (!IsPageShown(mPage));
}

int32_t StoreScreen::WaitForMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                                    const std::string& footer, int32_t buttonMode)
{
    // The flag is up for the whole wait, so clicks and hover on the shelves are ignored and a
    // second purchase cannot start inside the first.
    mWaitForDialog = true;
    const int32_t answer = mHost.WaitForMessage(dialogId, header, lines, footer, buttonMode);
    mWaitForDialog = false;
    return answer;
}

void StoreScreen::PurchaseItem(int32_t item)
{
    PlayerProfile* profile = mHost.GetProfile();
    mHost.SetCursorSlot(kCursorArrow);
    mBubbleCountdown = 0;
    mHost.GuideStopTalking();
    if (profile == nullptr)
        return;
    const int32_t cost = GetItemCost(item);
    if (profile->mMoney < cost)
    {
        WaitForMessage(DIALOG_STORE_MESSAGE, mHost.GetString("NOT_ENOUGH_MONEY", "Not enough money"),
                       mHost.GetString("CANNOT_AFFORD_ITEM",
                                       "You can't afford this item yet. Earn more coins by killing zombies!"),
                       "[DIALOG_BUTTON_OK]", Tavo::BUTTONS_FOOTER);
        return;
    }
    const bool plant = item >= STORE_ITEM_POTTED_MARIGOLD_1 && item <= STORE_ITEM_POTTED_MARIGOLD_3;
    ZenGarden* garden = mHost.GetZenGarden();
    // The yes answer comes back as 1000, the same value as kClosedResult; any other answer leaves
    // without charge.
    if (WaitForMessage(DIALOG_STORE_MESSAGE_3, mHost.GetString("BUY_ITEM_HEADER", "Buy this item?"),
                       mHost.GetString("BUY_ITEM", "Are you sure you want to buy this item?"), "",
                       Tavo::BUTTONS_YES_NO) != kClosedResult)
        return;
    if (mHost.IsShuttingDown())
        return;
    // The garden may have filled while the question was open; a refused plant costs nothing.
    if (plant && (garden == nullptr || garden->IsZenGardenFull(true)))
    {
        LogFormatted("Store: the garden has no room for the marigold; nothing is charged");
        return;
    }
    // The plant is handed over before any money is taken, and before MakeDisplayPlant below rolls
    // the next one.
    if (plant && !garden->AddPottedPlant(mPottedPlantSpecs))
    {
        LogFormatted("Store: the garden refused the marigold; nothing is charged");
        return;
    }
    profile->mMoney = std::clamp(profile->mMoney - cost, 0, PlayerProfile::kMaxMoney);
    // A reference into the profile, so each case writes the purchase record directly. What the
    // number means depends on the item: a day, a time, a count or a plain 1.
    int32_t& value = profile->mPurchases[item];
    bool seedSlotsChanged = false;
    switch (item)
    {
    case STORE_ITEM_POTTED_MARIGOLD_1:
    case STORE_ITEM_POTTED_MARIGOLD_2:
    case STORE_ITEM_POTTED_MARIGOLD_3:
        MakeDisplayPlant();
        value = GetDayNumber(mHost.GetCurrentTime());
        break;
    case STORE_ITEM_FERTILIZER:
    case STORE_ITEM_BUG_SPRAY:
        // The first purchase lifts a 0 to 1000 and then adds five, giving 1005; the next gives
        // 1010.
        value = std::max(value, kConsumableBase) + 5;
        break;
    case STORE_ITEM_TREE_FOOD:
        value = std::max(value, kConsumableBase) + 1;
        break;
    case STORE_ITEM_RAKE:
        value = 3;
        break;
    case STORE_ITEM_SNORVEL_THE_SNAIL:
    {
        const int64_t now = mHost.GetCurrentTime();
        // A clock reading of 0 is stored as 1, so the snail's entry does not look the same as one
        // that was never written.
        value = now == 0 ? 1 : int32_t(now);
        break;
    }
    case STORE_ITEM_PACKET_UPGRADE:
        // The old value is brought into 0 to 4 before one is added, so a damaged record cannot
        // push the count past 5.
        value = std::clamp(value, 0, kMaxUpgrades) + 1;
        seedSlotsChanged = true;
        break;
    case STORE_ITEM_TREE_OF_WISDOM:
        value = 1;
        profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] = 1;
        break;
    default:
        value = 1;
        break;
    }
    // Written at once, so that a crash in a dialog below loses nothing that was paid for.
    mHost.SaveProfile();
    LogFormatted("Store: item {} bought for {} coins, {} left", item, cost, profile->mMoney);

    if (item == STORE_ITEM_PACKET_UPGRADE)
    {
        // The count goes in as digits; the text itself is never used as a format.
        std::string text = mHost.GetString("NOW_YOU_CAN_CHOOSE_X_SEEDS",
                                           "Now you can choose to take %d seeds with you per level!");
        if (const size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(value + 6));
        WaitForMessage(DIALOG_STORE_MESSAGE_2, mHost.GetString("MORE_SLOTS", "More slots!"), text,
                       "[DIALOG_BUTTON_OK]", Tavo::BUTTONS_FOOTER);
        if (mHost.IsShuttingDown())
            return;
    }
    else if (item == STORE_ITEM_TREE_OF_WISDOM)
    {
        if (WaitForMessage(DIALOG_STORE_MESSAGE_3, "[VISIT_TREE_HEADER]", "[VISIT_TREE_BODY]", "",
                           Tavo::BUTTONS_YES_NO) == kClosedResult &&
            !mHost.IsShuttingDown())
        {
            // The opener reads this flag after the dialog closes. Setting the result does not
            // leave this method, so the steps below still run and are saved.
            mGoToTreeNow = true;
            result = kClosedResult;
        }
        if (mHost.IsShuttingDown())
            return;
    }
    else if (item == STORE_ITEM_FIRSTAID)
    {
        mHost.GuideTalkIndex(kFirstAidTalk);
        mBubbleCountdown = kIdleRemarkHold;
        mBubbleClickToContinue = false;
    }

    mHost.UpdateAfterPurchase(seedSlotsChanged);
    // Only an item up to the imitater can complete the plant set, so other purchases skip the
    // check. The loop stops at the first seed type that is missing.
    if (item <= STORE_ITEM_PLANT_IMITATER)
    {
        bool all = true;
        for (int32_t seed = 0; seed <= kLastSeedType && all; ++seed)
            all = mHost.HasSeedType(seed);
        if (all)
        {
            mHost.GrantAchievement(kAllPlantsAchievement, true);
            mHost.GuideTalkIndex(kAllPlantsTalk);
            mBubbleCountdown = kIdleRemarkHold;
            mBubbleClickToContinue = false;
        }
    }
    // A second save, so that changes made to the profile since the first one are kept too.
    mHost.SaveProfile();
}
