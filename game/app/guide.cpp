/*
 * Runs the talking guide as a state machine over one pooled animation. Enter allocates it, Talk
 * picks clip, voice and handed item from the tokens in a message, and Update moves on to the next
 * state when a clip has run through. Leave only starts the walk off; Update calls Remove once that
 * clip is done. The animation is held by id and looked up on each use, so methods have to cope
 * with finding none. Message text keeps its tokens, since Update reads the mouth from them later.
 */
#include "game/app/guide.h"

#include <algorithm>

#include <fmt/format.h>

#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/color.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/app/yarv_app.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"

namespace
{
constexpr ReanimType kGuideReanim = ReanimType(97);
constexpr ReanimType kWallnutReanim = ReanimType(5);
constexpr ReanimType kHammerReanim = ReanimType(99);
constexpr ReanimType kFertilizerReanim = ReanimType(108);
constexpr ReanimType kTreeFoodReanim = ReanimType(121);

constexpr const char* kMouthTrack = "Vuri_mouths";
constexpr const char* kHandTrack = "Vuri_handinghand";
constexpr const char* kHeadTrack = "Vuri_head";
constexpr const char* kEyeTrack = "Vuri_eye";

// The blink countdown starts at kBlinkBase plus a random part drawn with kBlinkRange, and is
// counted in calls of Update.
constexpr int32_t kBlinkBase = 400;
constexpr uint32_t kBlinkRange = 401;
constexpr Tavo::Color kStormyNightColor{64, 64, 64, 255};
// The purchase slot that counts the seed slots bought.
constexpr int kSeedSlotPurchase = 21;

// The kinds StopVoice stops. The two scream kinds that Talk can also play are not among them.
constexpr int32_t kVoiceKinds[] = {SFX_VUZARAZEZSHORT, SFX_VUZARAZEZLONG, SFX_VUZARAZEZEXTRALONG,
                                   SFX_VUZARAZEZCRAZY};

bool Has(std::string_view text, std::string_view token)
{
    return text.find(token) != std::string_view::npos;
}

// Characters "{" and "}" cannot stay in a name: filled into a message they would become tokens.
std::string NameWithoutBraces(std::string name)
{
    std::erase_if(name, [](char c) { return c == '{' || c == '}'; });
    return name;
}
} // namespace

std::string GuideMessageKey(int32_t index)
{
    return fmt::format("[ZIZID_VURI_{}]", index);
}

// Talk picks the length of the talk clip from this count. Bytes of the form 10xxxxxx continue a
// UTF-8 character and are skipped: "{SHAKE}Hé!" gives 3, although é takes two bytes. A "{" that is
// not closed hides the rest of the text.
int32_t CountVisibleCharacters(std::string_view text)
{
    int32_t count = 0;
    bool inToken = false;
    for (char c : text)
    {
        if (c == '{')
            inToken = true;
        else if (c == '}')
            inToken = false;
        else if (!inToken && (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// Takes the number already bought, so 0 gives the price of the first upgrade; from 3 on the price
// stays the same.
int32_t SeedSlotUpgradeCost(int32_t bought)
{
    if (bought <= 0)
        return 75;
    if (bought == 1)
        return 500;
    if (bought == 2)
        return 2000;
    return 8000;
}

Reanimation* Guide::FindGuideReanim() const
{
    if (g_effectSystem == nullptr || !g_effectSystem->mReanimationHolder)
        return nullptr;
    return g_effectSystem->mReanimationHolder->Find(mGuideReanimId);
}

Reanimation* Guide::FindBlinkReanim() const
{
    if (g_effectSystem == nullptr || !g_effectSystem->mReanimationHolder)
        return nullptr;
    return g_effectSystem->mReanimationHolder->Find(mBlinkReanimId);
}

void Guide::PlayGuideAnim(const char* clip, int32_t playMode, int32_t blendUpdates, float rate)
{
    if (Reanimation* guide = FindGuideReanim())
        guide->PlayAnim(clip, playMode, blendUpdates, rate);
}

void Guide::Enter()
{
    // The message, the voice and the blink id of the earlier guide are reset along with its
    // animation.
    if (FindGuideReanim() != nullptr)
        Remove();
    Reanimation* guide = nullptr;
    if (g_effectSystem != nullptr && g_effectSystem->mReanimationHolder)
        guide = AllocReanimation(g_effectSystem->mReanimationHolder.get(), 0.0f, 0.0f, 0, kGuideReanim);
    if (guide == nullptr)
    {
        LogFormatted("The guide cannot enter: no animation is free");
        return;
    }
    mGuideReanimId = g_effectSystem->mReanimationHolder->IdOf(guide);
    guide->mManualUpdate = true;
    // The base pose is the first frame of the handing idle clip, or frame 0 when the animation has
    // no such track.
    int32_t start = 0;
    int32_t count = 0;
    if (guide->HasTrack("anim_idle_handing"))
        guide->FindAnimRange("anim_idle_handing", start, count);
    guide->mFrameBasePose = start;
    guide->PlayAnim("anim_enter", LOOP_ONCE_THEN_HOLD, 0, 24.0f);
    mGuideState = GUIDE_ENTERING;
    // One before the first message, so that the first HasMessage asks for message 0.
    mMessageIndex = -1;
    mMessageText.clear();
    mBlinkCountdown = kBlinkBase + int32_t(gRandom.NextRange(kBlinkRange));
    if (mHost.IsStormyNightIntro())
        guide->mColorOverride = kStormyNightColor;
}

// Resets state, ids, message and voice even when the animation is already gone, so it can be
// called at any time.
void Guide::Remove()
{
    if (Reanimation* guide = FindGuideReanim())
        guide->Die();
    mGuideReanimId = 0;
    mGuideState = GUIDE_ABSENT;
    mBlinkReanimId = 0;
    mMessageIndex = -1;
    mMessageText.clear();
    StopVoice();
}

// Removes what hangs on the hand track but leaves mGuideState as it is; the caller has to move on
// to a state that fits an empty hand.
void Guide::DropItem()
{
    Reanimation* guide = FindGuideReanim();
    if (guide == nullptr || guide->mTrackInstances == nullptr)
        return;
    const int32_t hand = guide->TrackIndexByName(kHandTrack);
    if (hand < 0)
        return;
    KillAttachment(guide->mTrackInstances[hand].mAttachmentId);
    LogFormatted("DoneHanding");
}

void Guide::Leave()
{
    if (FindGuideReanim() == nullptr)
        return;
    if (mGuideState == GUIDE_HANDING_TALKING || mGuideState == GUIDE_HANDING_IDLE)
        DropItem();
    Reanimation* guide = FindGuideReanim();
    guide->PlayAnim("anim_leave", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 20, 24.0f);
    // Takes away the mouth image that Update may have set for the last message, so it does not
    // stay on during the walk.
    guide->SetTrackImage(kMouthTrack, nullptr);
    // Update sees this state together with a finished clip and then calls Remove.
    mGuideState = GUIDE_LEAVING;
    mMessageIndex = -1;
    mMessageText.clear();
    StopVoice();
}

void Guide::StopVoice()
{
    for (int32_t kind : kVoiceKinds)
        mHost.StopSoundEffect(kind);
}

// Not a plain query: when the next message exists it is spoken at once, and mMessageIndex moves
// on. The text looked up here only proves that the key exists; TalkIndex fetches it again with the
// placeholders filled in.
bool Guide::HasMessage()
{
    const int32_t next = mMessageIndex + 1;
    std::string text;
    if (!TryLookupText(GuideMessageKey(next), text))
        return false;
    TalkIndex(next);
    return true;
}

void Guide::TalkIndex(int32_t index)
{
    mMessageIndex = index;
    Talk(GetMessage(index));
}

std::string Guide::GetMessage(int32_t index) const
{
    const PlayerProfile* profile = mHost.GetProfile();
    // The name is filled in first, so a token inside it would be met by the later replacements. A
    // player called "{MONEY}" appears as "MONEY".
    const std::string name = profile != nullptr ? NameWithoutBraces(profile->mName) : std::string();
    // Without a profile the message still comes out, with an empty name, no money and the price of
    // the first upgrade.
    const int32_t money = profile != nullptr ? profile->mMoney : 0;
    const int32_t bought = profile != nullptr ? profile->mPurchases[kSeedSlotPurchase] : 0;
    std::string text = LookupText(GuideMessageKey(index));
    text = ReplaceFirstPlaceholder(std::move(text), "{PLAYER_NAME}", name);
    text = ReplaceFirstPlaceholder(std::move(text), "{MONEY}", FormatMoney(money));
    return ReplaceFirstPlaceholder(std::move(text), "{UPGRADE_COST}", FormatMoney(SeedSlotUpgradeCost(bought)));
}

// Gives null when there is no guide, no hand track, no free animation or no attachment, so callers
// must test the result before they pose the item.
Reanimation* Guide::HandItem(int32_t reanimType, float x, float y, float scale)
{
    Reanimation* guide = FindGuideReanim();
    if (guide == nullptr || guide->mTrackInstances == nullptr)
        return nullptr;
    const int32_t hand = guide->TrackIndexByName(kHandTrack);
    if (hand < 0)
        return nullptr;
    Reanimation* item = AllocReanimation(g_effectSystem->mReanimationHolder.get(), 0.0f, 0.0f, 0,
                                         ReanimType(reanimType));
    if (item == nullptr)
    {
        LogFormatted("The guide hands nothing: no animation is free");
        return nullptr;
    }
    LogFormatted("Handed");
    AttachedEffect* entry = AttachReanimation(guide->mTrackInstances[hand].mAttachmentId, item, x, y);
    if (entry == nullptr)
        return nullptr;
    // The two diagonal entries of the offset matrix scale the item in x and y.
    entry->mOffset.m[0][0] = scale;
    entry->mOffset.m[1][1] = scale;
    return item;
}

// Starts a message. The tokens are tested in a fixed order and the first match decides the clip,
// so "{HANDING}{SCREAM}" is a handing talk with a scream, not the scream clip. Without any such
// token the length of the visible text decides. The order of the steps matters too: the old item
// and voice go before the new ones start.
void Guide::Talk(const std::string& text)
{
    // An item from the previous message stays in the hand only if the new text is a handing one as
    // well.
    if ((mGuideState == GUIDE_HANDING_TALKING || mGuideState == GUIDE_HANDING_IDLE) && !Has(text, "{HANDING}"))
        DropItem();
    const bool sound = !Has(text, "{NO_SOUND}");
    if (sound)
        StopVoice();
    const int32_t visible = CountVisibleCharacters(text);
    // Clears the mouth that Update set while idle, so that it does not cover the new talk.
    if (Reanimation* guide = FindGuideReanim())
        guide->SetTrackImage(kMouthTrack, nullptr);

    // With {NO_SOUND} the clip is still chosen as usual but nothing is played, and a voice already
    // running is not stopped.
    auto voice = [&](int32_t kind) {
        if (sound)
            mHost.PlaySoundEffect(kind);
    };
    constexpr int32_t kTalkBlend = 50;
    if (mGuideState == GUIDE_TALKING && !sound)
    {
        // Only the text changes: the running talk and its voice go on.
    }
    else if (Has(text, "{HANDING}"))
    {
        // This clip repeats, yet the talk still ends: Update switches to the handing idle clip as
        // soon as one loop is counted.
        PlayGuideAnim("anim_talk_handing", LOOP_REPEAT, kTalkBlend, 12.0f);
        voice(Has(text, "{SHORT_SOUND}") ? SFX_VUZARAZEZSHORT
              : Has(text, "{SCREAM}")    ? SFX_VUZARAZEZSCREAM
                                         : SFX_VUZARAZEZLONG);
        mGuideState = GUIDE_HANDING_TALKING;
    }
    else if (Has(text, "{SHAKE}"))
    {
        PlayGuideAnim("anim_zizid", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, kTalkBlend, 12.0f);
        voice(SFX_VUZARAZEZCRAZY);
        mGuideState = GUIDE_TALKING;
    }
    else if (Has(text, "{SCREAM}"))
    {
        PlayGuideAnim("anim_smalltalk", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, kTalkBlend, 12.0f);
        voice(SFX_VUZARAZEZSCREAM);
        mGuideState = GUIDE_TALKING;
    }
    else if (Has(text, "{SCREAM2}"))
    {
        PlayGuideAnim("anim_mediumtalk", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, kTalkBlend, 12.0f);
        voice(SFX_VUZARAZEZSCREAM2);
        mGuideState = GUIDE_TALKING;
    }
    else if (Has(text, "{SHOW_WALLNUT}") || Has(text, "{SHOW_HAMMER}") || Has(text, "{SHOW_FERTILIZER}") ||
             Has(text, "{SHOW_TREE_FOOD}") || Has(text, "{SHOW_MONEYBAG}"))
    {
        PlayGuideAnim("anim_talk_handing", LOOP_REPEAT, kTalkBlend, 12.0f);
        if (Has(text, "{SHOW_WALLNUT}"))
        {
            if (Reanimation* item = HandItem(kWallnutReanim, 100.0f, 393.0f, 1.2f))
            {
                item->PlayAnim("anim_idle", LOOP_REPEAT, 0, 12.0f);
                if (Reanimation* guide = FindGuideReanim())
                    guide->Update();
            }
            voice(SFX_VUZARAZEZSCREAM2);
        }
        else if (Has(text, "{SHOW_HAMMER}"))
        {
            if (Reanimation* item = HandItem(kHammerReanim, 62.0f, 445.0f, 1.5f))
            {
                item->PlayAnim("anim_whack_zombie", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 0, 24.0f);
                item->mAnimTime = 1.0f;
                if (Reanimation* guide = FindGuideReanim())
                    guide->Update();
            }
            voice(SFX_VUZARAZEZLONG);
        }
        else
        {
            // With several tokens the fertilizer wins over the tree food; the money bag is what
            // remains when neither is present.
            const bool treeFood = Has(text, "{SHOW_TREE_FOOD}") && !Has(text, "{SHOW_FERTILIZER}");
            const bool moneyBag = !Has(text, "{SHOW_FERTILIZER}") && !treeFood;
            const float x = moneyBag ? 90.0f : 102.0f;
            const float y = moneyBag ? 405.0f : 412.0f;
            // The money bag has no animation of its own here: it borrows the fertilizer's and
            // swaps the image on its "bag" track.
            if (Reanimation* item = HandItem(treeFood ? kTreeFoodReanim : kFertilizerReanim, x, y, 1.0f))
            {
                item->PlayAnimRange("bag");
                // A rate of 0 keeps the bag still.
                item->mAnimRate = 0.0f;
                if (moneyBag)
                    item->SetTrackImage("bag", IMAGE_MONEYBAG);
                if (Reanimation* guide = FindGuideReanim())
                    guide->Update();
            }
            voice(SFX_VUZARAZEZLONG);
        }
        mGuideState = GUIDE_HANDING_TALKING;
    }
    else
    {
        // 22 visible characters still give the small talk, 23 to 51 the medium one, and 52 or more
        // the long one.
        if (visible < 23)
        {
            PlayGuideAnim("anim_smalltalk", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, kTalkBlend, 12.0f);
            voice(SFX_VUZARAZEZSHORT);
        }
        else if (visible < 52)
        {
            PlayGuideAnim("anim_mediumtalk", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, kTalkBlend, 12.0f);
            voice(SFX_VUZARAZEZLONG);
        }
        else
        {
            PlayGuideAnim("anim_blahblah", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, kTalkBlend, 12.0f);
            voice(SFX_VUZARAZEZEXTRALONG);
        }
        mGuideState = GUIDE_TALKING;
    }
    mMessageText = text;
}

// Ends the message early. A talking guide goes back to the plain idle clip and loses a handed
// item. In GUIDE_HANDING_IDLE the clip, the state and the item stay, and only mouth, text and
// voice are cleared.
void Guide::StopTalking()
{
    if (mGuideState == GUIDE_HANDING_TALKING)
        DropItem();
    if (Reanimation* guide = FindGuideReanim())
        guide->SetTrackImage(kMouthTrack, nullptr);
    if (mGuideState == GUIDE_TALKING || mGuideState == GUIDE_HANDING_TALKING)
    {
        PlayGuideAnim("anim_idle", LOOP_REPEAT, 20, 12.0f);
        mGuideState = GUIDE_IDLE;
    }
    mMessageIndex = -1;
    mMessageText.clear();
    StopVoice();
}

// Advances the guide by one step: first the change of state after a finished clip, then mouth and
// blink, and last the animation itself. The owner has to call it regularly, since the animation is
// set to manual update.
void Guide::Update()
{
    Reanimation* guide = FindGuideReanim();
    if (guide == nullptr)
        return;
    if (guide->mLoopCount > 0)
    {
        if (mGuideState == GUIDE_ENTERING || mGuideState == GUIDE_TALKING)
        {
            guide->PlayAnim("anim_idle", LOOP_REPEAT, 20, 12.0f);
            mGuideState = GUIDE_IDLE;
        }
        else if (mGuideState == GUIDE_HANDING_TALKING)
        {
            guide->PlayAnim("anim_idle_handing", LOOP_REPEAT, 20, 12.0f);
            mGuideState = GUIDE_HANDING_IDLE;
        }
        else if (mGuideState == GUIDE_LEAVING)
        {
            Remove();
            // Remove has killed the animation, so the local pointer must not be used any further.
            return;
        }
    }

    if (mGuideState == GUIDE_IDLE || mGuideState == GUIDE_HANDING_IDLE)
    {
        // Looked up only in the idle states, once the talk clip is over. The first token found
        // wins, and without one the mouth is left alone.
        Tavo::MemoryImage* mouth = Has(mMessageText, "{MOUTH_BIG_SMILE}")   ? IMAGE_REANIM_VUZARAZEZ_MOUTH1
                                   : Has(mMessageText, "{MOUTH_SMALL_SMILE}") ? IMAGE_REANIM_VUZARAZEZ_MOUTH5
                                   : Has(mMessageText, "{MOUTH_BIG_OH}")      ? IMAGE_REANIM_VUZARAZEZ_MOUTH4
                                   : Has(mMessageText, "{MOUTH_SMALL_OH}")    ? IMAGE_REANIM_VUZARAZEZ_MOUTH6
                                                                              : nullptr;
        if (mouth != nullptr)
            guide->SetTrackImage(kMouthTrack, mouth);
    }

    // Relies on the order of the enum: 3 to 6 are the idle, talking and handing states. While the
    // guide enters or leaves, the countdown stands still.
    if (mGuideState >= GUIDE_IDLE && mGuideState <= GUIDE_HANDING_IDLE && --mBlinkCountdown <= 0)
    {
        mBlinkCountdown = kBlinkBase + int32_t(gRandom.NextRange(kBlinkRange));
        // The blink is a second animation of the guide's own type, fixed to his head. With the
        // pool full this blink is skipped, and the countdown has already been set for the next
        // one.
        Reanimation* blink = AllocReanimation(g_effectSystem->mReanimationHolder.get(), 0.0f, 0.0f, 0, kGuideReanim);
        if (blink != nullptr)
        {
            blink->PlayAnim("anim_blink", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_HOLD, 0, 15.0f);
            AttachReanimToTrack(blink, guide, kHeadTrack);
            // Keeps the eyelids as dark as the guide in the stormy night intro.
            blink->mColorOverride = guide->mColorOverride;
            // DrawMessage draws group 0, so group -1 takes the guide's own eyes out of the picture
            // while the blink runs.
            guide->SetTrackRenderGroup(kEyeTrack, -1);
            mBlinkReanimId = g_effectSystem->mReanimationHolder->IdOf(blink);
        }
    }

    if (Reanimation* blink = FindBlinkReanim(); blink != nullptr && blink->mLoopCount > 0)
    {
        // The blink has run through: the guide's own eyes return to the drawn group before the
        // blink is freed.
        guide->SetTrackRenderGroup(kEyeTrack, 0);
        blink->Die();
        mBlinkReanimId = 0;
    }

    guide->Update();
}
