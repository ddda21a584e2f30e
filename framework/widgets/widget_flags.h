#pragma once

namespace Tavo
{

// Bits of the flag word passed down the update and draw walks and used by hit testing.
enum WidgetFlags : int
{
    WIDGETFLAGS_UPDATE = 1,
    WIDGETFLAGS_MARK_DIRTY = 2,
    WIDGETFLAGS_DRAW = 4,
    WIDGETFLAGS_CLIP = 8,
    WIDGETFLAGS_ALLOW_MOUSE = 16,
    WIDGETFLAGS_ALLOW_FOCUS = 32,
};

// Applied as (flags | addFlags) & ~removeFlags.
struct FlagsMod
{
    int addFlags = 0;
    int removeFlags = 0;

    constexpr bool operator==(const FlagsMod&) const = default;
};

constexpr int ApplyFlagsMod(int flags, const FlagsMod& mod)
{
    return (flags | mod.addFlags) & ~mod.removeFlags;
}

// Carried through a whole walk: once the walk reaches the base modal widget, aboveModal stays set
// for everything visited after it, so the record is passed by reference, not copied per level.
struct ModalFlags
{
    int overFlags = 0;
    int underFlags = 0;
    bool aboveModal = true;

    constexpr int GetFlags() const { return aboveModal ? overFlags : underFlags; }
};

// The two flag words are this level's; they go back on exit, also when an exception passes.
class ModalFlagsScope
{
public:
    ModalFlagsScope(ModalFlags& flags, const FlagsMod& mod)
        : mFlags(flags), mSavedOver(flags.overFlags), mSavedUnder(flags.underFlags)
    {
        mFlags.overFlags = ApplyFlagsMod(mFlags.overFlags, mod);
        mFlags.underFlags = ApplyFlagsMod(mFlags.underFlags, mod);
    }
    ~ModalFlagsScope()
    {
        mFlags.overFlags = mSavedOver;
        mFlags.underFlags = mSavedUnder;
    }
    ModalFlagsScope(const ModalFlagsScope&) = delete;
    ModalFlagsScope& operator=(const ModalFlagsScope&) = delete;

private:
    ModalFlags& mFlags;
    int mSavedOver;
    int mSavedUnder;
};

} // namespace Tavo
