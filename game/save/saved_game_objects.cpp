#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/util/utf8.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/save/saved_game_format.h"
#include "game/save/saved_game_records.h"

// The board's single objects and the music player: each section is one TaggedObjectBlock, except
// the seed packets', which is a count and one block per packet.

namespace
{
// A packet's block is at least its length word.
constexpr uint32_t kLeastPacketBytes = 4;

// The letters are one per character of the text, as the banner laid them out; only their
// animation ids are stored. A text without its zero is not read past its buffer (the check pass
// refuses it afterwards).
void LayOutBannerLettersFromText(MessageBanner& banner)
{
    banner.mLetterCount = 0;
    std::fill(std::begin(banner.mLetterOffsets), std::end(banner.mLetterOffsets), 0);
    if (banner.mLetterAnimation == -1)
        return;
    const size_t length = strnlen(banner.mText, sizeof banner.mText);
    size_t position = 0;
    while (banner.mLetterCount < kMessageBannerTextSize)
    {
        const size_t offset = position;
        uint32_t codePoint = 0;
        if (!Utf8Decode(banner.mText, length, position, codePoint))
            break;
        banner.mLetterOffsets[banner.mLetterCount] = int32_t(offset);
        ++banner.mLetterCount;
    }
}
} // namespace

bool SyncCursorSection(SaveSyncContext& context, Board& board)
{
    CursorObject& cursor = *board.mCursorObject;
    SyncTaggedObject(context, &cursor, [&](SaveSyncContext& inner) { SyncCursorFields(inner, cursor); });
    return !context.mFailed;
}

bool SyncCursorPreviewSection(SaveSyncContext& context, Board& board)
{
    CursorPreview& preview = *board.mCursorPreview;
    SyncTaggedObject(context, &preview, [&](SaveSyncContext& inner) { SyncCursorPreviewFields(inner, preview); });
    return !context.mFailed;
}

bool SyncMessageBannerSection(SaveSyncContext& context, Board& board)
{
    MessageBanner& banner = *board.mMessageBanner;
    SyncTaggedObject(context, nullptr, [&](SaveSyncContext& inner) { SyncMessageBannerFields(inner, banner); });
    if (context.mReading)
        LayOutBannerLettersFromText(banner);
    return !context.mFailed;
}

bool SyncSeedBankSection(SaveSyncContext& context, Board& board)
{
    SeedBank& bank = *board.mSeedBank;
    SyncTaggedObject(context, &bank, [&](SaveSyncContext& inner) { SyncSeedBankFields(inner, bank); });
    return !context.mFailed;
}

bool SyncSeedPacketsSection(SaveSyncContext& context, Board& board)
{
    SeedBank& bank = *board.mSeedBank;
    int32_t count = kNumSeedPackets;
    ReadSaveCount(context, count, kLeastPacketBytes);
    // Slots past the stored count keep the new board's packets; blocks past the tenth are not read.
    const int32_t slots = std::min(count, kNumSeedPackets);
    for (int32_t i = 0; i < slots && !context.mFailed; ++i)
    {
        SeedPacket& packet = bank.mSeedPackets[size_t(i)];
        SyncTaggedObject(context, &packet, [&](SaveSyncContext& inner) { SyncSeedPacketFields(inner, packet); });
    }
    return !context.mFailed;
}

bool SyncChallengeSection(SaveSyncContext& context, Board& board)
{
    Challenge& challenge = *board.mChallenge;
    SyncTaggedObject(context, nullptr, [&](SaveSyncContext& inner) { SyncChallengeFields(inner, challenge); });
    return !context.mFailed;
}

bool SyncMusicSection(SaveSyncContext& context, MusicPlayer& music)
{
    SyncTaggedObject(context, nullptr, [&](SaveSyncContext& inner) { SyncMusicPlayerFields(inner, music); });
    return !context.mFailed;
}

void CopyMusicSectionFields(const MusicPlayer& from, MusicPlayer& to)
{
    to.mCurTune = from.mCurTune;
    to.mCurMainSong = from.mCurMainSong;
    to.mCurSecondSong = from.mCurSecondSong;
    to.mSpareSong = from.mSpareSong;
    to.mBurstOverride = from.mBurstOverride;
    to.mStoredValueA = from.mStoredValueA;
    to.mStoredValueB = from.mStoredValueB;
    to.mBurstState = from.mBurstState;
    to.mBurstCounter = from.mBurstCounter;
    to.mDrumState = from.mDrumState;
    to.mDrumPosition = from.mDrumPosition;
    to.mDrumCounter = from.mDrumCounter;
    to.mSavedMainPosition = from.mSavedMainPosition;
    to.mSavedSecondPosition = from.mSavedSecondPosition;
    to.mPaused = from.mPaused;
    to.mFadeCounter = from.mFadeCounter;
    to.mFadeLength = from.mFadeLength;
}
