#include <array>
#include <cstring>
#include <span>
#include <type_traits>

#include "framework/util/byte_writer.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/save/saved_game_format.h"

// Section 1: the board's own members as chunks of id, size and bytes, one chunk per member or member
// array, so that a reader skips ids it does not know. The chunks must fill the section's area
// exactly: a walk that loses its step refuses the file.

namespace
{
using ChunkRoutine = void (*)(SaveSyncContext& context, Board& board);

constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kWavesChunk = 18;

template <typename T>
void SyncInts(SaveSyncContext& context, T* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        context.SyncIntAs(values[i]);
}

template <typename T, size_t N>
void SyncInts(SaveSyncContext& context, T (&values)[N])
{
    SyncInts(context, values, N);
}

template <size_t N>
void SyncBools(SaveSyncContext& context, bool (&values)[N])
{
    for (bool& value : values)
        context.SyncBool(value);
}

void SyncRowPicks(SaveSyncContext& context, Board& board)
{
    for (SmartRandomItem& pick : board.mRowPick)
    {
        context.SyncInt(pick.mItem);
        context.SyncFloat(pick.mWeight);
        context.SyncFloat(pick.mLastPicked);
        context.SyncFloat(pick.mSecondLastPicked);
    }
}

// One chunk: its routine, and the member's bytes as they lie in the board. Every routine syncs its
// member whole, and every value reads back as it was written, so copying those bytes puts back
// what writing and reading the chunk would.
using MemberBytes = std::span<uint8_t> (*)(Board& board);

struct BoardChunk
{
    ChunkRoutine mSync;
    MemberBytes mBytes;
};

template <typename T>
std::span<uint8_t> BytesOf(T& member)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return {reinterpret_cast<uint8_t*>(&member), sizeof member};
}

// Row k holds chunk k + 1.
#define BOARD_BYTES(member) [](Board& b) { return BytesOf(b.member); }
#define BOARD_INT(member) {[](SaveSyncContext& c, Board& b) { c.SyncIntAs(b.member); }, BOARD_BYTES(member)}
#define BOARD_BOOL(member) {[](SaveSyncContext& c, Board& b) { c.SyncBool(b.member); }, BOARD_BYTES(member)}
#define BOARD_INTS(member) {[](SaveSyncContext& c, Board& b) { SyncInts(c, b.member); }, BOARD_BYTES(member)}
#define BOARD_HIDDEN_MODE(index)                                                                       \
    {[](SaveSyncContext& c, Board& b) { c.SyncBool(b.mHiddenModes[index]); }, BOARD_BYTES(mHiddenModes[index])}

const std::array<BoardChunk, 103> kBoardSyncTable = {{
    BOARD_BOOL(mPaused),
    {[](SaveSyncContext& c, Board& b) { SyncInts(c, &b.mGridSquares[0][0], kMaxGridSizeX * kMaxGridSizeY); }, BOARD_BYTES(mGridSquares)},
    {[](SaveSyncContext& c, Board& b) { SyncInts(c, &b.mCellLook[0][0], kMaxGridSizeX * kMaxGridSizeY); }, BOARD_BYTES(mCellLook)},
    {[](SaveSyncContext& c, Board& b) { SyncInts(c, &b.mCellOffset[0][0][0], kMaxGridSizeX * kMaxGridSizeY * 2); }, BOARD_BYTES(mCellOffset)},
    {[](SaveSyncContext& c, Board& b) { SyncInts(c, &b.mFogDensity[0][0], kMaxGridSizeX * kMaxFogRows); }, BOARD_BYTES(mFogDensity)},
    BOARD_BOOL(mGravesGrowing),
    BOARD_INT(mReservedIntA),
    BOARD_INT(mReservedIntB),
    {[](SaveSyncContext& c, Board& b) { c.SyncFloat(b.mFogOffset); }, BOARD_BYTES(mFogOffset)},
    BOARD_INT(mFogBlowCountdown),
    BOARD_INTS(mRowTypes),
    BOARD_INTS(mMowerWave),
    BOARD_INT(mMowerRespawn),
    BOARD_INTS(mIceX),
    BOARD_INTS(mIceCountdown),
    BOARD_INTS(mIceSparkleId),
    {SyncRowPicks, BOARD_BYTES(mRowPick)},
    {[](SaveSyncContext& c, Board& b) { SyncInts(c, &b.mWaves[0][0], kMaxZombieWaves * kMaxZombiesInWave); }, BOARD_BYTES(mWaves)},
    {[](SaveSyncContext& c, Board& b) { SyncBools(c, b.mZombieAllowed); }, BOARD_BYTES(mZombieAllowed)},
    BOARD_INT(mSunCountdown),
    BOARD_INT(mSunsFallen),
    BOARD_INT(mShakeCountdown),
    BOARD_INT(mShakeX),
    BOARD_INT(mShakeY),
    BOARD_INT(mBackground),
    BOARD_INT(mLevel),
    BOARD_INT(mInterfaceSlide),
    BOARD_INT(mMouseX),
    BOARD_INT(mMouseY),
    BOARD_INT(mSun),
    BOARD_INT(mNumWaves),
    BOARD_INT(mPlayTicks),
    BOARD_INT(mRunningTicks),
    BOARD_INT(mFramesDrawn),
    BOARD_INT(mGroundSpawnCountdown),
    BOARD_INT(mSunFlashCountdown),
    BOARD_INT(mCurrentWave),
    BOARD_INT(mWavesSpawned),
    BOARD_INT(mTutorialState),
    BOARD_INT(mTutorialArrowId),
    BOARD_INT(mTutorialCountdown),
    BOARD_INT(mReservedInt),
    BOARD_INT(mWaveHealthThreshold),
    BOARD_INT(mWaveHealth),
    BOARD_INT(mZombieCountdown),
    BOARD_INT(mZombieCountdownStart),
    BOARD_INT(mHugeWaveCountdown),
    {[](SaveSyncContext& c, Board& b) { SyncBools(c, b.mAdviceShownFlags); }, BOARD_BYTES(mAdviceShownFlags)},
    BOARD_INT(mAdviceShown),
    BOARD_BOOL(mReservedBool),
    BOARD_BOOL(mMenuButtonShown),
    BOARD_INT(mCoinBankCountdown),
    BOARD_INT(mDebugDisplay),
    BOARD_BOOL(mLevelComplete),
    BOARD_INT(mLevelEndCountdown),
    BOARD_INT(mNextStageCountdown),
    BOARD_INT(mMowerBonusCountdown),
    BOARD_BOOL(mStageCleared),
    BOARD_INT(mProgressMeter),
    BOARD_INT(mFlagRaiseCountdown),
    BOARD_INT(mPoolSparkleHold),
    BOARD_INT(mLevelSeed),
    BOARD_INT(mPoolSparkleId),
    {[](SaveSyncContext& c, Board& b) { SyncInts(c, &b.mRowFireFlames[0][0], kMaxGridSizeY * 12); }, BOARD_BYTES(mRowFireFlames)},
    BOARD_INT(mFlameOutCountdown),
    BOARD_INT(mFreezeCountdown),
    BOARD_BOOL(mLootGiftDropped),
    BOARD_INT(mFinalWaveSoundCountdown),
    BOARD_INT(mPlantMoveCountdown),
    BOARD_INT(mPlantMoveX),
    BOARD_INT(mPlantMoveY),
    BOARD_BOOL(mYetiKilled),
    BOARD_HIDDEN_MODE(0),
    BOARD_HIDDEN_MODE(1),
    BOARD_HIDDEN_MODE(2),
    BOARD_HIDDEN_MODE(3),
    BOARD_HIDDEN_MODE(4),
    BOARD_HIDDEN_MODE(5),
    BOARD_HIDDEN_MODE(6),
    BOARD_INT(mPreviousResult),
    BOARD_INT(mMowersTriggered),
    BOARD_INT(mReservedIntC),
    BOARD_INT(mReservedIntD),
    BOARD_INT(mMostSunProducers),
    {[](SaveSyncContext& c, Board& b) { c.SyncInt64(b.mFrameSampleStart); }, BOARD_BYTES(mFrameSampleStart)},
    {[](SaveSyncContext& c, Board& b) { c.SyncInt64(b.mLastFrameSample); }, BOARD_BYTES(mLastFrameSample)},
    BOARD_INT(mFramesAtLastSample),
    {[](SaveSyncContext& c, Board& b) { c.SyncFloat(b.mLowestFrameRate); }, BOARD_BYTES(mLowestFrameRate)},
    BOARD_INT(mPreloadTime),
    {[](SaveSyncContext& c, Board& b) { c.SyncInt64(b.mStartTime); }, BOARD_BYTES(mStartTime)},
    BOARD_INT(mGravesBusted),
    BOARD_INT(mPlantsLost),
    BOARD_INT(mPlantsDugUp),
    BOARD_BOOL(mPlantedPeaShooter),
    BOARD_BOOL(mPlantedCatapult),
    BOARD_BOOL(mOnlyMushrooms),
    BOARD_BOOL(mPlantedMushroom),
    BOARD_INT(mCoinsInARow),
    BOARD_INT(mGargantuarsByCob),
    BOARD_INT(mMoneyCollected),
    BOARD_INT(mDiamondsCollected),
    BOARD_INT(mGardenPlantsFound),
    BOARD_INT(mAwardItemsFound),
}};

#undef BOARD_INT
#undef BOARD_BOOL
#undef BOARD_INTS
#undef BOARD_HIDDEN_MODE
#undef BOARD_BYTES

void WriteChunks(SaveSyncContext& context, Board& board)
{
    // Each chunk is written on its own first, so that the area is allocated once at its size.
    std::vector<DataWriter> chunks;
    chunks.reserve(kBoardSyncTable.size());
    std::array<bool, kBoardSyncTable.size()> kept{};
    size_t areaBytes = 0;
    for (const BoardChunk& row : kBoardSyncTable)
    {
        // The waves chunk is reserved whole: grown from the usual start it would take far more.
        const bool waves = chunks.size() + 1 == kWavesChunk;
        DataWriter& chunk = chunks.emplace_back(waves ? sizeof(Board::mWaves) : kSaveRecordReserve);
        SaveSyncContext inner = SaveSyncContext::ForWriting(chunk);
        row.mSync(inner, board);
        // A chunk that failed to write is left out.
        kept[chunks.size() - 1] = !inner.mFailed;
        if (!inner.mFailed)
            areaBytes += kChunkHeaderBytes + chunk.Bytes().size();
    }
    Tavo::ByteWriter area(areaBytes);
    for (size_t row = 0; row < chunks.size(); ++row)
    {
        if (!kept[row])
            continue;
        const std::vector<uint8_t>& bytes = chunks[row].Bytes();
        area.U32(static_cast<uint32_t>(row + 1));
        area.U32(static_cast<uint32_t>(bytes.size()));
        area.Bytes(bytes);
    }
    int32_t length = static_cast<int32_t>(area.Data().size());
    context.SyncInt(length);
    context.SyncBytes(const_cast<uint8_t*>(area.Data().data()), area.Data().size());
}

void ReadChunks(SaveSyncContext& context, Board& board)
{
    int32_t length = 0;
    ReadSaveLength(context, length);
    if (context.mFailed)
        return;
    std::vector<uint8_t> area(static_cast<size_t>(length));
    context.SyncBytes(area.data(), area.size());
    if (context.mFailed)
        return;
    size_t walked = 0;
    ForEachSaveRecord(area, [&](uint32_t id, std::span<const uint8_t> bytes) {
        ReadBoardChunk(id, bytes, board);
        walked += kChunkHeaderBytes + bytes.size();
        return true;
    });
    // A damaged chunk header or a chunk running past the area ends the walk early, and every member
    // after it would keep the new board's value: a level that was never saved, with no waves.
    if (walked != area.size())
    {
        LogFormatted("Saved game refused: the board's chunks lose their step at byte {} of {}", walked, area.size());
        context.mFailed = true;
    }
}

} // namespace

void ReadBoardChunk(uint32_t id, std::span<const uint8_t> bytes, Board& board)
{
    if (id < 1 || id > kBoardSyncTable.size())
        return;
    // A chunk shorter than its member leaves the rest zero; what follows the member is not read.
    DataReader chunk(bytes);
    SaveSyncContext inner = SaveSyncContext::ForReading(chunk);
    kBoardSyncTable[id - 1].mSync(inner, board);
}

BoardSectionCopy::BoardSectionCopy(Board& board)
{
    size_t total = 0;
    for (const BoardChunk& row : kBoardSyncTable)
        total += row.mBytes(board).size();
    mBytes.reserve(total);
    for (const BoardChunk& row : kBoardSyncTable)
    {
        const std::span<const uint8_t> member = row.mBytes(board);
        mBytes.insert(mBytes.end(), member.begin(), member.end());
    }
}

void BoardSectionCopy::PutBack(Board& board) const
{
    size_t at = 0;
    for (const BoardChunk& row : kBoardSyncTable)
    {
        const std::span<uint8_t> member = row.mBytes(board);
        std::memcpy(member.data(), mBytes.data() + at, member.size());
        at += member.size();
    }
}

bool SyncBoardSection(SaveSyncContext& context, Board& board)
{
    if (context.mReading)
        ReadChunks(context, board);
    else
        WriteChunks(context, board);
    return !context.mFailed;
}
