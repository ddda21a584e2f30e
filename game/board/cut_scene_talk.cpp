/*
 * Carries the guide's talk from one message to the next and applies what certain messages do to
 * the board. AdvanceGuideMessage first settles the message being left, then asks the host for the
 * next one and acts on the number it lands on; when there is none, EndGuideTalk sends the guide
 * off and sets the music. The seed-slot offer leaves this order: it jumps to a reply message or
 * ends the talk itself. Skip runs the same steps with skipping set, so board changes still happen
 * while the offer, the shovel lesson and the scream do not.
 */
#include <algorithm>

#include "effects/core/particle_pools.h"
#include "effects/text/text_table.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene.h"
#include "game/board/cut_scene_host.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"

namespace
{
constexpr int32_t kItemSeedSlot = 21;
constexpr int32_t kItemTreeFood = 28;
// The tree of wisdom's gift: bought, with five in stock.
constexpr int32_t kTreeFoodGift = 1005;
constexpr int32_t kAcceptButton = 1000;
constexpr int32_t kDeclineButton = 1001;
constexpr int32_t kMaxMoney = 99999;
constexpr int32_t kCoinBankShown = 100;
constexpr int32_t kSeedSlotsBeforeUpgrades = 7;
constexpr int32_t kTalkEndFade = 50;
constexpr int32_t kChooseSeedsTune = 6;
constexpr int32_t kChooseSeedsOrder = 122;
constexpr int32_t kGardenTune = 8;
constexpr int32_t kGardenOrder = 221;
constexpr int32_t kNoTune = -1;

// The clamp keeps a fifth or later purchase at 8000. ChooseGuideMessage tests the player's money
// against a second copy of this table, so the two must change together.
int32_t UpgradePrice(int32_t bought)
{
    constexpr int32_t kPrices[] = {75, 500, 2000, 8000};
    return kPrices[std::clamp(bought, 0, 3)];
}
} // namespace

void CutScene::AdvanceGuideMessage(bool skipping)
{
    if (mHost == nullptr)
        return;
    const int32_t message = mHost->GetGuideMessageIndex();
    if (message == -1)
        return;
    Board& board = *mBoard;
    if (message == kShovelTutorialMessage && !skipping)
    {
        // The shovel lesson holds the intro until the board ends it.
        board.SetTutorialState(TUTORIAL_SHOVEL_PICKUP);
        mHost->GuideLeave();
        return;
    }
    if (message == kTreeOfWisdomGiftMessage)
    {
        // 1005 is above the 1000 that ChooseGuideMessage looks for, so once this is set the gift
        // talk is not chosen again.
        if (PlayerProfile* profile = board.mHost.GetProfile())
            profile->mPurchases[kItemTreeFood] = kTreeFoodGift;
        board.mMenuButton->mHidden = false;
        if (board.mSecondButton)
            board.mSecondButton->mHidden = false;
    }
    if (!mHost->GuideTalkNextMessage())
    {
        EndGuideTalk(skipping);
        return;
    }
    const int32_t next = mHost->GetGuideMessageIndex();
    switch (next)
    {
    case 107:
    case 2407:
        for (int32_t col = 0; col < kMaxGridSizeX; ++col)
        {
            for (int32_t row = 0; row < 5; ++row)
                mBoard->AddPlant(col, row, WALL_NUT, SEED_NONE);
        }
        break;
    case 405:
    case 2411:
        mBoard->mChallenge->mShowBowlingLine = 1;
        break;
    case 1503:
    case 1553:
        // A skipped talk passes over the offer and goes on to the host's next message.
        if (!skipping)
            OfferSeedSlotUpgrade(next);
        break;
    case 406:
        RaiseGraveStones();
        break;
    default:
        break;
    }
}

void CutScene::EndGuideTalk(bool skipping)
{
    Board& board = *mBoard;
    mHost->GuideLeave();
    const GameMode mode = board.Mode();
    const bool tunePlays = board.mHost.GetCurrentTune() != kNoTune;
    if (IsAdventureLevel(50))
    {
        mHost->GuidePlayGrab();
        if (tunePlays)
            board.mHost.FadeOutMusic(kTalkEndFade);
        if (!skipping)
            board.mHost.PlaySample(SOUND_BUNGEE_SCREAM);
    }
    else if (mode == GAMEMODE_TREE_OF_WISDOM)
        mHost->EnsureTunePlaying(kGardenTune, kGardenOrder);
    else if (!board.ChooseSeedsOnThisLevel())
    {
        if (IsNonScrollingIntro() && tunePlays)
            board.mHost.FadeOutMusic(kTalkEndFade);
    }
    else
        mHost->EnsureTunePlaying(kChooseSeedsTune, kChooseSeedsOrder);
}

void CutScene::OfferSeedSlotUpgrade(int32_t message)
{
    Board& board = *mBoard;
    BoardHost& boardHost = board.mHost;
    PlayerProfile* profile = boardHost.GetProfile();
    if (profile == nullptr)
        return;
    const int32_t bought = profile->mPurchases[kItemSeedSlot];
    // With one slot already bought the price is 500 and the text names 8 slots, 1 + 7.
    const int32_t price = UpgradePrice(bought);
    const std::string body =
        TranslateWithInt("[UPGRADE_DIALOG_BODY]", "{SLOTS}", bought + kSeedSlotsBeforeUpgrades);
    board.mCoinBankCountdown = kCoinBankShown;
    const int32_t result = mHost->AskUpgradeOffer(price, body);
    // The application kept running while the offer waited: the level may have been left meanwhile,
    // and this cut-scene with it.
    if (boardHost.GetCurrentBoard() != &board || boardHost.GetProfile() != profile)
        return;
    // The money is read after the wait, so coins gained or spent while the offer was open count.
    const bool accepted = result == kAcceptButton && profile->mMoney >= price;
    if (accepted)
    {
        profile->mMoney = std::clamp(profile->mMoney - price, 0, kMaxMoney);
        ++profile->mPurchases[kItemSeedSlot];
        mHost->SaveProfile();
        board.mSeedBank->SetPacketCountForMode();
        mHost->GuideTalkIndex(message == 1503 ? 1510 : 1560);
        return;
    }
    // Both answers lead to the same reply, but only a real refusal is counted: at two,
    // ChooseGuideMessage stops opening a level with the offer.
    if (result == kAcceptButton || result == kDeclineButton)
    {
        // An accept the money cannot pay for buys nothing and is no refusal either.
        if (result == kDeclineButton)
            ++profile->mUpgradeOffersDeclined;
        mHost->GuideTalkIndex(message == 1503 ? 1520 : 1570);
        return;
    }
    // Closed or removed without an answer: nothing changes and the talk ends.
    EndGuideTalk(false);
}

void CutScene::RaiseGraveStones()
{
    // Adventure level 15 gets no grave phase from StartLevelIntro, so the timeline does not raise
    // its stones; a talk that reaches message 406 raises them here instead.
    Board& board = *mBoard;
    board.mGravesGrowing = true;
    for (const GridItem& item : board.mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_GRAVESTONE)
            item.ShowGraveStoneRise();
    }
}
