#pragma once

#include <cstdint>
#include <span>

// How the lyric brain reaches a row's syllable from the row before.
enum LyricMove : int32_t
{
    LYRIC_MOVE_ENTER = 0,
    LYRIC_MOVE_DROP = 1,
    LYRIC_MOVE_BOUNCE = 2,
    LYRIC_MOVE_HOP_OFF = 3,
    LYRIC_MOVE_EXIT = 4,
    LYRIC_MOVE_NONE = 5,
};

// One syllable of the credits song's lyric: from its global movie frame on, the sunflower's mouth
// and the brain's place follow it.
struct CreditsLyricRow
{
    float frame;
    // 0..3 a singing shape, 4 the sunflower's own head.
    int32_t mouth;
    // The syllable's screen x; the brain stands 15 pixels to its left. 0 for rows without one.
    int32_t x;
    LyricMove kind;
};

// The song's rows, strictly increasing in frame.
std::span<const CreditsLyricRow> CreditsLyricRows();

// Where the brain stands and which mouth the sunflower shows at a global movie frame.
struct LyricPose
{
    bool drawBrain = false;
    float brainX = 0.0f;
    float brainY = 0.0f;
    // 0 the sunflower's own head, 1 the edge of a syllable, 2..5 the row's singing shape.
    int32_t mouth = 0;
};

// The pose at global frame k over the rows: nothing before the first row's frame or from the last
// on. A table of fewer than two rows gives nothing.
LyricPose LyricPoseAt(std::span<const CreditsLyricRow> rows, float k);
