#include "game/screens/credits_lyrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace
{
constexpr size_t kRowCount = 268;
constexpr float kBrainLeft = 15.0f;
constexpr float kBrainGround = 505.0f;
constexpr float kBrainHigh = 485.0f;
constexpr float kBounceHeight = 20.0f;
constexpr float kEnterX = -50.0f;
constexpr float kExitX = 850.0f;
constexpr float kHopOffX = 25.0f;
// A syllable's first 0.2 frames and last 0.4 frames show the closing mouth.
constexpr float kMouthOpenAfter = 0.2f;
constexpr float kMouthCloseBefore = 0.4f;

// The syllables of one sung line, left to right, the first the one the brain drops or enters onto.
constexpr std::array<int32_t, 9> kLineX{214, 297, 348, 400, 455, 523, 593, 619, 672};
constexpr std::array<int32_t, 4> kMouths{2, 3, 2, 1};

// The opening of each part's lyric, as the song begins it.
constexpr CreditsLyricRow kPart0Opening[] = {
    {128.5f, 2, 0, LYRIC_MOVE_NONE},   {133.0f, 3, 0, LYRIC_MOVE_NONE},     {136.5f, 1, 0, LYRIC_MOVE_NONE},
    {140.0f, 4, 0, LYRIC_MOVE_NONE},   {141.0f, 2, 214, LYRIC_MOVE_BOUNCE}, {143.0f, 2, 297, LYRIC_MOVE_BOUNCE},
    {145.0f, 2, 348, LYRIC_MOVE_BOUNCE}, {149.0f, 1, 400, LYRIC_MOVE_BOUNCE}, {153.0f, 2, 455, LYRIC_MOVE_BOUNCE},
    {155.0f, 3, 523, LYRIC_MOVE_BOUNCE}, {159.0f, 2, 593, LYRIC_MOVE_BOUNCE}, {163.0f, 2, 619, LYRIC_MOVE_BOUNCE},
    {171.0f, 4, 0, LYRIC_MOVE_EXIT},   {172.0f, 4, 0, LYRIC_MOVE_NONE},     {173.0f, 2, 214, LYRIC_MOVE_DROP},
    {175.0f, 2, 297, LYRIC_MOVE_BOUNCE},
};
constexpr CreditsLyricRow kPart1Opening[] = {
    {522.0f, 4, 0, LYRIC_MOVE_NONE},
    {523.0f, 2, 214, LYRIC_MOVE_DROP},
    {525.0f, 2, 297, LYRIC_MOVE_BOUNCE},
    {527.0f, 2, 348, LYRIC_MOVE_BOUNCE},
};
constexpr CreditsLyricRow kPart2Opening[] = {
    {907.0f, 4, 0, LYRIC_MOVE_NONE},
    {908.0f, 2, 214, LYRIC_MOVE_DROP},
};

// One sung line after a part's opening: the syllables the brain bounces along after the first, how
// it reaches the first (the first line of a part is already reached in the opening), how it leaves
// the last, and whether a row without a brain follows. A hop off the last syllable leaves the brain
// high, where a drop onto the next line starts, so most hops go straight on.
struct LyricLine
{
    int32_t bounces;
    LyricMove start;
    LyricMove leave;
    bool pause;
};

constexpr LyricMove E = LYRIC_MOVE_ENTER;
constexpr LyricMove D = LYRIC_MOVE_DROP;
constexpr LyricMove H = LYRIC_MOVE_HOP_OFF;
constexpr LyricMove X = LYRIC_MOVE_EXIT;
// Together with the openings: 5 entries, 20 drops, 192 bounces, 6 hops off, 20 exits and 25 rows
// without a brain; each part ends with the brain run off the screen.
constexpr LyricLine kPart0Lines[] = {{8, D, X, true}, {7, D, X, true}, {8, E, X, true}, {7, D, H, false},
                                     {8, D, X, true}, {7, E, X, true}, {8, D, H, true}, {7, D, X, true},
                                     {8, D, H, false}, {7, D, X, false}};
constexpr LyricLine kPart1Lines[] = {{7, D, X, true}, {7, D, X, true}, {7, D, H, false}, {7, D, X, true},
                                     {7, E, X, true}, {7, D, H, false}, {7, D, X, true}, {7, E, X, true},
                                     {7, D, H, false}, {7, D, X, true}, {8, D, X, false}};
constexpr LyricLine kPart2Lines[] = {{8, D, X, true}, {8, D, X, true}, {8, E, X, true}, {7, D, X, false}};

// Appends a part's lines after its opening, the first line going on from the syllable firstX; the
// frames are spread evenly up to the part's last frame, on half frames. The song's last part ends
// with a row without a brain.
void AppendLines(std::vector<CreditsLyricRow>& rows, std::span<const LyricLine> lines, size_t firstX,
                 float lastFrame, bool endsSong)
{
    std::vector<CreditsLyricRow> added;
    for (size_t j = 0; j < lines.size(); ++j)
    {
        const LyricLine& line = lines[j];
        if (j > 0)
            added.push_back({0.0f, 0, kLineX[0], line.start});
        for (size_t x = j == 0 ? firstX : 1; x <= size_t(line.bounces) && x < kLineX.size(); ++x)
            added.push_back({0.0f, 0, kLineX[x], LYRIC_MOVE_BOUNCE});
        added.push_back({0.0f, 4, 0, line.leave});
        if (line.pause)
            added.push_back({0.0f, 4, 0, LYRIC_MOVE_NONE});
    }
    if (endsSong)
        added.push_back({0.0f, 4, 0, LYRIC_MOVE_NONE});
    const float start = rows.back().frame;
    const float step = (lastFrame - start) / float(added.size());
    for (size_t i = 1; i <= added.size(); ++i)
    {
        CreditsLyricRow row = added[i - 1];
        row.frame = i == added.size() ? lastFrame : start + std::round(2.0f * step * float(i)) / 2.0f;
        if (row.x != 0)
            row.mouth = kMouths[i % kMouths.size()];
        rows.push_back(row);
    }
}

std::vector<CreditsLyricRow> BuildRows()
{
    std::vector<CreditsLyricRow> rows(std::begin(kPart0Opening), std::end(kPart0Opening));
    AppendLines(rows, kPart0Lines, 2, 394.5f, false);
    rows.insert(rows.end(), std::begin(kPart1Opening), std::end(kPart1Opening));
    AppendLines(rows, kPart1Lines, 3, 777.0f, false);
    rows.insert(rows.end(), std::begin(kPart2Opening), std::end(kPart2Opening));
    AppendLines(rows, kPart2Lines, 1, 1033.0f, true);
    return rows;
}

float Smooth(float m)
{
    return 3.0f * m * m - 2.0f * m * m * m;
}

float Bounce(float m)
{
    if (m <= 0.0f || m >= 1.0f)
        return kBrainGround;
    const float rise = 1.0f - std::fabs(2.0f * m - 1.0f);
    return kBrainGround - kBounceHeight * rise * rise;
}

bool CarriesBrain(LyricMove kind)
{
    return kind == LYRIC_MOVE_ENTER || kind == LYRIC_MOVE_DROP || kind == LYRIC_MOVE_BOUNCE;
}
} // namespace

std::span<const CreditsLyricRow> CreditsLyricRows()
{
    static const std::vector<CreditsLyricRow> rows = BuildRows();
    static_assert(kRowCount == 116 + 108 + 44);
    return rows;
}

LyricPose LyricPoseAt(std::span<const CreditsLyricRow> rows, float k)
{
    LyricPose pose;
    if (rows.size() < 2 || !(k >= rows[0].frame))
        return pose;
    size_t i = 0;
    while (i + 1 < rows.size() && !(rows[i + 1].frame > k))
        ++i;
    if (i + 1 >= rows.size())
        return pose;
    const CreditsLyricRow& from = rows[i];
    const CreditsLyricRow& to = rows[i + 1];
    const float span = to.frame - from.frame;
    const float m = span > 0.0f ? (k - from.frame) / span : 0.0f;
    const float p = Smooth(Smooth(std::clamp(m, 0.0f, 1.0f)));
    auto lerp = [p](float a, float b) { return a + (b - a) * p; };
    const float x0 = float(from.x);
    const float x1 = float(to.x);

    bool placed = true;
    switch (to.kind)
    {
    case LYRIC_MOVE_ENTER:
        pose.brainX = lerp(kEnterX, x1 - kBrainLeft);
        pose.brainY = Bounce(m);
        break;
    case LYRIC_MOVE_DROP:
        pose.brainX = lerp(x1 - 50.0f, x1 - kBrainLeft);
        pose.brainY = lerp(kBrainHigh, kBrainGround);
        break;
    case LYRIC_MOVE_HOP_OFF:
        pose.brainX = lerp(x0 - kBrainLeft, x0 + kHopOffX);
        pose.brainY = lerp(kBrainGround, kBrainHigh);
        break;
    case LYRIC_MOVE_EXIT:
        pose.brainX = lerp(x0 - kBrainLeft, kExitX);
        pose.brainY = Bounce(m);
        break;
    default:
        placed = CarriesBrain(from.kind);
        pose.brainX = lerp(x0 - kBrainLeft, x1 - kBrainLeft);
        pose.brainY = Bounce(m);
        break;
    }
    pose.drawBrain = placed;
    if (!placed)
    {
        pose.brainX = 0.0f;
        pose.brainY = 0.0f;
    }

    if (from.mouth == 4)
        pose.mouth = 0;
    else if (span * m < kMouthOpenAfter || (1.0f - m) * span < kMouthCloseBefore)
        pose.mouth = 1;
    else
        pose.mouth = from.mouth + 2;
    return pose;
}
