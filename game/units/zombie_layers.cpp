/*
 * Decides which tracks of a zombie's body animation are drawn, mainly by giving them render groups
 * by name prefix. Setup hides the optional parts and shows the bare arms, then turns on what the
 * kind needs; later calls change the arms, the shield or single tracks on the live body. A later
 * assignment to a track replaces the earlier one, so the order of the calls matters.
 */
#include "effects/core/reanimation.h"
#include "framework/util/ascii_case.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
void SetGroupByPrefixes(Reanimation& reanim, std::initializer_list<const char*> prefixes, int32_t group)
{
    for (const char* prefix : prefixes)
        SetTrackRenderGroupByPrefix(reanim, prefix, group);
}
} // namespace

void Zombie::SetupReanimLayers(Reanimation* reanim, int32_t zombieType)
{
    if (reanim == nullptr)
        return;
    // Optional parts start hidden, so a case below only has to show its own: for a conehead the
    // cone comes back and the bucket stays hidden.
    SetGroupByPrefixes(*reanim,
                       {"anim_cone", "anim_bucket", "anim_screendoor", "Zombie_flaghand", "Zombie_duckytube",
                        "anim_tongue", kFacialHairTrack},
                       kRenderGroupHidden);
    ShowScreenDoorArms(reanim, false);
    switch (zombieType)
    {
    case FLAG_ZOMBIE:
        // The flag is held with the inner arm of the screen door set. ShowScreenDoorArms has just
        // hidden that arm, so this case must run after it. DropFlag undoes these three changes.
        SetTrackRenderGroupByPrefix(*reanim, "anim_innerarm", kRenderGroupHidden);
        reanim->SetTrackRenderGroup("Zombie_flaghand", kRenderGroupNormal);
        reanim->SetTrackRenderGroup("Zombie_innerarm_screendoor", kRenderGroupNormal);
        break;
    case CONEHEAD_ZOMBIE:
        SetTrackRenderGroupByPrefix(*reanim, "anim_cone", kRenderGroupNormal);
        if (reanim->TrackCount() > 0)
            SetTrackRenderGroupByPrefix(*reanim, "anim_hair", kRenderGroupHidden);
        break;
    case BUCKETHEAD_ZOMBIE:
        SetTrackRenderGroupByPrefix(*reanim, "anim_bucket", kRenderGroupNormal);
        SetTrackRenderGroupByPrefix(*reanim, "anim_hair", kRenderGroupHidden);
        break;
    case NEWSPAPER_ZOMBIE:
        SetTrackRenderGroupByPrefix(*reanim, "Zombie_paper_paper", kRenderGroupHidden);
        break;
    case SCREEN_DOOR_ZOMBIE:
        ShowScreenDoorArms(reanim, true);
        break;
    case DUCKY_TUBE_ZOMBIE:
        SetTrackRenderGroupByPrefix(*reanim, "Zombie_duckytube", kRenderGroupNormal);
        break;
    default:
        break;
    }
}

void Zombie::ShowScreenDoorArms(Reanimation* reanim, bool holdingDoor)
{
    if (reanim == nullptr)
        return;
    // The two sets of arms take opposite groups, so bare arms and door arms are not shown
    // together.
    const int32_t bareArms = holdingDoor ? kRenderGroupHidden : kRenderGroupNormal;
    const int32_t doorArms = holdingDoor ? kRenderGroupNormal : kRenderGroupHidden;
    SetGroupByPrefixes(*reanim, {"Zombie_outerarm_hand", "Zombie_outerarm_lower", "Zombie_outerarm_upper", "anim_innerarm"},
                       bareArms);
    SetGroupByPrefixes(*reanim,
                       {"Zombie_outerarm_screendoor", "Zombie_innerarm_screendoor", "Zombie_innerarm_screendoor_hand"},
                       doorArms);
}

void Zombie::SetArmLayers(bool holdingDoor)
{
    Reanimation* body = BodyReanim();
    ShowScreenDoorArms(body, holdingDoor);
    // ShowScreenDoorArms may just have shown the bare forearm again. A zombie that has lost its
    // arm needs it hidden once more, while the upper arm stays as the stump.
    if (body != nullptr && !mHasArm)
    {
        SetTrackRenderGroupByPrefix(*body, "Zombie_outerarm_lower", kRenderGroupHidden);
        SetTrackRenderGroupByPrefix(*body, "Zombie_outerarm_hand", kRenderGroupHidden);
    }
}

namespace
{
// Applies the change to every track of the name, letter case ignored, so several tracks with one
// name all get it. Without a body or track states it does nothing.
template <typename Change>
void ForTracksNamed(Reanimation* body, const char* trackName, Change&& change)
{
    if (body == nullptr || body->mTrackInstances == nullptr)
        return;
    const int32_t tracks = body->TrackCount();
    for (int32_t i = 0; i < tracks; ++i)
    {
        // The definition's tracks and the body's track states share one index: the name is read
        // from the first and the change made in the second.
        const char* name = body->mDefinition->mTracks.mItems[i].mName;
        if (name != nullptr && Tavo::EqualsIgnoringCase(name, trackName))
            change(body->mTrackInstances[i]);
    }
}
} // namespace

void Zombie::SetTrackIgnoreClip(const char* trackName, bool flag)
{
    ForTracksNamed(BodyReanim(), trackName, [flag](ReanimTrackState& state) { state.mIgnoreClipRect = flag; });
}

void Zombie::SetTrackNoColors(const char* trackName)
{
    ForTracksNamed(BodyReanim(), trackName,
                   [](ReanimTrackState& state)
                   {
                       state.mIgnoreClipRect = true;
                       state.mIgnoreColorOverride = true;
                       state.mIgnoreExtraAdditiveColor = true;
                   });
}

void Zombie::ShowTracks(const char* prefix, bool shown)
{
    if (Reanimation* body = BodyReanim())
        SetTrackRenderGroupByPrefix(*body, prefix, shown ? kRenderGroupNormal : kRenderGroupHidden);
}

void Zombie::AttachShield()
{
    Reanimation* body = BodyReanim();
    if (body == nullptr)
        return;
    const char* shieldTrack = nullptr;
    switch (mShieldType)
    {
    case SHIELDTYPE_DOOR:
        ShowScreenDoorArms(body, true);
        // This must follow ShowScreenDoorArms, which puts the outer arm in the normal group. Here
        // it moves on to the arms group, while the inner door arm stays in the normal one.
        SetTrackRenderGroupByPrefix(*body, "Zombie_outerarm_screendoor", kRenderGroupArms);
        shieldTrack = "anim_screendoor";
        break;
    case SHIELDTYPE_NEWSPAPER:
        SetTrackRenderGroupByPrefix(*body, "Zombie_paper_hands", kRenderGroupNormal);
        shieldTrack = "Zombie_paper_paper";
        break;
    case SHIELDTYPE_LADDER:
        SetTrackRenderGroupByPrefix(*body, "Zombie_outerarm", kRenderGroupNormal);
        shieldTrack = "Zombie_ladder_1";
        break;
    default:
        return;
    }
    // Other shield types have returned above, so a track name is set by now. The shield gets a
    // group of its own, apart from the body's normal tracks.
    body->SetTrackRenderGroup(shieldTrack, kRenderGroupShield);
}
