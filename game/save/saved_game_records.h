#pragma once

#include "game/save/save_sync_context.h"

struct Zombie;
struct Plant;
struct Projectile;
struct Coin;
struct ZiroMower;
struct GridItem;
struct CursorObject;
struct CursorPreview;
struct MessageBanner;
struct SeedBank;
struct SeedPacket;
class Challenge;
class MusicPlayer;

// The saved game's field routines: one per record kind, syncing the record's own fields (for a
// GameObject, everything after its header) in file order. The same routine reads when the context
// reads and writes otherwise; none of them checks a value, the load's check pass does.

void SyncZombieFields(SaveSyncContext& context, Zombie& zombie);
void SyncPlantFields(SaveSyncContext& context, Plant& plant);
void SyncProjectileFields(SaveSyncContext& context, Projectile& projectile);
void SyncCoinFields(SaveSyncContext& context, Coin& coin);
void SyncZiroMowerFields(SaveSyncContext& context, ZiroMower& mower);
void SyncGridItemFields(SaveSyncContext& context, GridItem& item);

void SyncCursorFields(SaveSyncContext& context, CursorObject& cursor);
void SyncCursorPreviewFields(SaveSyncContext& context, CursorPreview& preview);
// The banner's letter count and letter offsets are not stored: loading lays them out again from
// the text.
void SyncMessageBannerFields(SaveSyncContext& context, MessageBanner& banner);
// The bank's own fields; its packets are a section of their own.
void SyncSeedBankFields(SaveSyncContext& context, SeedBank& bank);
void SyncSeedPacketFields(SaveSyncContext& context, SeedPacket& packet);
void SyncChallengeFields(SaveSyncContext& context, Challenge& challenge);
// The songs-failed byte is written from the player's flag and dropped when read: the flag speaks of
// the songs of the running program.
void SyncMusicPlayerFields(SaveSyncContext& context, MusicPlayer& music);
