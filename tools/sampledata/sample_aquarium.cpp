#include <string>

#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

std::string AquariumStrings()
{
    static constexpr const char* kTexts[][2] = {
        // The aquarium's lesson and hints.
        {"ADVICE_FISHCRYPT_CLICK_TO_FEED", "Click in the tank to feed the zombies a brain (5 sun)!"},
        {"ADVICE_FISHCRYPT_COLLECT_SUN", "Collect the zombies' sun: {SCORE} sun buys the trophy!"},
        {"ADVICE_FISHCRYPT_BUY_SNORKEL", "Buy another snorkel zombie!"},
        {"ADVICE_FISHCRYPT_CLICK_TROPHY", "Click the trophy to win!"},
        {"ADVICE_ALMOST_THERE", "Almost there!"},
        // The game-over dialog once the last zombie of the tank is gone.
        {"FISHCRYPT_DEATH_MESSAGE", "Your zombies are all gone."},
        // The squirrels behind the wall-nuts.
        {"SQUIRRELS", "Squirrels"},
        {"ADVICE_SQUIRREL_ZOMBIE", "That was no squirrel!"},
        {"ADVICE_SQUIRRELS_ONE_LEFT", "One squirrel left!"},
        {"ADVICE_SQUIRRELS_LEFT", "{COUNT} squirrels left!"},
    };
    std::string text;
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
