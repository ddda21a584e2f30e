#include <string>
#include <vector>

#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"
#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

// The almanac's texts: its titles and buttons, the card's cost and recharge words, and a short
// description of every plant and zombie, in the style tags the cards draw. The bucket-head's holds
// a {METAL} line, which the zombies page hides until enough plants are unlocked.
std::string AlmanacStrings()
{
    static constexpr const char* kTexts[][2] = {
        {"ZIRO_ALMANAC_INDEX", "Ziro Almanac: Index"},
        {"ZIRO_ALMANAC_PLANTS", "Ziro Almanac: Plants"},
        {"ZIRO_ALMANAC_ZOMBIES", "Ziro Almanac: Zombies"},
        {"VIEW_PLANTS", "View Plants"},
        {"VIEW_ZOMBIES", "View Zombies"},
        {"ALMANAC_INDEX", "Index"},
        {"CLOSE_BUTTON", "Close"},
        {"COST", "Cost"},
        {"WAIT_TIME", "Recharge"},
        {"WAIT_TIME_SHORT", "fast"},
        {"WAIT_TIME_LONG", "slow"},
        {"WAIT_TIME_VERY_LONG", "very slow"},
        {"NOT_ENCOUNTERED_YET", "Not met yet."},
    };
    std::string text;
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    for (const PlantDefinition& plant : gPlantDefs)
        text += std::string("[") + plant.mPlantName +
                "_DESCRIPTION]\nA plant of the sample set.\n\n{KEYWORD}Sun: {STAT}" + std::to_string(plant.mSeedCost) +
                "\n\n{FLAVOR}It grows in the placeholder garden and waits for zombies.\n\n";
    for (const ZombieDefinition& zombie : gZombieDefs)
    {
        if (zombie.mZombieType > BOSS)
            break;
        text += std::string("[") + zombie.mZombieName + "_DESCRIPTION]\nA zombie of the sample set.\n\n";
        text += "{KEYWORD}First seen: {STAT}level " + std::to_string(zombie.mStartingLevel) + "\n";
        if (zombie.mZombieType == BUCKETHEAD_ZOMBIE)
            text += "{METAL}Its bucket is metal: a magnet takes it.\n";
        text += "\n{FLAVOR}It shuffles across the placeholder ziro.\n\n";
    }
    return text;
}

void CutAlmanacCardWindow(const std::string& name, int width, int height, std::vector<uint32_t>& pixels)
{
    // In the card's own coordinates: the ground and the figure standing on it.
    struct Window
    {
        const char* name;
        int x;
        int y;
        int width;
        int height;
    };
    static constexpr Window kWindows[] = {
        {"IMAGE_ALMANAC_PLANTCARD", 62, 21, 196, 160},
        {"IMAGE_ALMANAC_ZOMBIECARD", 63, 32, 197, 202},
        // The portrait window's frame, drawn over the portrait.
        {"IMAGE_ALMANAC_ZOMBIEWINDOW2", 4, 4, 68, 68},
    };
    for (const Window& window : kWindows)
    {
        if (name != window.name)
            continue;
        for (int y = window.y; y < window.y + window.height && y < height; ++y)
        {
            for (int x = window.x; x < window.x + window.width && x < width; ++x)
                pixels[size_t(y) * size_t(width) + size_t(x)] = 0;
        }
    }
}

} // namespace SampleData
