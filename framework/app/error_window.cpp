#include "framework/app/error_window.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_render.h>
#include <SDL3/SDL_video.h>

#include "framework/util/log.h"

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

bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Characters as the built-in font draws them: one per UTF-8 sequence.
size_t CharacterCount(std::string_view text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The byte offset after the first count characters of text.
size_t ByteOffsetOf(std::string_view text, size_t count)
{
    size_t offset = 0;
    for (size_t seen = 0; offset < text.size(); ++offset)
    {
        if (StartsCharacter(text[offset]) && seen++ == count)
            break;
    }
    return offset;
}

// The text in lines of at most kColumns characters, broken at spaces where it can be; a word longer
// than a line (a folder's path) is broken where the line ends.
std::vector<std::string> WrapText(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t newline = text.find('\n', start);
        std::string_view paragraph = text.substr(start, newline == std::string_view::npos ? text.npos : newline - start);
        while (CharacterCount(paragraph) > kColumns)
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
        SDL_RenderDebugText(renderer, kMargin, kMargin + kLineHeight * static_cast<float>(i), lines[i].c_str());
    SetColor(renderer, pressed ? kButtonPressed : kButtonFace);
    SDL_RenderFillRect(renderer, &button);
    SetColor(renderer, kInk);
    SDL_RenderRect(renderer, &button);
    SDL_RenderDebugText(renderer, button.x + (button.w - 2 * kCharSize) / 2, button.y + (button.h - kCharSize) / 2,
                        "OK");
    SDL_RenderPresent(renderer);
}
} // namespace

ErrorWindowEnd ShowErrorWindow(const std::string& title, const std::string& text)
{
    const std::vector<std::string> lines = WrapText(text);
    size_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, CharacterCount(line));
    const float width = 2 * kMargin + kCharSize * static_cast<float>(std::max<size_t>(widest, 16));
    const float textBottom = kMargin + kLineHeight * static_cast<float>(lines.size());
    const SDL_FRect button{(width - kButtonWidth) / 2, textBottom + kMargin, kButtonWidth, kButtonHeight};
    const float height = button.y + button.h + kMargin;

    SDL_Window* window = SDL_CreateWindow(title.c_str(), static_cast<int>(width * kScale),
                                          static_cast<int>(height * kScale), 0);
    // Drawn in software: a box needs no graphics driver, and one that does not start still gets it.
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, SDL_SOFTWARE_RENDERER) : nullptr;
    if (renderer == nullptr)
    {
        LogFormatted("Can't show the error box: {}", SDL_GetError());
        if (window != nullptr)
            SDL_DestroyWindow(window);
        return ErrorWindowEnd::kNotShown;
    }
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_SetRenderScale(renderer, kScale, kScale);
    const SDL_WindowID windowId = SDL_GetWindowID(window);

    ErrorWindowEnd end = ErrorWindowEnd::kNotShown;
    bool pressed = false;
    while (end == ErrorWindowEnd::kNotShown)
    {
        Draw(renderer, lines, button, pressed);
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, kWaitMs))
            continue;
        SDL_ConvertEventToRenderCoordinates(renderer, &event);
        switch (event.type)
        {
        case SDL_EVENT_QUIT:
            end = ErrorWindowEnd::kQuitRequested;
            break;
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
            if (event.window.windowID == windowId)
                end = ErrorWindowEnd::kQuitRequested;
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
    return end;
}

} // namespace Tavo
