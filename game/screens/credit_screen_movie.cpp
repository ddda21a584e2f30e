/*
 * Runs the credits movie as three timed animation parts followed by a closing roll with buttons.
 * PreloadCredits readies the graphics and word fonts; PlayCreditsReanim starts a part and stores
 * its ID in mMainReanimID, through which MainReanim finds it again. UpdateMovie drives each step:
 * it advances the animation and the effects, changes parts, then hands the current animation to
 * MovieEvents for particles and sounds and to UpdateLyric for the brain and the sunflower's mouth.
 * Both read frame numbers by mCreditsStage, so stage and animation have to change together.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanim_atlas.h"
#include "effects/core/reanimation.h"
#include "effects/core/reanimation_find.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/util/log.h"
#include "framework/widgets/widget.h"
#include "game/services/sound_effects.h"
#include "game/board/pool_effect.h"
#include "game/data/resource_globals.h"
#include "game/screens/credit_screen.h"
#include "game/screens/credit_screen_host.h"
#include "game/screens/credits_lyrics.h"

namespace
{
constexpr const char* kBackgroundGroups[] = {"DelayLoad_Background1", "DelayLoad_Background2",
                                             "DelayLoad_Background3", "DelayLoad_Background4",
                                             "DelayLoad_Background5", "DelayLoad_Background6"};
// The animations the movie and its attachers use, in the order they are made ready.
constexpr int32_t kPreloadTypes[] = {122, 123, 124, 125, 127, 128, 129, 126, 130, 7,  22, 131, 21, 58, 29, 134, 133,
                                     135, 136, 137, 138, 139, 140, 141, 132, 16, 13, 4,  14, 76, 5,  17, 18, 15};
// PlayCreditsReanim adds k to this base, and k is one more than the stage: stage 1 plays k 2, type
// 123, and stage 2 plays k 3, type 124.
constexpr int32_t kMainReanimBase = 121;
constexpr int32_t kSunflowerType = 7;
constexpr int32_t kDancerType = 125;
constexpr int32_t kStageType = 126;
constexpr int32_t kUndeadWordsType = 140;
// Keyframes 0 to 123 get the black font, and MovieEvents tints the words black before frame 124
// and white from there on. The two numbers have to change together, or font and colour no longer
// match.
constexpr int32_t kWordsFontFrames = 124;
// Counted in updates: 700 of them make 7 seconds at the 0.01 second step that UpdateLyric reckons
// with.
constexpr int32_t kBlinkSteps = 700;
constexpr float kBlinkRate = 15.0f;
constexpr int32_t kEffectRenderOrder = 400000;
constexpr float kScreenCentreX = 400.0f;
constexpr float kScreenCentreY = 300.0f;
constexpr int32_t kRollButtonsStep = 50;
constexpr float kFogY = 230.0f;
constexpr float kFogOffsetX = 856.0f;
// The global movie frame of each part's first frame, for the lyric.
constexpr float kLyricOffsets[] = {2.0f, 400.0f, 785.0f};
constexpr Tavo::Color kBlack{0, 0, 0, 255};
constexpr Tavo::Color kWhite{255, 255, 255, 255};

// These frames count from the start of the part, unlike the lyric's global frames; a half frame
// lies between two keyframes.
constexpr float kPart1Strobes[] = {111.5f, 115.5f, 119.5f, 121.5f, 123.5f, 125.5f, 127.5f};
constexpr float kPart2Strobes[] = {111, 115, 119, 121, 123, 219, 223, 227, 231, 235, 239, 243, 247};

} // namespace

// The first track's length stands for the whole animation. A missing animation, definition or
// track list gives 0, which callers treat like a single keyframe: nothing to play.
int32_t CreditsKeyframeCount(const Reanimation* reanim)
{
    if (reanim == nullptr || reanim->mDefinition == nullptr || reanim->mDefinition->mTracks.mCount <= 0 ||
        reanim->mDefinition->mTracks.mItems == nullptr)
        return 0;
    return std::max(0, reanim->mDefinition->mTracks.mItems[0].mTransforms.mCount);
}

// Turns a frame number into the 0 to 1 scale of mAnimTime. The last keyframe has index keyframes -
// 1 and lands on 1, so with 401 keyframes frame 100 becomes 0.25. Fewer than two keyframes give 1
// instead of a division by zero.
float CreditsFrameTime(int32_t keyframes, float frame)
{
    return keyframes >= 2 ? frame / float(keyframes - 1) : 1.0f;
}

// The animation is looked up by ID on each call instead of being kept as a pointer, so one that
// has died or left the holder comes back as null. Callers must handle that.
Reanimation* CreditScreen::MainReanim() const
{
    if (g_effectSystem == nullptr || g_effectSystem->mReanimationHolder == nullptr || mMainReanimID == 0)
        return nullptr;
    Reanimation* reanim = g_effectSystem->mReanimationHolder->Find(mMainReanimID);
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

void CreditScreen::PreloadCredits()
{
    mPreloaded = true;
    for (const char* group : kBackgroundGroups)
        mResourceGroups.push_back(group);
    // Groups that were already in mResourceGroups are loaded as well, not just the backgrounds
    // added above.
    for (const std::string& group : mResourceGroups)
        mHost.LoadResourceGroup(group);
    for (int32_t type : kPreloadTypes)
    {
        EnsureReanimDefinitionLoaded(ReanimType(type), true);
        EnsureReanimAtlas(ReanimType(type));
    }

    // The lyric's words are black in the first frames of parts 1 and 2 and white later: one font
    // serves both through the track colour.
    if (g_reanimDefinitions == nullptr)
        return;
    // The fonts are rewritten in the global definitions, so this has to come after the loop that
    // loads them. Types 123 and 124 are the animations of stages 1 and 2.
    for (int32_t type : {123, 124})
    {
        ReanimDefinition& definition = g_reanimDefinitions[type];
        for (int32_t t = 0; t < definition.mTracks.mCount && definition.mTracks.mItems != nullptr; ++t)
        {
            ReanimTrack& track = definition.mTracks.mItems[t];
            if (track.mName == nullptr ||
                (std::strcmp(track.mName, "Words") != 0 && std::strcmp(track.mName, "Words2") != 0))
                continue;
            // A shorter track is rewritten up to its end only.
            const int32_t frames = std::min(kWordsFontFrames, track.mTransforms.mCount);
            for (int32_t k = 0; k < frames && track.mTransforms.mItems != nullptr; ++k)
                track.mTransforms.mItems[k].mFont = FONT_FENWABEX32BLACK;
        }
    }
    // Here the whole length is switched to the black font, matching the constant black that
    // MovieEvents gives the bubble texts. Keyframes without a font stay without one.
    ReanimDefinition& undead = g_reanimDefinitions[kUndeadWordsType];
    for (int32_t t = 0; t < undead.mTracks.mCount && undead.mTracks.mItems != nullptr; ++t)
    {
        ReanimTrack& track = undead.mTracks.mItems[t];
        for (int32_t k = 0; k < track.mTransforms.mCount && track.mTransforms.mItems != nullptr; ++k)
            if (track.mTransforms.mItems[k].mFont != nullptr)
                track.mTransforms.mItems[k].mFont = FONT_FENWABEX32BLACK;
    }
}

// Replaces the running part with animation k. The old one dies and the ID is cleared before the
// allocation, so a failure leaves MainReanim returning null instead of a stale animation.
Reanimation* CreditScreen::PlayCreditsReanim(int32_t k)
{
    if (Reanimation* old = MainReanim())
        old->Die();
    mMainReanimID = 0;
    if (g_effectSystem == nullptr || g_effectSystem->mReanimationHolder == nullptr)
        return nullptr;
    Reanimation* reanim = AllocReanimation(g_effectSystem->mReanimationHolder.get(), 0.0f, 0.0f, 0,
                                           ReanimType(kMainReanimBase + k));
    if (reanim == nullptr)
        return nullptr;
    // The groups sort the tracks into layers that can be drawn apart: backgrounds in 1, zombies in
    // 2, words and the front spotlight in 3. The later parts add tracks of their own to layers 2
    // and 3.
    SetTrackRenderGroupByPrefix(*reanim, "Background", 1);
    SetTrackRenderGroupByPrefix(*reanim, "attacher__Zombie", 2);
    SetTrackRenderGroupByPrefix(*reanim, "Words", 3);
    if (k == 3)
    {
        SetTrackRenderGroupByPrefix(*reanim, "attacher__DiscoLights", 2);
        SetTrackRenderGroupByPrefix(*reanim, "attacher__cattail", 3);
    }
    SetTrackRenderGroupByPrefix(*reanim, "SpotFront", 3);
    if (k >= 2)
        SetTrackRenderGroupByPrefix(*reanim, "attacher__undead", 2);
    // UpdateMovie steps this animation itself, ahead of the effect system's update. Holding at the
    // end keeps the last picture in place once the final part is over.
    reanim->mManualUpdate = true;
    reanim->mLoopType = LOOP_ONCE_THEN_HOLD;
    mMainReanimID = g_effectSystem->mReanimationHolder->IdOf(reanim);
    return reanim;
}

// Walks down the attached animations, passing each child the index of the track it hangs on. That
// index picks the dancers that keep their tongue: those on tracks 1, 5, 9 and so on, where the
// remainder by 4 is 1. UpdateMovie repeats the walk on each update, so dancers attached later are
// covered too.
void CreditScreen::HideTongues(Reanimation* reanim, int32_t parentTrack)
{
    if (reanim == nullptr || reanim->mDefinition == nullptr || reanim->mTrackInstances == nullptr)
        return;
    for (int32_t i = 0; i < reanim->TrackCount(); ++i)
    {
        const char* name = reanim->mDefinition->mTracks.mItems[i].mName;
        if (reanim->mReanimationType == kDancerType && parentTrack % 4 != 1 && name != nullptr &&
            strcasecmp(name, "anim_tongue") == 0)
            reanim->mTrackInstances[i].mRenderGroup = -1;
        if (Reanimation* child = FirstLiveAttachedReanimation(reanim->mTrackInstances[i].mAttachmentId))
            HideTongues(child, i);
    }
}

void CreditScreen::UpdateMovie()
{
    Reanimation* reanim = MainReanim();
    // Blink.
    if (--mBlinkCountdown <= 0)
    {
        // The countdown restarts even when no blink follows, so a skipped blink waits for another
        // full round.
        mBlinkCountdown = kBlinkSteps;
        Reanimation* sunflower = reanim != nullptr ? FindReanimOfType(*reanim, kSunflowerType) : nullptr;
        // Blinks stop after frame 200 of the last part, well before UpdateLyric puts on the
        // winking head past frame 255, so that no new blink starts over the wink.
        const bool winking = sunflower != nullptr && mCreditsStage == 2 &&
                             reanim->mAnimTime > CreditsFrameTime(CreditsKeyframeCount(reanim), 200);
        if (sunflower != nullptr && !winking && g_effectSystem != nullptr)
        {
            Reanimation* blink = AllocReanimation(g_effectSystem->mReanimationHolder.get(), 0.0f, 0.0f, 0,
                                                  ReanimType(kSunflowerType));
            if (blink != nullptr)
            {
                blink->mLastFrameTime = -1.0f;
                blink->PlayAnimRange("anim_blink");
                blink->mAnimRate = kBlinkRate;
                blink->mLoopType = LOOP_ONCE_WHOLE_LAST_FRAME_THEN_DIE;
                AttachReanimToTrack(blink, sunflower, "anim_idle");
            }
        }
    }

    // Advance.
    if (reanim != nullptr)
        reanim->Update();
    if (g_effectSystem != nullptr)
        g_effectSystem->Update();
    if (PoolEffect* pool = mHost.GetPoolEffect())
        ++pool->mPoolCounter;

    // Tongues.
    if (reanim != nullptr && reanim->mTrackInstances != nullptr)
        for (int32_t i = 0; i < reanim->TrackCount(); ++i)
            if (Reanimation* child = FirstLiveAttachedReanimation(reanim->mTrackInstances[i].mAttachmentId))
                HideTongues(child, i);

    // Part changes. A part without two keyframes or a positive rate has no frames to play or
    // to time by: it ends at once rather than dividing by nothing.
    bool ended = reanim != nullptr && reanim->mLoopCount > 0;
    // Writing the rate test as a negated comparison also catches a rate that is not a number.
    if (reanim != nullptr && mCreditsStage < kRollPart &&
        (CreditsKeyframeCount(reanim) < 2 || !(reanim->mAnimRate > 0.0f)))
    {
        LogFormatted("Credits part {} cannot play ({} keyframes at {} frames per second): it ends at once",
                     mCreditsStage, CreditsKeyframeCount(reanim), reanim->mAnimRate);
        ended = true;
    }
    if (ended && mCreditsStage < kRollPart)
    {
        // The next part starts and the stage moves on within one update, so MovieEvents and
        // UpdateLyric below already see the new animation with its own stage. After the last part
        // the animation stays as it is.
        if (mCreditsStage == 0 || mCreditsStage == 1)
            reanim = PlayCreditsReanim(mCreditsStage + 2);
        ++mCreditsStage;
    }
    if (mCreditsStage == kRollPart)
    {
        // The update that enters the roll already counts as 1. The equality test shows the buttons
        // once, on the 50th update, half a second in at 0.01 seconds each.
        ++mFinalCounter;
        if (mFinalCounter == kRollButtonsStep)
            ShowButtons(true);
    }
    if (reanim != nullptr)
        MovieEvents(reanim);
    UpdateLyric(reanim);
}

// Fires what belongs to the current part. It has to run after the animation's own update, because
// the events depend on which frames that step crossed.
void CreditScreen::MovieEvents(Reanimation* reanim)
{
    const int32_t keyframes = CreditsKeyframeCount(reanim);
    // A part without two keyframes has no frames to cross.
    if (keyframes < 2 || reanim->mAnimRate <= 0.0f)
        return;
    auto crossed = [&](float frame) { return reanim->CrossedTime(CreditsFrameTime(keyframes, frame)); };
    // A list of frames gives a single yes or no, so a long step that crosses several strobe frames
    // still fires one strobe.
    auto crossedAny = [&](auto begin, auto end) { return std::any_of(begin, end, crossed); };
    auto burst = [&](int32_t type, float x, float y) { return mHost.AddParticleSystem(x, y, kEffectRenderOrder, type); };
    auto strobe = [&] { burst(PARTICLE_CREDITS_STROBE, kScreenCentreX, kScreenCentreY); };
    const float time = reanim->mAnimTime;

    switch (mCreditsStage)
    {
    case 0:
    {
        static constexpr float kStrobes[] = {128, 130, 132, 134, 136, 138, 140, 142};
        if (crossedAny(std::begin(kStrobes), std::end(kStrobes)))
            strobe();
        if (crossed(136.5f))
            burst(PARTICLE_CREDITS_RAYS_WIPE, kScreenCentreX, kScreenCentreY);
        // The scream is started here and let go six frames later; without the release its user
        // would stay counted.
        if (crossed(330))
            mHost.PlaySoundEffect(SFX_SCREAM);
        if (crossed(336))
            mHost.ReleaseSoundEffect(SFX_SCREAM);
        return;
    }
    case 1:
    case 2:
    {
        // Colours are set afresh on each update from the current time, so they need no event of
        // their own and are right from the part's first update.
        const Tavo::Color words = time < CreditsFrameTime(keyframes, 124) ? kBlack : kWhite;
        for (const char* name : {"Words", "Words2"})
        {
            const int32_t track = reanim->TrackIndexByName(name);
            if (track >= 0)
                reanim->mTrackInstances[track].mTrackColor = words;
        }
        if (Reanimation* undead = FindReanimOfType(*reanim, kUndeadWordsType))
        {
            for (const char* name : {"bubbletext1", "bubbletext2", "bubbletext3"})
            {
                const int32_t track = undead->TrackIndexByName(name);
                if (track >= 0)
                    undead->mTrackInstances[track].mTrackColor = kBlack;
            }
            const int32_t shaky = undead->TrackIndexByName("ShakyText");
            if (shaky >= 0)
                undead->mTrackInstances[shaky].mShakeOverride = time > CreditsFrameTime(keyframes, 112) ? 2.0f : 0.0f;
        }
        if (crossed(120))
            burst(PARTICLE_CREDITS_ZOMBIE_HEAD_WIPE, kScreenCentreX, kScreenCentreY);
        break;
    }
    default: return;
    }

    if (mCreditsStage == 1)
    {
        bool strobed = crossedAny(std::begin(kPart1Strobes), std::end(kPart1Strobes));
        // Covers 131.5, 135.5 and so on up to 243.5, 29 frames in all. Halves and steps of 4 are
        // exact in a float, so the last one is reached. The loop is skipped if a listed frame has
        // already strobed.
        for (float frame = 131.5f; frame <= 243.5f && !strobed; frame += 4.0f)
            strobed = crossed(frame);
        if (strobed)
            strobe();
        if (crossed(332.75f))
            burst(PARTICLE_MELON_IMPACT, 678.0f, 352.0f);
        // The impact's ID is not kept, so its systems are found by type, and each live one of that
        // type is ended.
        if (crossed(336) && g_effectSystem != nullptr && g_effectSystem->mParticleHolder)
            for (ParticleSystem& system : g_effectSystem->mParticleHolder->mParticleSystemPool)
                if (!system.mDead && system.mParticleType == PARTICLE_MELON_IMPACT)
                    system.Die();
        if (crossed(342))
            strobe();

        ReanimKeyframe background{};
        const int32_t backgroundTrack = reanim->TrackIndexByName("Background2");
        if (backgroundTrack >= 0)
            reanim->GetTrackTransform(backgroundTrack, background);
        // The fog keeps a fixed distance to the scrolling background: with the track at x -200 it
        // stands at 656. Without that track the position rests on the keyframe's default x.
        const float fogX = background.mX + kFogOffsetX;
        if (crossed(188))
        {
            if (ParticleSystem* fog = burst(PARTICLE_CREDITS_FOG, fogX, kFogY))
                mFogParticleID = g_effectSystem->mParticleHolder->mParticleSystemPool.IdOf(fog);
        }
        // Looked up by ID on each update, since the fog may have ended by itself in the meantime.
        // Until frame 248 it is moved along with the background; then it is killed and the ID
        // cleared.
        ParticleSystem* fog = mFogParticleID != 0 && g_effectSystem != nullptr && g_effectSystem->mParticleHolder
                                  ? g_effectSystem->mParticleHolder->mParticleSystemPool.Find(mFogParticleID)
                                  : nullptr;
        if (fog != nullptr && !fog->mDead)
        {
            if (crossed(248))
            {
                fog->Die();
                mFogParticleID = 0;
            }
            else
            {
                fog->SetPosition(fogX, kFogY);
            }
        }
    }
    else
    {
        if (crossed(65))
            mHost.PlaySoundEffect(SFX_DOLPHIN_APPEARS);
        if (crossedAny(std::begin(kPart2Strobes), std::end(kPart2Strobes)))
            strobe();
    }
}

// Sets the brain's place and the sunflower's head for the current frame. The brain comes first, so
// it is placed even if no sunflower is found.
void CreditScreen::UpdateLyric(Reanimation* reanim)
{
    // Cleared on each call, so the brain vanishes during the roll, without an animation or where
    // the lyric has no place for it.
    mDrawBrain = false;
    int32_t mouth = 0;
    const int32_t keyframes = CreditsKeyframeCount(reanim);
    if (mCreditsStage < kRollPart && reanim != nullptr)
    {
        // Converts the part's time into the song's global frame. In stage 1, with 401 keyframes,
        // time 0.5 gives 400 + 200.5 - 1 = 599.5. The stage test above also keeps the index within
        // the three offsets.
        const float k = kLyricOffsets[mCreditsStage] + float(keyframes) * reanim->mAnimTime - 1.0f;
        const LyricPose pose = LyricPoseAt(CreditsLyricRows(), k);
        if (pose.drawBrain)
        {
            mDrawBrain = true;
            mBrainPosX = pose.brainX;
            mBrainPosY = pose.brainY;
        }
        mouth = pose.mouth;
    }

    Reanimation* sunflower = reanim != nullptr ? FindReanimOfType(*reanim, kSunflowerType) : nullptr;
    if (sunflower == nullptr)
        return;
    const int32_t idle = sunflower->TrackIndexByName("anim_idle");
    // From here to the end of the last part the wink replaces the singing mouth.
    if (mCreditsStage == 2 && reanim->mAnimTime > CreditsFrameTime(keyframes, 255))
    {
        if (idle >= 0)
            sunflower->mTrackInstances[idle].mImageOverride = IMAGE_REANIM_SUNFLOWER_HEAD_WINK;
        // Both stand still from here: the time one update added is taken back. A stage or
        // sunflower without frames has nothing to take back.
        for (Reanimation* still : {sunflower, FindReanimOfType(*reanim, kStageType)})
            if (still != nullptr && still->mFrameCount > 0)
                still->mAnimTime -= still->mAnimRate * 0.01f / float(still->mFrameCount);
        // Leaving here keeps the mouth shapes below from overwriting the wink.
        return;
    }
    // Indexed by the pose's mouth: 0 removes the override and shows the sunflower's own head, 1 is
    // the edge of a syllable, and a row's shape 0 to 3 arrives as 2 to 5. A row with mouth 2 thus
    // shows SING4.
    Tavo::Image* const shapes[] = {nullptr,
                                   IMAGE_REANIM_SUNFLOWER_HEAD_SING1,
                                   IMAGE_REANIM_SUNFLOWER_HEAD_SING2,
                                   IMAGE_REANIM_SUNFLOWER_HEAD_SING3,
                                   IMAGE_REANIM_SUNFLOWER_HEAD_SING4,
                                   IMAGE_REANIM_SUNFLOWER_HEAD_SING5};
    if (idle >= 0)
        sunflower->mTrackInstances[idle].mImageOverride = shapes[std::clamp(mouth, 0, 5)];
}
