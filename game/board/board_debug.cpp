/*
 * Builds the board's debug view, which the value in mDebugDisplay selects. DebugText picks one of
 * the Append helpers, which add lines to a shared string from the board, the music player or the
 * effect pools, and DrawDebugText paints that string with a dark shadow. The collision display has
 * only a heading as text; its content comes from DrawDebugRects, which outlines the areas of
 * plants, zombies, mowers and projectiles. The two drawing methods don't depend on each other, and
 * both read the board without changing it.
 */
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/ziro_mower.h"
#include "game/data/resource_globals.h"

namespace
{
// DebugText turns a value without a case of its own, DEBUG_DISPLAY_NONE included, into an empty
// string, and DrawDebugText then paints nothing.
enum DebugDisplay : int32_t
{
    DEBUG_DISPLAY_NONE = 0,
    DEBUG_DISPLAY_ZOMBIE_SPAWNING = 1,
    DEBUG_DISPLAY_MUSIC = 2,
    DEBUG_DISPLAY_MEMORY = 3,
    DEBUG_DISPLAY_COLLISION = 4,
};

// A wave that comes within this many ticks of the last one comes too soon.
constexpr int32_t kTooSoonTicks = 400;
// The burst and drum lengths here are only printed after the slash as the total. The counters
// themselves live in MusicPlayer, so changing a number here changes the label and not the music.
constexpr int32_t kBurstStartTicks = 400;
constexpr int32_t kBurstOnTicks = 800;
constexpr int32_t kBurstFinishTicks = 400;
constexpr int32_t kDrumFadeTicks = 50;
// Rectangles that reach across the whole row are not outlined.
constexpr int32_t kWholeRowWidth = 800;
// A clip height counts only when it is above this value, so 0 and small negative heights still go
// through the clipping step, and a negative one makes the rectangle taller.
constexpr float kNoClip = -100.0f;
constexpr int32_t kMowerWidth = 50;
constexpr int32_t kMowerHeight = 80;
constexpr int32_t kTextX = 10;
// This is the baseline of the first line, not its top; DrawDebugText subtracts the ascent to find
// the top.
constexpr int32_t kTextY = 90;
// The shadow around the text: black copies at these offsets, then the text in white.
constexpr int32_t kShadowOffsets[][2] = {{0, -1}, {1, 1}, {-1, 0}, {1, 0}};
// Wide enough that the word wrapping breaks lines only at the newlines in the text.
constexpr int32_t kUnboundedWidth = 10000000;

const Tavo::Color kBlack{0, 0, 0, 255};
const Tavo::Color kWhite{255, 255, 255, 255};
const Tavo::Color kGreen{0, 255, 0, 255};
const Tavo::Color kRed{255, 0, 0, 255};
const Tavo::Color kPink{255, 0, 128, 255};

// With a countdown that started at 2500 and stands at 2000, part is 500 and the result is 20. The
// result isn't clamped, so a part below 0 or above whole gives a figure outside 0 to 100.
float Percent(int32_t part, int32_t whole)
{
    // A countdown that never started has come no way at all.
    return whole == 0 ? 0.0f : float(part) / float(whole) * 100.0f;
}

void AppendWaveLine(std::string& text, const Board& board)
{
    fmt::format_to(std::back_inserter(text), "CurrentWave: {} of {}\n", board.mCurrentWave, board.mNumWaves);
}

void AppendZombieSpawning(std::string& text, const Board& board)
{
    // The inserter refers to the string and not to a position in it, so text += and AppendWaveLine
    // can be mixed with writes through out and the lines still come in order.
    auto out = std::back_inserter(text);
    text += "ZOMBIE SPAWNING DEBUG\n";
    AppendWaveLine(text, board);
    // Ticks since the countdown was last set. With a start of 2500 and 2150 left this is 350,
    // which is within kTooSoonTicks and gets the remark.
    const int32_t elapsed = board.mZombieCountdownStart - board.mZombieCountdown;
    fmt::format_to(out, "TimeSinseLastSpawn: {} {}\n", elapsed, elapsed <= kTooSoonTicks ? "(too soon)" : "");
    fmt::format_to(out, "ZombieCountDown: {}/{} ({:.0f}%)\n", board.mZombieCountdown, board.mZombieCountdownStart,
                   Percent(elapsed, board.mZombieCountdownStart));
    // Before the first wave there is no wave whose health could be measured.
    if (board.mWaveHealthThreshold == -1 || board.mCurrentWave <= 0)
    {
        text += "ZombieHealth: before first wave\n";
    }
    else
    {
        // mCurrentWave is at least 1 here, so the wave index passed on is never negative.
        const int32_t health = board.TotalZombiesHealthInWave(board.mCurrentWave - 1);
        const int32_t threshold = board.mWaveHealthThreshold;
        // The percentage runs from 0 at the wave's full health to 100 at the threshold. With wave
        // health 1000, threshold 400 and current health 700, span is 600 and the part is 600 - 700
        // + 400 = 300, so 50%. The minimum of 1 keeps the divisor positive when the threshold
        // isn't below the wave's health.
        const int32_t span = std::max(board.mWaveHealth - threshold, 1);
        fmt::format_to(out, "ZombieHealth: CurZombieHealth {} trigger {} ({:.0f}%)\n", health, threshold,
                       Percent(span - health + threshold, span));
    }
    if (board.mHugeWaveCountdown > 0)
        fmt::format_to(out, "HugeWaveCountDown: {}\n", board.mHugeWaveCountdown);
    if (const Zombie* boss = board.GetBossZombie())
    {
        fmt::format_to(out, "\nSpawn: {}\nStomp: {}\nBungee: {}\nHead: {}\n", boss->mSpecialCounter,
                       boss->mBossStompCountdown, boss->mBossBungeeCountdown, boss->mBossHeadCountdown);
        fmt::format_to(out, "Health: {} of {}\n", boss->mBodyHealth, boss->mBodyMaxHealth);
    }
}

void AppendMusic(std::string& text, const Board& board, const MusicPlayer* music)
{
    auto out = std::back_inserter(text);
    text += "MUSIC DEBUG\n";
    AppendWaveLine(text, board);
    // A missing player and a player without a song read the same, and the burst and drum states
    // are not looked at in either case.
    if (music == nullptr || music->mCurMainSong == MUSIC_SONG_NONE)
    {
        text += "No music";
        return;
    }
    text += "Music Burst: ";
    switch (music->mBurstState)
    {
    case MUSIC_BURST_OFF:
        text += "Off";
        break;
    case MUSIC_BURST_STARTING:
        fmt::format_to(out, "Starting {}/{}", music->mBurstCounter, kBurstStartTicks);
        break;
    case MUSIC_BURST_ON:
        fmt::format_to(out, "On at least until {}/{}", music->mBurstCounter, kBurstOnTicks);
        break;
    case MUSIC_BURST_FINISHING:
        fmt::format_to(out, "Finishing {}/{}", music->mBurstCounter, kBurstFinishTicks);
        break;
    }
    // The drum state is appended to the same line as the burst state, hence the leading commas;
    // the newline follows after both.
    switch (music->mDrumState)
    {
    case MUSIC_DRUMS_OFF:
        text += ", Drums off";
        break;
    case MUSIC_DRUMS_WAITING_TO_START:
        text += ", Drums queued on";
        break;
    case MUSIC_DRUMS_ON:
        text += ", Drums on";
        break;
    case MUSIC_DRUMS_WAITING_TO_STOP:
        text += ", Drums queued off";
        break;
    case MUSIC_DRUMS_FADING:
        fmt::format_to(out, ", Drums fading off {}/{}", music->mDrumCounter, kDrumFadeTicks);
        break;
    }
    text += "\n";
}

void AppendMemory(std::string& text, const Board& board)
{
    auto out = std::back_inserter(text);
    text += "MEMORY DEBUG\n";
    const EffectSystem* effects = g_effectSystem;
    // The attachment, trail and reanimation pools sit behind pointers of their own, so each may be
    // missing even when the effect system exists. A missing pool counts as 0.
    const auto live = [](const auto& pool) { return pool ? pool->LiveCount() : 0u; };
    // The three particle pools are direct members of one holder, so a single null check covers the
    // emitter, particle and system counts.
    const ParticlePools* particles = effects != nullptr ? effects->mParticleHolder.get() : nullptr;
    fmt::format_to(out, "attachments {}\n", effects != nullptr ? live(effects->mAttachmentHolder) : 0u);
    fmt::format_to(out, "emitters {}\n", particles != nullptr ? particles->mEmitterPool.LiveCount() : 0u);
    fmt::format_to(out, "particles {}\n", particles != nullptr ? particles->mParticlePool.LiveCount() : 0u);
    fmt::format_to(out, "particle systems {}\n", particles != nullptr ? particles->mParticleSystemPool.LiveCount() : 0u);
    fmt::format_to(out, "trails {}\n", effects != nullptr ? live(effects->mTrailHolder) : 0u);
    fmt::format_to(out, "reanimation {}\n", effects != nullptr ? live(effects->mReanimationHolder) : 0u);
    fmt::format_to(out, "zombies {}\n", board.mZombies.LiveCount());
    fmt::format_to(out, "plants {}\n", board.mPlants.LiveCount());
    fmt::format_to(out, "projectiles {}\n", board.mProjectiles.LiveCount());
    fmt::format_to(out, "coins {}\n", board.mCoins.LiveCount());
    fmt::format_to(out, "ziro mowers {}\n", board.mZiroMowers.LiveCount());
    fmt::format_to(out, "grid items {}\n", board.mGridItems.LiveCount());
}

void OutlineRect(Tavo::Graphics* g, const Tavo::Color& color, const Tavo::Rect& rect)
{
    g->color = color;
    g->DrawRect(rect);
}

// A zombie's rectangle in board pixels: mirrored when it walks backwards, moved down by its body
// offset, and cut by the clip height when it is clipped.
Tavo::Rect PlaceZombieRect(const Zombie& zombie, Tavo::Rect rect, const ZombieDrawPosition& pos, bool floorAtZero)
{
    // Mirroring is done inside the zombie's own width, so it has to come before mX is added. For a
    // width of 120, a rectangle at x 20 that is 50 wide moves to 120 - 50 - 20 = 50.
    if (zombie.IsWalkingBackwards())
        rect.x = zombie.mWidth - rect.width - rect.x;
    rect.x += zombie.mX;
    rect.y += int32_t(float(zombie.mY) + pos.mBodyOffsetY);
    if (pos.mClipHeight > kNoClip)
    {
        // Clipping takes height off the bottom, as y stays where it is. A height of 115 clipped by
        // 130 gives -15, which floorAtZero turns into 0; without it the negative height is kept so
        // that the caller can tell there is nothing to outline.
        rect.height = int32_t(float(rect.height) - pos.mClipHeight);
        if (floorAtZero)
            rect.height = std::max(0, rect.height);
    }
    return rect;
}
} // namespace

// The string is rebuilt from the current state on each call, and nothing is cached.
std::string Board::DebugText() const
{
    std::string text;
    switch (mDebugDisplay)
    {
    case DEBUG_DISPLAY_ZOMBIE_SPAWNING:
        AppendZombieSpawning(text, *this);
        break;
    case DEBUG_DISPLAY_MUSIC:
        AppendMusic(text, *this, mHost.GetMusicPlayer());
        break;
    case DEBUG_DISPLAY_MEMORY:
        AppendMemory(text, *this);
        break;
    case DEBUG_DISPLAY_COLLISION:
        text += "COLLISION DEBUG\n";
        break;
    default:
        break;
    }
    return text;
}

void Board::DrawDebugText(Tavo::Graphics* g) const
{
    const std::string text = DebugText();
    // The font is set before the early return and neither it nor the color is put back, so code
    // that draws afterwards with the same context has to set its own.
    g->font = FONT_TIKO129;
    if (text.empty() || g->font == nullptr)
        return;
    const int32_t ascent = g->font->GetAscent() - g->font->GetAscentPadding();
    // Converts a baseline into the rectangle's top edge. If the ascent less its padding is 16, the
    // baseline of 90 gives a top of 74.
    const auto write = [&](int32_t x, int32_t y) {
        g->WriteWordWrapped(Tavo::Rect{x, y - ascent, kUnboundedWidth, 0}, text, -1, -1);
    };
    g->color = kBlack;
    for (const auto& offset : kShadowOffsets)
        write(kTextX + offset[0], kTextY + offset[1]);
    g->color = kWhite;
    write(kTextX, kTextY);
}

void Board::DrawDebugRects(Tavo::Graphics* g) const
{
    if (mDebugDisplay != DEBUG_DISPLAY_COLLISION)
        return;
    for (const Plant& plant : mPlants)
    {
        if (plant.mDead)
            continue;
        OutlineRect(g, kGreen, PlantBodyRect(plant));
        // Each plant has up to two reaches, asked for by weapon index 0 and 1 and drawn in red and
        // pink. The width test is made for each separately, so one may show without the other.
        const Tavo::Rect reach = plant.GetPlantAttackRect(0);
        if (reach.width < kWholeRowWidth)
            OutlineRect(g, kRed, reach);
        const Tavo::Rect secondReach = plant.GetPlantAttackRect(1);
        if (secondReach.width < kWholeRowWidth)
            OutlineRect(g, kPink, secondReach);
    }
    for (const Zombie& zombie : mZombies)
    {
        if (zombie.mDead || zombie.IsDying())
            continue;
        const ZombieDrawPosition pos = zombie.GetDrawPos();
        OutlineRect(g, kGreen, PlaceZombieRect(zombie, zombie.mHitRect, pos, true));
        // During these two leaps a fixed rectangle stands in for mAttackRect. It is still relative
        // to the zombie, so it's mirrored, moved and clipped like the normal one.
        const bool leaping = zombie.mPhase == PHASE_POLE_VAULTING || zombie.mPhase == PHASE_DOLPHIN_JUMPING;
        const Tavo::Rect attack =
            PlaceZombieRect(zombie, leaping ? Tavo::Rect{-40, 0, 100, 115} : zombie.mAttackRect, pos, false);
        // A zombie clipped by more than its attack rectangle's height has no rectangle to show.
        if (attack.height >= 0)
            OutlineRect(g, kRed, attack);
    }
    for (const ZiroMower& mower : mZiroMowers)
    {
        // The mower has a float position, cut down to whole pixels, and a fixed size.
        if (!mower.mDead)
            OutlineRect(g, kRed, Tavo::Rect{int32_t(mower.mPosX), int32_t(mower.mPosY), kMowerWidth, kMowerHeight});
    }
    for (const Projectile& projectile : mProjectiles)
    {
        if (!projectile.mDead)
            OutlineRect(g, kRed, projectile.GetRect());
    }
}
