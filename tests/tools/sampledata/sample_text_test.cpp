#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "effects/text/text_table.h"
#include "framework/app/tavo_app_base.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
// Some of the set's files, written under a folder that serves as the resource folder.
class SampleText : public ::testing::Test
{
protected:
    // Every properties file, by the names the program gives them.
    static ::testing::AssertionResult LoadAllProperties(Tavo::TavoAppBase& app)
    {
        for (const char* name :
             {"properties/partner.xml", "properties/default.xml", "properties/Layout.xml", "properties/gorvane.xml"})
            if (!app.LoadProperties(name))
                return ::testing::AssertionFailure() << name << " does not parse";
        return ::testing::AssertionSuccess();
    }

    SampleFilesOnDisk files;
};
} // namespace

// The program names its tables "Properties/..."; the set's one folder is "properties", reached
// through the disk lookup's case-free retry.
TEST_F(SampleText, BothTablesLoadUnderTheProgramsSpellingAndHoldTheirKeys)
{
    ASSERT_TRUE(files.LoadStrings());
    ASSERT_TRUE(files.Write({kEditorTermsPath}));
    ASSERT_TRUE(LoadStringTable("Properties/MorbexTOS.txt"));
    std::string text;
    ASSERT_TRUE(TryLookupText("[LOADING]", text));
    EXPECT_EQ(text, "Loading...");
    ASSERT_TRUE(TryLookupText("[CLICK_TO_START]", text));
    EXPECT_EQ(text, "Click to start!");
    ASSERT_TRUE(TryLookupText("[MORBEX_TOS]", text));
    EXPECT_NE(text.find("paragraph 8."), std::string::npos);
    // The menu's and the dialogs' keys; the plural tooltip carries the count's placeholder.
    for (const char* key : {"[DIALOG_BUTTON_OK]", "[DIALOG_BUTTON_CANCEL]", "[MODE_LOCKED]", "[MINIGAME_LOCKED_MESSAGE]",
                            "[PUZZLE_LOCKED_MESSAGE]", "[SURVIVAL_LOCKED_MESSAGE]", "[QUIT_HEADER]", "[QUIT_MESSAGE]",
                            "[QUIT_BUTTON]", "[ADVENTURE_COMPLETE_HEADER]", "[ADVENTURE_COMPLETE_BODY]",
                            "[SILVER_SUNFLOWER_TOOLTIP]", "[GOLD_SUNFLOWER_TOOLTIP]", "[DIALOG_BUTTON_YES]",
                            "[DIALOG_WARNING]", "[REPICK_BUTTON]", "[LEAVE_BUTTON]", "[CONTINUE_BUTTON]",
                            "[NEW_GAME_BUTTON]", "[RESTART_BUTTON]", "[RESTART_LEVEL]", "[RESTART_LEVEL_HEADER]",
                            "[RESTART_LEVEL_BODY]", "[RESTART_SURVIVAL_HEADER]", "[RESTART_SURVIVAL_BODY]",
                            "[RESTART_PUZZLE_HEADER]", "[RESTART_PUZZLE_BODY]", "[RESTART_CHALLENGE_HEADER]",
                            "[RESTART_CHALLENGE_BODY]", "[GAME_OVER]", "[TRY_AGAIN]", "[MAIN_MENU_BUTTON]",
                            "[MENU_BUTTON]", "[BACK_TO_GAME]", "[VIEW_ALMANAC_BUTTON]", "[CREDITS]",
                            "[INTRO_PRESENTS]"})
        EXPECT_TRUE(TryLookupText(key, text)) << key;
    ASSERT_TRUE(TryLookupText("[GOLD_SUNFLOWER_TOOLTIP_PLURAL]", text));
    EXPECT_NE(text.find("{COUNT}"), std::string::npos);
    // The board's interface: the level name, the sun caption and the bank's refusals, and the flag
    // counts with the placeholders the board fills in.
    for (const char* key : {"[LEVEL]", "[SUN]", "[ONE_FLAG]", "[ADVICE_SEED_REFRESH]", "[ADVICE_CANT_AFFORD_PLANT]",
                            "[ADVICE_CLICKED_ON_SUN]", "[ADVICE_CLICKED_ON_COIN]"})
        EXPECT_TRUE(TryLookupText(key, text)) << key;
    for (const auto& [key, placeholder] : {std::pair{"[COUNT_FLAGS]", "{COUNT}"}, std::pair{"[FLAGS_COMPLETED]", "{FLAGS}"},
                                           std::pair{"[ENDLESS_STREAK]", "{STREAK}"}})
    {
        ASSERT_TRUE(TryLookupText(key, text)) << key;
        EXPECT_NE(text.find(placeholder), std::string::npos) << key;
    }
}

// The board's hover tooltips find their texts: the packets' refusals, the tools, the special
// packets, and a name for every zombie kind the street shows or a zombie packet stands for.
TEST_F(SampleText, TooltipTextsAndZombieNamesAreInTheTable)
{
    ASSERT_TRUE(files.LoadStrings());
    std::string text;
    for (const char* key :
         {"[NOT_ENOUGH_SUN]", "[WAITING_FOR_SEED]", "[REQUIRES_REPEATER]", "[REQUIRES_SUNFLOWER]",
          "[REQUIRES_FUMESHROOM]", "[REQUIRES_LILY_PAD]", "[REQUIRES_MELONPULT]", "[REQUIRES_MAGNETSHROOM]",
          "[REQUIRES_SPIKEWEED]", "[REQUIRES_KERNELPULTS]", "[SHOVEL_TOOLTIP]", "[WATERING_CAN_TOOLTIP]",
          "[FERTILIZER_TOOLTIP]", "[BUG_SPRAY_TOOLTIP]", "[PHONOGRAPH_TOOLTIP]", "[CHOCOLATE_TOOLTIP]",
          "[GLOVE_TOOLTIP]", "[MONEY_SIGN_TOOLTIP]", "[WHEELBARROW_TOOLTIP]", "[TREE_FERTILIZER_TOOLTIP]",
          "[NEXT_GARDEN_TOOLTIP]", "[SLOT_MACHINE_PULL_TOOLTIP]", "[SLOT_MACHINE_SUN_TOOLTIP]",
          "[SLOT_MACHINE_DIAMOND_TOOLTIP]", "[FISHCRYPT_SNORKEL_TOOLTIP]", "[FISHCRYPT_TROPHY_TOOLTIP]",
          "[GEMROT_REPEATER_UPGRADE_TOOLTIP]", "[GEMROT_FUMESHROOM_UPGRADE_TOOLTIP]",
          "[GEMROT_TALLNUT_UPGRADE_TOOLTIP]", "[GEMROT_SHUFFLE_TOOLTIP]", "[GEMROT_CRATER_TOOLTIP]",
          "[GEMROT_NO_CRATERS]", "[GEMROT_SEED_ALREADY_PURCHASED]", "[CLICK_TO_VIEW]", "[ZOMBIE]", "[LADDER_ZOMBIE]",
          "[POGO_ZOMBIE]", "[GARGANTUAR]", "[IMP]", "[ZOMBONI]", "[REDEYED_GARGANTUAR]"})
        EXPECT_TRUE(TryLookupText(key, text)) << key;
    ASSERT_TRUE(TryLookupText("[CONEHEAD_ZOMBIE]", text));
    EXPECT_EQ(text, "Conehead Zombie");
}

// The match-three's and the slot machine's advice and prizes are in the table, the goals with the
// placeholder the modes fill in.
TEST_F(SampleText, MiniGameTextsAreInTheTable)
{
    ASSERT_TRUE(files.LoadStrings());
    std::string text;
    for (const char* key :
         {"[ADVICE_GEMROT_DRAG_TO_MATCH_3]", "[ADVICE_GEMROT_TWIST_TO_MATCH_3]", "[ADVICE_GEMROT_ALMOST_THERE]",
          "[ADVICE_GEMROT_SAVE_SUN]", "[ADVICE_GEMROT_NO_MOVES]", "[ADVICE_GEMROT_USE_CRATER_1]",
          "[ADVICE_GEMROT_USE_CRATER_2]", "[ADVICE_ALMOST_THERE]", "[ADVICE_SLOT_MACHINE_PULL]",
          "[ADVICE_SLOT_MACHINE_SPIN_AGAIN]", "[ADVICE_SLOT_MACHINE_DIAMOND_JACKPOT]", "[ADVICE_SLOT_MACHINE_SUN_JACKPOT]",
          "[ADVICE_SLOT_MACHINE_3_OF_A_KIND]", "[ADVICE_SLOT_MACHINE_2_DIAMONDS]", "[ADVICE_SLOT_MACHINE_2_SUNS]",
          "[ADVICE_SLOT_MACHINE_2_OF_A_KIND]", "[MATCHES]"})
        EXPECT_TRUE(TryLookupText(key, text)) << key;
    for (const char* key : {"[ADVICE_GEMROT_MATCH_3]", "[ADVICE_SLOT_MACHINE_COLLECT_SUN]"})
    {
        ASSERT_TRUE(TryLookupText(key, text)) << key;
        EXPECT_NE(text.find("{SCORE}"), std::string::npos) << key;
    }
}

// The properties files the program reads at start all parse; the partner file asks for the partner
// logo and the layout file holds the numbers the options dialog reads.
TEST_F(SampleText, PropertiesFilesParseUnderTheProgramsSpelling)
{
    ASSERT_TRUE(files.Write({kPartnerPath, kDefaultPropertiesPath, kLayoutPropertiesPath, kGorvanePropertiesPath}));
    Tavo::TavoAppBase app;
    EXPECT_TRUE(LoadAllProperties(app));
    EXPECT_TRUE(app.GetBoolean("DisplayPartnerLogo", false));
    EXPECT_EQ(app.GetInteger("OPTION_DLG_SLIDER_LABELS_OFFSET_X", 0), 186);
    EXPECT_EQ(app.GetInteger("OPTION_DLG_CHECKBOX_LABELS_OFFSET_X", 0), 274);
}

// The dialogs ask for some texts by a bare key with a built-in default. The text table fills the
// same string properties as the properties files, so none of the set's files may hold these keys,
// or the defaults would never show.
TEST_F(SampleText, BareDialogKeysStayAbsentSoTheBuiltInDefaultsApply)
{
    ASSERT_TRUE(files.LoadStrings());
    ASSERT_TRUE(files.Write({kEditorTermsPath, kPartnerPath, kDefaultPropertiesPath, kLayoutPropertiesPath,
                             kGorvanePropertiesPath}));
    ASSERT_TRUE(LoadStringTable("Properties/MorbexTOS.txt"));
    Tavo::TavoAppBase app;
    ASSERT_TRUE(LoadAllProperties(app));

    const char* const bareKeys[] = {
        // The application's dialogs.
        "LEAVE_GAME_HEADER", "LEAVE_GAME", "GAME_PAUSED", "CLICK_TO_RESUME", "RESUME_GAME", "ENTER_YOUR_NAME",
        "USER_ERROR_MESSAGE", "NAME_CONFLICT", "ENTER_UNIQUE_PLAYER_NAME", "ARE_YOU_SURE", "DELETE_USER_WARNING",
        "OPEN_BROWSER", "OPEN_URL", "OPENING_BROWSER",
        // The player dialogs.
        "WHO_ARE_YOU", "RENAME_BUTTON", "DELETE_BUTTON", "CREATE_NEW_USER", "NEW_USER", "RENAME_USER",
        "PLEASE_ENTER_NAME",
        // The dialog base's button labels, the continue dialog, the guide and the award list.
        "BUTTON_YES", "BUTTON_NO", "BUTTON_OK", "BUTTON_CANCEL", "CONTINUE_GAME_HEADER", "CONTINUE_GAME_OR_RESTART",
        "CONTINUE_GAME", "NEW_GAME_HEADER", "NEW_GAME", "ACHIEVEMENTS_TITLE"};
    const std::string unset = "<built-in default>";
    for (const char* key : bareKeys)
    {
        SCOPED_TRACE(key);
        std::string text;
        EXPECT_FALSE(TryLookupText(std::string("[") + key + "]", text)) << text;
        EXPECT_EQ(app.GetString(key, unset), unset);
    }
}

// The seed chooser shows "[CLICK_TO_CONTINUE]" over the ziro, and the guide asks for the same key by
// its bare name with a built-in default: the table's text is that default's wording, so the guide
// reads as before and the chooser shows no raw key.
TEST_F(SampleText, ClickToContinueHasTheGuidesDefaultWording)
{
    ASSERT_TRUE(files.LoadStrings());
    std::string text;
    ASSERT_TRUE(TryLookupText("[CLICK_TO_CONTINUE]", text));
    EXPECT_EQ(text, "click to continue");
}
