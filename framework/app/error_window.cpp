#include "framework/app/error_window.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_render.h>
#include <SDL3/SDL_video.h>

#include "framework/util/log.h"
#include "framework/util/utf8.h"

namespace Tavo
{

namespace
{
// The built-in font is 8 pixels a character, drawn twice as large so that it reads as a box's text.
constexpr float kScale = 2.0f;
constexpr float kCharSize = SDL_DEBUG_TEXT_FONT_CHARACTER_SIZE;
constexpr size_t kColumns = 46;
constexpr float kMargin = 12.0f;
constexpr float kLineHeight = 11.0f;
constexpr float kButtonWidth = 64.0f;
constexpr float kButtonHeight = 20.0f;
// Between event checks while nothing happens: a quit request waits at most this long.
constexpr Sint32 kWaitMs = 100;

constexpr SDL_Color kBackground{236, 236, 236, 255};
constexpr SDL_Color kInk{0, 0, 0, 255};
constexpr SDL_Color kButtonFace{208, 208, 208, 255};
constexpr SDL_Color kButtonPressed{176, 176, 176, 255};

// What the built-in font lacks, drawn by hand: a mark over, under or through a letter it has.
enum class Mark : uint8_t
{
    kNone,
    kAcute,
    kGrave,
    kCircumflex,
    kTilde,
    kMacron,
    kBreve,
    kDot,
    kDiaeresis,
    kRing,
    kDoubleAcute,
    kCaron,
    kCedilla,
    kOgonek,
    kCommaBelow,
    // The caron of a tall letter (d, l, t), written as an apostrophe beside it.
    kApostrophe,
    kMiddleDot,
    // A bar or slash through the letter (d, h, l, t): its rows depend on the letter.
    kStroke,
};

struct ExtendedLetter
{
    // The letters the built-in font draws; two for a ligature.
    std::string_view base;
    Mark mark;
};

// U+0100 to U+017F, capital and small of each letter on a line.
constexpr ExtendedLetter kLatinExtendedA[] = {
    {"A", Mark::kMacron}, {"a", Mark::kMacron},           {"A", Mark::kBreve}, {"a", Mark::kBreve},
    {"A", Mark::kOgonek}, {"a", Mark::kOgonek},           {"C", Mark::kAcute}, {"c", Mark::kAcute},
    {"C", Mark::kCircumflex}, {"c", Mark::kCircumflex},   {"C", Mark::kDot}, {"c", Mark::kDot},
    {"C", Mark::kCaron}, {"c", Mark::kCaron},             {"D", Mark::kCaron}, {"d", Mark::kApostrophe},
    {"D", Mark::kStroke}, {"d", Mark::kStroke},           {"E", Mark::kMacron}, {"e", Mark::kMacron},
    {"E", Mark::kBreve}, {"e", Mark::kBreve},             {"E", Mark::kDot}, {"e", Mark::kDot},
    {"E", Mark::kOgonek}, {"e", Mark::kOgonek},           {"E", Mark::kCaron}, {"e", Mark::kCaron},
    {"G", Mark::kCircumflex}, {"g", Mark::kCircumflex},   {"G", Mark::kBreve}, {"g", Mark::kBreve},
    {"G", Mark::kDot}, {"g", Mark::kDot},                 {"G", Mark::kCedilla}, {"g", Mark::kAcute},
    {"H", Mark::kCircumflex}, {"h", Mark::kCircumflex},   {"H", Mark::kStroke}, {"h", Mark::kStroke},
    {"I", Mark::kTilde}, {"i", Mark::kTilde},             {"I", Mark::kMacron}, {"i", Mark::kMacron},
    {"I", Mark::kBreve}, {"i", Mark::kBreve},             {"I", Mark::kOgonek}, {"i", Mark::kOgonek},
    {"I", Mark::kDot}, {"i", Mark::kNone},                {"IJ", Mark::kNone}, {"ij", Mark::kNone},
    {"J", Mark::kCircumflex}, {"j", Mark::kCircumflex},   {"K", Mark::kCedilla}, {"k", Mark::kCedilla},
    {"k", Mark::kNone}, {"L", Mark::kAcute},              {"l", Mark::kAcute}, {"L", Mark::kCedilla},
    {"l", Mark::kCedilla}, {"L", Mark::kApostrophe},      {"l", Mark::kApostrophe}, {"L", Mark::kMiddleDot},
    {"l", Mark::kMiddleDot}, {"L", Mark::kStroke},        {"l", Mark::kStroke}, {"N", Mark::kAcute},
    {"n", Mark::kAcute}, {"N", Mark::kCedilla},           {"n", Mark::kCedilla}, {"N", Mark::kCaron},
    {"n", Mark::kCaron}, {"'n", Mark::kNone},             {"N", Mark::kNone}, {"n", Mark::kNone},
    {"O", Mark::kMacron}, {"o", Mark::kMacron},           {"O", Mark::kBreve}, {"o", Mark::kBreve},
    {"O", Mark::kDoubleAcute}, {"o", Mark::kDoubleAcute}, {"OE", Mark::kNone}, {"oe", Mark::kNone},
    {"R", Mark::kAcute}, {"r", Mark::kAcute},             {"R", Mark::kCedilla}, {"r", Mark::kCedilla},
    {"R", Mark::kCaron}, {"r", Mark::kCaron},             {"S", Mark::kAcute}, {"s", Mark::kAcute},
    {"S", Mark::kCircumflex}, {"s", Mark::kCircumflex},   {"S", Mark::kCedilla}, {"s", Mark::kCedilla},
    {"S", Mark::kCaron}, {"s", Mark::kCaron},             {"T", Mark::kCedilla}, {"t", Mark::kCedilla},
    {"T", Mark::kCaron}, {"t", Mark::kApostrophe},        {"T", Mark::kStroke}, {"t", Mark::kStroke},
    {"U", Mark::kTilde}, {"u", Mark::kTilde},             {"U", Mark::kMacron}, {"u", Mark::kMacron},
    {"U", Mark::kBreve}, {"u", Mark::kBreve},             {"U", Mark::kRing}, {"u", Mark::kRing},
    {"U", Mark::kDoubleAcute}, {"u", Mark::kDoubleAcute}, {"U", Mark::kOgonek}, {"u", Mark::kOgonek},
    {"W", Mark::kCircumflex}, {"w", Mark::kCircumflex},   {"Y", Mark::kCircumflex}, {"y", Mark::kCircumflex},
    {"Y", Mark::kDiaeresis}, {"Z", Mark::kAcute},         {"z", Mark::kAcute}, {"Z", Mark::kDot},
    {"z", Mark::kDot}, {"Z", Mark::kCaron},               {"z", Mark::kCaron}, {"s", Mark::kNone},
};
static_assert(std::size(kLatinExtendedA) == 0x80);

// U+00C0 to U+00FF: SDL's font has glyphs for Latin-1 but draws only those below U+00BE, and its box
// for the letters. The multiplication and division signs have no letter to stand for them.
constexpr ExtendedLetter kLatin1Letters[] = {
    {"A", Mark::kGrave}, {"A", Mark::kAcute}, {"A", Mark::kCircumflex}, {"A", Mark::kTilde},
    {"A", Mark::kDiaeresis}, {"A", Mark::kRing}, {"AE", Mark::kNone}, {"C", Mark::kCedilla},
    {"E", Mark::kGrave}, {"E", Mark::kAcute}, {"E", Mark::kCircumflex}, {"E", Mark::kDiaeresis},
    {"I", Mark::kGrave}, {"I", Mark::kAcute}, {"I", Mark::kCircumflex}, {"I", Mark::kDiaeresis},
    {"D", Mark::kStroke}, {"N", Mark::kTilde}, {"O", Mark::kGrave}, {"O", Mark::kAcute},
    {"O", Mark::kCircumflex}, {"O", Mark::kTilde}, {"O", Mark::kDiaeresis}, {"", Mark::kNone},
    {"O", Mark::kStroke}, {"U", Mark::kGrave}, {"U", Mark::kAcute}, {"U", Mark::kCircumflex},
    {"U", Mark::kDiaeresis}, {"Y", Mark::kAcute}, {"Th", Mark::kNone}, {"ss", Mark::kNone},
    {"a", Mark::kGrave}, {"a", Mark::kAcute}, {"a", Mark::kCircumflex}, {"a", Mark::kTilde},
    {"a", Mark::kDiaeresis}, {"a", Mark::kRing}, {"ae", Mark::kNone}, {"c", Mark::kCedilla},
    {"e", Mark::kGrave}, {"e", Mark::kAcute}, {"e", Mark::kCircumflex}, {"e", Mark::kDiaeresis},
    {"i", Mark::kGrave}, {"i", Mark::kAcute}, {"i", Mark::kCircumflex}, {"i", Mark::kDiaeresis},
    {"d", Mark::kStroke}, {"n", Mark::kTilde}, {"o", Mark::kGrave}, {"o", Mark::kAcute},
    {"o", Mark::kCircumflex}, {"o", Mark::kTilde}, {"o", Mark::kDiaeresis}, {"", Mark::kNone},
    {"o", Mark::kStroke}, {"u", Mark::kGrave}, {"u", Mark::kAcute}, {"u", Mark::kCircumflex},
    {"u", Mark::kDiaeresis}, {"y", Mark::kAcute}, {"th", Mark::kNone}, {"y", Mark::kDiaeresis},
};
static_assert(std::size(kLatin1Letters) == 0x40);

struct OtherLetter
{
    uint32_t codePoint;
    ExtendedLetter letter;
};

// Beyond the block above: the Romanian commas and the carons of pinyin.
constexpr OtherLetter kOtherLetters[] = {
    {0x01CD, {"A", Mark::kCaron}}, {0x01CE, {"a", Mark::kCaron}}, {0x01CF, {"I", Mark::kCaron}},
    {0x01D0, {"i", Mark::kCaron}}, {0x01D1, {"O", Mark::kCaron}}, {0x01D2, {"o", Mark::kCaron}},
    {0x01D3, {"U", Mark::kCaron}}, {0x01D4, {"u", Mark::kCaron}}, {0x0218, {"S", Mark::kCommaBelow}},
    {0x0219, {"s", Mark::kCommaBelow}}, {0x021A, {"T", Mark::kCommaBelow}}, {0x021B, {"t", Mark::kCommaBelow}},
};

struct CombiningMark
{
    uint32_t codePoint;
    Mark mark;
};

// Marks that follow their letter (text decomposed, as some systems keep file names).
constexpr CombiningMark kCombiningMarks[] = {
    {0x0300, Mark::kGrave},     {0x0301, Mark::kAcute},       {0x0302, Mark::kCircumflex},
    {0x0303, Mark::kTilde},     {0x0304, Mark::kMacron},      {0x0306, Mark::kBreve},
    {0x0307, Mark::kDot},       {0x0308, Mark::kDiaeresis},   {0x030A, Mark::kRing},
    {0x030B, Mark::kDoubleAcute}, {0x030C, Mark::kCaron},     {0x0326, Mark::kCommaBelow},
    {0x0327, Mark::kCedilla},   {0x0328, Mark::kOgonek},
};

// A mark's two rows of pixels, bit i lighting column i of the 8-pixel cell: the upper row first.
struct MarkRows
{
    uint8_t upper;
    uint8_t lower;
};

MarkRows RowsOf(Mark mark)
{
    switch (mark)
    {
    case Mark::kAcute: return {0x30, 0x0C};
    case Mark::kGrave: return {0x06, 0x18};
    case Mark::kCircumflex: return {0x0C, 0x33};
    case Mark::kTilde: return {0x16, 0x29};
    case Mark::kMacron: return {0x00, 0x1E};
    case Mark::kBreve: return {0x21, 0x1E};
    case Mark::kDot: return {0x00, 0x0C};
    case Mark::kDiaeresis: return {0x00, 0x33};
    case Mark::kRing: return {0x1E, 0x12};
    case Mark::kDoubleAcute: return {0x24, 0x12};
    case Mark::kCaron: return {0x33, 0x0C};
    case Mark::kCedilla: return {0x08, 0x0C};
    case Mark::kOgonek: return {0x10, 0x30};
    case Mark::kCommaBelow: return {0x08, 0x04};
    case Mark::kApostrophe: return {0x80, 0x40};
    case Mark::kMiddleDot: return {0x00, 0x30};
    case Mark::kNone:
    case Mark::kStroke: break;
    }
    return {0, 0};
}

// One step of the text as drawn: letters of the built-in font, possibly with a mark, or a mark alone
// over the cell before it.
struct Character
{
    size_t begin;
    size_t end;
    std::string glyphs;
    Mark mark = Mark::kNone;
    // The letter the mark goes with: its height places the mark.
    char base = 'x';
    size_t cells = 0;
};

// Letters whose top reaches the rows a small letter's mark takes: the mark goes above them.
bool IsTall(char base)
{
    return (base >= 'A' && base <= 'Z') || std::string_view("bdfhijklt").find(base) != std::string_view::npos;
}

Character CharacterAt(std::string_view text, size_t position, char previousBase)
{
    Character shown;
    shown.begin = position;
    uint32_t codePoint = 0;
    size_t next = position;
    if (!Utf8Decode(text.data(), text.size(), next, codePoint))
    {
        // Not UTF-8 (a file name can be any bytes): the byte's value, as the log has it.
        shown.end = position + 1;
        shown.glyphs = fmt::format("<x{:02X}>", static_cast<unsigned char>(text[position]));
        shown.cells = shown.glyphs.size();
        return shown;
    }
    shown.end = next;
    auto letter = [&shown](const ExtendedLetter& extended) {
        shown.glyphs = std::string(extended.base);
        shown.mark = extended.mark;
        shown.base = extended.base[0];
        shown.cells = shown.glyphs.size();
    };
    // What the built-in font draws itself: ASCII from '!' and Latin-1 from U+00A1 to U+00BD; spaces
    // are blank cells.
    if ((codePoint >= 0x20 && codePoint < 0x7F) || (codePoint >= 0xA0 && codePoint < 0xBE))
    {
        shown.glyphs = std::string(text.substr(position, next - position));
        shown.cells = 1;
        return shown;
    }
    if (codePoint >= 0xC0 && codePoint < 0x100 && !kLatin1Letters[codePoint - 0xC0].base.empty())
    {
        letter(kLatin1Letters[codePoint - 0xC0]);
        return shown;
    }
    if (codePoint >= 0x100 && codePoint < 0x180)
    {
        letter(kLatinExtendedA[codePoint - 0x100]);
        return shown;
    }
    for (const OtherLetter& other : kOtherLetters)
    {
        if (other.codePoint == codePoint)
        {
            letter(other.letter);
            return shown;
        }
    }
    for (const CombiningMark& combining : kCombiningMarks)
    {
        if (combining.codePoint == codePoint && position > 0)
        {
            shown.mark = combining.mark;
            shown.base = previousBase;
            return shown;
        }
    }
    shown.glyphs = fmt::format("<U+{:04X}>", codePoint);
    shown.cells = shown.glyphs.size();
    return shown;
}

std::vector<Character> Characters(std::string_view text)
{
    std::vector<Character> characters;
    char base = 'x';
    for (size_t position = 0; position < text.size();)
    {
        characters.push_back(CharacterAt(text, position, base));
        position = characters.back().end;
        if (!characters.back().glyphs.empty())
            base = characters.back().glyphs.back();
    }
    return characters;
}

// The byte offset after the longest start of text that fits in count cells; a mark stays with its
// letter.
size_t ByteOffsetOf(std::string_view text, size_t count)
{
    size_t cells = 0;
    size_t offset = 0;
    for (const Character& shown : Characters(text))
    {
        cells += shown.cells;
        if (cells > count)
            break;
        offset = shown.end;
    }
    return offset;
}

void DrawRow(SDL_Renderer* renderer, float x, float y, uint8_t mask)
{
    for (int column = 0; column < 8; ++column)
    {
        if ((mask & (1u << column)) != 0)
        {
            const SDL_FRect pixel{x + static_cast<float>(column), y, 1.0f, 1.0f};
            SDL_RenderFillRect(renderer, &pixel);
        }
    }
}

// The bar or slash through a letter, where its strokes leave room for it.
void DrawStroke(SDL_Renderer* renderer, float x, float y, char base)
{
    switch (base)
    {
    case 'D': DrawRow(renderer, x, y + 3, 0x0F); break;
    case 'd': DrawRow(renderer, x, y + 1, 0x78); break;
    case 'H': DrawRow(renderer, x, y + 1, 0x7F); break;
    case 'h': DrawRow(renderer, x, y + 1, 0x1F); break;
    case 'T': DrawRow(renderer, x, y + 3, 0x1E); break;
    case 't': DrawRow(renderer, x, y + 4, 0x1E); break;
    case 'L':
        DrawRow(renderer, x, y + 2, 0x18);
        DrawRow(renderer, x, y + 4, 0x01);
        break;
    case 'l':
        DrawRow(renderer, x, y + 2, 0x30);
        DrawRow(renderer, x, y + 4, 0x03);
        break;
    // A slash from the upper right to the lower left, as through O in Danish.
    case 'O':
    case 'o':
        for (int step = 0; step < 6; ++step)
            DrawRow(renderer, x, y + (base == 'O' ? 0.0f : 1.0f) + static_cast<float>(step),
                    static_cast<uint8_t>(0x40u >> step));
        break;
    default: break;
    }
}

void DrawMark(SDL_Renderer* renderer, float x, float y, Mark mark, char base)
{
    if (mark == Mark::kStroke)
    {
        DrawStroke(renderer, x, y, base);
        return;
    }
    const MarkRows rows = RowsOf(mark);
    float top = 0.0f;
    switch (mark)
    {
    case Mark::kCedilla:
    case Mark::kOgonek:
    case Mark::kCommaBelow: top = 7.0f; break;
    case Mark::kApostrophe: top = 0.0f; break;
    case Mark::kMiddleDot: top = 2.0f; break;
    // Over a small letter in the two rows above its body; over a capital or a tall letter in the
    // space between the lines, clear of its top.
    default: top = IsTall(base) ? -3.0f : -1.0f; break;
    }
    DrawRow(renderer, x, y + top, rows.upper);
    DrawRow(renderer, x, y + top + 1, rows.lower);
}

// The text in lines of at most kColumns cells, broken at spaces where it can be; a word longer
// than a line (a folder's path) is broken where the line ends.
std::vector<std::string> WrapText(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t newline = text.find('\n', start);
        std::string_view paragraph = text.substr(start, newline == std::string_view::npos ? text.npos : newline - start);
        while (ErrorTextCells(paragraph) > kColumns)
        {
            const size_t limit = ByteOffsetOf(paragraph, kColumns);
            size_t cut = paragraph.rfind(' ', limit);
            const size_t next = cut == std::string_view::npos || cut == 0 ? limit : cut + 1;
            if (cut == std::string_view::npos || cut == 0)
                cut = limit;
            lines.emplace_back(paragraph.substr(0, cut));
            paragraph.remove_prefix(next);
        }
        lines.emplace_back(paragraph);
        if (newline == std::string_view::npos)
            break;
        start = newline + 1;
    }
    return lines;
}

void SetColor(SDL_Renderer* renderer, const SDL_Color& color)
{
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
}

bool Inside(const SDL_FRect& rect, float x, float y)
{
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

void Draw(SDL_Renderer* renderer, const std::vector<std::string>& lines, const SDL_FRect& button, bool pressed)
{
    SetColor(renderer, kBackground);
    SDL_RenderClear(renderer);
    SetColor(renderer, kInk);
    for (size_t i = 0; i < lines.size(); ++i)
        DrawErrorText(renderer, kMargin, kMargin + kLineHeight * static_cast<float>(i), lines[i]);
    SetColor(renderer, pressed ? kButtonPressed : kButtonFace);
    SDL_RenderFillRect(renderer, &button);
    SetColor(renderer, kInk);
    SDL_RenderRect(renderer, &button);
    SDL_RenderDebugText(renderer, button.x + (button.w - 2 * kCharSize) / 2, button.y + (button.h - kCharSize) / 2,
                        "OK");
    SDL_RenderPresent(renderer);
}
} // namespace

void DrawErrorText(SDL_Renderer* renderer, float x, float y, std::string_view text)
{
    float cellX = x;
    for (const Character& shown : Characters(text))
    {
        if (shown.glyphs.empty())
        {
            // A combining mark: over the cell before it.
            DrawMark(renderer, cellX - kCharSize, y, shown.mark, shown.base);
            continue;
        }
        SDL_RenderDebugText(renderer, cellX, y, shown.glyphs.c_str());
        // A ligature's mark is none; any other mark is over the one letter.
        DrawMark(renderer, cellX, y, shown.mark, shown.base);
        cellX += kCharSize * static_cast<float>(shown.cells);
    }
}

size_t ErrorTextCells(std::string_view text)
{
    size_t cells = 0;
    for (const Character& shown : Characters(text))
        cells += shown.cells;
    return cells;
}

ErrorWindowEnd ShowErrorWindow(const std::string& title, const std::string& text, SDL_Window* parent)
{
    const std::vector<std::string> lines = WrapText(text);
    size_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, ErrorTextCells(line));
    const float width = 2 * kMargin + kCharSize * static_cast<float>(std::max<size_t>(widest, 16));
    const float textBottom = kMargin + kLineHeight * static_cast<float>(lines.size());
    const SDL_FRect button{(width - kButtonWidth) / 2, textBottom + kMargin, kButtonWidth, kButtonHeight};
    const float height = button.y + button.h + kMargin;

    SDL_Window* window = SDL_CreateWindow(title.c_str(), static_cast<int>(width * kScale),
                                          static_cast<int>(height * kScale), SDL_WINDOW_HIDDEN);
    // Drawn in software: a box needs no graphics driver, and one that does not start still gets it.
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, SDL_SOFTWARE_RENDERER) : nullptr;
    if (renderer == nullptr)
    {
        LogFormatted("Can't show the error box: {}", SDL_GetError());
        if (window != nullptr)
            SDL_DestroyWindow(window);
        return ErrorWindowEnd::kNotShown;
    }
    // A hidden parent would keep its child hidden too.
    if (parent != nullptr && (SDL_GetWindowFlags(parent) & SDL_WINDOW_HIDDEN) == 0 &&
        SDL_SetWindowParent(window, parent))
        SDL_SetWindowModal(window, true);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_SetRenderScale(renderer, kScale, kScale);
    // The box's own close must not turn into a quit request for the program, as SDL makes the close
    // of its last window.
    const char* quitOnLastClose = SDL_GetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE);
    const bool hadQuitOnLastClose = quitOnLastClose != nullptr;
    const std::string savedQuitOnLastClose = hadQuitOnLastClose ? quitOnLastClose : "";
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_ShowWindow(window);
    const SDL_WindowID windowId = SDL_GetWindowID(window);

    ErrorWindowEnd end = ErrorWindowEnd::kNotShown;
    SDL_Event quitRequest{};
    bool pressed = false;
    while (end == ErrorWindowEnd::kNotShown)
    {
        Draw(renderer, lines, button, pressed);
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, kWaitMs))
            continue;
        const SDL_Event received = event;
        SDL_ConvertEventToRenderCoordinates(renderer, &event);
        switch (event.type)
        {
        case SDL_EVENT_QUIT:
            end = ErrorWindowEnd::kQuitRequested;
            quitRequest = received;
            break;
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
            end = event.window.windowID == windowId ? ErrorWindowEnd::kClosed : ErrorWindowEnd::kQuitRequested;
            quitRequest = received;
            break;
        case SDL_EVENT_KEY_DOWN:
            if (event.key.key == SDLK_RETURN || event.key.key == SDLK_KP_ENTER || event.key.key == SDLK_SPACE ||
                event.key.key == SDLK_ESCAPE)
                end = ErrorWindowEnd::kAnswered;
            break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
            pressed = event.button.windowID == windowId && event.button.button == SDL_BUTTON_LEFT &&
                      Inside(button, event.button.x, event.button.y);
            break;
        case SDL_EVENT_MOUSE_BUTTON_UP:
            // A press counts where it is let go, as on any button: one dragged off OK does nothing.
            if (pressed && event.button.windowID == windowId && event.button.button == SDL_BUTTON_LEFT &&
                Inside(button, event.button.x, event.button.y))
                end = ErrorWindowEnd::kAnswered;
            pressed = false;
            break;
        default:
            break;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (hadQuitOnLastClose)
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, savedQuitOnLastClose.c_str());
    else
        SDL_ResetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE);
    // The box only took the request on its way: the program's main loop, if any, still ends on it.
    if (end == ErrorWindowEnd::kQuitRequested)
        SDL_PushEvent(&quitRequest);
    return end;
}

} // namespace Tavo
