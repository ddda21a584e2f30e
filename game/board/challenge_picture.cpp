/*
 * Runs the levels in which plants must fill a fixed picture, and rules on which cells a seed or
 * zombie packet may go in. The game mode picks a picture table, and GetArtChallengeSeed reads the
 * seed wanted for one cell from it. The planting rule, the win test and the drawn guide share that
 * lookup, so they work from the same table. CheckPictureComplete expects the new plant to be on
 * the board already, since it reads the whole picture back from there.
 */
#include "effects/core/particle_pools.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/graphics/graphics.h"
#include "game/units/reanim_image_cache.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/planting_reason.h"
#include "game/data/picture_tables.h"
#include "game/data/plant_definitions.h"
#include "game/units/plant.h"

namespace
{
constexpr int32_t kDiamondSound = 15;
constexpr int32_t kSparkleRenderOrder = 400000;
constexpr uint8_t kGuideAlpha = 100;
// The two cells just inside the top of the wall-nut ring stay empty.
constexpr int32_t kRingInsideRow = 1;
constexpr int32_t kRingInsideLeft = 4;
constexpr int32_t kRingInsideRight = 6;
// The columns right of which the boss level keeps the ground clear.
constexpr int32_t kLastBossColumn = 7;
constexpr int32_t kLastBowlingColumn = 2;

// Null means the mode has no picture, and the callers use that as their test for a picture level.
const Picture* PictureOf(GameMode mode)
{
    switch (mode)
    {
    case GAMEMODE_ART_CHALLENGE_WALL_NUT:
        return &Pictures::kWallNutRing;
    case GAMEMODE_SEEING_STARS:
        return &Pictures::kStar;
    case GAMEMODE_ART_CHALLENGE_SUNFLOWER:
        return &Pictures::kFlower;
    default:
        return nullptr;
    }
}

// The column from which the zombie-side puzzles let zombies be placed.
int32_t IZombieLine(GameMode mode)
{
    // Tested first because the range test below, which leans on the order of the GameMode values,
    // would otherwise give this mode 5.
    if (mode == GAMEMODE_I_ZOMBIE_9)
        return 6;
    if (mode >= GAMEMODE_I_ZOMBIE_6)
        return 5;
    return 4;
}

bool IsZombiePacket(int32_t seedType)
{
    // Relies on enum order: a seed type inserted between these two ends would count as a zombie
    // packet.
    return seedType >= FISHCRYPT_SNORKEL && seedType <= ZOMBIE_SEED_IMP;
}
} // namespace

int32_t Challenge::GetArtChallengeSeed(int32_t col, int32_t row) const
{
    // Cells off the picture ask for nothing: the table has no entry for them.
    if (col < 0 || col >= kPictureColumns || row < 0 || row >= kPictureRows)
        return SEED_NONE;
    const Picture* picture = PictureOf(Mode());
    // The table is stored row by row, so column 2 of row 1 is entry kPictureColumns + 2.
    return picture != nullptr ? (*picture)[size_t(row * kPictureColumns + col)] : SEED_NONE;
}

int32_t Challenge::CanPlantAt(int32_t col, int32_t row, int32_t seedType) const
{
    if (!HasBoard())
        return PLANT_OK;
    const GameMode mode = Mode();
    // Columns 0 to 2 take plants here; column 3 is already past the line.
    if (mode == GAMEMODE_WALL_NUT_BOWLING || mode == GAMEMODE_WALL_NUT_BOWLING_EXTREME || IsAdventureLevel(5))
        return col > kLastBowlingColumn ? PLANT_PAST_LINE : PLANT_OK;
    if (IsAdventureLevel(50) || mode == GAMEMODE_FINAL_BOSS)
        return col > kLastBossColumn ? PLANT_REFUSED : PLANT_OK;
    if (PictureOf(mode) != nullptr)
    {
        // The inside of the ring's top stays empty, whatever the seed.
        if (mode == GAMEMODE_ART_CHALLENGE_WALL_NUT && row == kRingInsideRow &&
            (col == kRingInsideLeft || col == kRingInsideRight))
            return PLANT_REFUSED;
        // A cell with no wanted seed takes anything, while a wanted cell takes its own seed, a
        // lily pad or a pumpkin. The ring test comes first, so those two are refused there as
        // well.
        const int32_t wanted = GetArtChallengeSeed(col, row);
        if (wanted != SEED_NONE && seedType != wanted && seedType != LILY_PAD && seedType != PUMPKIN)
            return PLANT_WRONG_PICTURE;
        return PLANT_OK;
    }
    if (IsIZombieMode(mode) && IsZombiePacket(seedType))
    {
        // The bungee packet goes on the opposite side from the rest: with the line at 4 it fits
        // columns 0 to 3, and the others fit column 4 and beyond.
        const bool leftOfLine = col < IZombieLine(mode);
        if (seedType == ZOMBIE_SEED_BUNGEE_ZOMBIE)
            return leftOfLine ? PLANT_OK : PLANT_REFUSED;
        return leftOfLine ? PLANT_REFUSED : PLANT_OK;
    }
    return PLANT_OK;
}

void Challenge::CheckPictureComplete(const Plant& plant)
{
    if (!HasBoard() || PictureOf(Mode()) == nullptr)
        return;
    Board& board = *mBoard;
    // Done before the level-ending test, so a matching plant gets its sound and sparkle even while
    // the level ends.
    if (plant.mSeedType == GetArtChallengeSeed(plant.mColumn, plant.mRow))
    {
        mHost.PlaySoundEffect(kDiamondSound);
        CreateParticleSystem(PARTICLE_PRESENT_PICKUP, float(plant.mX + 40), float(plant.mY + 40), kSparkleRenderOrder);
    }
    if (board.IsLevelEnding())
        return;
    for (int32_t row = 0; row < kPictureRows; ++row)
    {
        for (int32_t col = 0; col < kPictureColumns; ++col)
        {
            const int32_t wanted = GetArtChallengeSeed(col, row);
            if (wanted == SEED_NONE)
                continue;
            const Plant* top = board.GetTopPlantAt(col, row, TOPPLANT_ONLY_NORMAL_POSITION);
            // One empty or wrong cell ends the check, so the award is reached only when the
            // picture is full.
            if (top == nullptr || top->mSeedType != wanted)
                return;
        }
    }
    SpawnLevelAward(plant.mColumn, plant.mRow);
}

void Challenge::DrawArtChallengeGuide(Tavo::Graphics* g)
{
    if (!HasBoard() || PictureOf(Mode()) == nullptr)
        return;
    const Board& board = *mBoard;
    // The tint goes on a copy, so the caller's colour settings stay as they were.
    Tavo::Graphics tinted(*g);
    tinted.colorizeImages = true;
    tinted.color = Tavo::Color{255, 255, 255, kGuideAlpha};
    for (int32_t row = 0; row < kPictureRows; ++row)
    {
        for (int32_t col = 0; col < kPictureColumns; ++col)
        {
            const int32_t wanted = GetArtChallengeSeed(col, row);
            // Any plant in the normal position hides the guide, even one of the wrong kind.
            if (wanted == SEED_NONE || board.GetTopPlantAt(col, row, TOPPLANT_ONLY_NORMAL_POSITION) != nullptr)
                continue;
            Plant::DrawSeedType(&tinted, wanted, SEED_NONE, VARIATION_NORMAL, float(board.GridToPixelX(col, row)),
                                float(board.GridToPixelY(col, row)));
        }
    }
}
