#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "effects/text/text_table.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

// The aquarium's and the squirrels' banner texts are in the table, those the rules fill in with
// the placeholder they replace.
TEST(SampleAquariumText, TheAquariumsAndTheSquirrelsTextsAreInTheTable)
{
    SampleFilesOnDisk files;
    ASSERT_TRUE(files.LoadStrings());
    std::string text;
    for (const auto& [key, placeholder] : {
             std::pair{"[ADVICE_FISHCRYPT_CLICK_TO_FEED]", ""},
             std::pair{"[ADVICE_FISHCRYPT_COLLECT_SUN]", "{SCORE}"},
             std::pair{"[ADVICE_FISHCRYPT_BUY_SNORKEL]", ""},
             std::pair{"[ADVICE_FISHCRYPT_CLICK_TROPHY]", ""},
             std::pair{"[ADVICE_ALMOST_THERE]", ""},
             // Not a banner's: the game-over dialog's once the tank is empty.
             std::pair{"[FISHCRYPT_DEATH_MESSAGE]", ""},
             std::pair{"[SQUIRRELS]", ""},
             std::pair{"[ADVICE_SQUIRREL_ZOMBIE]", ""},
             std::pair{"[ADVICE_SQUIRRELS_ONE_LEFT]", ""},
             std::pair{"[ADVICE_SQUIRRELS_LEFT]", "{COUNT}"},
         })
    {
        ASSERT_TRUE(TryLookupText(key, text)) << key;
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_NE(text.find(placeholder), std::string::npos) << key;
    }
}
