/*
 * Grows, animates and voices the tree, whose height is kept in the player's challenge records.
 * Feeding takes one food from the stock and puts a food item on the board; when that item's
 * animation has played through, the update grows the tree and removes the item. mChallengeState
 * and mChallengeStateCounter then lead from growing through a remark on the growth to idling, from
 * which the tree speaks now and then. Drawing reads the same state for the speech bubble and the
 * height label.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <fmt/format.h>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/draw/draw_helpers.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/app/tavo_app_base.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/fonts/image_font.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kTreeReanim = 119;
constexpr int32_t kCloudsReanim = 120;
constexpr int32_t kTreeFoodReanim = 121;
constexpr int32_t kTreeFoodSlot = 28;
constexpr int32_t kConsumableBase = 1000;
constexpr int32_t kZenToolFertilizerState = 15;
constexpr float kFoodX = 340.0f;
constexpr float kFoodY = 300.0f;
constexpr int32_t kFoodRenderOrder = 800000;
constexpr int32_t kSoundFertilizer = 81;
constexpr int32_t kSoundPlantGrow = 63;
constexpr int32_t kHundredFeetAchievement = 18;
constexpr int32_t kGrowingUpdates = 120;
constexpr int32_t kGrowthTalkUpdates = 1000;
constexpr int32_t kSayingUpdates = 400;
constexpr int32_t kFollowUpUpdates = 600;
// The saying that leads to another.
constexpr int32_t kLeadingSaying = 500;
// The label is drawn from this height on, and shows the old height while more of the growing
// counter than this is left.
constexpr int32_t kLabelHeight = 50;
constexpr int32_t kLabelHoldUpdates = 30;
constexpr int32_t kHitTree = 21;
constexpr int32_t kTreeFoodCursor = 17;
constexpr int32_t kJustifyCentreWrap = 5;

// Pairs a track name prefix with a render group, written as a single digit. TreeOfWisdomDraw draws
// the groups one by one, which lets the clouds pass between the background and the tree.
constexpr const char* kTrackGroups[][2] = {
    {"bg", "0"}, {"tree", "2"}, {"grass", "3"}, {"overlay", "4"}, {"leaf", "4"}, {"bunch", "4"},
};
} // namespace

// Without a profile the height reads as 0.
int32_t Challenge::TreeHeight() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    return profile != nullptr ? profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] : 0;
}

void Challenge::TreeOfWisdomInit()
{
    uint32_t treeId = 0;
    Reanimation* tree = MakeReanimation(kTreeReanim, 0.5f, 0.5f, 0, true, treeId);
    if (tree != nullptr)
    {
        for (const auto& row : kTrackGroups)
            SetTrackRenderGroupByPrefix(*tree, row[0], row[1][0] - '0');
        tree->KeepTrackShownUntilHidden(nullptr);
    }
    mReanimChallenge = treeId;
    if (tree != nullptr)
    {
        // The animations are numbered from 1, so a tree of height 0 uses the first one as well.
        const int32_t shown = std::clamp(TreeHeight(), 1, 50);
        tree->PlayAnim(fmt::format("anim_grow{}", shown).c_str(), LOOP_ONCE_THEN_HOLD, 0, 18.0f);
        // Jumps almost to the end, so the tree appears at its present height instead of growing
        // again.
        tree->mAnimTime = 0.99f;
    }
    for (int32_t i = 0; i < kTreeClouds; ++i)
    {
        Reanimation* cloud = MakeReanimation(kCloudsReanim, 0.0f, 0.0f, 0, false, mReanimClouds[i]);
        // Ranges from -6000 to 2000 and is drawn before the null test, so a missing cloud does not
        // change the later draws. A negative value puts the cloud already on its way: -3000 starts
        // it halfway. A positive one is the number of updates it waits.
        const int32_t wait = int32_t(gRandom.NextRange(8001)) - 6000;
        if (cloud == nullptr)
            continue;
        cloud->PlayAnim(fmt::format("Cloud{}", i + 1).c_str(), LOOP_ONCE_THEN_HOLD, 0, cloud->mAnimRate);
        if (wait < 0)
        {
            cloud->mAnimTime = float(-wait) / 6000.0f;
            cloud->mAnimRate = 0.2f;
            mCloudsCounter[i] = 0;
        }
        else
        {
            cloud->mAnimRate = 0.0f;
            mCloudsCounter[i] = wait;
        }
    }
    mChallengeState = CHALLENGESTATE_TREE_IDLE;
    mChallengeStateCounter = 700 + int32_t(gRandom.NextRange(801));
}

// One feeding at a time: food on the board or a tree still growing blocks the next.
// TreeOfWisdomFeed does not ask this itself, so its caller has to.
bool Challenge::TreeOfWisdomCanFeed() const
{
    if (mChallengeState == CHALLENGESTATE_TREE_GROWING)
        return false;
    if (mBoard != nullptr)
    {
        for (const GridItem& item : mBoard->mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_ZEN_TOOL)
                return false;
        }
    }
    return true;
}

void Challenge::TreeOfWisdomFeed()
{
    PlayerProfile* profile = mHost.GetProfile();
    // A stock of 1000 means bought once and none left: nothing to take.
    if (mBoard == nullptr || profile == nullptr || profile->mPurchases[kTreeFoodSlot] <= kConsumableBase)
    {
        mHost.PlaySample(SOUND_BUZZER);
        return;
    }
    // Taken before the stock is reduced, so a full pool costs the player nothing.
    GridItem* food = mBoard->mGridItems.Alloc();
    if (food == nullptr)
        return;
    food->mType = GRIDITEM_ZEN_TOOL;
    food->mState = kZenToolFertilizerState;
    food->mColumn = 0;
    food->mRow = 0;
    food->mPosX = kFoodX;
    food->mPosY = kFoodY;
    food->mRenderOrder = kFoodRenderOrder;
    if (Reanimation* eating = MakeReanimation(kTreeFoodReanim, kFoodX, kFoodY, 0, false, food->mAnimationId))
        eating->mLoopType = LOOP_ONCE_THEN_HOLD;
    mHost.PlaySoundEffect(kSoundFertilizer);
    --profile->mPurchases[kTreeFoodSlot];
    // Cuts off any saying; TreeOfWisdomUpdate does nothing on a zero counter in this state, so the
    // tree stays quiet while the food plays.
    mChallengeState = CHALLENGESTATE_NORMAL;
    mBoard->ClearCursor();
}

void Challenge::TreeOfWisdomGrow()
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
        return;
    // A reference, so raising it changes the profile's record directly.
    int32_t& height = profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM];
    // A height read from a file stops at the top of its range rather than wrapping.
    if (height < INT32_MAX)
        ++height;
    const int32_t grown = height;
    if (Reanimation* tree = FindReanimationById(mReanimChallenge))
    {
        // From height 51 on, each growth plays the same last animation, so it is rewound to the
        // start below.
        tree->PlayAnim(fmt::format("anim_grow{}", std::clamp(grown, 1, 51)).c_str(), LOOP_ONCE_THEN_HOLD, 0, 8.0f);
        tree->mAnimTime = 0.0f;
        tree->mLoopCount = 0;
    }
    mHost.PlaySoundEffect(kSoundPlantGrow);
    // The first growth skips the growing state, and with it the remark that would follow.
    if (grown == 1)
    {
        mChallengeState = CHALLENGESTATE_NORMAL;
        return;
    }
    mChallengeState = CHALLENGESTATE_TREE_GROWING;
    mChallengeStateCounter = kGrowingUpdates;
    // The height rises one at a time, so this is met on the one growth that reaches 100.
    if (grown == 100)
        mHost.GrantAchievement(kHundredFeetAchievement, true);
}

// Grows the tree at once for food whose animation has not finished. The food was taken from the
// stock when it was laid out, so its growth is not lost.
void Challenge::TreeOfWisdomConsumeFood()
{
    if (mBoard == nullptr)
        return;
    for (GridItem& item : mBoard->mGridItems)
    {
        if (item.mDead || item.mType != GRIDITEM_ZEN_TOOL)
            continue;
        TreeOfWisdomGrow();
        item.Die();
    }
}

// Heights 100, 500 and 1000 have remarks of their own and anything above 1000 shares one. The
// others use the height less one, kept within 1 to 49: height 30 gives 29, height 700 gives 49.
int32_t TreeGrowthTalkIndex(int32_t height)
{
    if (height == 100)
        return 800;
    if (height == 500)
        return 900;
    if (height == 1000)
        return 1000;
    if (height > 1000)
        return 1100;
    return std::clamp(height - 1, 1, 49);
}

void Challenge::TreeOfWisdomUpdate()
{
    if (mBoard != nullptr)
    {
        for (GridItem& item : mBoard->mGridItems)
        {
            if (item.mDead || item.mType != GRIDITEM_ZEN_TOOL)
                continue;
            const Reanimation* eating = FindReanimationById(item.mAnimationId);
            // A loop count above 0 means the animation has played through once.
            if (eating != nullptr && eating->mLoopCount > 0)
            {
                TreeOfWisdomGrow();
                item.Die();
            }
        }
    }
    // The counter stands still outside the playing scene, and the states wait with it.
    if (mHost.GetGameScene() == SCENE_PLAYING && mChallengeStateCounter > 0)
        --mChallengeStateCounter;
    // Read after the food loop, so a growth in this update already counts.
    const int32_t height = TreeHeight();
    if (mChallengeStateCounter == 0)
    {
        switch (mChallengeState)
        {
        case CHALLENGESTATE_TREE_GROWING:
            mChallengeState = CHALLENGESTATE_TREE_TALKING_GROWTH;
            mChallengeStateCounter = kGrowthTalkUpdates;
            mTreeOfWisdomTalkIndex = TreeGrowthTalkIndex(height);
            break;
        case CHALLENGESTATE_TREE_IDLE:
        {
            mChallengeState = CHALLENGESTATE_TREE_TALKING;
            mChallengeStateCounter = kSayingUpdates;
            // Drawn even for a tree of height 0 or 1, which then says 600 whatever comes up. Kind
            // 0 gives 201 to 204 below height 5 and the leading saying from there on. Kind 1 gives
            // 101 to 110. Kind 2 depends on height: 201 to 204 up to 11, 301 to 304 up to 49, 401
            // to 404 beyond.
            const int32_t kind = int32_t(gRandom.NextRange(3));
            if (height <= 1)
                mTreeOfWisdomTalkIndex = 600;
            else if (kind == 0)
                mTreeOfWisdomTalkIndex = height < 5 ? 201 + int32_t(gRandom.NextRange(4)) : kLeadingSaying;
            else if (kind == 1)
                mTreeOfWisdomTalkIndex = 101 + int32_t(gRandom.NextRange(10));
            else if (height > 11)
                mTreeOfWisdomTalkIndex = (height < 50 ? 301 : 401) + int32_t(gRandom.NextRange(4));
            else
                mTreeOfWisdomTalkIndex = 201 + int32_t(gRandom.NextRange(4));
            break;
        }
        case CHALLENGESTATE_TREE_TALKING_GROWTH:
        case CHALLENGESTATE_TREE_TALKING:
            // The leading saying keeps the tree talking and swaps in a second text. Since the
            // index has changed, the next time the counter runs out the tree goes idle.
            if (mTreeOfWisdomTalkIndex == kLeadingSaying)
            {
                mChallengeStateCounter = kFollowUpUpdates;
                // Each milestone the tree has reached gets a 1 in 47 chance in turn. A shorter
                // tree fails the height test first and draws no number for it.
                if (height > 99 && gRandom.NextRange(47) == 0)
                    mTreeOfWisdomTalkIndex = 800;
                else if (height > 499 && gRandom.NextRange(47) == 0)
                    mTreeOfWisdomTalkIndex = 900;
                else if (height > 999 && gRandom.NextRange(47) == 0)
                    mTreeOfWisdomTalkIndex = 1000;
                else
                {
                    // Picks from 2 up to m, so the tree repeats only remarks up to about its own
                    // height: height 20 gives 2 to 20, height 80 gives 2 to 49.
                    const int32_t m = height >= 50 ? 49 : height >= 3 ? height : 3;
                    mTreeOfWisdomTalkIndex = 2 + int32_t(gRandom.NextRange(uint32_t(m - 1)));
                }
            }
            else
            {
                mChallengeState = CHALLENGESTATE_TREE_IDLE;
                mChallengeStateCounter = 700 + int32_t(gRandom.NextRange(301));
            }
            break;
        default:
            break;
        }
    }

    for (int32_t i = kTreeClouds - 1; i >= 0; --i)
    {
        Reanimation* cloud = FindReanimationById(mReanimClouds[i]);
        if (cloud == nullptr)
            continue;
        if (mCloudsCounter[i] > 0)
        {
            // Compares the value before the decrement, so the cloud sets off in the update that
            // brings its wait to 0. Resetting the loop count keeps it from being taken as finished
            // at once.
            if (mCloudsCounter[i]-- == 1)
            {
                cloud->mLoopCount = 0;
                cloud->mAnimTime = 0.0f;
                cloud->mAnimRate = 0.2f;
            }
        }
        else if (cloud->mLoopCount > 0)
        {
            // After crossing, the cloud rests for 2000 to 4000 updates.
            mCloudsCounter[i] = 2000 + int32_t(gRandom.NextRange(2001));
        }
        cloud->Update();
    }
}

// The label swells and shrinks back while the growing counter runs from 55 to 20. f goes from 0 to
// 1 over that span, and the scale peaks near 1.2 halfway, at about 37.
float TreeLabelScale(ChallengeState state, int32_t counter)
{
    if (state != CHALLENGESTATE_TREE_GROWING)
        return 1.0f;
    const float f = float(counter - 55) / -35.0f;
    if (f <= 0.0f || f >= 1.0f)
        return 1.0f;
    return 1.0f + 0.2f * (1.0f - std::fabs(2.0f * f - 1.0f));
}

// The number changes at counter 30, while the label is still swollen: a tree that has just reached
// 60 shows 59 until then.
int32_t TreeLabelHeight(ChallengeState state, int32_t counter, int32_t height)
{
    return state == CHALLENGESTATE_TREE_GROWING && counter > kLabelHoldUpdates ? height - 1 : height;
}

void Challenge::TreeOfWisdomDraw(Tavo::Graphics* g)
{
    Reanimation* tree = FindReanimationById(mReanimChallenge);
    const int32_t height = TreeHeight();
    bool hover = false;
    // The tree lights up under the mouse only while tree food is held. Mouse positions are made
    // relative to the board for the hit test.
    if (mBoard != nullptr && mBoard->mCursorObject && mBoard->mCursorObject->mCursorType == kTreeFoodCursor)
    {
        HitResult hit;
        mBoard->MouseHitTest(mHost.GetMouseX() - mBoard->x, mHost.GetMouseY() - mBoard->y, hit);
        hover = hit.mKind == kHitTree;
    }
    if (tree != nullptr)
    {
        tree->mOverlayEnabled = false;
        tree->DrawRenderGroup(g, 0);
    }
    for (uint32_t id : mReanimClouds)
    {
        if (Reanimation* cloud = FindReanimationById(id))
            cloud->DrawRenderGroup(g, 0);
    }
    if (tree != nullptr)
    {
        tree->mOverlayEnabled = hover;
        // Small trees, below height 18, get a much stronger highlight. The grass drawn next is
        // left without one, so the overlay is switched off and on again around it.
        tree->mOverlayColor = Tavo::Color{255, 255, 255, height < 18 ? 128 : 48};
        tree->DrawRenderGroup(g, 2);
        tree->mOverlayEnabled = false;
        tree->DrawRenderGroup(g, 3);
        tree->mOverlayEnabled = hover;
        tree->mOverlayColor = Tavo::Color{255, 255, 255, 32};
        tree->DrawRenderGroup(g, 4);
        tree->mOverlayEnabled = false;
    }

    if (mChallengeState == CHALLENGESTATE_TREE_TALKING_GROWTH || mChallengeState == CHALLENGESTATE_TREE_TALKING)
    {
        // The bubble's place depends on the height, in three steps: up to 6, up to 11 and taller.
        int32_t bubbleX = 390;
        int32_t bubbleY = 52;
        if (height <= 6)
        {
            bubbleX = 400;
            bubbleY = 152;
        }
        else if (height <= 11)
        {
            bubbleX = 395;
            bubbleY = 60;
        }
        if (IMAGE_STORE_SPEECHBUBBLE2 != nullptr)
            g->DrawImage(IMAGE_STORE_SPEECHBUBBLE2, bubbleX, bubbleY);
        const int32_t justify = gTavoAppBase != nullptr
                                    ? gTavoAppBase->GetInteger("TREE_OF_WISDOM_TEXT_WRAP_ENUM", kJustifyCentreWrap)
                                    : kJustifyCentreWrap;
        // The talk index is part of the text key: 29 looks up [TREE_OF_WISDOM_29].
        DrawTextInRect(g, fmt::format("[TREE_OF_WISDOM_{}]", mTreeOfWisdomTalkIndex),
                       Tavo::Rect{bubbleX + 25, bubbleY + 6, 233, 144}, FONT_FENWABEX16, Tavo::Color{0, 0, 0, 255},
                       justify);
    }

    const int32_t shown = TreeLabelHeight(mChallengeState, mChallengeStateCounter, height);
    // Gives null when the font is missing or of another kind, and the label is then left out.
    auto* font = dynamic_cast<Tavo::ImageFont*>(FONT_GRIMHALL16);
    if (shown < kLabelHeight || font == nullptr)
        return;
    const float scale = TreeLabelScale(mChallengeState, mChallengeStateCounter);
    const std::string text = TranslateWithInt("[TREE_OF_WISDOM_HIEGHT]", "{HEIGHT}", shown);
    Tavo::Matrix3 matrix;
    matrix.m[0][0] = scale;
    matrix.m[1][1] = scale;
    // Half the scaled width is taken off, so the label stays centred on x 400 as it swells: a text
    // 100 wide at scale 1.2 starts at 340. The graphics' own shift is added by hand.
    matrix.m[0][2] = 400.0f - float(font->StringWidth(text)) * scale / 2.0f + g->translateX;
    matrix.m[1][2] = 20.0f + float(font->GetAscent()) * scale / 2.0f + g->translateY;
    DrawStringTransformed(g, font, matrix, text, Tavo::Color{255, 255, 255, 255});
}
