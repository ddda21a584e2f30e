#include "game/screens/cheat_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "game/services/dialog_id.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"
#include "game/screens/game_dialog_host.h"
#include "game/screens/yarv_edit_widget.h"

namespace
{
constexpr int32_t kFirstJumpLevel = 1;
constexpr int32_t kLastJumpLevel = 50;
constexpr int32_t kLevelsPerArea = 10;
// 71 lies inside the range of modes but names none: a board of it would have no rules to play by.
constexpr int64_t kNotAMode = 71;

// What a text asks for: a mode, or an adventure level with or without the finished mark.
struct LevelJump
{
    bool isMode = false;
    int64_t value = 0;
    bool finished = false;
};

// Reads an optionally signed decimal number after optional white space at text[pos]; pos moves past
// it. A number too large for 64 bits reads as the nearest it can hold.
std::optional<int64_t> ReadNumber(const std::string& text, size_t& pos)
{
    const char* start = text.c_str() + pos;
    char* end = nullptr;
    const long long value = std::strtoll(start, &end, 10);
    if (end == start)
        return std::nullopt;
    pos += size_t(end - start);
    return int64_t(value);
}

bool FitsInt32(int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// The forms in their order; the first that matches in full wins, and what follows it is ignored.
std::optional<LevelJump> ParseLevelText(const std::string& text)
{
    const char first = text.empty() ? '\0' : text[0];
    if (first == 'c' || first == 'C')
    {
        size_t pos = 1;
        if (const std::optional<int64_t> mode = ReadNumber(text, pos))
            return LevelJump{true, *mode, false};
    }
    const bool finished = first == 'f' || first == 'F';
    size_t pos = finished ? 1 : 0;
    const std::optional<int64_t> number = ReadNumber(text, pos);
    if (!number)
        return std::nullopt;
    // An area and a level within it: each as the number a 32-bit field holds, the sum in 64 bits.
    if (pos < text.size() && text[pos] == '-')
    {
        size_t subPos = pos + 1;
        if (const std::optional<int64_t> sub = ReadNumber(text, subPos))
        {
            if (!FitsInt32(*number) || !FitsInt32(*sub))
                return std::nullopt;
            return LevelJump{false, *number * kLevelsPerArea + *sub - kLevelsPerArea, finished};
        }
    }
    return LevelJump{false, *number, finished};
}

std::string InitialText(const GameDialogHost& host)
{
    // Built by appending: g++ 12 warns falsely on a literal added to a temporary string.
    const PlayerProfile* profile = host.GetProfile();
    const GameMode mode = host.GetGameMode();
    std::string text;
    if (mode != GAMEMODE_ADVENTURE)
        text.append("C").append(std::to_string(int32_t(mode)));
    else if (profile != nullptr && profile->HasFinishedAdventure())
        text.append("F").append(FormatStageNumber(profile->mLevel));
    else
        text.append(FormatStageNumber(profile != nullptr ? profile->mLevel : 1));
    return text;
}
} // namespace

CheatDialog::CheatDialog(GameDialogHost* host)
    : YarvEditDialog(host, DIALOG_CHEAT, "CHEAT", "Enter New Level:", FONT_FENWABEX12)
{
    // Set whole and selected, so that typing replaces it.
    mEditWidget->SetText(InitialText(*host));
    CalcSize(110, 40);
}

CheatDialog* ShowCheatDialog(GameDialogHost* host)
{
    host->KillDialogById(DIALOG_CHEAT);
    auto* dialog = new CheatDialog(host);
    dialog->CenterOnScreen();
    host->AddDialogById(DIALOG_CHEAT, dialog);
    return dialog;
}

bool CheatDialog::AllowChar(int, int codePoint)
{
    return (codePoint >= '0' && codePoint <= '9') || codePoint == '-' || codePoint == 'c' || codePoint == 'C' ||
           codePoint == 'f' || codePoint == 'F';
}

bool CheatDialog::ApplyLevelText()
{
    const std::optional<LevelJump> jump = ParseLevelText(mEditWidget->text);
    PlayerProfile* profile = mDialogHost->GetProfile();
    if (jump && jump->isMode)
    {
        const int64_t mode = std::clamp<int64_t>(jump->value, GAMEMODE_ADVENTURE, GAMEMODE_INTRO);
        if (mode != kNotAMode)
        {
            mDialogHost->SetGameMode(GameMode(mode));
            return true;
        }
    }
    else if (jump && profile != nullptr && jump->value >= kFirstJumpLevel && jump->value <= kLastJumpLevel)
    {
        mDialogHost->SetGameMode(GAMEMODE_ADVENTURE);
        profile->mLevel = int32_t(jump->value);
        profile->FinishedAdventure() = jump->finished ? 1 : 0;
        profile->SaveDetails();
        return true;
    }
    mDialogHost->DoDialog(DIALOG_CHEAT_ERROR, true, "Enter Level",
                          "Invalid Level. Do 'number' or 'area-subarea' or 'Cnumber' or 'Farea-subarea'.",
                          "[DIALOG_BUTTON_OK]", Tavo::BUTTONS_FOOTER);
    return false;
}
