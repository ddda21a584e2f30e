#include "tools/sampledata/sample_text_backdrops.h"

#include <string>

namespace SampleData
{

namespace
{
// The almanac's cards: dark text (dark blue, brown and red styles) on paper, the white and pale
// green names on a dark band.
constexpr uint32_t kCardPaper = 0xFFF2E6C4;
constexpr uint32_t kCardRim = 0xFF7A5A30;
constexpr uint32_t kCardNameBand = 0xFF2A3A30;
constexpr int kCardRimWidth = 4;
constexpr int kStoneRimWidth = 2;

// Which sides of a piece lie on the outside of the whole it is cut from.
struct Edges
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

void DrawRim(Canvas& canvas, const Edges& edges, int thickness, uint32_t colour)
{
    if (edges.left)
        canvas.FillRect(0, 0, thickness, canvas.height, colour);
    if (edges.right)
        canvas.FillRect(canvas.width - thickness, 0, thickness, canvas.height, colour);
    if (edges.top)
        canvas.FillRect(0, 0, canvas.width, thickness, colour);
    if (edges.bottom)
        canvas.FillRect(0, canvas.height - thickness, canvas.width, thickness, colour);
}

std::optional<Canvas> DrawDialogPiece(const std::string& name, int width, int height)
{
    static constexpr std::string_view kPrefix = "IMAGE_DIALOG_";
    if (!name.starts_with(kPrefix) || name == "IMAGE_DIALOG_HEADER")
        return std::nullopt;
    const std::string_view part = std::string_view(name).substr(kPrefix.size());
    Edges edges;
    edges.top = part.starts_with("TOP");
    edges.bottom = part.starts_with("BOTTOM") || part.starts_with("BIGBOTTOM");
    edges.left = part.ends_with("LEFT");
    edges.right = part.ends_with("RIGHT");
    Canvas canvas(width, height, kDialogFace);
    DrawRim(canvas, edges, kDialogRimWidth, kDialogRim);
    return canvas;
}

// The stone buttons' caps and middle piece, normal and pressed: one face, a rim along the top and
// the bottom, and round the outer end of each cap.
std::optional<Canvas> DrawStonePiece(const std::string& name, int width, int height)
{
    if (!name.starts_with("IMAGE_BUTTON_"))
        return std::nullopt;
    const bool down = name.starts_with("IMAGE_BUTTON_DOWN_");
    Edges edges;
    edges.top = true;
    edges.bottom = true;
    edges.left = name.ends_with("_LEFT");
    edges.right = name.ends_with("_RIGHT");
    const uint32_t face = down ? kStoneDownFace : kStoneFace;
    Canvas canvas(width, height, face);
    DrawRim(canvas, edges, kStoneRimWidth, down ? 0xFF0E3016 : 0xFF7FB08A);
    return canvas;
}

// A card in its own coordinates: the band behind the name, from its top for its height. Every
// other text of a card (its description, the plant's cost and recharge time) is written in the
// game's dark styles, which read on the paper.
struct Card
{
    const char* name;
    int nameBandTop;
    int nameBandHeight;
};

// The plant card is drawn at (459, 86) and writes its name on the baseline 288 (glyphs 14 high);
// the zombie card is drawn at (455, 78), its name on the baseline 362 (glyphs 14 high, 4 below).
constexpr Card kCards[] = {
    {"IMAGE_ALMANAC_PLANTCARD", 182, 30},
    {"IMAGE_ALMANAC_ZOMBIECARD", 264, 32},
};

std::optional<Canvas> DrawCard(const std::string& name, int width, int height)
{
    for (const Card& card : kCards)
    {
        if (name != card.name)
            continue;
        Canvas canvas(width, height, kCardPaper);
        canvas.FillRect(0, card.nameBandTop, width, card.nameBandHeight, kCardNameBand);
        canvas.Frame(0, 0, width, height, kCardRimWidth, kCardRim);
        return canvas;
    }
    return std::nullopt;
}
} // namespace

std::optional<Canvas> DrawTextBackdrop(const ResourceIdEntry& entry)
{
    if (std::optional<Canvas> piece = DrawDialogPiece(entry.name, entry.width, entry.height))
        return piece;
    if (std::optional<Canvas> piece = DrawStonePiece(entry.name, entry.width, entry.height))
        return piece;
    return DrawCard(entry.name, entry.width, entry.height);
}

} // namespace SampleData
