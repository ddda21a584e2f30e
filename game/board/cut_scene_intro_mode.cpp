/*
 * Plays the intro mode as one timeline in milliseconds: each update adds 10 to the shared cutscene
 * time, scrolls the board and fires the cues that fall on that exact value. An early cue empties
 * the board, stands a fixed set of plants and zombies on it and runs the board ahead, all behind a
 * black screen. Drawing moves nothing on; it reads the same clock to lay black, the opening text,
 * the zooming logo and the closing fade over the board. The last cue hands over to an adventure
 * game.
 */
#include <iterator>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/draw/draw_helpers.h"
#include "effects/text/text_table.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene.h"
#include "game/board/cut_scene_host.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr int32_t kScreenFlashParticle = 81;
// Above the highest order of the intro zombies, 353004 for row 5, so the flash covers them.
constexpr int32_t kScreenFlashOrder = 400000;
constexpr int32_t kScrollStart = 5890;
constexpr int32_t kScrollEnd = 11890;
constexpr int32_t kSetUpTime = 10;
constexpr int32_t kFlashTime = 5900;
constexpr int32_t kSirenTime = 10690;
constexpr int32_t kMusicFadeTime = 10890;
constexpr int32_t kMusicFadeUpdates = 250;
constexpr int32_t kFadeToBlackStart = 10890;
constexpr int32_t kPresentsStart = 1000;
constexpr int32_t kPresentsFadeOut = 4290;
constexpr int32_t kPresentsEnd = 4890;
constexpr int32_t kLogoStart = 5500;
constexpr float kLogoZoomMs = 400.0f;
// One second of play before the scene shows, run at once and silently.
constexpr int kPreUpdates = 100;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

struct IntroPlant
{
    int32_t mColumn;
    int32_t mRow;
    int32_t mSeedType;
};

// Column by column; a lily pad first where a plant stands on the water.
constexpr IntroPlant kIntroPlants[] = {
    {0, 1, THREEPEATER}, {0, 2, LILY_PAD},   {0, 2, PEASHOOTER},  {0, 3, LILY_PAD},   {0, 3, PEASHOOTER},
    {0, 4, SUNFLOWER},   {1, 0, THREEPEATER}, {1, 1, SUNFLOWER},   {1, 2, LILY_PAD},   {1, 2, SUNFLOWER},
    {1, 4, THREEPEATER}, {1, 5, THREEPEATER}, {2, 0, SUNFLOWER},   {2, 1, PEASHOOTER}, {2, 3, LILY_PAD},
    {2, 3, PEASHOOTER},  {2, 4, SUNFLOWER},   {2, 5, SUNFLOWER},   {3, 0, TORCHWOOD},  {3, 4, THREEPEATER},
    {4, 2, LILY_PAD},    {4, 2, TORCHWOOD},   {5, 1, TORCHWOOD},   {5, 4, TORCHWOOD},  {5, 5, TORCHWOOD},
    {6, 0, SPIKEWEED},   {6, 4, SPIKEWEED},   {7, 1, SPIKEWEED},
};

// The place is a pixel x rather than a column, so one row can hold several zombies at uneven gaps.
struct IntroZombie
{
    int32_t mRow;
    int32_t mType;
    int32_t mX;
};

constexpr IntroZombie kIntroZombies[] = {
    {0, ZOMBIE, 460},         {0, FOOTBALL_ZOMBIE, 680},   {0, CONEHEAD_ZOMBIE, 730}, {0, ZOMBIE, 810},
    {1, CONEHEAD_ZOMBIE, 670}, {1, ZOMBIE, 740},           {1, ZOMBIE, 880},          {2, ZOMBIE, 500},
    {2, CONEHEAD_ZOMBIE, 680}, {3, BUCKETHEAD_ZOMBIE, 604}, {3, SNORKEL_ZOMBIE, 880},  {4, ZOMBIE, 600},
    {4, BUCKETHEAD_ZOMBIE, 690}, {4, ZOMBIE, 780},         {5, CATAPULT_ZOMBIE, 730}, {5, ZOMBIE, 590},
};

// Each row's zombies draw above everything else of the row.
int32_t IntroZombieRenderOrder(int32_t row)
{
    return 303004 + 10000 * row;
}
} // namespace

void CutScene::UpdateIntroMode()
{
    Board& board = *mBoard;
    int32_t& t = mCutsceneTime;
    // The cues below compare for equality, so the clock and each cue time must be multiples of 10;
    // a cue that is stepped over never fires.
    t += 10;
    // The board goes from x 100 at 5890 through 0 at 8890 to -100 at 11890.
    board.Move(-CurveAnimateInt(kScrollStart, kScrollEnd, t, -100, 100, CURVE_LINEAR), 0);
    if (t == kSetUpTime)
        SetUpIntroScene();
    // The host fades only while a tune plays.
    if (t == kMusicFadeTime)
        board.mHost.FadeOutMusic(kMusicFadeUpdates);
    // The scene stays muted but for its two cues.
    const auto playCue = [&](int soundId) {
        if (mHost != nullptr)
            mHost->SetSoundEffectsMuted(false);
        board.mHost.PlaySample(soundId);
        if (mHost != nullptr)
            mHost->SetSoundEffectsMuted(true);
    };
    // 5900 is the first step at which DrawIntro no longer fills the screen with black, so the
    // flash meets the reveal.
    if (t == kFlashTime)
    {
        CreateParticleSystem(kScreenFlashParticle, float(kScreenWidth / 2), float(kScreenHeight / 2),
                             kScreenFlashOrder);
        playCue(SOUND_HUGE_WAVE);
    }
    if (t == kSirenTime)
        playCue(SOUND_SIREN);
    if (t == kIntroModeEndTime && mHost != nullptr)
        mHost->StartGame(GAMEMODE_ADVENTURE, false);
}

void CutScene::ClearBoardForIntro()
{
    Board& board = *mBoard;
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        board.mIceCountdown[row] = 0;
        // With the edge at 800 and no countdown left, no ice reaches into the 800-pixel-wide
        // screen.
        board.mIceX[row] = kScreenWidth;
    }
    // Attachments and sounds go while the records still hold what is needed to find them;
    // FreeAllObjects below resets those records.
    for (Zombie& zombie : board.mZombies)
    {
        KillAttachment(zombie.mAttachmentId);
        zombie.StopZombieSound();
    }
    for (Coin& coin : board.mCoins)
        KillAttachment(coin.mAttachmentId);
    // Freeing resets every record and starts each pool again from its first slot.
    board.FreeAllObjects();
    if (EffectSystem* effects = g_effectSystem; effects != nullptr)
    {
        if (effects->mParticleHolder)
        {
            for (ParticleSystem& system : effects->mParticleHolder->mParticleSystemPool)
                system.Die();
        }
        if (effects->mReanimationHolder)
        {
            for (Reanimation& reanimation : *effects->mReanimationHolder)
            {
                // The guide may still be on screen, so his animations are spared. Without a
                // cutscene host they cannot be told apart and die with the rest.
                const uint32_t id = effects->mReanimationHolder->IdOf(&reanimation);
                if (mHost == nullptr || !mHost->IsGuideReanim(id))
                    reanimation.Die();
            }
        }
    }
    // The board makes the pool sparkle again.
    board.mPoolSparkleId = 0;
}

// The order counts: the clear empties the pools the new units come from, and the mute is set
// before anything is created or updated, so neither the placing nor the run ahead is heard.
void CutScene::SetUpIntroScene()
{
    Board& board = *mBoard;
    ClearBoardForIntro();
    if (mHost != nullptr)
        mHost->SetSoundEffectsMuted(true);
    // A plant or zombie the board refuses is left out of the scene; the rest still stands.
    for (const IntroPlant& plant : kIntroPlants)
        board.NewPlant(plant.mColumn, plant.mRow, plant.mSeedType, SEED_NONE);
    for (const IntroZombie& entry : kIntroZombies)
    {
        Zombie* zombie = board.AddZombieInRow(entry.mType, entry.mRow, 0);
        if (zombie == nullptr)
            continue;
        // The table's position replaces the one the zombie was created with, in the float and the
        // whole-number copy alike so that both agree.
        zombie->mPosX = float(entry.mX);
        zombie->mX = entry.mX;
        zombie->mPosY = zombie->GetPosYForRow(entry.mRow);
        zombie->mY = int32_t(zombie->mPosY);
        zombie->mRow = entry.mRow;
        zombie->mRenderOrder = IntroZombieRenderOrder(entry.mRow);
    }
    // The board's update runs nested inside the update that got here; Update does nothing meanwhile.
    mPreUpdatingBoard = true;
    for (int i = 0; i < kPreUpdates; ++i)
        board.Update();
    mPreUpdatingBoard = false;
}

void CutScene::DrawIntro(Tavo::Graphics* g) const
{
    const int32_t t = mCutsceneTime;
    const int bx = mBoard->x;
    const int by = mBoard->y;
    const Tavo::Color oldColor = g->color;
    // Before 5891 this hides the set-up and backs the opening text; after 11890 it holds the black
    // the fade ended on.
    if (t < kScrollStart + 1 || t > kScrollEnd)
    {
        g->color = Tavo::Color(0, 0, 0, 255);
        // Drawing is relative to the board, so taking off its x and y pins a shape to the screen:
        // with the board at 100 the fill starts at -100.
        g->FillRect(-bx, -by, kScreenWidth, kScreenHeight);
    }
    if (t >= kPresentsStart + 1 && t <= kPresentsEnd && FONT_FENWABEX32 != nullptr)
    {
        // Fades in from 1000 to 1300, stays full until 4290 and is gone by 4590; at 1150 alpha is
        // about 127.
        const int alpha = t < kPresentsFadeOut
                              ? CurveAnimateInt(kPresentsStart, kPresentsStart + 300, t, 0, 255, CURVE_LINEAR)
                              : CurveAnimateInt(kPresentsFadeOut, kPresentsFadeOut + 300, t, 255, 0, CURVE_LINEAR);
        const std::string text = LookupText("[INTRO_PRESENTS]");
        FONT_FENWABEX32->DrawString(g, kScreenWidth / 2 - bx - FONT_FENWABEX32->StringWidth(text) / 2, 310 - by,
                                    text, Tavo::Color(255, 255, 255, alpha));
    }
    if (t > kLogoStart && t <= kScrollEnd)
    {
        // In floats: whole-number steps of c would jump the logo from 5 straight to 1.
        const float c = float(t - kLogoStart) / kLogoZoomMs;
        // Shrinks fast, then eases out: at 5700 c is 0.5 and s is 5 - 4 * 0.75 = 2. From 5900 on
        // the size stays 1.
        const float s = c <= 0.0f ? 5.0f : c >= 1.0f ? 1.0f : 5.0f - 4.0f * (2.0f * c - c * c);
        g->color = Tavo::Color(0, 0, 0, 128);
        // The dark band scales with the logo around the screen's middle: with the board at 0 and s
        // = 2 it is 1600 by 300 from (-400, 150), at s = 1 it is 800 by 150 from (0, 225).
        g->FillRect(int(400.0f - float(bx) - 400.0f * s), int(300.0f - float(by) - 75.0f * s), int(800.0f * s),
                    int(150.0f * s));
        if (Tavo::Image* logo = IMAGE_KOL_LOGO; logo != nullptr)
            DrawImageScaled(g, logo, 400.0f - float(bx) - float(logo->GetWidth()) * s / 2.0f,
                            300.0f - float(by) - float(logo->GetHeight()) * s / 2.0f, s, s);
    }
    // Comes after the logo so that it darkens that too: alpha is about 127 at 11390 and 255 at
    // 11890.
    if (t >= kFadeToBlackStart + 1 && t <= kScrollEnd)
    {
        g->color = Tavo::Color(0, 0, 0, CurveAnimateInt(kFadeToBlackStart, kScrollEnd, t, 0, 255, CURVE_LINEAR));
        g->FillRect(-bx, -by, kScreenWidth, kScreenHeight);
    }
    g->color = oldColor;
}
