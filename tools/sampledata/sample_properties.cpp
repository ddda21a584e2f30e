#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"

#include "tools/sampledata/definition_xml.h"
#include "tools/sampledata/sample_morbex.h"
#include "tools/sampledata/sample_portals.h"
#include "tools/sampledata/sample_minigames.h"
#include "tools/sampledata/sample_set.h"

namespace SampleData
{

std::string NameOfKey(std::string name)
{
    bool wordStart = true;
    for (char& c : name)
    {
        if (c == '_')
        {
            c = ' ';
            wordStart = true;
            continue;
        }
        c = wordStart ? c : char(std::tolower(static_cast<unsigned char>(c)));
        wordStart = false;
    }
    return name;
}

namespace
{
std::string PartnerProperties()
{
    return "<?xml version=\"1.0\"?>\n"
           "<Properties>\n"
           "  <String id=\"ProdName\">Yarv</String>\n"
           "  <String id=\"Title\">Yarv</String>\n"
           "  <Boolean id=\"DefaultWindowed\">true</Boolean>\n"
           "  <Boolean id=\"DisplayPartnerLogo\">true</Boolean>\n"
           "  <String id=\"RegistryKey\">Tavo\\Yarv</String>\n"
           "</Properties>\n";
}

// The screen layout numbers the program reads, each at the value it would take without the file.
std::string LayoutProperties()
{
    return "<?xml version=\"1.0\"?>\n"
           "<Properties>\n"
           "  <Integer id=\"OPTION_DLG_SLIDER_LABELS_OFFSET_X\">186</Integer>\n"
           "  <Integer id=\"OPTION_DLG_CHECKBOX_LABELS_OFFSET_X\">274</Integer>\n"
           "  <Integer id=\"SEED_CHOOSER_SCREEN_TOOL_TIP_MAX_LINE_WIDTH\">0</Integer>\n"
           "</Properties>\n";
}

// Properties files the program reads at start without needing a value from them: the dialog texts
// keep their built-in defaults, so these stay empty.
std::string EmptyProperties()
{
    return "<?xml version=\"1.0\"?>\n<Properties>\n</Properties>\n";
}

// The program's texts, shown through "[KEY]" lookups: the title screen's, the main menu's and the
// dialogs' texts and buttons. The texts the program asks for by a bare key with a built-in default
// ("LEAVE_GAME_HEADER", "WHO_ARE_YOU", "BUTTON_OK" ...) are left out on purpose:
// the table shares its name space with the string properties, and an entry here would replace
// those defaults.
std::string GameStrings()
{
    static constexpr const char* kTexts[][2] = {
        {"LOADING", "Loading..."},
        {"CLICK_TO_START", "Click to start!"},
        {"DIALOG_BUTTON_OK", "OK"},
        {"DIALOG_BUTTON_CANCEL", "Cancel"},
        {"MODE_LOCKED", "Locked"},
        {"MINIGAME_LOCKED_MESSAGE", "Play further into the adventure to open the mini-games."},
        {"PUZZLE_LOCKED_MESSAGE", "Play further into the adventure to open the puzzles."},
        {"SURVIVAL_LOCKED_MESSAGE", "Play further into the adventure to open survival."},
        {"QUIT_HEADER", "Leave Yarv?"},
        {"QUIT_MESSAGE", "Do you really want to stop playing?"},
        {"QUIT_BUTTON", "Quit"},
        {"ADVENTURE_COMPLETE_HEADER", "Adventure done!"},
        {"ADVENTURE_COMPLETE_BODY", "You finished the adventure. More ways to play are open now."},
        {"SILVER_SUNFLOWER_TOOLTIP", "A silver trophy for finishing the adventure."},
        {"GOLD_SUNFLOWER_TOOLTIP", "A gold trophy: the adventure finished once and every mode won."},
        {"GOLD_SUNFLOWER_TOOLTIP_PLURAL", "A gold trophy: the adventure finished {COUNT} times and every mode won."},
        {"DIALOG_BUTTON_YES", "Yes"},
        {"DIALOG_WARNING", "Warning"},
        {"REPICK_BUTTON", "Repick"},
        {"LEAVE_BUTTON", "Leave"},
        {"CONTINUE_BUTTON", "Continue"},
        {"NEW_GAME_BUTTON", "New Game"},
        {"RESTART_BUTTON", "Restart"},
        {"RESTART_LEVEL", "Restart Level"},
        {"RESTART_LEVEL_HEADER", "Restart Level?"},
        {"RESTART_LEVEL_BODY", "Start this level again from the beginning?"},
        {"RESTART_SURVIVAL_HEADER", "Restart Survival?"},
        {"RESTART_SURVIVAL_BODY", "Start this survival again from the first wave?"},
        {"RESTART_PUZZLE_HEADER", "Restart Puzzle?"},
        {"RESTART_PUZZLE_BODY", "Start this puzzle again from the beginning?"},
        {"RESTART_CHALLENGE_HEADER", "Restart Mini-Game?"},
        {"RESTART_CHALLENGE_BODY", "Start this mini-game again from the beginning?"},
        {"GAME_OVER", "Game Over"},
        {"TRY_AGAIN", "Try Again"},
        {"MAIN_MENU_BUTTON", "Main Menu"},
        {"MENU_BUTTON", "Menu"},
        {"BACK_TO_GAME", "Back To Game"},
        {"VIEW_ALMANAC_BUTTON", "View Almanac"},
        {"CREDITS", "Credits"},
        // The intro mode's opening line, before the logo.
        {"INTRO_PRESENTS", "Molvane presents"},
        // The board's interface: the level's name, its flag count, the sun counter's caption and
        // the bank's refusals.
        {"LEVEL", "Level"},
        {"ONE_FLAG", "1 Flag"},
        {"COUNT_FLAGS", "{COUNT} Flags"},
        {"FLAGS_COMPLETED", "{FLAGS} completed"},
        {"ENDLESS_STREAK", "Streak: {STREAK}"},
        {"SUN", "Sun"},
        {"ADVICE_SEED_REFRESH", "That seed is still growing back."},
        {"ADVICE_CANT_AFFORD_PLANT", "You need more sun for that plant."},
        {"ADVICE_CLICKED_ON_SUN", "Good! Sun buys plants."},
        {"ADVICE_CLICKED_ON_COIN", "Coins buy things at the shop."},
        // The board's advice in the banner: the first levels' lessons, the wave warning and the
        // planting rule's commonest refusals.
        {"ADVICE_CLICK_SEED_PACKET", "Click on a seed packet to pick it up!"},
        {"ADVICE_CLICK_ON_GRASS", "Click on the grass to plant your seed!"},
        {"ADVICE_CLICK_ON_SUN", "Click on the falling sun to collect it!"},
        {"ADVICE_ENOUGH_SUN", "You have enough sun for another plant!"},
        {"ADVICE_CLICK_PEASHOOTER", "Plant another peashooter!"},
        {"ADVICE_PLANTED_PEASHOOTER", "Keep collecting sun!"},
        {"ADVICE_PLANT_SUNFLOWER1", "Sunflowers make extra sun. Plant one!"},
        {"ADVICE_MORE_SUNFLOWERS", "Plant more sunflowers!"},
        {"ADVICE_HUGE_WAVE", "A huge wave of zombies is approaching!"},
        {"ADVICE_CANT_PLANT_THERE", "You can't plant there."},
        {"ADVICE_PLANT_NOT_ON_WATER", "That plant can't go on water."},
        {"ADVICE_PLANTING_NEEDS_GROUND", "That plant needs ground to grow in."},
        // The lessons that follow: more sunflowers, the first wave, the shovel, a lost peashooter.
        {"ADVICE_PLANT_SUNFLOWER2", "Sunflowers make the sun you need. Plant at least three!"},
        {"ADVICE_PLANT_SUNFLOWER3", "More sunflowers mean more plants later!"},
        {"ADVICE_PLANT_SUNFLOWER4", "Plant sunflowers early to have sun to spare!"},
        {"ADVICE_PLANT_SUNFLOWER5", "Don't forget your sunflowers!"},
        {"ADVICE_ZOMBIE_ONSLAUGHT", "Here come the zombies!"},
        {"ADVICE_PEASHOOTER_DIED", "A zombie ate your peashooter! Plant more to hold the lawn."},
        {"ADVICE_CLICK_SHOVEL", "Click on the shovel to pick it up!"},
        {"ADVICE_CLICK_PLANT", "Click on a plant to dig it up!"},
        {"ADVICE_KEEP_DIGGING", "Keep digging until the marked plants are gone!"},
        {"ADVICE_FOUND_CHOCOLATE", "You found chocolate! Give it to a plant in your garden."},
        // Every refused planting: the place, the plant under it, or the rule of the level.
        {"ADVICE_PLANT_NOT_ON_GRAVE", "You can't plant on a grave."},
        {"ADVICE_PLANT_NOT_ON_CRATER", "You can't plant on a crater."},
        {"ADVICE_GRAVEBUSTERS_ON_GRAVES", "Grave busters only go on graves."},
        {"ADVICE_LILYPAD_ON_WATER", "Lily pads only go on water."},
        {"ADVICE_SEASHROOM_ON_WATER", "Sea-shrooms only go on water."},
        {"ADVICE_TANGLEKELP_ON_WATER", "Tangle kelp only goes on water."},
        {"ADVICE_POTATO_MINE_ON_LILY", "Potato mines need ground, not a lily pad."},
        {"ADVICE_PLANT_NEED_POT1", "Plant a flower pot first: every plant on the roof needs one."},
        {"ADVICE_PLANT_NEED_POT2", "That plant needs a flower pot on the roof."},
        {"ADVICE_PLANTING_NEED_SLEEPING", "Coffee beans go on sleeping mushrooms."},
        {"ADVICE_WRONG_ART_TYPE", "That plant doesn't fit the picture there."},
        {"ADVICE_NOT_PASSED_LINE", "Place zombies right of the red line."},
        {"ADVICE_FILL_IN_SPACES", "Fill in the marked spaces!"},
        {"ADVICE_FILL_IN_WALLNUTS", "Fill in the marked spaces with wall-nuts!"},
        {"ADVICE_FILL_IN_STARFRUIT", "Fill in the marked spaces with starfruit!"},
        {"ADVICE_ONLY_ON_REPEATERS", "Gatling peas only go on repeaters."},
        {"ADVICE_ONLY_ON_SUNFLOWER", "Twin sunflowers only go on sunflowers."},
        {"ADVICE_ONLY_ON_FUMESHROOM", "Gloom-shrooms only go on fume-shrooms."},
        {"ADVICE_ONLY_ON_LILYPAD", "Cattails only go on lily pads."},
        {"ADVICE_ONLY_ON_MELONPULT", "Winter melons only go on melon-pults."},
        {"ADVICE_ONLY_ON_MAGNETSHROOM", "Gold magnets only go on magnet-shrooms."},
        {"ADVICE_ONLY_ON_SPIKEWEED", "Spikerocks only go on spikeweeds."},
        {"ADVICE_ONLY_ON_KERNELPULT", "Cob cannons go on two kernel-pults side by side."},
        {"ADVICE_PLANT_NEEDS_REPEATER", "Plant a repeater first: this one goes on top of it."},
        {"ADVICE_PLANT_NEEDS_SUNFLOWER", "Plant a sunflower first: this one goes on top of it."},
        {"ADVICE_PLANT_NEEDS_FUMESHROOM", "Plant a fume-shroom first: this one goes on top of it."},
        {"ADVICE_PLANT_NEEDS_LILYPAD", "Plant a lily pad first: this one goes on top of it."},
        {"ADVICE_PLANT_NEEDS_MELONPULT", "Plant a melon-pult first: this one goes on top of it."},
        {"ADVICE_PLANT_NEEDS_MAGNETSHROOM", "Plant a magnet-shroom first: this one goes on top of it."},
        {"ADVICE_PLANT_NEEDS_SPIKEWEED", "Plant a spikeweed first: this one goes on top of it."},
        {"ADVICE_PLANT_NEEDS_KERNELPULT", "Plant two kernel-pults side by side first."},
        // The zombie puzzles' next stage, the last stand's end, a refused cheat code and the
        // presents that open a mode.
        {"ADVICE_MORE_IZOMBIE", "Streak: {STREAK}. Keep going!"},
        {"LAST_STAND_DEATH_MESSAGE", "You held out for {FLAGS}!"},
        {"CANT_USE_CODE", "That code can't be used here."},
        {"UNLOCKED_MINIGAMES", "You unlocked the mini-games!"},
        {"UNLOCKED_PUZZLE_MODE", "You unlocked the puzzles!"},
        {"UNLOCKED_SURVIVAL_MODE", "You unlocked survival!"},
        // The chooser's view of the ziro asks for a click to come back. The guide asks for the
        // same key by its bare name with this same default wording, so the entry changes nothing there.
        {"CLICK_TO_CONTINUE", "click to continue"},
        // The seed chooser, its warnings and the imitater's dialog.
        {"CHOOSE_YOUR_PLANTS", "Choose your plants!"},
        {"LETS_ROCK_BUTTON", "Let's Rock!"},
        {"VIEW_ZIRO", "View Ziro"},
        {"ALMANAC_BUTTON", "Almanac"},
        {"SHOP_BUTTON", "Shop"},
        {"STORE_BACK_TO_GAME", "Back To Game"},
        {"CHOOSE_SEED_TO_COPY", "Choose a seed to copy"},
        {"NOCTURNAL_WARNING", "Sleeps during the day"},
        {"NOT_RECOMMENDED_FOR_LEVEL", "Not recommended for this level"},
        {"NOT_ALLOWED_ON_THIS_LEVEL", "Not allowed on this level"},
        {"ZIZID_VURI_WANTS", "Zizid Vuri wants this one!"},
        {"SEED_CHOOSER_SEEING_STARS_WARNING", "This level needs starfruit. Start without it?"},
        {"SEED_CHOOSER_PUFFSHROOM_WARNING", "Puff-shrooms are free and good at night. Start without them?"},
        {"SEED_CHOOSER_NIGHT_SUN_WARNING", "Less sun falls at night. Start without a sun plant?"},
        {"SEED_CHOOSER_SUN_WARNING", "You chose no plant that makes sun. Start anyway?"},
        {"SEED_CHOOSER_LILY_WARNING", "Plants need lily pads on the water. Start without them?"},
        {"SEED_CHOOSER_POOL_WARNING", "You chose no plant for the pool. Start anyway?"},
        {"SEED_CHOOSER_ROOF_WARNING", "Plants need flower pots on the roof. Start without them?"},
        {"SEED_CHOOSER_ART_WALLNUT_WARNING", "This level needs wall-nuts. Start without them?"},
        {"SEED_CHOOSER_ART_2_WARNING", "This level needs starfruit, umbrella leaves and wall-nuts. Start anyway?"},
        {"SEED_CHOOSER_FLYER_WARNING", "Flying zombies are coming and nothing can reach them. Start anyway?"},
        {"SEED_CHOOSER_UPGRADE_WARNING", "{UPGRADE_TO} is planted on a {UPGRADE_FROM}, which you did not choose. "
                                         "Start anyway?"},
        // The board's hover tooltips: why a packet cannot be planted, the shovel, the garden's
        // tools, the slot machine and the special packets, and the street zombies' almanac hint.
        {"NOT_ENOUGH_SUN", "Not enough sun!"},
        {"WAITING_FOR_SEED", "Recharging..."},
        {"REQUIRES_REPEATER", "Plant on a repeater"},
        {"REQUIRES_SUNFLOWER", "Plant on a sunflower"},
        {"REQUIRES_FUMESHROOM", "Plant on a fume-shroom"},
        {"REQUIRES_LILY_PAD", "Plant on a lily pad"},
        {"REQUIRES_MELONPULT", "Plant on a melon-pult"},
        {"REQUIRES_MAGNETSHROOM", "Plant on a magnet-shroom"},
        {"REQUIRES_SPIKEWEED", "Plant on a spikeweed"},
        {"REQUIRES_KERNELPULTS", "Plant on two kernel-pults"},
        {"SHOVEL_TOOLTIP", "Dig up a plant to make room"},
        {"WATERING_CAN_TOOLTIP", "Water a plant"},
        {"FERTILIZER_TOOLTIP", "Help a plant grow"},
        {"BUG_SPRAY_TOOLTIP", "Spray a plant's bugs away"},
        {"PHONOGRAPH_TOOLTIP", "Play a plant some music"},
        {"CHOCOLATE_TOOLTIP", "Give a plant a treat"},
        {"GLOVE_TOOLTIP", "Move a plant"},
        {"MONEY_SIGN_TOOLTIP", "Sell a plant"},
        {"WHEELBARROW_TOOLTIP", "Carry a plant to another garden"},
        {"TREE_FERTILIZER_TOOLTIP", "Feed the tree"},
        {"NEXT_GARDEN_TOOLTIP", "Go to the next garden"},
        {"SLOT_MACHINE_PULL_TOOLTIP", "Pull the handle for 25 sun"},
        {"SLOT_MACHINE_SUN_TOOLTIP", "Sun from the slot machine"},
        {"SLOT_MACHINE_DIAMOND_TOOLTIP", "A diamond from the slot machine"},
        {"FISHCRYPT_SNORKEL_TOOLTIP", "A snorkel zombie for the fish tank"},
        {"FISHCRYPT_TROPHY_TOOLTIP", "Buy the trophy"},
        {"GEMROT_REPEATER_UPGRADE_TOOLTIP", "Turns every peashooter into a repeater"},
        {"GEMROT_FUMESHROOM_UPGRADE_TOOLTIP", "Turns every puff-shroom into a fume-shroom"},
        {"GEMROT_TALLNUT_UPGRADE_TOOLTIP", "Turns every wall-nut into a tall-nut"},
        {"GEMROT_SHUFFLE_TOOLTIP", "Shuffles the plants"},
        {"GEMROT_CRATER_TOOLTIP", "Fills a crater"},
        {"GEMROT_NO_CRATERS", "No craters to fill"},
        {"GEMROT_SEED_ALREADY_PURCHASED", "Already bought"},
        {"CLICK_TO_VIEW", "Click to view in the almanac"},
    };
    std::string text;
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    // Every plant's name ("SNOW_PEA" reads "Snow Pea") and tooltip, as the packets' tooltips show them.
    for (const PlantDefinition& plant : gPlantDefs)
    {
        const std::string name = NameOfKey(plant.mPlantName);
        text += std::string("[") + plant.mPlantName + "]\n" + name + "\n\n";
        text += std::string("[") + plant.mPlantName + "_TOOLTIP]\nA sample " + name + " packet\n\n";
    }
    // Every zombie's name, as the street zombies' tooltips and the zombie packets show them; the
    // plant-headed kinds share the plain zombie's.
    std::vector<std::string> zombieNames;
    for (const ZombieDefinition& zombie : gZombieDefs)
    {
        if (std::find(zombieNames.begin(), zombieNames.end(), zombie.mZombieName) != zombieNames.end())
            continue;
        zombieNames.push_back(zombie.mZombieName);
        text += std::string("[") + zombie.mZombieName + "]\n" + NameOfKey(zombie.mZombieName) + "\n\n";
    }
    return text;
}

// Placeholder terms for the avatar editor's terms dialog: many paragraphs, so that it scrolls well
// past its box.
std::string EditorTerms()
{
    std::string text = "[MORBEX_TOS]\n";
    for (int i = 1; i <= 16; ++i)
        text += "Sample terms, paragraph " + std::to_string(i) +
                ". These words only fill the terms dialog of the sample data set; they bind no one.\n\n";
    return text;
}

std::string RecordElement(const ResourceIdEntry& entry)
{
    const std::string common = "id=\"" + entry.name + "\" path=\"" + ManifestPath(entry) + "\"";
    switch (entry.kind)
    {
    case ResourceKind::kImage:
    {
        std::string grid;
        if (entry.rows > 1)
            grid += " rows=\"" + std::to_string(entry.rows) + "\"";
        if (entry.cols > 1)
            grid += " cols=\"" + std::to_string(entry.cols) + "\"";
        return "<Image " + common + grid + "/>";
    }
    case ResourceKind::kSound:
        return "<Sound " + common + "/>";
    case ResourceKind::kFont:
        return "<Font " + common + "/>";
    }
    return {};
}

// The groups in the order they first appear in the id list, each listing its records in the order
// its assigner fetches them.
std::string Manifest(const std::vector<ResourceIdEntry>& ids)
{
    std::vector<std::string> groups;
    for (const ResourceIdEntry& entry : ids)
        if (std::find(groups.begin(), groups.end(), entry.group) == groups.end())
            groups.push_back(entry.group);

    std::string text = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n";
    for (const std::string& group : groups)
    {
        std::vector<const ResourceIdEntry*> members;
        for (const ResourceIdEntry& entry : ids)
            if (entry.group == group)
                members.push_back(&entry);
        std::stable_sort(members.begin(), members.end(), [](const ResourceIdEntry* a, const ResourceIdEntry* b) {
            return a->fetchPosition < b->fetchPosition;
        });
        text += "  <Resources id=\"" + group + "\">\n";
        for (const ResourceIdEntry* entry : members)
            text += "    " + RecordElement(*entry) + "\n";
        text += "  </Resources>\n";
    }
    text += "</ResourceManifest>\n";
    return text;
}
} // namespace

void AddPropertiesFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files)
{
    files.push_back({kPartnerPath, PartnerProperties()});
    files.push_back({kManifestPath, Manifest(ids)});
    files.push_back({kDefaultPropertiesPath, EmptyProperties()});
    files.push_back({kLayoutPropertiesPath, LayoutProperties()});
    files.push_back({kGorvanePropertiesPath, EmptyProperties()});
    // One text source a line, so that each concern adds its own.
    std::string strings;
    strings += GameStrings();
    strings += GuideStrings();
    strings += IntroStrings();
    strings += ChallengeStrings();
    strings += AlmanacStrings();
    strings += StageStrings();
    strings += AwardStrings();
    strings += MorbexStrings();
    strings += StoreStrings();
    strings += PuzzleStrings();
    strings += CreditsStrings();
    strings += MiniGameStrings();
    strings += AquariumStrings();
    strings += GardenStrings();
    files.push_back({kStringsPath, strings});
    files.push_back({kEditorTermsPath, EditorTerms()});
}

} // namespace SampleData
