#include <cstdlib>
#include <string>

#include "effects/core/reanimation.h"
#include "effects/text/text_style.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/services/dialog_id.h"
#include "game/app/guide.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr Tavo::Color kBlack{0, 0, 0, 255};

// Removes every occurrence of the token; true when there was one.
bool RemoveToken(std::string& text, std::string_view token)
{
    bool found = false;
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
    {
        text.erase(at, token.size());
        found = true;
    }
    return found;
}
} // namespace

void Guide::DrawMessage(Tavo::Graphics* g)
{
    Reanimation* guide = FindGuideReanim();
    if (guide == nullptr)
        return;
    if (!mMessageText.empty())
    {
        const bool store = mHost.IsDialogOpen(DIALOG_STORE);
        Tavo::MemoryImage* bubble = store ? IMAGE_STORE_SPEECHBUBBLE : IMAGE_STORE_SPEECHBUBBLE2;
        const int bubbleX = store ? 105 : 285;
        const int bubbleY = store ? -58 : 20;
        if (bubble != nullptr)
            g->DrawImage(bubble, bubbleX, bubbleY);

        std::string text = mMessageText;
        Tavo::Rect rect{bubbleX + 25, bubbleY + 6, 233, 144};
        if (RemoveToken(text, "{SHAKE}"))
        {
            // The C library's generator: a shake that no recording or board hash depends on.
            rect.x += std::rand() % 2;
            rect.y += std::rand() % 2;
        }
        const bool clickLine = !RemoveToken(text, "{NO_CLICK}");
        const int justification = mHost.GetInteger("ZIZID_VURI_MESSAGE_TEXT_WRAP_ENUM", TEXT_JUSTIFY_CENTRE_VCENTRE);
        // As it stands: a message that begins with the player's name must not be read as a key.
        if (FONT_FENWABEX16 != nullptr)
            DrawLiteralTextInRect(g, text, rect, FONT_FENWABEX16, kBlack, justification);

        if (clickLine && FONT_TIKO129 != nullptr)
        {
            const std::string line = LookupText(mHost.GetString("CLICK_TO_CONTINUE", "click to continue"));
            const int x = bubbleX + 139 - FONT_TIKO129->StringWidth(line) / 2;
            FONT_TIKO129->DrawString(g, x, bubbleY + 140, line, kBlack);
        }
    }
    guide->DrawRenderGroup(g, 0);
}
