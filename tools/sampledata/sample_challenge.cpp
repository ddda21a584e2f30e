/*
 * Builds one text of string entries, each a bracketed key line, its value and a blank line: first
 * the fixed texts, then one for each bracketed name in ChallengeTable, with a value NameOfKey
 * makes from the key.
 */
#include <string>
#include <utility>

#include "game/data/challenge_table.h"
#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

std::string ChallengeStrings()
{
    constexpr std::pair<const char*, const char*> kTexts[] = {
        {"BACK_TO_MENU", "Main Menu"},
        {"PAGE_X", "Page {PAGE}"},
        {"PICK_AREA", "Pick an Area"},
        {"PICK_CHALLENGE", "Pick a Challenge"},
        {"SPOOKY_POTS", "Puzzles"},
        {"FINISH_ADVENTURE_TOOLTIP", "Finish the adventure to unlock this"},
        {"ONE_MORE_SPOOKY_POTS_TOOLTIP", "Win one more vase puzzle to unlock this"},
        {"ONE_MORE_IZOMBIE_TOOLTIP", "Win one more zombie puzzle to unlock this"},
        {"10_SURVIVAL_TOOLTIP", "Earn all ten survival trophies to unlock this"},
        {"ONE_MORE_SURVIVAL_TOOLTIP", "Earn one more survival trophy to unlock this"},
        {"ONE_MORE_CHALLENGE_TOOLTIP", "Earn one more mini-game trophy to unlock this"},
        {"LONGEST_STREAK", "Longest streak: {STREAK}"},
    };
    std::string text;
    for (auto [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    for (const ChallengeDefinition& row : ChallengeTable)
    {
        const std::string name = row.mChallengeName;
        // A name without the opening bracket gets no entry, and the length test leaves out "[]",
        // whose key would be empty.
        if (name.size() > 2 && name.front() == '[')
        {
            // For "[ABC]" the size is 5, so substr(1, 3) gives "ABC"; the last character is
            // dropped without a test, so it must be the closing bracket.
            const std::string key = name.substr(1, name.size() - 2);
            text += name + "\n" + NameOfKey(key) + "\n\n";
        }
    }
    return text;
}

} // namespace SampleData
