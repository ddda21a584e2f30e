/*
 * Judges the player's choice of seeds and carries it into the level. The suitability rules compare
 * a seed with the board's background and stage, and their flags drive the grey packets, the
 * tooltip's warning and the guide's picks. The start button runs a chain of warnings over the
 * records in mChosenSeeds, and only when none is refused does CloseSeedChooser copy them to the
 * board's seed bank and let the cutscene go on. The questions about the choice count landed
 * packets only; one in flight is not yet chosen.
 */
#include <algorithm>
#include <array>
#include <initializer_list>

#include "effects/text/text_table.h"
#include "framework/util/random.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/data/zombie_definitions.h"
#include "game/data/game_mode.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"
#include "game/screens/seed_chooser.h"
#include "game/screens/seed_chooser_host.h"
#include "game/services/tool_tip.h"
#include "game/units/plant.h"

namespace
{
constexpr int32_t kGuidePicks = 3;
constexpr uint32_t kZeroSeedReplacement = 4357;
constexpr int32_t kYesAnswer = 1000;
constexpr int32_t kYesNoButtons = 1;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kFlowerPotUnlockCount = 33;

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool IsNocturnalSeed(int32_t seed)
{
    return IsOneOf(seed, {PUFF_SHROOM, SUN_SHROOM, FUME_SHROOM, HYPNO_SHROOM, SCAREDY_SHROOM, ICE_SHROOM, DOOM_SHROOM,
                          SEA_SHROOM, MAGNET_SHROOM, GLOOM_SHROOM});
}

// The sea-shroom is in this list and the nocturnal one, so both rules apply to it.
bool IsAquaticSeed(int32_t seed)
{
    return IsOneOf(seed, {LILY_PAD, TANGLE_KELP, SEA_SHROOM, CATTAIL});
}

bool IsNightBackground(BackgroundType background)
{
    return IsOneOf(background, {BACKGROUND_NIGHT, BACKGROUND_FOG, BACKGROUND_NIGHT_ROOF, BACKGROUND_MUSHROOM_GARDEN,
                                BACKGROUND_AQUARIUM});
}

bool IsRoof(BackgroundType background)
{
    return background == BACKGROUND_ROOF || background == BACKGROUND_NIGHT_ROOF;
}

// Fog counts as a pool here and as night in IsNightBackground, so a sea-shroom is fully suitable
// there.
bool IsPool(BackgroundType background)
{
    return background == BACKGROUND_POOL || background == BACKGROUND_FOG;
}
} // namespace

bool SeedChooserScreen::IsForbiddenInLastStand(int32_t seedType)
{
    return IsOneOf(seedType, {SUNFLOWER, PUFF_SHROOM, SUN_SHROOM, SEA_SHROOM, TWIN_SUNFLOWER});
}

bool SeedChooserScreen::IsSeedForbidden(int32_t seedType) const
{
    // The static list knows nothing of the mode; outside the last stand no seed is forbidden.
    return mHost.GetGameMode() == GAMEMODE_LAST_STAND && IsForbiddenInLastStand(seedType);
}

// Each rule adds its own bit, so reasons can pile up: a sea-shroom on a daytime lawn without a
// pool gets 1 | 2 = 3. With a coffee bean in the bank the nocturnal bit goes and 2 remains, so the
// packet stays grey.
int32_t SeedChooserScreen::SeedNotRecommended(int32_t seedType) const
{
    const BackgroundType background = mBoard->mBackground;
    int32_t flags = NOT_RECOMMENDED_NONE;
    if (IsNocturnalSeed(seedType) && !IsNightBackground(background))
        flags |= NOT_RECOMMENDED_NOCTURNAL;
    if (IsAquaticSeed(seedType) && !IsPool(background))
        flags |= NOT_RECOMMENDED_NEEDS_POOL;
    if (seedType == GRAVE_BUSTER && !mBoard->StageHasGraveStones())
        flags |= NOT_RECOMMENDED_NEEDS_GRAVES;
    if (seedType == PLANTERN && !mBoard->StageHasFog())
        flags |= NOT_RECOMMENDED_NEEDS_FOG;
    if (seedType == FLOWER_POT && !IsRoof(background))
        flags |= NOT_RECOMMENDED_NEEDS_ROOF;
    if ((seedType == SPIKEWEED || seedType == SPIKEROCK) && IsRoof(background))
        flags |= NOT_RECOMMENDED_NOT_ON_ROOF;
    if (seedType == COFFEE_BEAN && IsNightBackground(background))
        flags |= NOT_RECOMMENDED_AT_NIGHT;
    // A coffee bean in the bank wakes the mushrooms by day.
    if ((flags & NOT_RECOMMENDED_NOCTURNAL) != 0 && IsSeedChosen(COFFEE_BEAN))
        flags &= ~NOT_RECOMMENDED_NOCTURNAL;
    return flags;
}

// An imitater counts as itself and as the plant it copies: one copying a sunflower answers true
// for both types.
bool SeedChooserScreen::IsSeedChosen(int32_t seedType) const
{
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        const ChosenSeed& seed = mChosenSeeds[i];
        if (seed.mSeedState != SEED_IN_BANK)
            continue;
        if (seed.mSeedType == seedType || (seed.mSeedType == IMITATER && seed.mImitaterType == seedType))
            return true;
    }
    return false;
}

// The result is both the seed type and the index of its record. A type the player does not own is
// passed over, so its slot reads as empty.
int32_t SeedChooserScreen::FindSeedInBank(int32_t slot) const
{
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        const ChosenSeed& seed = mChosenSeeds[i];
        if (mHost.HasSeedType(i) && seed.mSeedState == SEED_IN_BANK && seed.mSeedIndexInBank == slot)
            return i;
    }
    return SEED_NONE;
}

// Shows the tip for whatever is under the pointer. mToolTipSeed remembers the seed whose text is
// already built, so an unmoved pointer costs no new text or layout.
void SeedChooserScreen::UpdateToolTip()
{
    ToolTip& tip = *mToolTip;
    if (!mHost.IsMouseInWindow() || !mHost.IsActive() || mHost.GetDialogCount() > 0 || mViewZiro != 0)
    {
        tip.mVisible = false;
        mToolTipSeed = SEED_NONE;
        return;
    }
    // The tip is left as it is until every packet has landed, since hits and slots are still
    // changing.
    if (mSeedsInFlight > 0)
        return;
    if (mouseVisible && mImitaterButton->IsMouseOver())
    {
        tip.mLabel = Plant::GetToolTip(IMITATER);
        tip.mTitle = Plant::GetNameString(IMITATER, SEED_NONE);
        tip.mWarningText.clear();
        tip.CalculateSize();
        // Centres the tip on the button, possibly to its left: a tip 120 wide gives (50 - 120) / 2
        // = -35. It stands above the button, whereas packet tips hang below.
        tip.mX = mImitaterButton->mX + (kPacketWidth - tip.mWidth) / 2;
        tip.mY = mImitaterButton->mY - tip.mHeight;
        tip.mVisible = true;
        return;
    }
    const int32_t hit = SeedHitTest(mLastMouseX, mLastMouseY);
    if (hit == SEED_NONE)
    {
        tip.mVisible = false;
        mToolTipSeed = SEED_NONE;
        return;
    }
    if (hit == mToolTipSeed)
        return;
    tip.mVisible = false;
    mToolTipSeed = SEED_NONE;

    const ChosenSeed& seed = mChosenSeeds[hit];
    const int32_t flags = SeedNotRecommended(hit);
    // Only one warning fits, so the order ranks them: forbidden, then picked by the guide, then
    // unsuitable. Flags of 3 show the nocturnal text, not the general one.
    if (IsSeedForbidden(hit))
        tip.mWarningText = LookupText("[NOT_ALLOWED_ON_THIS_LEVEL]");
    else if (seed.mSeedState == SEED_IN_BANK && seed.mGuidePicked)
        tip.mWarningText = LookupText("[ZIZID_VURI_WANTS]");
    else if (flags == NOT_RECOMMENDED_NONE)
        tip.mWarningText.clear();
    else if ((flags & NOT_RECOMMENDED_NOCTURNAL) != 0)
        tip.mWarningText = LookupText("[NOCTURNAL_WARNING]");
    else
        tip.mWarningText = LookupText("[NOT_RECOMMENDED_FOR_LEVEL]");
    if (hit == IMITATER)
    {
        tip.mTitle = Plant::GetNameString(IMITATER, seed.mImitaterType);
        tip.mLabel = Plant::GetToolTip(seed.mImitaterType);
    }
    else
    {
        tip.mTitle = Plant::GetNameString(hit, SEED_NONE);
        tip.mLabel = Plant::GetToolTip(hit);
    }
    tip.CalculateSize();

    int32_t placeX = 0;
    int32_t placeY = 0;
    if (seed.mSeedState == SEED_IN_BANK)
        GetBankSlotPosition(seed.mSeedIndexInBank, placeX, placeY);
    else
        GetSeedPositionInChooser(hit, placeX, placeY);
    // Keeps the tip on the screen: 200 wide under a packet at 20, it would start at -55 and is
    // moved to 0, and it never starts beyond 600. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp does not allow, when a tip is wider than the screen.
    tip.mX = std::clamp(placeX + (kPacketWidth - tip.mWidth) / 2, 0, std::max(0, kScreenWidth - tip.mWidth));
    tip.mY = placeY + kPacketHeight;
    tip.mVisible = true;
    mToolTipSeed = hit;
}

// Fills the first bank slots with up to three random seeds. Slots are counted from 0 without
// looking at what they hold, so the bank must be empty when this runs.
void SeedChooserScreen::GuidePickSeeds()
{
    std::array<int32_t, kNumChooserSeeds> weights{};
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        // Weight 0 keeps a seed out of the draw. Everything from the gatling pea on, the upgrades
        // and the imitater, is left out.
        const bool excluded = !mHost.HasSeedType(i) || SeedNotRecommended(i) != NOT_RECOMMENDED_NONE ||
                              i == BLOVER || i == UMBRELLA_LEAF || i >= GATLING_PEA;
        weights[i] = excluded ? 0 : 1;
    }
    // Umbrella leaf and blover start at 0 and enter the draw only when the level allows a zombie
    // they answer or, for the blover, has fog.
    if (mBoard->mZombieAllowed[BUNGEE_ZOMBIE] || mBoard->mZombieAllowed[CATAPULT_ZOMBIE])
        weights[UMBRELLA_LEAF] = 1;
    if (mBoard->mZombieAllowed[BALLOON_ZOMBIE] || mBoard->StageHasFog())
        weights[BLOVER] = 1;
    if (IsRoof(mBoard->mBackground))
        weights[TORCHWOOD] = 0;

    const PlayerProfile* profile = mHost.GetProfile();
    // The generator is seeded from the player and the level, so the same level gives the same
    // picks if the chooser is opened again. Id 7, level seed 1000, one finished adventure and
    // level 12 give 7 + 1000 + 101 + 12 = 1120. The sum is unsigned, so overflow simply wraps.
    uint32_t seed = (profile != nullptr ? profile->mId : 0u) + uint32_t(mBoard->mLevelSeed);
    seed += (profile != nullptr ? uint32_t(profile->FinishedAdventure()) : 0u) * 101u + uint32_t(mBoard->mLevel);
    if (seed == 0)
        seed = kZeroSeedReplacement;
    Tavo::MersenneTwister generator(seed);

    for (int32_t pick = 0; pick < kGuidePicks && pick < NumBankSlots(); ++pick)
    {
        int32_t total = 0;
        for (int32_t weight : weights)
            total += weight;
        // Fewer candidates than picks: the guide picks fewer rather than divide by nothing.
        if (total == 0)
            return;
        // Picks the seed whose running sum first passes r. With weights 1, 0, 1, 1 and r = 1 the
        // sums are 1, 1, 2, so the third seed is taken.
        const int32_t r = int32_t(generator.NextRange(uint32_t(total)));
        int32_t running = 0;
        for (int32_t i = 0; i < kNumChooserSeeds; ++i)
        {
            running += weights[i];
            if (weights[i] == 0 || running <= r)
                continue;
            // Out of the following draws, so no seed is picked twice.
            weights[i] = 0;
            ChosenSeed& chosen = mChosenSeeds[i];
            GetBankSlotPosition(pick, chosen.mX, chosen.mY);
            // Start and end both become the slot, and the state goes straight to the bank: there
            // is no flight to land and mSeedsInFlight stays untouched.
            chosen.mStartX = chosen.mEndX = chosen.mX;
            chosen.mStartY = chosen.mEndY = chosen.mY;
            chosen.mSeedState = SEED_IN_BANK;
            chosen.mSeedIndexInBank = pick;
            chosen.mGuidePicked = true;
            ++mSeedsInBank;
            break;
        }
    }
}

// True only for the yes button; "repick" and a closed dialog both mean going back to the choice.
bool SeedChooserScreen::ShowRepickWarning(const std::string& text)
{
    return mHost.DoModalMessage(DIALOG_CHOOSER_WARNING, "[DIALOG_WARNING]", text, "[DIALOG_BUTTON_YES]",
                                "[REPICK_BUTTON]", kYesNoButtons) == kYesAnswer;
}

// True means the start may go on: the upgrade is not chosen, its base is chosen too, or the player
// accepted the warning. An imitater's copy counts for either plant. Survival modes skip the
// question.
bool SeedChooserScreen::CheckUpgradeHasBase(int32_t upgrade, int32_t base)
{
    if (IsSurvivalMode(mHost.GetGameMode()))
        return true;
    bool found = false;
    for (int32_t i = 0; i < kNumChooserSeeds && !found; ++i)
    {
        const ChosenSeed& seed = mChosenSeeds[i];
        found = seed.mSeedState == SEED_IN_BANK &&
                (seed.mSeedType == upgrade || (seed.mSeedType == IMITATER && seed.mImitaterType == upgrade));
    }
    if (!found || IsSeedChosen(base))
        return true;
    std::string text = LookupText("[SEED_CHOOSER_UPGRADE_WARNING]");
    text = ReplaceFirstPlaceholder(text, "{UPGRADE_TO}", Plant::GetNameString(upgrade, SEED_NONE));
    text = ReplaceFirstPlaceholder(text, "{UPGRADE_FROM}", Plant::GetNameString(base, SEED_NONE));
    return ShowRepickWarning(text);
}

// Asks the warnings one after another; the first refusal returns with the chooser still open. In
// each condition the call to warn comes last, so a dialog opens only when its rule is broken.
void SeedChooserScreen::OnStartButton()
{
    const GameMode mode = mHost.GetGameMode();
    const PlayerProfile* profile = mHost.GetProfile();
    const bool firstAdventure =
        mode == GAMEMODE_ADVENTURE && (profile == nullptr || !profile->HasFinishedAdventure());
    const bool repick = mBoard->mCutScene->IsSurvivalRepick();
    const BackgroundType background = mBoard->mBackground;
    const int32_t level = mBoard->mLevel;
    // Each warning waits for the player: a "no" leaves every packet where it is, and the chooser
    // may be gone (or the program closing) once the answer comes.
    auto warn = [this](const char* key) { return ShowRepickWarning(key) && StillCurrent(); };

    if (mode == GAMEMODE_SEEING_STARS && !IsSeedChosen(STARFRUIT) &&
        !warn("[SEED_CHOOSER_SEEING_STARS_WARNING]"))
        return;
    if (firstAdventure && level == 11 && !IsSeedChosen(PUFF_SHROOM) && !warn("[SEED_CHOOSER_PUFFSHROOM_WARNING]"))
        return;
    // Any one sun producer is enough. A twin sunflower alone passes here, but the upgrade check
    // below still asks about its missing sunflower.
    if (!IsSeedChosen(SUNFLOWER) && !IsSeedChosen(TWIN_SUNFLOWER) && !IsSeedChosen(SUN_SHROOM) && !repick &&
        mode != GAMEMODE_LAST_STAND)
    {
        if (!warn(firstAdventure && level == 11 ? "[SEED_CHOOSER_NIGHT_SUN_WARNING]" : "[SEED_CHOOSER_SUN_WARNING]"))
            return;
    }
    // A sea-shroom or tangle kelp also silences this, as they grow on water without a lily pad; a
    // cattail does not.
    if (IsPool(background) && !IsSeedChosen(LILY_PAD) && !IsSeedChosen(SEA_SHROOM) && !IsSeedChosen(TANGLE_KELP) &&
        !repick)
    {
        if (!warn(firstAdventure && level == 21 ? "[SEED_CHOOSER_LILY_WARNING]" : "[SEED_CHOOSER_POOL_WARNING]"))
            return;
    }
    // With 33 or fewer seeds unlocked there is no warning; it starts at 34.
    if (IsRoof(background) && !IsSeedChosen(FLOWER_POT) && mHost.GetUnlockedSeedCount() > kFlowerPotUnlockCount &&
        !warn("[SEED_CHOOSER_ROOF_WARNING]"))
        return;
    if (mode == GAMEMODE_ART_CHALLENGE_WALL_NUT && !IsSeedChosen(WALL_NUT) &&
        !warn("[SEED_CHOOSER_ART_WALLNUT_WARNING]"))
        return;
    // All three plants are needed; one missing is enough for the warning.
    if (mode == GAMEMODE_ART_CHALLENGE_SUNFLOWER &&
        !(IsSeedChosen(STARFRUIT) && IsSeedChosen(UMBRELLA_LEAF) && IsSeedChosen(WALL_NUT)) &&
        !warn("[SEED_CHOOSER_ART_2_WARNING]"))
        return;
    if (HasBalloonInWaves() && !HasFlyerDefence() && !warn("[SEED_CHOOSER_FLYER_WARNING]"))
        return;

    // Pairs of an upgrade and the plant it is built on.
    constexpr std::array<std::array<int32_t, 2>, 8> kUpgrades = {{{GATLING_PEA, REPEATER},
                                                                  {WINTER_MELON, MELON_PULT},
                                                                  {TWIN_SUNFLOWER, SUNFLOWER},
                                                                  {SPIKEROCK, SPIKEWEED},
                                                                  {COB_CANNON, KERNEL_PULT},
                                                                  {GOLD_MAGNET, MAGNET_SHROOM},
                                                                  {GLOOM_SHROOM, FUME_SHROOM},
                                                                  {CATTAIL, LILY_PAD}}};
    for (const auto& [upgrade, base] : kUpgrades)
    {
        // A true answer may have come from a dialog, so the chooser must be checked again before
        // the next pass touches its members.
        if (!CheckUpgradeHasBase(upgrade, base) || !StillCurrent())
            return;
    }
    CloseSeedChooser();
}

bool SeedChooserScreen::HasBalloonInWaves() const
{
    // The clamp keeps the wave index inside the table, and a negative count means no waves.
    const int32_t waves = std::clamp(mBoard->mNumWaves, 0, kMaxZombieWaves);
    for (int32_t wave = 0; wave < waves; ++wave)
    {
        for (int32_t i = 0; i < kMaxZombiesInWave; ++i)
        {
            const int32_t type = mBoard->mWaves[wave][i];
            // -1 ends a wave's list, so the entries after it are not read.
            if (type == -1)
                break;
            if (type == BALLOON_ZOMBIE)
                return true;
        }
    }
    return false;
}

bool SeedChooserScreen::HasFlyerDefence() const
{
    // Plants already on the lawn count as well, so a living cactus or cattail makes a new pick
    // unnecessary.
    for (const Plant& plant : mBoard->mPlants)
    {
        if (!plant.mDead && (plant.mSeedType == CATTAIL || plant.mSeedType == CACTUS))
            return true;
    }
    return IsSeedChosen(CATTAIL) || IsSeedChosen(CACTUS) || IsSeedChosen(BLOVER);
}

// Hands the choice over: the bank's packets are set first, then the chooser stops taking the
// mouse, and last the cutscene and the focus move on.
void SeedChooserScreen::CloseSeedChooser()
{
    SeedBank& bank = *mBoard->mSeedBank;
    for (int32_t slot = 0; slot < bank.mNumPackets && slot < kNumSeedPackets; ++slot)
    {
        SeedPacket& packet = bank.mSeedPackets[slot];
        const int32_t seedType = FindSeedInBank(slot);
        // A slot without a record (a preset packet the player does not own) stays empty.
        if (seedType == SEED_NONE)
        {
            packet.SetPacketType(SEED_NONE, SEED_NONE);
            continue;
        }
        const ChosenSeed& seed = mChosenSeeds[seedType];
        // The copied type goes along, so an imitater's packet knows which plant it stands for.
        packet.SetPacketType(seedType, seed.mImitaterType);
        if (seed.mRefreshing)
        {
            // An imitater recharges at the pace of the plant it copies, so the time is looked up
            // under that type. The counter is carried over from the record, so choosing again does
            // not restart or skip a recharge.
            const int32_t rowType = seedType == IMITATER ? seed.mImitaterType : seedType;
            const PlantDefinition* definition = FindPlantDefinition(rowType);
            packet.mRefreshCounter = seed.mRefreshCounter;
            packet.mRefreshTime = definition != nullptr ? definition->mRefreshTime : 0;
            packet.mActive = false;
            packet.mRefreshing = true;
        }
    }
    mouseVisible = false;
    CutScene& cutScene = *mBoard->mCutScene;
    cutScene.mSeedChoosing = false;
    // The time is set relative to mGuideTime, so however long the player took to choose, the intro
    // resumes at the same point: a guide time of 1000 gives 5260.
    cutScene.mCutsceneTime = cutScene.mGuideTime + 4260;
    // Keys go to the board from here on; the manager is null when the chooser is not attached to
    // one.
    if (widgetManager != nullptr)
        widgetManager->SetFocus(mBoard);
}
