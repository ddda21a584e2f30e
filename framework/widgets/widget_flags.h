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
        : flags(flags), savedOver(flags.overFlags), savedUnder(flags.underFlags)
    {
        flags.overFlags = ApplyFlagsMod(flags.overFlags, mod);
        flags.underFlags = ApplyFlagsMod(flags.underFlags, mod);
    }
    ~ModalFlagsScope()
    {
        flags.overFlags = savedOver;
        flags.underFlags = savedUnder;
    }
    ModalFlagsScope(const ModalFlagsScope&) = delete;
    ModalFlagsScope& operator=(const ModalFlagsScope&) = delete;

private:
    ModalFlags& flags;
    int savedOver;
    int savedUnder;
};

// Click codes: 1 left, 2 left double click, -1 right, -2 double click of another button, 3 middle.
// Button bits in the manager's held-button sets: 1 left, 2 right, 4 middle.
constexpr int ClickCodeButtonBit(int clickCode)
{
    if (clickCode < 0)
        return 2;
    if (clickCode == 3)
        return 4;
    return 1;
}

// The release code that matches a held button bit.
constexpr int ButtonBitClickCode(int bit)
{
    return bit == 2 ? -1 : (bit == 4 ? 3 : 1);
}

} // namespace Tavo
