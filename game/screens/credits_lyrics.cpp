#include "game/screens/credits_lyrics.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The syllables of one sung line, left to right, after the drop onto the first.
constexpr std::array<int32_t, 8> kLineX{214, 297, 348, 400, 455, 523, 593, 619};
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

// The rest of a part's lyric after its opening: lines of syllables the brain bounces along, each
// left at its end (a hop off the last syllable now and then, else a run off the screen), then a
// pause and a drop onto the next line's first syllable. The frames are spread evenly up to the
// part's last frame, on half frames; the part ends with its brain gone.
void AppendLines(std::vector<CreditsLyricRow>& rows, size_t count, float lastFrame, size_t nextX, bool entersFirst)
{
    const float start = rows.back().frame;
    const float step = (lastFrame - start) / float(count);
    size_t x = nextX;
    int32_t lineCount = 0;
    for (size_t i = 1; i <= count; ++i)
    {
        const float frame = i == count ? lastFrame : start + std::round(2.0f * step * float(i)) / 2.0f;
        CreditsLyricRow row{frame, kMouths[i % kMouths.size()], 0, LYRIC_MOVE_BOUNCE};
        if (i == count)
        {
            row.mouth = 4;
            row.kind = LYRIC_MOVE_NONE;
        }
        else if (x < kLineX.size())
        {
            row.x = kLineX[x];
            if (entersFirst && i == 1)
                row.kind = LYRIC_MOVE_ENTER;
            ++x;
        }
        else if (x == kLineX.size())
        {
            row.mouth = 4;
            row.kind = lineCount % 4 == 3 ? LYRIC_MOVE_HOP_OFF : LYRIC_MOVE_EXIT;
            ++x;
        }
        else
        {
            row.mouth = 4;
            row.kind = LYRIC_MOVE_NONE;
            x = 0;
            ++lineCount;
        }
        if (x == 1 && row.kind == LYRIC_MOVE_BOUNCE && i > 1)
            row.kind = lineCount % 5 == 2 ? LYRIC_MOVE_ENTER : LYRIC_MOVE_DROP;
        rows.push_back(row);
    }
}

std::vector<CreditsLyricRow> BuildRows()
{
    std::vector<CreditsLyricRow> rows(std::begin(kPart0Opening), std::end(kPart0Opening));
    AppendLines(rows, 116 - std::size(kPart0Opening), 394.5f, 2, false);
    rows.insert(rows.end(), std::begin(kPart1Opening), std::end(kPart1Opening));
    AppendLines(rows, 108 - std::size(kPart1Opening), 777.0f, 3, false);
    rows.insert(rows.end(), std::begin(kPart2Opening), std::end(kPart2Opening));
    AppendLines(rows, 44 - std::size(kPart2Opening), 1033.0f, 1, false);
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
