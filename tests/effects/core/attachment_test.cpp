/*
 * Checks how attachments hold, move, colour, draw and end the effects listed in them. The fixture
 * builds animations, particle systems and trails directly in the effect system's pools, and the
 * tests join them through ids. Two rules run through the cases: ending something only flags it,
 * and the slot is freed later by ProcessDeletes. An id can therefore be empty, live, dead but
 * still found, or stale, and the tests take the attachment functions through these states,
 * together with full lists and a full pool.
 */
#include "effects/core/attachment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/core/effect_definitions.h"
#include "effects/core/effect_system.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/effects/core/reanim_test_definition.h"

using ReanimTest::Frame;
using ReanimTest::TestDefinition;

namespace
{
// Owns a whole effect system per test, so no pool slot or id carries over from one test to the
// next.
class AttachmentTest : public ::testing::Test
{
protected:
    void SetUp() override { mEffects.Init(); }

    Tavo::IdPool<Reanimation>& Reanims() { return *mEffects.mReanimationHolder; }
    Tavo::IdPool<Attachment>& Attachments() { return *mEffects.mAttachmentHolder; }
    ParticlePools& Particles() { return *mEffects.mParticleHolder; }

    // Fills in by hand what the tests need. The pool pointer is set before the start, and the
    // repeating loop keeps an animation from ending unless a test ends it.
    Reanimation* MakeReanim(ReanimDefinition* definition = nullptr)
    {
        Reanimation* reanim = Reanims().Alloc();
        reanim->mPool = &Reanims();
        reanim->StartDefinition(0, 0, definition != nullptr ? definition : mLoop.Get());
        reanim->mLoopType = LOOP_REPEAT;
        return reanim;
    }
    uint32_t IdOf(Reanimation* reanim) { return Reanims().IdOf(reanim); }

    // A system of the type with one emitter per definition given.
    ParticleSystem* MakeSystem(int32_t type, std::vector<EmitterDefinition*> emitters = {nullptr})
    {
        // The default list holds one null definition, which gives a system with a single emitter
        // for tests that do not look at definitions. mAttached is left alone, so a test that needs
        // it sets it.
        ParticleSystem* system = Particles().mParticleSystemPool.Alloc();
        system->mHolder = &Particles();
        system->mParticleType = type;
        system->mEmitterList.mPool = &Particles().mEmitterListNodePool;
        for (EmitterDefinition* definition : emitters)
        {
            ParticleEmitter* emitter = Particles().mEmitterPool.Alloc();
            emitter->mSystem = system;
            emitter->mDefinition = definition;
            emitter->mParticleList.mPool = &Particles().mParticleListNodePool;
            // The list holds ids, not pointers, in the order given: the head is the first
            // definition and the tail the last.
            system->mEmitterList.PushBack(Particles().mEmitterPool.IdOf(emitter));
        }
        return system;
    }
    uint32_t IdOf(ParticleSystem* system) { return Particles().mParticleSystemPool.IdOf(system); }
    ParticleEmitter* FirstEmitter(ParticleSystem* system)
    {
        // Needs a system with at least one emitter, as the head is read without a test.
        return Particles().mEmitterPool.Find(system->mEmitterList.mHead->mId);
    }

    // The definition may be null where a test only asks whether the trail is alive and never moves
    // it.
    Trail* MakeTrail(TrailDefinition* definition, int duration = 100)
    {
        Trail* trail = mEffects.mTrailHolder->Alloc();
        trail->mDefinition = definition;
        trail->mTrailDuration = duration;
        return trail;
    }
    uint32_t IdOf(Trail* trail) { return mEffects.mTrailHolder->IdOf(trail); }

    Attachment* Find(uint32_t id) { return Attachments().Find(id); }

    // Ten frames at 12 fps, x moving by 10 a frame. Definitions outlive the effects that play them.
    TestDefinition mLoop{12.0f, {{"body", {Frame(0), Frame(10), Frame(20), Frame(30), Frame(40), Frame(50), Frame(60),
                                           Frame(70), Frame(80), Frame(90)}}}};
    // The keyframe in the drawing test points into this image, so it is a member and not a local
    // of the test.
    std::unique_ptr<Tavo::MemoryImage> mRed;
    std::unique_ptr<TestDefinition> mDot;
    // Declared last and so destroyed first: members go in reverse order, which takes the effects
    // down before the definitions and the image they point at.
    EffectSystem mEffects;
};

TEST_F(AttachmentTest, AddingToAnEmptyStaleOrDeadIdMakesANewAttachment)
{
    uint32_t stale = 0;
    AddAttachedEffect(stale, EFFECT_REANIM, IdOf(MakeReanim()), 0, 0);
    // KillAttachment zeroes the id it is given. The copy is put back afterwards to get an id whose
    // attachment has been freed.
    const uint32_t staleHeld = stale;
    KillAttachment(stale);
    stale = staleHeld;
    mEffects.ProcessDeletes();

    uint32_t dead = 0;
    AddAttachedEffect(dead, EFFECT_REANIM, IdOf(MakeReanim()), 0, 0);
    // Flagged by hand and not freed: this id still finds its attachment, but a dead one, and must
    // be replaced like the others.
    Find(dead)->mDead = true;

    uint32_t none = 0;
    // Goes over pointers because AddAttachedEffect writes the new id into the owner's variable.
    for (uint32_t* id : {&none, &stale, &dead})
    {
        const uint32_t before = *id;
        Reanimation* reanim = MakeReanim();
        AttachedEffect* entry = AddAttachedEffect(*id, EFFECT_REANIM, IdOf(reanim), 3.5f, -2.0f);
        ASSERT_NE(entry, nullptr);
        // For the empty id this means it is no longer 0, for the other two that the old attachment
        // is not used again.
        EXPECT_NE(*id, before);
        Attachment* attachment = Find(*id);
        ASSERT_NE(attachment, nullptr);
        EXPECT_FALSE(attachment->mDead);
        EXPECT_EQ(attachment->mNumEffects, 1);
        EXPECT_EQ(entry, &attachment->mEffectArray[0]);
        EXPECT_EQ(entry->mEffectId, IdOf(reanim));
        // The offset sits in the third column of the matrix, and the rest starts as identity.
        EXPECT_EQ(entry->mOffset.m[0][2], 3.5f);
        EXPECT_EQ(entry->mOffset.m[1][2], -2.0f);
        EXPECT_EQ(entry->mOffset.m[0][0], 1.0f);
        EXPECT_FALSE(entry->mDontDrawIfParentHidden || entry->mDontPropagateColor);
        // The caller sets the attached flag, not the attachment.
        EXPECT_FALSE(reanim->mManualUpdate);
    }
}

TEST_F(AttachmentTest, ASeventeenthEntryIsRefusedAndItsEffectKilled)
{
    uint32_t id = 0;
    // Fills the list exactly; the next call is the one too many.
    for (int i = 0; i < kMaxEffectsPerAttachment; ++i)
        ASSERT_NE(AttachReanimation(id, MakeReanim(), 0, 0), nullptr);
    Reanimation* extra = MakeReanim();
    EXPECT_EQ(AttachReanimation(id, extra, 0, 0), nullptr);
    EXPECT_EQ(Find(id)->mNumEffects, kMaxEffectsPerAttachment);
    // Flagged attached but listed nowhere, it would never be updated or ended.
    EXPECT_TRUE(extra->mDead);
    mEffects.ProcessDeletes();
    // Only the refused animation is freed, so the full list is all that remains.
    EXPECT_EQ(Reanims().LiveCount(), uint32_t(kMaxEffectsPerAttachment));
}

TEST_F(AttachmentTest, ANearlyFullPoolFirstFreesTheAttachmentsWhoseEffectsEnded)
{
    // 1023 live attachments: the even slots carry an ended trail, the odd ones a playing one.
    Trail* playing = MakeTrail(nullptr);
    // Two trails shared by all entries are enough, as the sweep asks only whether an attachment's
    // effects have ended. They are added directly by id, so an ended one can be listed too.
    Trail* ended = MakeTrail(nullptr);
    ended->mDead = true;
    std::vector<uint32_t> ids(1023, 0);
    for (size_t i = 0; i < ids.size(); ++i)
        ASSERT_NE(AddAttachedEffect(ids[i], EFFECT_TRAIL, IdOf(i % 2 == 0 ? ended : playing), 0, 0), nullptr);
    ASSERT_EQ(Attachments().LiveCount(), 1023u);

    uint32_t fresh = 0;
    ASSERT_NE(AddAttachedEffect(fresh, EFFECT_TRAIL, IdOf(playing), 0, 0), nullptr);
    // Of the 1023 slots, 0 to 1022, 512 are even and 511 odd. The even ones are swept, which
    // leaves 511 and the new one.
    EXPECT_EQ(Attachments().LiveCount(), 511u + 1u);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The swept ids no longer find anything, while the attachments still playing keep theirs.
        EXPECT_EQ(Find(ids[i]) != nullptr, i % 2 == 1);
    }
}

TEST_F(AttachmentTest, APoolStillFullAfterTheSweepRefusesAndKillsTheEffect)
{
    Trail* playing = MakeTrail(nullptr);
    // One more than in the test above, and with a playing trail in each, so a sweep finds nothing
    // to free.
    std::vector<uint32_t> ids(1024, 0);
    for (uint32_t& id : ids)
        ASSERT_NE(AddAttachedEffect(id, EFFECT_TRAIL, IdOf(playing), 0, 0), nullptr);

    uint32_t refused = 0;
    Reanimation* reanim = MakeReanim();
    EXPECT_EQ(AttachReanimation(refused, reanim, 0, 0), nullptr);
    // A refusal must leave the owner's id at 0, or the owner would hold an id that names nothing.
    EXPECT_EQ(refused, 0u);
    EXPECT_TRUE(reanim->mDead);
    // The refusal costs none of the attachments already there.
    EXPECT_EQ(Attachments().LiveCount(), 1024u);
}

TEST_F(AttachmentTest, UpdateAdvancesTheEffectsDropsEndedOnesAndPlacesTheRest)
{
    Reanimation* first = MakeReanim();
    Reanimation* ending = MakeReanim();
    Reanimation* last = MakeReanim();
    TrailDefinition trailDefinition{};
    trailDefinition.mMaxPoints = 3;
    trailDefinition.mMinPointDistance = 5.0f;
    Trail* trail = MakeTrail(&trailDefinition);
    uint32_t id = 0;
    AttachReanimation(id, first, 0, 0);
    AttachReanimation(id, ending, 0, 0);
    AddAttachedEffect(id, EFFECT_TRAIL, IdOf(trail), 1, 1);
    AttachReanimation(id, last, 10, 20);
    // The ended one stands in the middle, so dropping it shows that the later entries move up and
    // keep their order.
    ending->mDead = true;

    UpdateAttachment(id, 100, 200);
    Attachment* attachment = Find(id);
    ASSERT_NE(attachment, nullptr);
    ASSERT_EQ(attachment->mNumEffects, 3);
    EXPECT_EQ(attachment->mEffectArray[0].mEffectId, IdOf(first));
    EXPECT_EQ(attachment->mEffectArray[1].mEffectId, IdOf(trail));
    EXPECT_EQ(attachment->mEffectArray[2].mEffectId, IdOf(last));
    // One update is a hundredth of a second: 12 frames a second over 10 frames gives 0.01 * 12 /
    // 10 = 0.012.
    EXPECT_FLOAT_EQ(first->mAnimTime, 0.012f);
    // The ended animation is dropped without being advanced.
    EXPECT_EQ(ending->mAnimTime, 0.0f);
    EXPECT_EQ(trail->mTrailAge, 1);
    // Position plus the entry's offset: 100 + 10 and 200 + 20. The trail, with an offset of 1,
    // gets its point at 101.
    EXPECT_EQ(last->mOverlayMatrix.m[0][2], 110.0f);
    EXPECT_EQ(last->mOverlayMatrix.m[1][2], 220.0f);
    ASSERT_EQ(trail->mNumTrailPoints, 1);
    EXPECT_EQ(trail->mTrailPoints[0].mX, 101.0f);

    // Points closer than the definition's distance are skipped; a full trail drops its oldest.
    const float steps[] = {3, 6, 12, 18};
    // The trail's x goes to 104, 107, 113 and 119. 104 is only 3 from 101 and is skipped, the
    // others are 6 apart and are kept, and with room for 3 points the one at 101 drops out.
    for (float step : steps)
        UpdateAttachment(id, 100 + step, 200);
    ASSERT_EQ(trail->mNumTrailPoints, 3);
    EXPECT_EQ(trail->mTrailPoints[0].mX, 107.0f);
    EXPECT_EQ(trail->mTrailPoints[1].mX, 113.0f);
    EXPECT_EQ(trail->mTrailPoints[2].mX, 119.0f);
}

TEST_F(AttachmentTest, AnEmptiedAttachmentKeepsItsOwnersIdUntilItIsFreed)
{
    Reanimation* reanim = MakeReanim();
    uint32_t id = 0;
    AttachReanimation(id, reanim, 0, 0);
    const uint32_t held = id;
    // Ends the only effect, so the next update finds nothing left to list.
    reanim->Die();

    UpdateAttachment(id, 5, 5);
    // The emptied attachment is only flagged, so the id still finds it. It turns to 0 on the first
    // update after the attachment has been freed.
    EXPECT_EQ(id, held);
    ASSERT_NE(Find(id), nullptr);
    EXPECT_TRUE(Find(id)->mDead);
    EXPECT_EQ(Find(id)->mNumEffects, 0);

    mEffects.ProcessDeletes();
    UpdateAttachment(id, 5, 5);
    EXPECT_EQ(id, 0u);
}

TEST_F(AttachmentTest, KillingEndsTheEffectsButFreesNothing)
{
    Reanimation* outer = MakeReanim();
    Reanimation* inner = MakeReanim();
    uint32_t nested = 0;
    AttachReanimation(nested, inner, 0, 0);
    uint32_t id = 0;
    AttachReanimation(id, outer, 0, 0);
    // Puts one attachment inside another, to show that killing the outer one reaches the inner
    // animation as well.
    AddAttachedEffect(id, EFFECT_ATTACHMENT, nested, 0, 0);
    const uint32_t held = id;

    KillAttachment(id);
    EXPECT_EQ(id, 0u);
    EXPECT_TRUE(outer->mDead);
    EXPECT_TRUE(inner->mDead);
    // Still found, dead, until the effect system's deferred frees.
    ASSERT_NE(Find(held), nullptr);
    EXPECT_TRUE(Find(held)->mDead);
    EXPECT_NE(Reanims().Find(IdOf(outer)), nullptr);
    mEffects.ProcessDeletes();
    EXPECT_EQ(Find(held), nullptr);
    EXPECT_EQ(Find(nested), nullptr);

    // An id whose attachment is already freed is cleared too, without needing anything to kill.
    uint32_t stale = held;
    KillAttachment(stale);
    EXPECT_EQ(stale, 0u);
}

TEST_F(AttachmentTest, DetachingHandsTheEffectsBackToTheEffectSystem)
{
    Reanimation* reanim = MakeReanim();
    ParticleSystem* system = MakeSystem(1);
    uint32_t id = 0;
    AttachReanimation(id, reanim, 0, 0);
    AddAttachedEffect(id, EFFECT_PARTICLE, IdOf(system), 0, 0);
    // Adding by id does not set the flag, so the test does. Otherwise the check after detaching
    // would pass without proving anything.
    system->mAttached = true;
    // A mark that an attachment update would overwrite; finding it again below shows that the
    // position is left as it was.
    reanim->mOverlayMatrix.m[0][2] = 42;

    DetachAttachment(id);
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(reanim->mManualUpdate);
    EXPECT_FALSE(system->mAttached);
    EXPECT_FALSE(reanim->mDead);
    // The effect system advances the animation itself now that mManualUpdate is off.
    mEffects.Update();
    EXPECT_FLOAT_EQ(reanim->mAnimTime, 0.012f);
    EXPECT_EQ(reanim->mOverlayMatrix.m[0][2], 42.0f);
}

TEST_F(AttachmentTest, KillingParticlesOfATypeUnlistsThemAndEmptiesTheAttachment)
{
    ParticleSystem* smokeA = MakeSystem(5);
    ParticleSystem* spark = MakeSystem(7);
    // The two systems of type 5 stand first and last, so the removal has to work at both ends of
    // the list and around an animation.
    ParticleSystem* smokeB = MakeSystem(5);
    Reanimation* reanim = MakeReanim();
    uint32_t id = 0;
    AddAttachedEffect(id, EFFECT_PARTICLE, IdOf(smokeA), 0, 0);
    AddAttachedEffect(id, EFFECT_PARTICLE, IdOf(spark), 0, 0);
    AttachReanimation(id, reanim, 0, 0);
    AddAttachedEffect(id, EFFECT_PARTICLE, IdOf(smokeB), 0, 0);
    const uint32_t held = id;

    KillAttachedParticlesOfType(id, 5);
    EXPECT_TRUE(smokeA->mDead && smokeB->mDead);
    EXPECT_FALSE(spark->mDead);
    ASSERT_EQ(Find(id)->mNumEffects, 2);
    EXPECT_EQ(Find(id)->mEffectArray[0].mEffectId, IdOf(spark));
    EXPECT_EQ(Find(id)->mEffectArray[1].mEffectId, IdOf(reanim));

    uint32_t sparksOnly = 0;
    AddAttachedEffect(sparksOnly, EFFECT_PARTICLE, IdOf(MakeSystem(7)), 0, 0);
    const uint32_t sparksHeld = sparksOnly;
    KillAttachedParticlesOfType(sparksOnly, 7);
    // Losing the last entry ends the attachment and clears the owner's id; in the case above, with
    // entries left, the attachment stayed.
    EXPECT_EQ(sparksOnly, 0u);
    EXPECT_TRUE(Find(sparksHeld)->mDead);

    mEffects.FreeAll();
    uint32_t stale = held;
    KillAttachedParticlesOfType(stale, 5);
    // Unlike KillAttachment and UpdateAttachment, this call leaves a stale id as it is.
    EXPECT_EQ(stale, held);
}

TEST_F(AttachmentTest, FindingTheAttachedAnimationCountsADeadUnfreedOne)
{
    Reanimation* reanim = MakeReanim();
    uint32_t id = 0;
    // A particle system comes first, so the search has to pass over entries of other kinds.
    AddAttachedEffect(id, EFFECT_PARTICLE, IdOf(MakeSystem(1)), 0, 0);
    AttachReanimation(id, reanim, 0, 0);
    EXPECT_EQ(FindAttachedReanimation(id), reanim);
    reanim->Die();
    // Ending only flags the animation, so a caller that needs a playing one must look at mDead
    // itself. After the deferred frees the result is null.
    EXPECT_EQ(FindAttachedReanimation(id), reanim);
    mEffects.ProcessDeletes();
    EXPECT_EQ(FindAttachedReanimation(id), nullptr);
    EXPECT_EQ(FindAttachedReanimation(0), nullptr);
}

TEST_F(AttachmentTest, ScaleSetsOnlyTheDiagonalOfAnimationsAndTheEmittersScale)
{
    Reanimation* reanim = MakeReanim();
    // Values off the diagonal, set beforehand to show that scaling does not rebuild the matrix:
    // skew and position must come through unchanged.
    reanim->mOverlayMatrix.m[0][1] = 0.25f;
    reanim->mOverlayMatrix.m[0][2] = 30;
    reanim->mOverlayMatrix.m[1][2] = 40;
    ParticleSystem* system = MakeSystem(1);
    Reanimation* nestedReanim = MakeReanim();
    uint32_t nested = 0;
    AttachReanimation(nested, nestedReanim, 0, 0);
    uint32_t id = 0;
    AttachReanimation(id, reanim, 0, 0);
    AddAttachedEffect(id, EFFECT_PARTICLE, IdOf(system), 0, 0);
    AddAttachedEffect(id, EFFECT_ATTACHMENT, nested, 0, 0);

    Find(id)->SetScale(2.0f);
    EXPECT_EQ(reanim->mOverlayMatrix.m[0][0], 2.0f);
    EXPECT_EQ(reanim->mOverlayMatrix.m[1][1], 2.0f);
    EXPECT_EQ(reanim->mOverlayMatrix.m[0][1], 0.25f);
    EXPECT_EQ(reanim->mOverlayMatrix.m[0][2], 30.0f);
    EXPECT_EQ(reanim->mOverlayMatrix.m[1][2], 40.0f);
    EXPECT_EQ(FirstEmitter(system)->mScaleOverride, 2.0f);
    // The scale passes through the nested attachment to its animation.
    EXPECT_EQ(nestedReanim->mOverlayMatrix.m[1][1], 2.0f);
}

TEST_F(AttachmentTest, ColoursReachUnnamedEmittersAnimationsAndNestedAttachments)
{
    EmitterDefinition unnamed{};
    EmitterDefinition named{};
    named.mName = "Glow";
    ParticleSystem* system = MakeSystem(1, {&unnamed, &named});
    ParticleEmitter* unnamedEmitter = FirstEmitter(system);
    // Emitters are listed in the order of their definitions, so the tail is the named one.
    ParticleEmitter* namedEmitter = Particles().mEmitterPool.Find(system->mEmitterList.mTail->mId);
    Reanimation* reanim = MakeReanim();
    Reanimation* nestedReanim = MakeReanim();
    Reanimation* keepsOwn = MakeReanim();
    uint32_t nested = 0;
    AttachReanimation(nested, nestedReanim, 0, 0);
    uint32_t id = 0;
    AddAttachedEffect(id, EFFECT_PARTICLE, IdOf(system), 0, 0);
    AttachReanimation(id, reanim, 0, 0);
    AddAttachedEffect(id, EFFECT_ATTACHMENT, nested, 0, 0);
    // Attaching returns the new entry, whose flags can be set at once.
    AttachReanimation(id, keepsOwn, 0, 0)->mDontPropagateColor = true;

    const Tavo::Color tint{10, 20, 30, 40};
    Find(id)->SetColor(tint);
    EXPECT_EQ(unnamedEmitter->mColorOverride, tint);
    // SetColor passes over an emitter whose definition has a name; the propagation below reaches
    // both.
    EXPECT_NE(namedEmitter->mColorOverride, tint);
    EXPECT_EQ(reanim->mColorOverride, tint);
    EXPECT_EQ(nestedReanim->mColorOverride, tint);
    // Setting a colour does not consult the flag; propagating does.
    EXPECT_EQ(keepsOwn->mColorOverride, tint);

    // Put back to white, so that the later check can tell an entry that was skipped from one that
    // was coloured.
    keepsOwn->mColorOverride = Tavo::kColorWhite;
    // Every channel differs, so a mix-up of the three colours or of their channels would show.
    const Tavo::Color colour{1, 2, 3, 4};
    const Tavo::Color additive{5, 6, 7, 8};
    const Tavo::Color overlay{9, 10, 11, 12};
    Find(id)->PropagateReanimColors(colour, true, additive, true, overlay);
    for (ParticleEmitter* emitter : {unnamedEmitter, namedEmitter})
    {
        EXPECT_EQ(emitter->mColorOverride, colour);
        EXPECT_TRUE(emitter->mExtraAdditiveDrawOverride);
    }
    for (Reanimation* target : {reanim, nestedReanim})
    {
        EXPECT_EQ(target->mColorOverride, colour);
        EXPECT_EQ(target->mExtraAdditiveColor, additive);
        EXPECT_TRUE(target->mEnableExtraAdditiveDraw);
        EXPECT_EQ(target->mOverlayColor, overlay);
        EXPECT_TRUE(target->mOverlayEnabled);
    }
    // The flag holds back the overlay as well as the colour.
    EXPECT_EQ(keepsOwn->mColorOverride, Tavo::kColorWhite);
    EXPECT_FALSE(keepsOwn->mOverlayEnabled);
}

TEST_F(AttachmentTest, DrawingWithTheOwnerHiddenSkipsTheFlaggedEntries)
{
    mRed = std::make_unique<Tavo::MemoryImage>();
    // Four opaque red pixels, enough for a 2 by 2 image.
    const std::vector<uint32_t> pixels(4, 0xFFFF0000);
    mRed->SetBits(pixels.data(), 2, 2, true);
    ReanimKeyframe frame = Frame(0);
    frame.mImage = mRed.get();
    mDot = std::make_unique<TestDefinition>(12.0f, std::vector<TestDefinition::Track>{{"dot", {frame}}});

    Reanimation* left = MakeReanim(mDot->Get());
    Reanimation* right = MakeReanim(mDot->Get());
    uint32_t id = 0;
    AttachReanimation(id, left, 0, 0);
    // Both dots share one definition and differ in the offset and this flag, so only the flag can
    // make the difference when the owner is hidden.
    AttachReanimation(id, right, 10, 0)->mDontDrawIfParentHidden = true;
    UpdateAttachment(id, 4, 4);

    for (bool hidden : {false, true})
    {
        SCOPED_TRACE(hidden);
        // A new screen for each pass, so that a dot drawn in the first cannot be taken for one of
        // the second.
        Tavo::MemoryImage screen;
        screen.Create(20, 10);
        Tavo::Graphics g(&screen);
        DrawAttachment(id, &g, hidden);
        const uint32_t* bits = screen.GetBits();
        // Each dot covers the pixel at its animation's position.
        EXPECT_NE(bits[4 * 20 + 4], 0u);
        // The screen is 20 wide, so this is row 4, x 14: the owner's 4 plus the offset of 10. The
        // unflagged dot at x 4 is drawn in both passes.
        EXPECT_EQ(bits[4 * 20 + 14] != 0, !hidden);
    }
}
} // namespace
