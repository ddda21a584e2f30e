#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/screen_size.h"

namespace Tavo
{
class Graphics;
}

// The pale-yellow box that explains what is under the pointer. The owner fills the texts and the
// place, calls CalculateSize after changing a text and Draw from its own draw routine.
class ToolTip
{
public:
    // Width and height from the texts; lays the label out at the line width this sets.
    void CalculateSize();
    // The label broken into lines at mLineWidth, each a view into mLabel. Words are never split,
    // so a line may run past the width by the word that crossed it; wide (CJK) text breaks between
    // characters, but never before a closing mark or after an opening one.
    std::vector<std::string_view> LayoutLines() const;
    // Kept on the 800-pixel-wide screen, right of mMinLeft, above mMaxBottom and below the top.
    void Draw(Tavo::Graphics* g) const;

    std::string mTitle;
    std::string mLabel;
    // Between title and body, in red.
    std::string mWarningText;
    // The box's left edge, or its centre when mCenter is set.
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Starts hidden: the sizes of an empty tooltip would draw a bare 10 by 4 box.
    bool mVisible = false;
    bool mCenter = false;
    // Screen x the box never starts left of.
    int32_t mMinLeft = 0;
    // Screen y the box never ends below.
    int32_t mMaxBottom = Tavo::kScreenHeight;
    int32_t mLineWidth = 0;
    // While positive the warning blinks; the owner counts it down.
    int32_t mWarningFlashCounter = 0;
    // When positive, the line width never exceeds it.
    int32_t mMaxWidth = 0;
};

// An empty, hidden tooltip.
std::unique_ptr<ToolTip> MakeToolTip();

// The owner takes the new tooltip; the one it held is deleted.
inline void ResetToolTip(std::unique_ptr<ToolTip>& owner, std::unique_ptr<ToolTip> toolTip)
{
    owner = std::move(toolTip);
}

inline void DeleteToolTip(std::unique_ptr<ToolTip>& owner)
{
    owner.reset();
}
