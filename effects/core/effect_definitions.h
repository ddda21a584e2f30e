/*
 * Declares the data that describes animations, particle emitters and trails, with many of the
 * varying quantities held as float tracks. A ReanimDefinition reaches its keyframes through its
 * tracks, a ParticleDefinition holds an array of emitters, and a TrailDefinition stands alone.
 * Enumerations name the numbers and flag bits that the records keep as plain 32-bit integers. The
 * assertions at the end pin sizes and chosen offsets for 8-byte pointers, so a changed field
 * usually shows up at compile time.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "effects/core/float_track.h"

namespace Tavo
{
// Declaring the classes is enough, because the records only hold pointers to them.
class Image;
class _Font;
} // namespace Tavo

// The effect definitions as the definition reader fills them and the compiled cache stores them:
// plain records whose byte layout is part of the cache format, so every offset and size is fixed
// and checked here.

// The elements of a definition's array field, with their count; the owner frees them.
template <typename T>
struct DefinitionArray
{
    // Copying the struct copies just this pointer, so two copies share the same elements and only
    // one of them may lead to their being freed.
    T* mItems;
    int32_t mCount;
};

// A keyframe's transform, image, font and text; a value of kReanimMissingValue was not given in
// that frame.
inline constexpr float kReanimMissingValue = -10000.0f;

// A keyframe's image. The reader stores an image pointer; once the definition's atlas holds the
// image, the keyframe names its slot there instead. A slot carries a tag bit that no image address
// has (images are aligned), so a slot number is never taken for a pointer, whatever its size.
class ReanimImageRef
{
public:
    // Leaves mBits unset in a plain "ReanimImageRef ref;", while "ReanimImageRef{}" gives zero,
    // the null reference. Giving it a body would make the class, and the keyframes that hold it,
    // no longer trivial to construct.
    ReanimImageRef() = default;
    constexpr ReanimImageRef(std::nullptr_t) : mBits(0) {}
    ReanimImageRef(Tavo::Image* image) : mBits(reinterpret_cast<uintptr_t>(image)) {}
    static ReanimImageRef AtlasSlot(int32_t slot)
    {
        ReanimImageRef ref;
        // The slot moves up one bit and the low bit is set: slot 0 becomes 1 and slot 5 becomes
        // 11, so slot 0 differs from null. Going through uint32_t keeps a negative slot from being
        // sign-extended, and with a 64-bit uintptr_t the shift loses no bits.
        ref.mBits = static_cast<uintptr_t>(static_cast<uint32_t>(slot)) << 1 | 1;
        return ref;
    }

    // False for an atlas slot, although GetImage returns null for one. To learn whether a keyframe
    // names any picture, test this and not GetImage.
    bool IsNull() const { return mBits == 0; }
    // The image; null for none and for an atlas slot.
    Tavo::Image* GetImage() const { return IsAtlasSlot() ? nullptr : reinterpret_cast<Tavo::Image*>(mBits); }
    bool IsAtlasSlot() const { return (mBits & 1) != 0; }
    // The slot number, 0 when this names no slot.
    int32_t GetAtlasSlot() const { return IsAtlasSlot() ? static_cast<int32_t>(mBits >> 1) : 0; }

    // Compares the raw bits, so a slot and a direct pointer are unequal even when they stand for
    // the same picture.
    bool operator==(const ReanimImageRef&) const = default;
    // Without the slot test, GetImage's null would make every atlas slot equal to a null image
    // pointer.
    friend bool operator==(const ReanimImageRef& ref, const Tavo::Image* image)
    {
        return !ref.IsAtlasSlot() && ref.GetImage() == image;
    }
    friend bool operator==(const ReanimImageRef& ref, std::nullptr_t) { return ref.IsNull(); }

private:
    // Zero for no image, odd for an atlas slot, otherwise the image's address.
    uintptr_t mBits;
};

// The eight floats fill 32 bytes, so the pointer-sized fields after them start on an 8-byte
// boundary without padding.
struct ReanimKeyframe
{
    float mX;
    float mY;
    float mSkewX;
    float mSkewY;
    float mScaleX;
    float mScaleY;
    float mFrame;
    float mAlpha;
    // An atlas slot takes the same space as a pointer, so one can replace the other in place.
    ReanimImageRef mImage;
    Tavo::_Font* mFont;
    const char* mText;
};

struct ReanimTrack
{
    const char* mName;
    DefinitionArray<ReanimKeyframe> mTransforms;
};

struct ReanimImageAtlas;

struct ReanimDefinition
{
    DefinitionArray<ReanimTrack> mTracks;
    float mFps;
    // Slot numbers in the keyframes mean something only together with this atlas, so it must
    // remain available while they are in use.
    ReanimImageAtlas* mReanimAtlas;
};

// Bit numbers of an emitter definition's "ParticleFlags".
enum class ParticleFlag : int32_t
{
    RandomLaunchSpin = 0,
    AlignLaunchSpin = 1,
    AlignToPixel = 2,
    SystemLoops = 3,
    ParticleLoops = 4,
    ParticlesDontFollow = 5,
    RandomStartTime = 6,
    DieIfOverloaded = 7,
    Additive = 8,
    FullScreen = 9,
    SoftwareOnly = 10,
    HardwareOnly = 11,
};

// The numbers are stored in the records, so renumbering an entry would change the meaning of data
// already written.
enum class EmitterType : int32_t
{
    Circle = 0,
    Box = 1,
    BoxPath = 2,
    CirclePath = 3,
    CircleEvenSpacing = 4,
};

// As with the emitter types, existing numbers have to stay as they are; a new kind needs an unused
// one.
enum class ParticleFieldType : int32_t
{
    None = 0,
    Friction = 1,
    Acceleration = 2,
    Attractor = 3,
    MaxVelocity = 4,
    Velocity = 5,
    Position = 6,
    SystemPosition = 7,
    GroundConstraint = 8,
    Shake = 9,
    Circle = 10,
    Away = 11,
};

// Bit numbers of a trail definition's "TrailFlags".
enum class TrailFlag : int32_t
{
    Loops = 0,
};

constexpr bool HasFlag(int32_t flags, ParticleFlag flag)
{
    // The shift binds tighter than the mask, so the flag's bit is brought down to bit 0 and then
    // tested. Flags of 264, which is 256 + 8, have Additive (bit 8) and SystemLoops (bit 3) set.
    return (flags >> static_cast<int32_t>(flag) & 1) != 0;
}

// Both kinds of flags arrive as a bare int32_t, so the caller must pair the right field with the
// right enum: bit 0 is Loops here but RandomLaunchSpin for particles.
constexpr bool HasFlag(int32_t flags, TrailFlag flag)
{
    return (flags >> static_cast<int32_t>(flag) & 1) != 0;
}

struct ParticleField
{
    // Four bytes of padding follow, because the tracks need 8-byte alignment.
    int32_t mFieldType;
    FloatTrack mX;
    FloatTrack mY;
};

struct EmitterDefinition
{
    Tavo::Image* mImage;
    int32_t mImageCol;
    int32_t mImageRow;
    int32_t mImageFrames;
    int32_t mAnimated;
    // One bit per ParticleFlag, to be read with HasFlag and not compared with an enum value.
    int32_t mParticleFlags;
    int32_t mEmitterType;
    const char* mName;
    const char* mOnDuration;
    FloatTrack mSystemDuration;
    FloatTrack mCrossFadeDuration;
    FloatTrack mSpawnRate;
    FloatTrack mSpawnMinActive;
    FloatTrack mSpawnMaxActive;
    FloatTrack mSpawnMaxLaunched;
    FloatTrack mEmitterRadius;
    FloatTrack mEmitterOffsetX;
    FloatTrack mEmitterOffsetY;
    FloatTrack mEmitterBoxX;
    FloatTrack mEmitterBoxY;
    FloatTrack mEmitterSkewX;
    FloatTrack mEmitterSkewY;
    FloatTrack mEmitterPath;
    FloatTrack mParticleDuration;
    FloatTrack mLaunchSpeed;
    FloatTrack mLaunchAngle;
    FloatTrack mSystemRed;
    FloatTrack mSystemGreen;
    FloatTrack mSystemBlue;
    FloatTrack mSystemAlpha;
    FloatTrack mSystemBrightness;
    // An array takes 16 bytes, as much as a float track, so swapping one with a track would leave
    // the record's size unchanged; the offset checks at 400 and 416 catch that.
    DefinitionArray<ParticleField> mParticleFields;
    DefinitionArray<ParticleField> mSystemFields;
    FloatTrack mParticleRed;
    FloatTrack mParticleGreen;
    FloatTrack mParticleBlue;
    FloatTrack mParticleAlpha;
    FloatTrack mParticleBrightness;
    FloatTrack mParticleSpinAngle;
    FloatTrack mParticleSpinSpeed;
    FloatTrack mParticleScale;
    FloatTrack mParticleStretch;
    FloatTrack mCollisionReflect;
    FloatTrack mCollisionSpin;
    FloatTrack mClipTop;
    FloatTrack mClipBottom;
    FloatTrack mClipLeft;
    FloatTrack mClipRight;
    FloatTrack mAnimationRate;
};

struct ParticleDefinition
{
    DefinitionArray<EmitterDefinition> mEmitterDefs;
};

struct TrailDefinition
{
    Tavo::Image* mImage;
    // AddTrailPoint holds this between 2 and kMaxTrailPoints when it reads it, so the stored
    // number may lie outside that range.
    int32_t mMaxPoints;
    // A new point closer than this to the last one is not added.
    float mMinPointDistance;
    int32_t mTrailFlags;
    FloatTrack mTrailDuration;
    FloatTrack mWidthOverLength;
    FloatTrack mWidthOverTime;
    FloatTrack mAlphaOverLength;
    FloatTrack mAlphaOverTime;
};

static_assert(sizeof(DefinitionArray<ReanimTrack>) == 16);

// Being trivially copyable lets keyframes be copied as raw bytes.
static_assert(sizeof(ReanimImageRef) == sizeof(Tavo::Image*) && std::is_trivially_copyable_v<ReanimImageRef>);
static_assert(sizeof(ReanimKeyframe) == 56);
static_assert(offsetof(ReanimKeyframe, mImage) == 32 && offsetof(ReanimKeyframe, mFont) == 40 &&
              offsetof(ReanimKeyframe, mText) == 48);
static_assert(sizeof(ReanimTrack) == 24 && offsetof(ReanimTrack, mTransforms) == 8);
static_assert(sizeof(ReanimDefinition) == 32 && offsetof(ReanimDefinition, mFps) == 16 &&
              offsetof(ReanimDefinition, mReanimAtlas) == 24);

static_assert(sizeof(ParticleField) == 40 && offsetof(ParticleField, mX) == 8 && offsetof(ParticleField, mY) == 24);
static_assert(sizeof(ParticleDefinition) == 16);
// The 48 bytes before the first track, 22 tracks, two arrays and 16 more tracks make 48 + 352 + 32
// + 256 = 688.
static_assert(sizeof(EmitterDefinition) == 688);
static_assert(offsetof(EmitterDefinition, mImageCol) == 8 && offsetof(EmitterDefinition, mImageRow) == 12 &&
              offsetof(EmitterDefinition, mImageFrames) == 16 && offsetof(EmitterDefinition, mAnimated) == 20 &&
              offsetof(EmitterDefinition, mParticleFlags) == 24 && offsetof(EmitterDefinition, mEmitterType) == 28);
static_assert(offsetof(EmitterDefinition, mName) == 32 && offsetof(EmitterDefinition, mOnDuration) == 40 &&
              offsetof(EmitterDefinition, mSystemDuration) == 48 && offsetof(EmitterDefinition, mCrossFadeDuration) == 64);
static_assert(offsetof(EmitterDefinition, mSpawnRate) == 80 && offsetof(EmitterDefinition, mSpawnMaxLaunched) == 128 &&
              offsetof(EmitterDefinition, mEmitterRadius) == 144 && offsetof(EmitterDefinition, mEmitterBoxY) == 208 &&
              offsetof(EmitterDefinition, mEmitterSkewX) == 224 && offsetof(EmitterDefinition, mEmitterPath) == 256);
// Only some offsets are pinned. Neighbouring tracks such as mSystemGreen and mSystemBlue could
// trade places without changing a checked number, so their order must be kept by hand.
static_assert(offsetof(EmitterDefinition, mParticleDuration) == 272 && offsetof(EmitterDefinition, mLaunchSpeed) == 288 &&
              offsetof(EmitterDefinition, mLaunchAngle) == 304 && offsetof(EmitterDefinition, mSystemRed) == 320 &&
              offsetof(EmitterDefinition, mSystemBrightness) == 384);
static_assert(offsetof(EmitterDefinition, mParticleFields) == 400 && offsetof(EmitterDefinition, mSystemFields) == 416 &&
              offsetof(EmitterDefinition, mParticleRed) == 432 && offsetof(EmitterDefinition, mParticleSpinAngle) == 512 &&
              offsetof(EmitterDefinition, mCollisionReflect) == 576 && offsetof(EmitterDefinition, mClipTop) == 608 &&
              offsetof(EmitterDefinition, mClipRight) == 656 && offsetof(EmitterDefinition, mAnimationRate) == 672);

// Five 16-byte tracks follow the first 24 bytes, four of which are padding after mTrailFlags: 24 +
// 80 = 104.
static_assert(sizeof(TrailDefinition) == 104);
static_assert(offsetof(TrailDefinition, mMaxPoints) == 8 && offsetof(TrailDefinition, mMinPointDistance) == 12 &&
              offsetof(TrailDefinition, mTrailFlags) == 16 && offsetof(TrailDefinition, mTrailDuration) == 24 &&
              offsetof(TrailDefinition, mWidthOverLength) == 40 && offsetof(TrailDefinition, mAlphaOverTime) == 88);
