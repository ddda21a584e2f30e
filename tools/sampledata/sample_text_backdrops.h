#pragma once

#include <optional>
#include <string_view>

#include "tools/sampledata/pixel_font.h"
#include "tools/sampledata/resource_id_list.h"

// Pictures the game writes its texts on, drawn as what they stand for rather than as labelled
// placeholders: the dialogs' frame pieces, the stone buttons' pieces and the almanac's cards. Their
// colours are chosen against the text colours the game gives (3 to 1 at least).
namespace SampleData
{

// The dialogs' gold text (224, 187, 98) stands on this face; the frame's side pieces are the rim
// alone (the list makes them as narrow as it), because the game lays the edit box out from 4 pixels
// inside the dialog's sides and the body text from 38. The program runs tell an open dialog by the face's colour,
// so it is a deep, saturated one that no placeholder, placeholder border, dimmed backdrop or
// letter comes within 24 steps of in every channel.
inline constexpr uint32_t kDialogFace = 0xFF00286E;
inline constexpr uint32_t kDialogRim = 0xFF9C8A64;
inline constexpr int kDialogRimWidth = 4;
// The stone buttons' white caption stands on this face, darker when pressed; saturated as the
// dialog's is, for the runs that find the board's menu button by it.
inline constexpr uint32_t kStoneFace = 0xFF005A1E;
inline constexpr uint32_t kStoneDownFace = 0xFF004216;

// The dialog frame's pieces, the stone buttons' pieces and the almanac's plant and zombie cards;
// nothing for any other id.
std::optional<Canvas> DrawTextBackdrop(const ResourceIdEntry& entry);

} // namespace SampleData
