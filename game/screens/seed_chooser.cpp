/*
 * Lets the player fill the board's seed bank: each plant type has a record in mChosenSeeds, and a
 * click sends its packet flying between the chooser grid and a bank slot. FlyToBank and SendBack
 * start the flights and change mSeedsInBank at take-off; Update advances mSeedChooserAge, moves
 * the packets by it, and LandSeed settles them and lowers mSeedsInFlight. A press first lands what
 * is still flying, and the menu, start, almanac and store buttons act on release through
 * ButtonDepress. The same Update also runs a timed look at the board, during which picking is
 * blocked.
 */
#include "game/screens/seed_chooser.h"

#include "effects/core/curves.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/rect.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/data/game_mode.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"
#include "game/services/image_size.h"
#include "game/screens/seed_chooser_host.h"
#include "game/services/tool_tip.h"

namespace
{
constexpr int32_t kImitaterButtonX = 464;
constexpr int32_t kImitaterButtonY = 515;
constexpr int32_t kStoreItemGatlingPea = 0;
constexpr int32_t kStoreItemImitater = 8;
constexpr int32_t kClickToContinueAdvice = 62;
constexpr int32_t kClickToContinueStyle = 8;
// The look runs on mViewZiroTimer: the board slides in up to 100, the view holds up to 250 and
// slides back up to 350. The timer stops at 250 until EndViewZiroHold pushes it to 251.
constexpr int32_t kViewZiroHoldTime = 250;
constexpr int32_t kViewZiroEndTime = 350;
constexpr int32_t kArrowCursor = 0;
constexpr int32_t kHandCursor = 1;
constexpr int32_t kLeftClick = 1;
constexpr Tavo::Color kGreyLabel{64, 64, 64, 255};
constexpr Tavo::Color kWhiteLabel{255, 255, 255, 255};
constexpr Tavo::Color kSmallButtonLabel{42, 42, 90, 255};
constexpr int32_t kChooserTune = MUSIC_TUNE_CHOOSE_SEEDS;
constexpr int32_t kChooserTuneOrder = 122;
constexpr int32_t kTreeOfWisdomMode = GAMEMODE_TREE_OF_WISDOM;

// A button of the chooser's small image look ("[VIEW_ZIRO]", almanac, store).
std::unique_ptr<GameButton> MakeSmallButton(int32_t id, const char* label, int32_t x, int32_t y,
                                            Tavo::Widget* parent)
{
    auto button = std::make_unique<GameButton>(id);
    button->SetLabel(label);
    button->mX = x;
    button->mY = y;
    button->mWidth = ImageWidth(IMAGE_SEEDCHOOSER_BUTTON2);
    button->mHeight = ImageHeight(IMAGE_SEEDCHOOSER_BUTTON2);
    button->mButtonImage = IMAGE_SEEDCHOOSER_BUTTON2;
    button->mOverImage = IMAGE_SEEDCHOOSER_BUTTON2_GLOW;
    button->mDownImage = IMAGE_SEEDCHOOSER_BUTTON2_GLOW;
    // The button receives its own duplicate, so the shared font stays with its owner. When the
    // font is not loaded, mFont is left as it was.
    if (FONT_FENWABEX12 != nullptr)
        button->mFont.reset(FONT_FENWABEX12->Duplicate());
    button->mColors[0] = kSmallButtonLabel;
    button->mColors[1] = kSmallButtonLabel;
    button->mTextOffsetY = 1;
    button->mParent = parent;
    return button;
}
} // namespace

SeedChooserScreen::SeedChooserScreen(SeedChooserHost& host) : mHost(host), mBoard(host.GetBoard())
{
    clip = false;
    mToolTip = MakeToolTip();
    mToolTip->mMaxWidth = mHost.GetInteger("SEED_CHOOSER_SCREEN_TOOL_TIP_MAX_LINE_WIDTH", 0);
    // The buttons must exist before the loop below: the imitater's position is read from
    // mImitaterButton, not from the grid.
    MakeButtons();

    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        ChosenSeed& seed = mChosenSeeds[i];
        seed.mSeedType = i;
        GetSeedPositionInChooser(i, seed.mX, seed.mY);
        // Start, end and current position are equal while a packet rests. The imitater starts
        // hidden, because its button stands in for it until it is picked.
        seed.mStartX = seed.mEndX = seed.mX;
        seed.mStartY = seed.mEndY = seed.mY;
        seed.mSeedState = i == IMITATER ? SEED_PACKET_HIDDEN : SEED_IN_CHOOSER;
        seed.mImitaterType = SEED_NONE;
    }

    if (mBoard != nullptr && mBoard->mCutScene->IsSurvivalRepick())
    {
        // Recharge is filed under the plant type, not the slot: type 3 waiting in slot 5 goes to
        // mChosenSeeds[3], so the packet keeps its recharge whichever slot it is picked into next.
        // The bank's count is cleared only after the loop, which is bounded by it.
        SeedBank& bank = *mBoard->mSeedBank;
        for (int32_t i = 0; i < bank.mNumPackets && i < kNumSeedPackets; ++i)
        {
            const SeedPacket& packet = bank.mSeedPackets[i];
            // Only the plant types the chooser keeps records of carry their recharge over.
            if (packet.mSeedType < 0 || packet.mSeedType >= kNumChooserSeeds)
                continue;
            ChosenSeed& seed = mChosenSeeds[packet.mSeedType];
            seed.mRefreshing = packet.mRefreshing;
            seed.mRefreshCounter = packet.mRefreshCounter;
        }
        bank.mNumPackets = 0;
    }

    if (mHost.GetGameMode() == GAMEMODE_SEEING_STARS)
    {
        // The starfruit is put straight into slot 0 without a flight, so mSeedsInFlight stays 0.
        // Setting mSeedsInBank to 1 makes the next pick take slot 1. GetBankSlotPosition reads the
        // board, so this mode needs one.
        ChosenSeed& star = mChosenSeeds[STARFRUIT];
        GetBankSlotPosition(0, star.mX, star.mY);
        star.mStartX = star.mEndX = star.mX;
        star.mStartY = star.mEndY = star.mY;
        star.mSeedState = SEED_IN_BANK;
        star.mSeedIndexInBank = 0;
        mSeedsInBank = 1;
    }
    if (IsGuideReplay())
        GuidePickSeeds();
    // Comes last because it reads the imitater record's state, which the steps above must have
    // set.
    UpdateImitaterButton();
}

SeedChooserScreen::~SeedChooserScreen() = default;

void SeedChooserScreen::MakeButtons()
{
    mStartButton = std::make_unique<GameButton>(SEED_CHOOSER_BUTTON_START);
    mStartButton->SetLabel("[LETS_ROCK_BUTTON]");
    mStartButton->mX = 154;
    mStartButton->mY = 545;
    mStartButton->mWidth = 156;
    mStartButton->mHeight = 42;
    mStartButton->mButtonImage = IMAGE_SEEDCHOOSER_BUTTON;
    mStartButton->mDisabledImage = IMAGE_SEEDCHOOSER_BUTTON_DISABLED;
    mStartButton->mOverOverlayImage = IMAGE_SEEDCHOOSER_BUTTON_GLOW;
    if (FONT_DERADAVOZIRIDIZ18YELLOW != nullptr)
        mStartButton->mFont.reset(FONT_DERADAVOZIRIDIZ18YELLOW->Duplicate());
    mStartButton->mColors[1] = kWhiteLabel;
    mStartButton->mTextOffsetY = -1;
    // Start stays disabled until the bank is full. The call also greys mColors[0], while
    // mColors[1] keeps the white given above.
    SetStartEnabled(false);

    mViewZiroButton = MakeSmallButton(SEED_CHOOSER_BUTTON_VIEW_ZIRO, "[VIEW_ZIRO]", 22, 561, this);
    mAlmanacButton = MakeSmallButton(SEED_CHOOSER_BUTTON_ALMANAC, "[ALMANAC_BUTTON]", 560, 572, this);
    mStoreButton = MakeSmallButton(SEED_CHOOSER_BUTTON_STORE, "[SHOP_BUTTON]", 680, 572, this);

    mMenuButton = std::make_unique<GameButton>(SEED_CHOOSER_BUTTON_MENU);
    mMenuButton->SetLabel("[MENU_BUTTON]");
    mMenuButton->mDrawStoneButton = true;
    mMenuButton->mX = 681;
    mMenuButton->mY = -10;
    mMenuButton->mWidth = 117;
    mMenuButton->mHeight = 46;

    mImitaterButton = std::make_unique<GameButton>(SEED_CHOOSER_BUTTON_IMITATER);
    mImitaterButton->mX = kImitaterButtonX;
    mImitaterButton->mY = kImitaterButtonY;
    mImitaterButton->mWidth = ImageWidth(IMAGE_IMITATERSEED);
    mImitaterButton->mHeight = ImageHeight(IMAGE_IMITATERSEED);
    mImitaterButton->mButtonImage = IMAGE_IMITATERSEED;
    mImitaterButton->mOverImage = IMAGE_IMITATERSEED;
    mImitaterButton->mDownImage = IMAGE_IMITATERSEED;
    mImitaterButton->mDisabledImage = IMAGE_IMITATERSEEDDISABLED;
    mImitaterButton->mParent = this;

    // The look at the board is offered only when seeds are picked again in survival. The button is
    // both hidden and disabled otherwise, so UpdateViewZiro can rely on a board being there.
    const bool repick = mBoard != nullptr && mBoard->mCutScene->IsSurvivalRepick();
    mViewZiroButton->mHidden = !repick;
    mViewZiroButton->mDisabled = !repick;
    const PlayerProfile* profile = mHost.GetProfile();
    const bool finished = profile != nullptr && profile->HasFinishedAdventure();
    // Finishing the adventure opens both buttons; before that the level decides. A player at level
    // 20 sees the almanac (15 or more) but not the store (25 or more), and without a profile both
    // are hidden.
    const bool almanac = profile != nullptr && (finished || profile->mLevel >= 15);
    const bool store = profile != nullptr && (finished || profile->mLevel >= 25);
    mAlmanacButton->mHidden = !almanac;
    mAlmanacButton->mDisabled = !almanac;
    mStoreButton->mHidden = !store;
    mStoreButton->mDisabled = !store;
}

bool SeedChooserScreen::IsGuideReplay() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    return mHost.GetGameMode() == GAMEMODE_ADVENTURE && profile != nullptr && profile->HasFinishedAdventure();
}

int32_t SeedChooserScreen::NumBankSlots() const
{
    return mBoard != nullptr ? mBoard->mSeedBank->mNumPackets : 0;
}

// Packets still flying to the bank count too, because FlyToBank raises mSeedsInBank at take-off.
// Without a board there are 0 slots, so the bank counts as full and no packet can be picked.
bool SeedChooserScreen::IsBankFull() const
{
    return mSeedsInBank >= NumBankSlots();
}

// The answer depends on what the player owns, so a purchase can change it and with it the grid's
// row spacing. Positions computed earlier are then out of date, which is why UpdateAfterPurchase
// places the resting packets again.
bool SeedChooserScreen::HasSixRows() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile != nullptr && (profile->HasFinishedAdventure() || profile->mPurchases[kStoreItemGatlingPea] != 0))
        return true;
    // The spikerock and the cob cannon alone do not open the sixth row.
    for (int32_t seed = TWIN_SUNFLOWER; seed <= GOLD_MAGNET; ++seed)
    {
        if (mHost.HasSeedType(seed))
            return true;
    }
    return false;
}

void SeedChooserScreen::GetSeedPositionInChooser(int32_t seedType, int32_t& x, int32_t& y) const
{
    if (seedType == IMITATER)
    {
        x = mImitaterButton->mX;
        y = mImitaterButton->mY;
        return;
    }
    // The grid has eight columns, and six rows are packed closer together. Type 10 falls in column
    // 2, row 1: x is 22 + 53 * 2 = 128, and y is 123 + 70 = 193 with six rows or 128 + 73 = 201
    // without.
    const int32_t column = seedType % 8;
    const int32_t row = seedType / 8;
    x = 22 + 53 * column;
    y = HasSixRows() ? 123 + 70 * row : 128 + 73 * row;
}

// Subtracts the chooser's own position, because packets are kept in chooser coordinates while the
// bank is placed on the board. A bank at y 10 with the chooser at y 60 gives 10 - 60 + 8 = -42,
// above the chooser's top edge. The result holds only for the chooser's present position, and a
// board is required.
void SeedChooserScreen::GetBankSlotPosition(int32_t slot, int32_t& slotX, int32_t& slotY) const
{
    const SeedBank& bank = *mBoard->mSeedBank;
    slotX = bank.mX + mBoard->GetSeedPacketPositionX(slot) - x;
    slotY = bank.mY - y + 8;
}

// Finds the first packet under the point in type order, so where two overlap, as they may in
// flight, the lower type wins. UpdateCursor and GetClickAreas repeat the same ownership and hidden
// tests; a change here belongs there as well.
int32_t SeedChooserScreen::SeedHitTest(int32_t pointX, int32_t pointY) const
{
    if (!mouseVisible)
        return SEED_NONE;
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        const ChosenSeed& seed = mChosenSeeds[i];
        if (!mHost.HasSeedType(i) || seed.mSeedState == SEED_PACKET_HIDDEN)
            continue;
        if (Tavo::Rect{seed.mX, seed.mY, kPacketWidth, kPacketHeight}.Contains(pointX, pointY))
            return i;
    }
    return SEED_NONE;
}

// The label colour goes with the flag, so every change of the start button's state should pass
// through here.
void SeedChooserScreen::SetStartEnabled(bool enabled)
{
    mStartButton->mDisabled = !enabled;
    mStartButton->mColors[0] = enabled ? kWhiteLabel : kGreyLabel;
}

void SeedChooserScreen::UpdateImitaterButton()
{
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr || profile->mPurchases[kStoreItemImitater] == 0)
    {
        mImitaterButton->mHidden = true;
        mImitaterButton->mDisabled = true;
        return;
    }
    mImitaterButton->mHidden = false;
    // The button works only while the imitater's record is hidden, that is, neither banked nor
    // flying. This allows one imitater at a time; LandSeed enables the button again once the
    // packet has returned.
    mImitaterButton->mDisabled = mChosenSeeds[IMITATER].mSeedState != SEED_PACKET_HIDDEN;
}

// Puts resting packets where the present layout and bank want them. Flying and hidden ones are
// passed over; ButtonDepress opens the store only when nothing is in flight.
void SeedChooserScreen::UpdateAfterPurchase()
{
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        ChosenSeed& seed = mChosenSeeds[i];
        if (seed.mSeedState == SEED_IN_BANK)
            GetBankSlotPosition(seed.mSeedIndexInBank, seed.mX, seed.mY);
        else if (seed.mSeedState == SEED_IN_CHOOSER)
            GetSeedPositionInChooser(i, seed.mX, seed.mY);
        else
            continue;
        seed.mStartX = seed.mEndX = seed.mX;
        seed.mStartY = seed.mEndY = seed.mY;
    }
    // The slot count may have changed: with six packets picked and seven slots now, the bank is no
    // longer full and start is greyed again.
    SetStartEnabled(IsBankFull());
    UpdateImitaterButton();
}

// The caller must have checked that the bank has room and that this packet is at rest, since the
// slot is claimed here without a test.
void SeedChooserScreen::FlyToBank(ChosenSeed& seed)
{
    seed.mTimeStartMotion = mSeedChooserAge;
    seed.mTimeEndMotion = mSeedChooserAge + kPickFlightUpdates;
    seed.mStartX = seed.mX;
    seed.mStartY = seed.mY;
    // The old count is the index of the first free slot, so it is read before it is raised: with
    // three packets banked, the new one flies to slot 3 and the count becomes 4.
    GetBankSlotPosition(mSeedsInBank, seed.mEndX, seed.mEndY);
    seed.mSeedState = SEED_FLYING_TO_BANK;
    seed.mSeedIndexInBank = mSeedsInBank;
    ++mSeedsInBank;
    ++mSeedsInFlight;
    mToolTip->mVisible = false;
    mToolTipSeed = SEED_NONE;
    mHost.PlaySample(SOUND_TAP);
    // The last pick enables start already at take-off. ButtonDepress still refuses it until the
    // packet has landed, which the next mouse press brings about at once.
    if (IsBankFull())
        SetStartEnabled(true);
}

// Closes the gap the packet leaves. With five banked and slot 1 sent back, the packets in slots 2,
// 3 and 4 fly to 1, 2 and 3, mSeedsInBank drops to 4 and mSeedsInFlight rises by 4. Packets must
// be at rest beforehand: one already in flight would be counted twice and land only once.
void SeedChooserScreen::SendBack(ChosenSeed& seed)
{
    const int32_t slots = NumBankSlots();
    // Slots are taken in rising order, so a packet moves into a slot whose own packet has already
    // been dealt with. In falling order, the packet moved from slot 4 to 3 would share index 3
    // with the one still to be looked up.
    for (int32_t slot = seed.mSeedIndexInBank + 1; slot < slots; ++slot)
    {
        // A slot that holds no record (a packet the player does not own) has nothing to move.
        const int32_t later = FindSeedInBank(slot);
        if (later == SEED_NONE)
            continue;
        ChosenSeed& shifted = mChosenSeeds[later];
        shifted.mTimeStartMotion = mSeedChooserAge;
        shifted.mTimeEndMotion = mSeedChooserAge + kShiftFlightUpdates;
        shifted.mStartX = shifted.mX;
        shifted.mStartY = shifted.mY;
        GetBankSlotPosition(slot - 1, shifted.mEndX, shifted.mEndY);
        shifted.mSeedState = SEED_FLYING_TO_BANK;
        shifted.mSeedIndexInBank = slot - 1;
        ++mSeedsInFlight;
    }
    seed.mTimeStartMotion = mSeedChooserAge;
    seed.mTimeEndMotion = mSeedChooserAge + kPickFlightUpdates;
    seed.mStartX = seed.mX;
    seed.mStartY = seed.mY;
    GetSeedPositionInChooser(seed.mSeedType, seed.mEndX, seed.mEndY);
    seed.mSeedState = SEED_FLYING_TO_CHOOSER;
    // Reset only after the loop, which starts from this index.
    seed.mSeedIndexInBank = 0;
    --mSeedsInBank;
    ++mSeedsInFlight;
    mToolTip->mVisible = false;
    SetStartEnabled(false);
    mHost.PlaySample(SOUND_TAP);
}

// Call it once for each flight: it lowers mSeedsInFlight without checking that the packet is
// flying, and a wrong count would block ButtonDepress or let it act too early.
void SeedChooserScreen::LandSeed(ChosenSeed& seed)
{
    seed.mX = seed.mEndX;
    seed.mY = seed.mEndY;
    seed.mTimeStartMotion = 0;
    seed.mTimeEndMotion = 0;
    --mSeedsInFlight;
    if (seed.mSeedState == SEED_FLYING_TO_BANK)
    {
        seed.mSeedState = SEED_IN_BANK;
        return;
    }
    seed.mSeedState = SEED_IN_CHOOSER;
    if (seed.mSeedType == IMITATER)
    {
        // The imitater has no place in the grid, so it vanishes on arrival and forgets the plant
        // it copied. The state must be hidden before UpdateImitaterButton runs, or the button
        // would stay disabled.
        seed.mSeedState = SEED_PACKET_HIDDEN;
        seed.mImitaterType = SEED_NONE;
        UpdateImitaterButton();
    }
}

void SeedChooserScreen::UpdateFlights()
{
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        ChosenSeed& seed = mChosenSeeds[i];
        if (!mHost.HasSeedType(i))
            continue;
        if (seed.mSeedState != SEED_FLYING_TO_BANK && seed.mSeedState != SEED_FLYING_TO_CHOOSER)
            continue;
        seed.mX = CurveAnimateInt(seed.mTimeStartMotion, seed.mTimeEndMotion, mSeedChooserAge, seed.mStartX,
                                  seed.mEndX, CURVE_EASE_IN_OUT);
        seed.mY = CurveAnimateInt(seed.mTimeStartMotion, seed.mTimeEndMotion, mSeedChooserAge, seed.mStartY,
                                  seed.mEndY, CURVE_EASE_IN_OUT);
        // LandSeed writes the exact end position, so the packet rests on its target whatever the
        // curve gave for the last step.
        if (mSeedChooserAge >= seed.mTimeEndMotion)
            LandSeed(seed);
    }
}

// Ends the flights at once instead of waiting for their time, leaving mSeedsInFlight at 0 for
// packets the player owns.
void SeedChooserScreen::LandFlyingSeeds()
{
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        ChosenSeed& seed = mChosenSeeds[i];
        if (mHost.HasSeedType(i) &&
            (seed.mSeedState == SEED_FLYING_TO_BANK || seed.mSeedState == SEED_FLYING_TO_CHOOSER))
            LandSeed(seed);
    }
}

void SeedChooserScreen::Update()
{
    Tavo::Widget::Update();
    mLastMouseX = mHost.GetMouseX();
    mLastMouseY = mHost.GetMouseY();
    // The age advances before the flights are computed from it. The flights come before the tool
    // tip and the cursor, which therefore see this update's packet positions.
    ++mSeedChooserAge;
    if (mToolTip->mWarningFlashCounter > 0)
        --mToolTip->mWarningFlashCounter;
    UpdateFlights();
    UpdateToolTip();
    for (GameButton* button : {mStartButton.get(), mViewZiroButton.get(), mStoreButton.get(), mAlmanacButton.get(),
                               mMenuButton.get(), mImitaterButton.get()})
        button->Update();
    if (mViewZiro != 0)
        UpdateViewZiro();
    UpdateCursor();
    MarkDirty();
}

bool SeedChooserScreen::IsViewZiroHolding() const
{
    return mViewZiro != 0 && mViewZiroTimer > 100 && mViewZiroTimer <= kViewZiroHoldTime;
}

// Works only from 101 to 250, so a click or key during either slide has no effect. Jumping to 251
// skips the rest of the hold and gets the timer past 250, where it would otherwise stand still.
void SeedChooserScreen::EndViewZiroHold()
{
    if (IsViewZiroHolding())
        mViewZiroTimer = kViewZiroHoldTime + 1;
}

bool SeedChooserScreen::IsChooserVisible() const
{
    return visible;
}

bool SeedChooserScreen::ChooserContains(int32_t px, int32_t py) const
{
    return Contains(px, py);
}

bool SeedChooserScreen::IsMouseOverSideButton() const
{
    return mStoreButton->IsMouseOver() || mAlmanacButton->IsMouseOver() || mImitaterButton->IsMouseOver();
}

bool SeedChooserScreen::HasStoreOrAlmanacButton() const
{
    return !(mStoreButton->mHidden && mAlmanacButton->mHidden);
}

bool SeedChooserScreen::HasImitaterButton() const
{
    return !mImitaterButton->mHidden;
}

// This flag gates more than the mouse: with it off, SeedHitTest finds nothing, ButtonDepress
// ignores every id, and GetClickAreas lists no packets.
void SeedChooserScreen::SetChooserMouseVisible(bool isVisible)
{
    mouseVisible = isVisible;
}

void SeedChooserScreen::MoveChooserTo(int32_t newY)
{
    Move(0, newY);
}

GameButton& SeedChooserScreen::GetChooserMenuButton()
{
    return *mMenuButton;
}

void SeedChooserScreen::FocusChooser(Tavo::WidgetManager& manager)
{
    manager.SetFocus(this);
}

void SeedChooserScreen::BringChooserToFront()
{
    if (parent != nullptr)
        parent->BringToFront(this);
}

void SeedChooserScreen::UpdateViewZiro()
{
    const int32_t t = mViewZiroTimer;
    // At 250 the timer stands still, so the view lasts until the player ends it.
    if (t != kViewZiroHoldTime)
        ++mViewZiroTimer;
    // The test uses the value before the increment, which is 99 only once in each look, so the
    // message is requested as the timer reaches 100, at the end of the slide.
    if (t == 99)
    {
        // Shown each time the player looks at the ziro, not once per level.
        mBoard->mAdviceShownFlags[kClickToContinueAdvice] = false;
        mBoard->DisplayAdvice("[CLICK_TO_CONTINUE]", kClickToContinueStyle, kClickToContinueAdvice);
    }
    const int32_t n = mViewZiroTimer;
    // The distance the board travels: with a board 800 wide, 1180 - 800 = 380, so it slides from x
    // -380 to 0 and later back. The chooser moves only in the first 40 steps and in the last 40,
    // from 310 to 350.
    const int32_t span = 1180 - mBoard->width;
    const int32_t rest = kHiddenY - ImageHeight(IMAGE_SEEDCHOOSER_BACKGROUND);
    if (n <= 100)
    {
        mBoard->Move(-CurveAnimateInt(0, 100, n, span, 0, CURVE_EASE_IN_OUT), 0);
        Move(0, CurveAnimateInt(0, 40, n, rest, kHiddenY, CURVE_EASE_IN_OUT));
    }
    else if (n <= kViewZiroHoldTime)
    {
        mBoard->Move(0, 0);
        Move(0, kHiddenY);
    }
    else if (n <= kViewZiroEndTime)
    {
        // Clears the message only if it is this one, so other advice shown meanwhile is kept.
        if (mBoard->mAdviceShown == kClickToContinueAdvice)
            mBoard->ClearMessage();
        mBoard->Move(-CurveAnimateInt(kViewZiroHoldTime, kViewZiroEndTime, n, 0, span, CURVE_EASE_IN_OUT), 0);
        Move(0, CurveAnimateInt(310, kViewZiroEndTime, n, kHiddenY, rest, CURVE_EASE_IN_OUT));
    }
    else
    {
        // Reached at 351. The menu button, disabled when the look began, works again from here.
        mViewZiro = 0;
        mViewZiroTimer = 0;
        mMenuButton->mDisabled = false;
    }
}

void SeedChooserScreen::UpdateCursor()
{
    // With a dialog open or a shovel tutorial running, the cursor is left as it is rather than
    // reset to the arrow.
    if (mHost.GetDialogCount() > 0 || mBoard == nullptr)
        return;
    const int32_t tutorial = mBoard->mTutorialState;
    if (tutorial == TUTORIAL_SHOVEL_PICKUP || tutorial == TUTORIAL_SHOVEL_DIG || tutorial == TUTORIAL_SHOVEL_KEEP_DIGGING)
        return;
    int32_t cursor = kArrowCursor;
    if (mouseVisible && mViewZiro == 0)
    {
        int32_t over = SEED_NONE;
        for (int32_t i = 0; i < kNumChooserSeeds; ++i)
        {
            const ChosenSeed& seed = mChosenSeeds[i];
            if (!mHost.HasSeedType(i) || seed.mSeedState == SEED_PACKET_HIDDEN)
                continue;
            if (!Tavo::Rect{seed.mX, seed.mY, kPacketWidth, kPacketHeight}.Contains(mLastMouseX, mLastMouseY))
                continue;
            // The guide's packets cannot be taken: the first packet under the pointer decides.
            if (!(seed.mSeedState == SEED_IN_BANK && seed.mGuidePicked))
                over = i;
            break;
        }
        // Buttons are tried only when no packet that can be taken lies under the pointer. During a
        // look both tests are skipped and the arrow stays.
        if (over >= 0 && !IsSeedForbidden(over))
        {
            cursor = kHandCursor;
        }
        else
        {
            for (const GameButton* button : {mStartButton.get(), mViewZiroButton.get(), mStoreButton.get(),
                                             mAlmanacButton.get(), mMenuButton.get(), mImitaterButton.get()})
            {
                if (button->IsMouseOver())
                    cursor = kHandCursor;
            }
        }
    }
    mHost.SetCursorSlot(cursor);
}

void SeedChooserScreen::MouseDownDispatch(int pointX, int pointY, int clickCode)
{
    Tavo::Widget::MouseDownDispatch(pointX, pointY, clickCode);
    // Landing comes first because ButtonDepress refuses to act during a flight and SendBack needs
    // the packets at rest. A quick second click thus works on settled slots instead of being lost.
    if (mSeedsInFlight > 0)
        LandFlyingSeeds();
    if (mViewZiro != 0)
    {
        EndViewZiroHold();
        return;
    }
    // This button and the imitater's act on the press; the next group only plays its sound here
    // and acts in MouseUpDispatch.
    if (mViewZiroButton->IsMouseOver())
    {
        mHost.PlaySample(SOUND_TAP);
        ButtonDepress(SEED_CHOOSER_BUTTON_VIEW_ZIRO);
        return;
    }
    if (mMenuButton->IsMouseOver())
    {
        mHost.PlaySample(SOUND_GRAVEBUTTON);
        return;
    }
    if (mStartButton->IsMouseOver() || mAlmanacButton->IsMouseOver() || mStoreButton->IsMouseOver())
    {
        mHost.PlaySample(SOUND_TAP);
        return;
    }
    if (mImitaterButton->IsMouseOver())
    {
        // An imitater needs a free slot like any other packet, so its dialog does not open for a
        // full bank.
        if (IsBankFull())
            return;
        mHost.PlaySample(SOUND_TAP);
        mHost.OpenImitaterDialog(*this);
        return;
    }
    if (MouseDownOnPreviewZombie(pointX, pointY))
        return;

    const int32_t hit = SeedHitTest(pointX, pointY);
    if (hit == SEED_NONE || IsSeedForbidden(hit))
        return;
    ChosenSeed& seed = mChosenSeeds[hit];
    if (seed.mSeedState == SEED_IN_CHOOSER)
    {
        if (!IsBankFull())
            FlyToBank(seed);
    }
    else if (seed.mSeedState == SEED_IN_BANK)
    {
        // A packet the guide picked cannot be sent back: the player hears the buzzer, and the tool
        // tip's warning counter starts, which Update counts down.
        if (seed.mGuidePicked)
        {
            mHost.PlaySample(SOUND_BUZZER);
            mToolTip->mWarningFlashCounter = kGuideWarningBlink;
        }
        else
        {
            SendBack(seed);
        }
    }
}

// Opens the almanac at the type of a clicked street zombie. A true result means the click is used
// up, and the caller must not go on to test packets.
bool SeedChooserScreen::MouseDownOnPreviewZombie(int32_t pointX, int32_t pointY)
{
    // The almanac opens once the player may read it.
    constexpr int32_t kAlmanacLevel = 15;
    const PlayerProfile* profile = mHost.GetProfile();
    if (mBoard == nullptr || profile == nullptr ||
        (profile->FinishedAdventure() < 1 && profile->mLevel < kAlmanacLevel))
        return false;
    if (mAlmanacButton->IsMouseOver() || mStoreButton->IsMouseOver())
        return false;
    // The bank and the zombies are in the board's coordinates.
    const int32_t boardX = pointX + x - mBoard->x;
    const int32_t boardY = pointY + y - mBoard->y;
    const SeedBank& bank = *mBoard->mSeedBank;
    // The bank lies over the board, so a click on it is left for the packets even if a zombie
    // stands behind it.
    if (Tavo::Rect{bank.mX, bank.mY, bank.mWidth, bank.mHeight}.Contains(boardX, boardY))
        return false;
    const Zombie* zombie = mBoard->ZombieHitTest(boardX, boardY);
    if (zombie == nullptr || zombie->mFromWave != kZombieFromWaveStreet || zombie->mZombieType == REDEYED_GARGANTUAR)
        return false;
    const int32_t zombieType = zombie->mZombieType;
    mHost.PlaySample(SOUND_TAP);
    mHost.DoAlmanacDialog(zombieType);
    if (StillCurrent())
        RestoreChooserTune();
    // True also when the chooser is no longer current, so MouseDownDispatch returns without
    // touching its records.
    return true;
}

void SeedChooserScreen::GetClickAreas(std::vector<Tavo::ClickArea>& areas) const
{
    for (const GameButton* button : {mStartButton.get(), mViewZiroButton.get(), mStoreButton.get(),
                                     mAlmanacButton.get(), mMenuButton.get(), mImitaterButton.get()})
        button->AddClickArea(areas);
    // The packets listed are those a click can act on, under the same limits as the click itself.
    // Their rectangles are shifted by the absolute position, since the records hold chooser
    // coordinates.
    if (!visible || !mouseVisible || mViewZiro != 0)
        return;
    const Tavo::Point at = GetAbsPos();
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        const ChosenSeed& seed = mChosenSeeds[i];
        if (!mHost.HasSeedType(i) || seed.mSeedState == SEED_PACKET_HIDDEN || IsSeedForbidden(i) ||
            (seed.mSeedState == SEED_IN_BANK && seed.mGuidePicked))
            continue;
        Tavo::ClickArea area;
        area.rect = Tavo::Rect{at.x + seed.mX, at.y + seed.mY, kPacketWidth, kPacketHeight};
        area.id = int(i);
        areas.push_back(std::move(area));
    }
}

void SeedChooserScreen::MouseUpDispatch(int pointX, int pointY, int clickCode)
{
    Tavo::Widget::MouseUpDispatch(pointX, pointY, clickCode);
    if (clickCode != kLeftClick)
        return;
    // Acts only if the pointer is over the button at release, so a press can be abandoned by
    // moving away. The imitater and the look are absent because the press already handled them.
    if (mMenuButton->IsMouseOver())
        ButtonDepress(SEED_CHOOSER_BUTTON_MENU);
    else if (mStartButton->IsMouseOver())
        ButtonDepress(SEED_CHOOSER_BUTTON_START);
    else if (mAlmanacButton->IsMouseOver())
        ButtonDepress(SEED_CHOOSER_BUTTON_ALMANAC);
    else if (mStoreButton->IsMouseOver())
        ButtonDepress(SEED_CHOOSER_BUTTON_STORE);
}

void SeedChooserScreen::KeyDown(int key)
{
    if (mBoard != nullptr)
        mBoard->CheckTypedPhrases(key);
    // During a look the keys only end the hold, so escape does not open the options then.
    if (mViewZiro != 0)
    {
        if (key == Tavo::kKeyEnter || key == Tavo::kKeyEscape || key == Tavo::kKeySpace)
            EndViewZiroHold();
        return;
    }
    if (key == Tavo::kKeyEscape)
        ButtonDepress(SEED_CHOOSER_BUTTON_MENU);
}

void SeedChooserScreen::KeyChar(char c)
{
    if (mBoard != nullptr)
        mBoard->KeyChar(c);
}

bool SeedChooserScreen::StillCurrent() const
{
    return !mHost.IsShuttingDown() && mHost.GetSeedChooser() == this;
}

void SeedChooserScreen::ButtonDepress(int id)
{
    // One gate for mouse and keyboard: no button acts while packets fly, a look runs or the
    // chooser takes no mouse.
    if (mSeedsInFlight > 0 || mViewZiro != 0 || !mouseVisible)
        return;
    switch (id)
    {
    case SEED_CHOOSER_BUTTON_VIEW_ZIRO:
        mViewZiro = 1;
        mViewZiroTimer = 0;
        mMenuButton->mDisabled = true;
        break;
    case SEED_CHOOSER_BUTTON_ALMANAC:
        mHost.DoAlmanacDialog(-1);
        if (StillCurrent())
            RestoreChooserTune();
        break;
    case SEED_CHOOSER_BUTTON_MENU:
        // The button's state is cleared and the cursor refreshed before the dialog opens, because
        // UpdateCursor does nothing once a dialog is up and the hand would remain.
        mMenuButton->mIsOver = false;
        mMenuButton->mIsDown = false;
        UpdateCursor();
        mHost.DoOptionsDialog();
        break;
    case SEED_CHOOSER_BUTTON_STORE:
    {
        const bool toTree = mHost.VisitStore();
        if (!StillCurrent())
            return;
        if (toTree)
        {
            // The chooser dies with the board: nothing of it is touched after this.
            SeedChooserHost& host = mHost;
            // Both calls go through the local reference, since mHost is a member and goes away
            // with the chooser in KillBoard.
            host.KillBoard();
            host.StartGame(GameMode(kTreeOfWisdomMode), false);
            return;
        }
        RestoreChooserTune();
        break;
    }
    case SEED_CHOOSER_BUTTON_START:
        // A player with five unlocked seeds and six slots could not fill the bank, so start does
        // nothing.
        if (mHost.GetUnlockedSeedCount() < NumBankSlots())
            return;
        OnStartButton();
        break;
    default:
        break;
    }
}

void SeedChooserScreen::RestoreChooserTune()
{
    MusicPlayer* music = mHost.GetMusicPlayer();
    if (music == nullptr)
        return;
    // Through the player's own start, which records the song it plays: the intro's fade lowers and
    // stops that song, and would pass over a tune started behind the player's back.
    music->StartTune(MusicTune(kChooserTune), kChooserTuneOrder);
}
