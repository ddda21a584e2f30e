#include <string>

#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

std::string StageStrings()
{
    static constexpr const char* kTexts[][2] = {
        // The guide between the vase stages: the third and the second line lay out the next stage.
        // The guide at the start of the whack level: the sixth line raises the graves.
        {"ZIZID_VURI_401", "{SHAKE}{PLAYER_NAME}! The zombies are in my yard again!"},
        {"ZIZID_VURI_402", "They come up out of the graves, fast."},
        {"ZIZID_VURI_403", "{SHOW_HAMMER}Take my hammer.{MOUTH_SMALL_OH}"},
        {"ZIZID_VURI_404", "Hit every zombie that comes up."},
        {"ZIZID_VURI_405", "Some of them drop sun: plant with it."},
        {"ZIZID_VURI_406", "{SHAKE}Here they come!"},
        // The guide at the start of the vase level and of the stormy night.
        {"ZIZID_VURI_2500", "{PLAYER_NAME}, somebody left vases all over your lawn!"},
        {"ZIZID_VURI_2501", "Break them open. Some hold plants, some hold zombies.{MOUTH_SMALL_OH}"},
        {"ZIZID_VURI_1101", "{SHAKE}A storm is coming, {PLAYER_NAME}!"},
        {"ZIZID_VURI_1102", "You will see the zombies only when the lightning flashes.{MOUTH_SMALL_OH}"},
        // The guide on the roof's last night level, the first time and later times.
        {"ZIZID_VURI_1301", "The roof again, {PLAYER_NAME}, and this time by night!{MOUTH_SMALL_OH}"},
        {"ZIZID_VURI_1304", "Back on the roof by night. You know what to do."},
        {"ZIZID_VURI_2700", "Well done, {PLAYER_NAME}! Those vases were full of surprises."},
        {"ZIZID_VURI_2701", "{MOUTH_SMALL_OH}I found some more in the shed."},
        {"ZIZID_VURI_2702", "Here they are. Break them all!{MOUTH_BIG_SMILE}"},
        {"ZIZID_VURI_2800", "{SHAKE}You are good at this!"},
        {"ZIZID_VURI_2801", "One more row of vases, and then we are done."},
        {"ADVICE_USE_SHOVEL_ON_POTS", "Click a vase to break it open!"},
        {"ADVICE_DESTROY_POTS_TO_FINISH_LEVEL", "Break every vase to finish the level."},
        {"ADVICE_MORE_SCARY_POTS", "More vases! Streak: {STREAK}"},
        {"ADVICE_BUNGEES_INCOMING", "Bungee zombies incoming!"},
        {"ADVICE_SURVIVE_FLAGS", "Survive {FLAGS} flags!"},
        {"ADVICE_SURVIVE_ENDLESS", "Survive as long as you can!"},
        {"ADVICE_MORE_ZOMBIES", "More zombies are coming!"},
        {"SUCCESSFULLY_DEFENDED", "You held out for {FLAGS}!"},
        {"START_ONSLAUGHT", "Start Onslaught!"},
        {"CONTINUE_ONSLAUGHT", "Continue Onslaught!"},
        {"ENDLESS_PUZZLE_DEATH_MESSAGE", "Your streak ended at {STREAK}."},
    };
    std::string text;
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
