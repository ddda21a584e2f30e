#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Board;
class EffectSystem;
class MusicPlayer;

// The older saved-game format ("userdata/game{id}_{mode}.dat"), read only: a 12-byte header
// (0xFEEDDEAD, version 2, the tag of the build that wrote it), then memory images of the board, of
// its six object pools and the six effect pools, the effects' links, six single objects, and the
// magic again. Nothing is copied into a record as it lies: every member is taken from its offset
// in the image by a declared layout (below) and stored through its own typed read, so a layout or
// a value of another program cannot put a bad bool or pointer in a record.

// ---- Layouts ----------------------------------------------------------------------------------
//
// A record image as the writing program laid it out: its fields in declaration order, each at its
// natural alignment counted from the record's start. One letter per field, an optional count
// before it:
//   p  a pointer, 8 bytes at a multiple of 8: skipped (the reader gives the links back itself)
//   i  a 4-byte field (int32, float or enumeration) at a multiple of 4; f the same, for a float
//   b  a 1-byte field (bool or char)
//   q  an int64 at a multiple of 8
//   x  a 4-byte word at a multiple of 4 that the current format does not keep: skipped
//   A  the start of a nested record that holds int64s: the next multiple of 8
//   n(...)  the fields in the brackets n times over
//   |  ends one part of the packed fields and starts the next (a GameObject header, then the rest)
// The bytes after the last field up to the record's size are padding.
namespace LegacyLayout
{
// Each GameObject starts with its header, "2p4ib2i|": application and board pointers, x, y,
// width, height, visible, row, render order.
// The zombie's own fields in declaration order; the last two words are the other way round from
// the current format, which keeps the spare id first.
inline constexpr std::string_view kZombie = "2p4ib2i|2i3i6i2b7ib1ib2i1ib4i4i3i8b2i4i1i4ib1i4ib2i3i3i9ib1i1i1i";
inline constexpr std::string_view kPlant = "2p4ib2i|15i8i3i1i1i7i4i2i25i5i6b";
inline constexpr std::string_view kProjectile = "2p4ib2i|3i8ib5i2ib3i1i3i";
inline constexpr std::string_view kCoin = "2p4ib2i|5ib1i2i2ib6iA5iq5i4q3b1i";
inline constexpr std::string_view kZiroMower = "2p10i2b4i";
inline constexpr std::string_view kGridItem = "2p6ib4i2i3ib2i36i1i";
inline constexpr std::string_view kCursor = "2p4ib2i|10i";
inline constexpr std::string_view kCursorPreview = "2p4ib2i|2i";
// The letter offsets and count are laid out again from the text.
inline constexpr std::string_view kMessageBanner = "p128b3i128i128xx2i128b1i";
// The bank's own fields around its ten packets, each a GameObject with its fields.
inline constexpr std::string_view kSeedBankHead = "2p4ib2i|1i";
inline constexpr std::string_view kSeedPacket = "2p4ib2i|8i1i2b1i";
inline constexpr std::string_view kSeedBankTail = "2i";
inline constexpr std::string_view kChallenge = "2p3i54i4i1i7i1i6i6i5i";
// The songs-failed byte follows the paused flag.
inline constexpr std::string_view kMusicPlayer = "2p5i2i7i2b2i";
// Effects: the holder, owner, definition, list and image pointers are links of their own.
inline constexpr std::string_view kParticleSystem = "ippppxpbbib";
inline constexpr std::string_view kEmitter = "ppppxp3f3i2fb4ibfp3i10f8f";
inline constexpr std::string_view kParticle = "p2i3f4fi2f2i16f8f";
inline constexpr std::string_view kReanimation = "iffpibiii9f4ipipbi4ib4ibfi";
inline constexpr std::string_view kTrackState = "2i8fppp3fipi4i4b";
inline constexpr std::string_view kTrail = "40fibiiipp4fffb4i";
inline constexpr std::string_view kAttachment = "16(ii9fbb)ib";

// The bytes a layout spans (its last field's end, without tail padding); 0 when it is malformed.
size_t Span(std::string_view layout);
// The fields of the layout gathered from the image, each part ('|') packed without gaps in the
// order of its fields, ready for the current format's field routines. False when the layout is
// malformed or runs past the image.
bool Pack(std::span<const uint8_t> image, std::string_view layout, std::vector<std::vector<uint8_t>>& parts);
} // namespace LegacyLayout

// ---- The reader ---------------------------------------------------------------------------------

inline constexpr uint32_t kLegacySaveMagic = 0xFEEDDEADu;
inline constexpr uint32_t kLegacySaveVersion = 2;
inline constexpr size_t kLegacyBoardImageBytes = 22128;

// Where each board chunk's member lies in the board image, by chunk id (index 0 unused).
uint32_t LegacyBoardChunkOffset(uint32_t chunkId);

// Reads a whole older file (header included) into a board just made and the effect system the
// board uses, whose pools must be empty. All or nothing: on failure the board is put back as it was
// made, the effect pools are emptied and every list node or track array the load took goes back to
// its pool; music is then untouched. On success the music player's stored state goes to music (when
// given); the links of the records are the caller's to restore. failure names what was wrong.
bool LoadLegacySavedGame(Board& board, EffectSystem& effects, std::span<const uint8_t> file, MusicPlayer* music,
                         std::string& failure);
