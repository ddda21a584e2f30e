#include <array>
#include <string>

#include <fmt/format.h>

#include "effects/text/text_table.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/rect.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene_host.h"
#include "game/board/seed_chooser_view.h"
#include "game/data/resource_globals.h"
#include "game/data/zombie_definitions.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"
#include "game/services/image_size.h"
#include "game/services/tool_tip.h"

namespace
{
constexpr int32_t kEmptyCursor = 0;
// A packet's tip is centred under the packet's 50 pixels, just below its 70.
constexpr int32_t kPacketWidth = 50;
constexpr int32_t kBelowPacket = 70;
// The shovel's and the garden tools' tips stand centred below their slot.
constexpr int32_t kBelowToolX = 35;
constexpr int32_t kBelowToolY = 72;
constexpr int32_t kNextGardenTipX = 599;
constexpr int32_t kBelowNextGardenY = 52;
// The slot machine's handle: its tip and the sun a pull costs.
constexpr int32_t kHandleTipX = 488;
constexpr int32_t kHandleTipY = 65;
constexpr int32_t kPullCost = 25;
// A street zombie's tip ends above the chooser's buttons, and above the imitater's when that one
// shows and the tip stands left of it.
constexpr int32_t kAboveChooserButtons = 570;
constexpr int32_t kAboveImitater = 503;
constexpr int32_t kImitaterLeft = 524;
// The almanac opens at a clicked street zombie once the player may read it.
constexpr int32_t kAlmanacLevel = 15;

// The tips of the garden tools, in the order of their hit kinds from the watering can on.
constexpr std::array<const char*, 9> kZenToolTips{
    "[WATERING_CAN_TOOLTIP]", "[FERTILIZER_TOOLTIP]", "[BUG_SPRAY_TOOLTIP]",    "[PHONOGRAPH_TOOLTIP]",
    "[CHOCOLATE_TOOLTIP]",    "[GLOVE_TOOLTIP]",      "[MONEY_SIGN_TOOLTIP]",   "[WHEELBARROW_TOOLTIP]",
    "[TREE_FERTILIZER_TOOLTIP]"};

// The names of the zombie packets, from ZOMBIE_SEED_ZOMBIE on.
constexpr std::array<const char*, 15> kZombiePacketNames{
    "[ZOMBIE]",           "[CONEHEAD_ZOMBIE]", "[POLE_VAULTING_ZOMBIE]", "[BUCKETHEAD_ZOMBIE]", "[LADDER_ZOMBIE]",
    "[DIGGER_ZOMBIE]",    "[BUNGEE_ZOMBIE]",   "[FOOTBALL_ZOMBIE]",      "[BALLOON_ZOMBIE]",    "[SCREEN_DOOR_ZOMBIE]",
    "[ZOMBONI]",          "[POGO_ZOMBIE]",     "[DANCING_ZOMBIE]",       "[GARGANTUAR]",        "[IMP]"};

bool IsMatchThree(GameMode mode)
{
    return mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST;
}

// The label of a packet of type s (an imitater's imitated type) in the mode.
std::string PacketLabel(GameMode mode, int32_t s, const SeedPacket& packet)
{
    if (IsMatchThree(mode))
    {
        switch (s)
        {
        case REPEATER:
            return LookupText("[GEMROT_REPEATER_UPGRADE_TOOLTIP]");
        case FUME_SHROOM:
            return LookupText("[GEMROT_FUMESHROOM_UPGRADE_TOOLTIP]");
        case TALL_NUT:
            return LookupText("[GEMROT_TALLNUT_UPGRADE_TOOLTIP]");
        case GEMROT_SHUFFLE:
            return LookupText("[GEMROT_SHUFFLE_TOOLTIP]");
        case GEMROT_CRATER:
            return LookupText("[GEMROT_CRATER_TOOLTIP]");
        default:
            return {};
        }
    }
    switch (s)
    {
    case SLOT_MACHINE_SUN:
        return LookupText("[SLOT_MACHINE_SUN_TOOLTIP]");
    case SLOT_MACHINE_DIAMOND:
        return LookupText("[SLOT_MACHINE_DIAMOND_TOOLTIP]");
    case FISHCRYPT_SNORKEL:
        return LookupText("[FISHCRYPT_SNORKEL_TOOLTIP]");
    case FISHCRYPT_TROPHY:
        return LookupText("[FISHCRYPT_TROPHY_TOOLTIP]");
    default:
        break;
    }
    if (s >= ZOMBIE_SEED_ZOMBIE && s <= ZOMBIE_SEED_IMP)
        return LookupText(kZombiePacketNames[size_t(s - ZOMBIE_SEED_ZOMBIE)]);
    return Plant::GetNameString(packet.mSeedType, packet.mImitaterType);
}

// The base an upgrade plant names when the ziro lacks it; null for other types.
const char* MissingBaseWarning(int32_t s)
{
    switch (s)
    {
    case GATLING_PEA:
        return "[REQUIRES_REPEATER]";
    case TWIN_SUNFLOWER:
        return "[REQUIRES_SUNFLOWER]";
    case GLOOM_SHROOM:
        return "[REQUIRES_FUMESHROOM]";
    case CATTAIL:
        return "[REQUIRES_LILY_PAD]";
    case WINTER_MELON:
        return "[REQUIRES_MELONPULT]";
    case GOLD_MAGNET:
        return "[REQUIRES_MAGNETSHROOM]";
    case SPIKEROCK:
        return "[REQUIRES_SPIKEWEED]";
    case COB_CANNON:
        return "[REQUIRES_KERNELPULTS]";
    default:
        return nullptr;
    }
}

bool InRect(const Tavo::Rect& rect, int32_t x, int32_t y)
{
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// Emptied for a new tip: no texts, not centred, the whole screen allowed.
void ResetTip(ToolTip& tip)
{
    tip.mMinLeft = 0;
    tip.mMaxBottom = Tavo::kScreenHeight;
    tip.mTitle.clear();
    tip.mLabel.clear();
    tip.mWarningText.clear();
    tip.mCenter = false;
}

// A centred tip of one label at the point.
void ShowLabel(ToolTip& tip, const char* key, int32_t x, int32_t y)
{
    tip.mLabel = LookupText(key);
    tip.CalculateSize();
    tip.mX = x;
    tip.mY = y;
    tip.mVisible = true;
    tip.mCenter = true;
}
} // namespace

Zombie* Board::ZombieHitTest(int32_t x, int32_t y) const
{
    const bool intro = mHost.GetGameScene() == SCENE_LEVEL_INTRO;
    const Zombie* best = nullptr;
    for (const Zombie& zombie : mZombies)
    {
        if (zombie.mDead || zombie.IsDying())
            continue;
        // The intro's street shows no plant-headed zombie to explain.
        if (intro && zombie.mZombieType >= PEASHOOTER_ZOMBIE && zombie.mZombieType <= TALL_NUT_ZOMBIE)
            continue;
        if (!InRect(zombie.GetHitRect(), x, y))
            continue;
        if (best == nullptr || zombie.mPosY > best->mPosY)
            best = &zombie;
    }
    return const_cast<Zombie*>(best);
}

void Board::UpdateToolTip(const HitResult* given)
{
    ToolTip& tip = *mToolTip;
    const GameScene scene = mHost.GetGameScene();
    if (!mHost.IsMouseInWindow() || !mHost.IsActive() || mFreezeCountdown > 0 || mHost.GetDialogCount() != 0 ||
        scene == SCENE_ZOMBIES_WON)
    {
        tip.mVisible = false;
        return;
    }
    if (scene == SCENE_LEVEL_INTRO)
    {
        UpdateStreetZombieToolTip();
        return;
    }
    if (!CanUseGameButtons())
    {
        tip.mVisible = false;
        return;
    }
    ResetTip(tip);
    HitResult own;
    if (given == nullptr)
    {
        MouseHitTest(mHost.GetMouseX() - x, mHost.GetMouseY() - y, own);
        given = &own;
    }
    const GameMode mode = Mode();
    if (mode == GAMEMODE_SLOT_MACHINE && given->mKind == HIT_SLOT_MACHINE_HANDLE &&
        mCursorObject->mCursorType == kEmptyCursor && mChallenge->mChallengeState == CHALLENGESTATE_NORMAL)
    {
        if (CountSunBeingCollected() + mSun < kPullCost)
            tip.mWarningText = LookupText("[NOT_ENOUGH_SUN]");
        ShowLabel(tip, "[SLOT_MACHINE_PULL_TOOLTIP]", mSeedBank->mX + kHandleTipX, mSeedBank->mY + kHandleTipY);
        return;
    }
    const int32_t kind = given->mKind;
    if (kind == HIT_SEED_PACKET)
    {
        UpdateSeedPacketToolTip(*static_cast<const SeedPacket*>(given->mObject));
        return;
    }
    const Tavo::Rect shovel = GetShovelButtonRect();
    if (kind == HIT_SHOVEL)
        ShowLabel(tip, "[SHOVEL_TOOLTIP]", shovel.x + kBelowToolX, shovel.y + kBelowToolY);
    else if (kind >= HIT_WATERING_CAN && kind <= HIT_TREE_FOOD)
        ShowLabel(tip, kZenToolTips[size_t(kind - HIT_WATERING_CAN)], GetZenToolButtonX(kind) + kBelowToolX,
                  shovel.y + kBelowToolY);
    else if (kind == HIT_NEXT_GARDEN)
        ShowLabel(tip, "[NEXT_GARDEN_TOOLTIP]", kNextGardenTipX, shovel.y + kBelowNextGardenY);
    else
        tip.mVisible = false;
}

void Board::UpdateSeedPacketToolTip(const SeedPacket& packet)
{
    ToolTip& tip = *mToolTip;
    const GameMode mode = Mode();
    int32_t s = packet.mSeedType;
    if (s == IMITATER && packet.mImitaterType != SEED_NONE)
        s = packet.mImitaterType;
    tip.mLabel = PacketLabel(mode, s, packet);

    const int32_t cost = GetSeedCost(packet.mSeedType, packet.mImitaterType);
    if (mHost.IsEasyPlantingCheat())
    {
        tip.mWarningText = "FREE_PLANTING_CHEAT";
    }
    else if (packet.mActive)
    {
        // The ready test comes first: a refreshing packet waits, whatever the sun.
        if (mSun + CountSunBeingCollected() >= cost || HasConveyorBeltSeedBank() || mode == GAMEMODE_SLOT_MACHINE)
        {
            const char* missing = MissingBaseWarning(s);
            if (missing != nullptr && !PlantingRequirementsMet(s))
                tip.mWarningText = LookupText(missing);
        }
        else
        {
            tip.mWarningText = LookupText("[NOT_ENOUGH_SUN]");
        }
    }
    else if (IsMatchThree(mode))
    {
        tip.mWarningText = LookupText(s == GEMROT_CRATER ? "[GEMROT_NO_CRATERS]" : "[GEMROT_SEED_ALREADY_PURCHASED]");
    }
    else
    {
        tip.mWarningText = LookupText("[WAITING_FOR_SEED]");
    }
    tip.CalculateSize();
    tip.mX = (kPacketWidth - tip.mWidth) / 2 + mSeedBank->mX + packet.mConveyorOffset + packet.mX;
    tip.mY = packet.mY + mSeedBank->mY + kBelowPacket;
    tip.mVisible = true;
}

void Board::UpdateStreetZombieToolTip()
{
    ToolTip& tip = *mToolTip;
    tip.mVisible = false;
    CutSceneHost* cutSceneHost = mHost.GetCutSceneHost();
    const SeedChooserView* chooser = cutSceneHost != nullptr ? cutSceneHost->GetSeedChooser() : nullptr;
    if (!mCutScene->mSeedChoosing || chooser == nullptr)
        return;
    // The bank is drawn in the board's coordinates, where the mouse is compared with it.
    const int32_t mouseX = mHost.GetMouseX() - x;
    const int32_t mouseY = mHost.GetMouseY() - y;
    const SeedBank& bank = *mSeedBank;
    if (InRect(Tavo::Rect{bank.mX, bank.mY, bank.mWidth, bank.mHeight}, mouseX, mouseY))
        return;
    if (chooser->IsMouseOverSideButton())
        return;
    const Zombie* zombie = ZombieHitTest(mouseX, mouseY);
    if (zombie == nullptr || zombie->mFromWave != kZombieFromWaveStreet || zombie->mZombieType < 0 ||
        size_t(zombie->mZombieType) >= gZombieDefs.size())
        return;

    ResetTip(tip);
    tip.mTitle = LookupText(fmt::format("[{}]", gZombieDefs[size_t(zombie->mZombieType)].mZombieName));
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile != nullptr && (profile->FinishedAdventure() >= 1 || profile->mLevel >= kAlmanacLevel) &&
        zombie->mZombieType != REDEYED_GARGANTUAR)
        tip.mLabel = LookupText("[CLICK_TO_VIEW]");
    tip.CalculateSize();
    const Tavo::Rect hit = zombie->GetHitRect();
    tip.mX = hit.x + hit.width / 2 + 5;
    tip.mY = zombie->mZombieType == BUNGEE_ZOMBIE ? int32_t(zombie->mPosY) : hit.y + hit.height - 10;
    tip.mVisible = true;
    tip.mCenter = true;
    tip.mMinLeft = ImageWidth(IMAGE_SEEDCHOOSER_BACKGROUND);
    tip.mMaxBottom = chooser->HasStoreOrAlmanacButton() ? kAboveChooserButtons : Tavo::kScreenHeight;
    if (chooser->HasImitaterButton())
    {
        tip.CalculateSize();
        if (x + tip.mX - tip.mWidth / 2 < kImitaterLeft)
            tip.mMaxBottom = kAboveImitater;
    }
}
