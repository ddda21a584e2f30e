#include "game/app/music_player.h"
#include "game/save/saved_game_format.h"

// Sections whose routines are still to be built: each writes an empty blob and reads nothing, and
// its values pass the validation. A routine moves out of this file into its own when it is built.

bool SyncZombiesSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncPlantsSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncProjectilesSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncCoinsSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncZiroMowersSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncGridItemsSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncCursorSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncCursorPreviewSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncMessageBannerSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncSeedBankSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncSeedPacketsSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncChallengeSection(SaveSyncContext& context, Board&)
{
    return !context.mFailed;
}

bool SyncMusicSection(SaveSyncContext& context, MusicPlayer&)
{
    return !context.mFailed;
}

void CopyMusicSectionFields(const MusicPlayer&, MusicPlayer&)
{
}

bool CheckPoolSectionValues(const Board&)
{
    return true;
}

bool CheckInterfaceSectionValues(const Board&)
{
    return true;
}

bool CheckMusicSectionValues(const MusicPlayer&)
{
    return true;
}
