/*
 * Draws the avatar editor from the state that the input and update code keeps, with one method for
 * each kind of page and smaller ones for cells and palettes. Draw picks the page method and frames
 * the result with the background below and the display window on top. Cells, swatches and category
 * buttons take their places from the same static methods that the mouse code uses, so pictures and
 * hit boxes stay together. Helpers that change the colour or the colorize flag of the shared
 * Graphics put them back to white and off, because later drawing relies on that. Images and fonts
 * may be null, and the helpers then draw nothing or use a fallback size.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "effects/core/curves.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"
#include "game/services/image_size.h"
#include "game/screens/morbex_avatar_draw.h"
#include "game/screens/morbex_widget.h"
#include "game/screens/morbex_widget_host.h"
#include "game/units/zombie.h"

namespace
{
constexpr Tavo::Color kDimmed{128, 128, 128, 128};
constexpr Tavo::Color kStartTextColor{254, 227, 0, 175};
constexpr Tavo::Color kHeaderColor{254, 227, 0, 255};
constexpr Tavo::Color kDeleteHoverColor{22, 253, 5, 255};
constexpr Tavo::Color kPageButtonShade{108, 109, 140, 40};
constexpr int kJustifyLeft = 0;
constexpr int kJustifyCentre = 2;
// Where the preview zombie stands, inside the ground picture that DrawPreviewZombie puts at (600,
// 300).
constexpr int kPreviewX = 640;
constexpr int kPreviewY = 350;
constexpr int kAvatarX = 592;
constexpr int kAvatarY = 115;

int WidgetBackgroundWidth()
{
    // The gallery and the transition cover derive their width from this: 560 less 63 gives 497.
    return IMAGE_MORBEX_WIDGET_BG != nullptr ? ImageWidth(IMAGE_MORBEX_WIDGET_BG) : 560;
}

void DrawIf(Tavo::Graphics* g, Tavo::Image* image, int x, int y)
{
    if (image != nullptr)
        g->DrawImage(image, x, y);
}

void WriteText(Tavo::Graphics* g, Tavo::_Font* font, const std::string& text, int x, int y, const Tavo::Color& color)
{
    if (font != nullptr)
        font->DrawString(g, x, y, text, color);
}

// Word-wrapped; a font that did not load draws nothing.
void TextInRect(Tavo::Graphics* g, std::string_view text, const Tavo::Rect& rect, Tavo::_Font* font,
                const Tavo::Color& color, int justification)
{
    if (font != nullptr)
        DrawTextInRect(g, text, rect, font, color, justification);
}

int TextWidth(Tavo::_Font* font, const std::string& text)
{
    // A missing font gives 0, which does no harm to the centring sums because WriteText draws
    // nothing with that font.
    return font != nullptr ? font->StringWidth(text) : 0;
}

// Replaces each "%d" in turn by the next number; the text is never used as a format.
std::string FillNumbers(std::string text, std::initializer_list<int32_t> numbers)
{
    size_t at = 0;
    for (int32_t number : numbers)
    {
        // Each search starts behind the digits just put in. "Page %d / %d" with 2 and 3 becomes
        // "Page 2 / %d" and then "Page 2 / 3". Numbers without a placeholder are dropped, and
        // placeholders without a number stay in the text.
        at = text.find("%d", at);
        if (at == std::string::npos)
            break;
        const std::string digits = std::to_string(number);
        text.replace(at, 2, digits);
        at += digits.size();
    }
    return text;
}

// The item image fitted into the cell's box, keeping its proportions.
Tavo::Rect FitItem(const Tavo::Image* image, int boxWidth, int boxHeight)
{
    const float width = float(ImageWidth(image));
    const float height = float(ImageHeight(image));
    // Fits the longer side. In a box of 49 by 49 a picture of 98 by 60 becomes 49 by 30; one of 60
    // by 98 is wide as well but taller, so it falls through to the height test and becomes 30 by
    // 49. Smaller pictures keep their size. The caller must rule out a width or height of 0, as
    // both are divisors.
    if (width > float(boxWidth) && !(height > float(boxHeight) && height > width))
        return {0, 0, boxWidth, int(float(boxWidth) / width * height)};
    if (height > float(boxHeight))
        return {0, 0, int(float(boxHeight) / height * width), boxHeight};
    return {0, 0, int(width), int(height)};
}
} // namespace

Tavo::Image* GetMorbexCategoryButtonImage(int32_t category, bool selected, bool hovered)
{
    struct CategoryImages
    {
        // Addresses of the global image pointers, not their values. The table is filled once, on
        // the first call, while the globals are read on each call, so an image loaded later is
        // still found.
        Tavo::MemoryImage** mNormal;
        Tavo::MemoryImage** mHighlight;
        Tavo::MemoryImage** mOver;
    };
    // Indexed by category, so the rows must stay in the order of the category numbers. Skin uses
    // its highlight as the hover image too.
    static const CategoryImages kImages[NUM_MORBEX_CATEGORIES] = {
        {&IMAGE_MORBEX_SKIN_BUTTON, &IMAGE_MORBEX_SKIN_BUTTON_HIGHLIGHT, &IMAGE_MORBEX_SKIN_BUTTON_HIGHLIGHT},
        {&IMAGE_MORBEX_HAIR_BUTTON, &IMAGE_MORBEX_HAIR_BUTTON_HIGHLIGHT, &IMAGE_MORBEX_HAIR_BUTTON_OVER},
        {&IMAGE_MORBEX_FACIAL_HAIR_BUTTON, &IMAGE_MORBEX_FACIAL_HAIR_BUTTON_HIGHLIGHT,
         &IMAGE_MORBEX_FACIAL_HAIR_BUTTON_OVER},
        {&IMAGE_MORBEX_TIDBITS_BUTTON, &IMAGE_MORBEX_TIDBITS_BUTTON_HIGHLIGHT, &IMAGE_MORBEX_TIDBITS_BUTTON_OVER},
        {&IMAGE_MORBEX_EYEWEAR_BUTTON, &IMAGE_MORBEX_EYEWEAR_BUTTON_HIGHLIGHT, &IMAGE_MORBEX_EYEWEAR_BUTTON_OVER},
        {&IMAGE_MORBEX_CLOTHES_BUTTON, &IMAGE_MORBEX_CLOTHES_BUTTON_HIGHLIGHT, &IMAGE_MORBEX_CLOTHES_BUTTON_OVER},
        {&IMAGE_MORBEX_ACCESSORY_BUTTON, &IMAGE_MORBEX_ACCESSORY_BUTTON_HIGHLIGHT,
         &IMAGE_MORBEX_ACCESSORY_BUTTON_OVER},
        {&IMAGE_MORBEX_HATS_BUTTON, &IMAGE_MORBEX_HATS_BUTTON_HIGHLIGHT, &IMAGE_MORBEX_HATS_BUTTON_OVER},
        {&IMAGE_MORBEX_BACKDROPS_BUTTON, &IMAGE_MORBEX_BACKDROPS_BUTTON_HIGHLIGHT,
         &IMAGE_MORBEX_BACKDROPS_BUTTON_OVER},
    };
    const CategoryImages& images = kImages[std::clamp(category, 0, NUM_MORBEX_CATEGORIES - 1)];
    // Selection goes before hovering. The result can be null when the image did not load; DrawIf
    // and ImageWidthOr accept that.
    if (selected)
        return *images.mHighlight;
    if (hovered && *images.mOver != nullptr)
        return *images.mOver;
    return *images.mNormal;
}

void MorbexWidget::Draw(Tavo::Graphics* g)
{
    // Nothing of a parked widget is visible, and the page methods need a profile for their
    // records.
    if (mHost->GetProfile() == nullptr || x >= kParkedX)
        return;
    DrawIf(g, IMAGE_MORBEX_MAIN_BG, 0, 0);
    DrawPreviewZombie(g);
    // Outside the gallery the large avatar shows the current choices. In the gallery DrawGallery
    // draws the selected record in the same place.
    if (mPage != MORBEX_PAGE_GALLERY)
        DrawMorbexAvatar(g, kAvatarX, kAvatarY, BuildRecord());

    switch (mPage)
    {
    case MORBEX_PAGE_GALLERY:
        DrawGallery(g);
        break;
    case MORBEX_PAGE_FINISH:
        DrawFinishPage(g);
        break;
    case MORBEX_PAGE_EDITOR:
        DrawEditorPage(g);
        break;
    case MORBEX_PAGE_TO_FINISH:
    case MORBEX_PAGE_FROM_FINISH:
    {
        DrawEditorPage(g);
        // The real arrow buttons are hidden during a transition, so shaded copies are drawn at the
        // positions the constructor gives those buttons. They come before the cover and fade
        // together with the page.
        if (mItemPageMax > 0)
        {
            g->colorizeImages = true;
            g->color = kPageButtonShade;
            DrawIf(g, IMAGE_MORBEX_PREV_BUTTON, 175, 372);
            DrawIf(g, IMAGE_MORBEX_NEXT_BUTTON, 497, 372);
            g->colorizeImages = false;
            g->color = Tavo::kColorWhite;
        }
        const bool intoFinish = mPage == MORBEX_PAGE_TO_FINISH;
        // A black cover over the editor page: its alpha rises from 0 to 255 on the way to the
        // finish page and falls from 255 to 0 on the way back. At 45 of 90 updates it is about
        // half opaque.
        const int32_t alpha = CurveAnimateInt(kTransitionUpdates, 0, mTransitionCounter, intoFinish ? 0 : 255,
                                              intoFinish ? 255 : 0, CURVE_LINEAR);
        g->color = Tavo::Color(0, 0, 0, alpha);
        g->FillRect(58, 125, WidgetBackgroundWidth() - 63, 331);
        g->color = Tavo::kColorWhite;
        break;
    }
    }
    // Drawn last so the window's frame lies over the page, the avatar and the preview.
    DrawIf(g, IMAGE_MORBEX_DISPLAY_WINDOW, 5, 0);
}

void MorbexWidget::DrawPreviewZombie(Tavo::Graphics* g)
{
    if (!mPreviewZombie)
        return;
    MorbexRecord record{};
    if (mPage == MORBEX_PAGE_GALLERY)
    {
        // The index is used as a subscript below, and the list belongs to the profile, so it is
        // brought into range first. The clamp does not cover an empty list, hence the test that
        // follows.
        ClampGalleryIndex();
        const PlayerProfile* profile = mHost->GetProfile();
        if (profile == nullptr || profile->mMorbexRecords.empty())
            return;
        record = profile->mMorbexRecords[size_t(mGalleryIndex)];
    }
    else
    {
        record = BuildRecord();
    }
    // Applied on each draw, so a new item, colour or gallery position shows on the zombie without
    // the input code having to tell it.
    mPreviewZombie->ApplyMorbexLook(record);
    if (IMAGE_ALMANAC_GROUNDDAY != nullptr)
    {
        g->PushState();
        // Trims the ground picture by 10 pixels at the top and bottom and 40 at the right. The
        // state is popped before the zombie is drawn, so this clip does not cut it.
        g->SetClipRect(600, 310, ImageWidth(IMAGE_ALMANAC_GROUNDDAY) - 40, ImageHeight(IMAGE_ALMANAC_GROUNDDAY) - 20);
        g->DrawImage(IMAGE_ALMANAC_GROUNDDAY, 600, 300);
        g->PopState();
    }
    // Set before each draw, so the zombie stays on its spot whatever its own Update did to the
    // position. The float and the integer pair are kept equal.
    mPreviewZombie->mPosX = float(kPreviewX);
    mPreviewZombie->mPosY = float(kPreviewY);
    mPreviewZombie->mX = kPreviewX;
    mPreviewZombie->mY = kPreviewY;
    // The shift is made on a copy, so g keeps its translation for the drawing that follows.
    Tavo::Graphics copy(*g);
    copy.translateX += float(kPreviewX);
    copy.translateY += float(kPreviewY);
    mPreviewZombie->Draw(&copy);
}

void MorbexWidget::DrawGallery(Tavo::Graphics* g)
{
    DrawIf(g, IMAGE_MORBEX_WIDGET_BG, 25, 25);
    const PlayerProfile* profile = mHost->GetProfile();
    if (profile == nullptr || profile->mMorbexRecords.empty())
    {
        mGalleryIndex = 0;
        return;
    }
    ClampGalleryIndex();
    const int width = WidgetBackgroundWidth();
    const int blankWidth = IMAGE_MORBEX_BACKGROUND_BLANK != nullptr ? ImageWidth(IMAGE_MORBEX_BACKGROUND_BLANK) : 179;
    // Left edge of the middle avatar. With a width of 560 and a blank of 179 it is 265 - 89 + 45 =
    // 221, which is also where the "1 / 3" text begins.
    const int centreX = (width - 30) / 2 - blankWidth / 2 + 45;
    const int32_t count = int32_t(profile->mMorbexRecords.size());

    g->PushState();
    // The side avatars stand 219 pixels to either side, at x = 2 and 440 with the fallback sizes.
    // The clip from 58 to 555 cuts them off at the panel's edges.
    g->ClipRect(58, 125, width - 63, 437);
    g->color = Tavo::kColorBlack;
    g->FillRect(58, 125, width - 63, 331);
    g->color = Tavo::kColorWhite;
    for (int32_t i = -1; i <= 1; ++i)
    {
        const int32_t index = mGalleryIndex + i;
        // At either end of the list one neighbour is missing and its place stays black.
        if (index >= 0 && index < count)
            DrawMorbexAvatar(g, centreX + i * (blankWidth + 40), 175, profile->mMorbexRecords[size_t(index)]);
    }
    g->PopState();
    g->color = Tavo::kColorWhite;
    // Drawn after the clip is popped, because x = 592 lies outside it.
    DrawMorbexAvatar(g, kAvatarX, kAvatarY, profile->mMorbexRecords[size_t(mGalleryIndex)]);

    WriteText(g, FONT_FENWABEX12, fmt::format("{} / {}", mGalleryIndex + 1, count), 221, 161, Tavo::kColorWhite);
    // kDeleteArea in morbex_widget.cpp is the hit box for this text and has to follow it if it
    // moves.
    WriteText(g, FONT_DERADAVOZIRIDIZ12, "Delete?", 351, 161, mDeleteHover ? kDeleteHoverColor : Tavo::kColorWhite);
}

void MorbexWidget::DrawItemCell(Tavo::Graphics* g, int32_t cell, int32_t value)
{
    const Tavo::Rect rect = ItemCellRect(cell);
    const size_t category = size_t(mCategory);
    const bool selected = mChoices.mItems[category] == value;
    // Cells stand back at half strength unless they are selected or under the mouse.
    const bool dimmed = !selected && mHoverCell != cell;
    if (dimmed)
    {
        g->colorizeImages = true;
        g->color = kDimmed;
    }
    DrawIf(g, selected ? IMAGE_MORBEX_ACCESSORY_BG_HIGHLIGHT : IMAGE_MORBEX_ACCESSORY_BG, rect.x, rect.y);

    if (mCategory == MORBEX_CATEGORY_CLOTHES && IMAGE_MORBEX_ZOMBIE_BLANK_SKIN != nullptr &&
        IMAGE_MORBEX_ZOMBIE_BLANK != nullptr)
    {
        // Clothes are shown on a body: the skin layer tinted with the chosen skin colour, then the
        // untinted layer above it. The clip keeps the body, which is shifted 10 pixels up and
        // left, off the cell's border.
        g->PushState();
        g->ClipRect(rect.x + 9, rect.y + 9, rect.width - 9, rect.height - 9);
        Tavo::Color skin = MorbexColorOf(mChoices.mColors[MORBEX_CATEGORY_SKIN]);
        // Repeats the alpha of kDimmed, because this tint replaces the dimming colour for the skin
        // layer.
        skin.alpha = dimmed ? 128 : 255;
        g->colorizeImages = true;
        g->color = skin;
        g->DrawImageSized(IMAGE_MORBEX_ZOMBIE_BLANK_SKIN, rect.x - 10, rect.y - 10, rect.width, rect.height);
        g->colorizeImages = false;
        g->color = Tavo::kColorWhite;
        g->DrawImageSized(IMAGE_MORBEX_ZOMBIE_BLANK, rect.x - 10, rect.y - 10, rect.width, rect.height);
        g->PopState();
        // The body was drawn with colours of its own, so the dimming is set again for the item on
        // top.
        if (dimmed)
        {
            g->colorizeImages = true;
            g->color = kDimmed;
        }
    }

    Tavo::MemoryImage* image = mCategory == MORBEX_CATEGORY_BACKDROPS ? GetMorbexBackdropImage(value)
                                                                      : GetMorbexItemImage(mCategory, value);
    // An empty picture would make FitItem and the mask scale below divide by zero.
    if (image != nullptr && image->width > 0 && image->height > 0)
    {
        // Leaves 9 pixels on each side, the same margin HitsCell uses. A cell of 67 gives a box of
        // 49, and an item fitted to 49 by 30 is centred at an offset of (9, 18).
        const Tavo::Rect fitted = FitItem(image, rect.width - 18, rect.height - 18);
        int itemX = rect.x + (rect.width - fitted.width) / 2;
        int itemY = rect.y + (rect.height - fitted.height) / 2;
        // Some items look right only against one edge of the cell, so they are picked out by
        // value. They keep the centred x and just change y; clothes other than value 5 go to the
        // bottom right corner, over the body drawn above.
        const bool topAligned = (mCategory == MORBEX_CATEGORY_HAIR && (value == 11 || value == 15)) ||
                                (mCategory == MORBEX_CATEGORY_HATS && value >= 6 && value <= 8);
        const bool bottomAligned =
            mCategory == MORBEX_CATEGORY_FACIAL_HAIR && (value == 14 || value == 21 || value == 23);
        if (topAligned)
        {
            itemY = rect.y + 9;
        }
        else if (bottomAligned)
        {
            itemY = rect.y + rect.height - 9 - fitted.height;
        }
        else if (mCategory == MORBEX_CATEGORY_CLOTHES && value != 5)
        {
            itemX = rect.x + rect.width - 9 - fitted.width;
            itemY = rect.y + rect.height - 9 - fitted.height;
        }
        if (Tavo::MemoryImage* mask = GetMorbexItemMask(mCategory, value))
        {
            // The mask is scaled by the item's own ratio, offset included, so the two still line
            // up: an item shrunk from 98 to 49 wide turns a mask offset of 10 into 5. It is drawn
            // first and so lies under the item.
            const float scaleX = float(fitted.width) / float(image->width);
            const float scaleY = float(fitted.height) / float(image->height);
            const MorbexItemDef* def = GetMorbexItemDef(mCategory, value);
            const int offsetX = def != nullptr ? def->mMaskOffsetX : 0;
            const int offsetY = def != nullptr ? def->mMaskOffsetY : 0;
            g->DrawImageSized(mask, itemX + int(float(offsetX) * scaleX), itemY + int(float(offsetY) * scaleY),
                              int(float(mask->width) * scaleX), int(float(mask->height) * scaleY));
        }
        g->DrawImageSized(image, itemX, itemY, fitted.width, fitted.height);
    }
    // Also ends the dimming set at the top, so the next cell starts from plain drawing.
    g->colorizeImages = false;
    g->color = Tavo::kColorWhite;
}

void MorbexWidget::DrawEditorPage(Tavo::Graphics* g)
{
    DrawIf(g, IMAGE_MORBEX_WIDGET_BG, 25, 25);
    DrawIf(g, IMAGE_MORBEX_WIDGET_INNER_BG, 152, 125);
    for (int32_t category = 0; category < NUM_MORBEX_CATEGORIES; ++category)
    {
        const Tavo::Rect rect = CategoryButtonRect(category);
        DrawIf(g, GetMorbexCategoryButtonImage(category, category == mCategory, category == mHoverCategory), rect.x,
               rect.y);
    }
    const int width = WidgetBackgroundWidth();
    if (mCategory == MORBEX_CATEGORY_SKIN)
        TextInRect(g, "[MORBEX_START_TEXT]", Tavo::Rect{width / 2 - 175, 185, 500, 100}, FONT_DERADAVOZIRIDIZ15,
                       kStartTextColor, kJustifyCentre);

    const int32_t cells = ItemCellCount();
    for (int32_t cell = 0; cell < cells; ++cell)
        DrawItemCell(g, cell, ItemCellValue(cell));
    if (HasEmptyChoiceCell())
    {
        // Stands right after the last item cell, at the index MouseMove and ClickEditorPage use
        // for it.
        const Tavo::Rect rect = ItemCellRect(cells);
        const bool selected = mChoices.mItems[size_t(mCategory)] < 0;
        if (mHoverCell != cells)
        {
            g->colorizeImages = true;
            g->color = kDimmed;
        }
        DrawIf(g, selected ? IMAGE_MORBEX_ACCESSORY_BG_HIGHLIGHT : IMAGE_MORBEX_ACCESSORY_BG, rect.x, rect.y);
        DrawIf(g, IMAGE_MORBEX_ACCESSORY_BG_NONE, rect.x, rect.y);
        g->colorizeImages = false;
        g->color = Tavo::kColorWhite;
    }

    DrawIf(g, IMAGE_MORBEX_COLORS_BG, 221, 335);
    const size_t category = size_t(mCategory);
    if (mCategory == MORBEX_CATEGORY_SKIN)
    {
        // Skin colours start at index 0, matching ClickEditorPage, which stores a skin swatch
        // without an offset.
        DrawPalette(g, 0, kNumMorbexSkinColors, mChoices.mColors[0]);
    }
    else
    {
        const int32_t item = mChoices.mItems[category];
        // The item is tested first, so an empty choice of -1 is not passed on to
        // GetMorbexColorKind.
        const MorbexColorKind kind = item < 0 ? MORBEX_COLOR_NONE : GetMorbexColorKind(mCategory, item);
        if (kind == MORBEX_COLOR_NONE || kind == MORBEX_COLOR_SKIN)
        {
            const int boxWidth = IMAGE_MORBEX_COLORS_BG != nullptr ? ImageWidth(IMAGE_MORBEX_COLORS_BG) : 261;
            const int boxHeight = IMAGE_MORBEX_COLORS_BG != nullptr ? ImageHeight(IMAGE_MORBEX_COLORS_BG) : 96;
            // In place of a palette a text says why there is none: either nothing is chosen yet,
            // or the chosen item cannot be coloured.
            TextInRect(g, item < 0 ? "[MORBEX_COLOR_ITEM_NOT_CHOSEN]" : "[MORBEX_COLOR_NOT_APPLICABLE]",
                           Tavo::Rect{240, 380, boxWidth - 40, boxHeight}, FONT_FENWABEX12, Tavo::kColorWhite,
                           kJustifyLeft);
        }
        else
        {
            DrawPalette(g, kind == MORBEX_COLOR_HAIR ? kMorbexFirstHairColor : kMorbexFirstGeneralColor,
                        kMorbexPaletteSize, mChoices.mColors[category]);
        }
    }

    if (mItemPageMax > 0)
    {
        const std::string format = mHost->GetString("MORBEX_PAGE", "Page %d / %d");
        // Pages count from 0 inside and from 1 for the player: page 0 with a last index of 1 reads
        // "Page 1 / 2".
        WriteText(g, FONT_FENWABEX12, FillNumbers(format, {mItemPage + 1, mItemPageMax + 1}), 321, 441,
                  Tavo::kColorWhite);
    }
}

void MorbexWidget::DrawPalette(Tavo::Graphics* g, int32_t firstColor, int32_t count, int32_t selectedColor)
{
    g->colorizeImages = true;
    for (int32_t i = 0; i < count; ++i)
    {
        // The same sum that ClickEditorPage stores, so comparing it with selectedColor finds the
        // chosen swatch. A selected colour of -1 matches none.
        const int32_t colorIndex = firstColor + i;
        Tavo::Color color = MorbexColorOf(std::min(colorIndex, kMorbexWhite));
        // Full strength for the chosen swatch, half under the mouse, a quarter otherwise; being
        // chosen wins over being hovered.
        color.alpha = colorIndex == selectedColor ? 255 : i == mHoverSwatch ? 128 : 64;
        g->color = color;
        const bool white = colorIndex == 29 || colorIndex == kMorbexWhite;
        const Tavo::Rect rect = SwatchRect(i);
        DrawIf(g, white ? IMAGE_MORBEX_COLORPICKER_NONE : IMAGE_MORBEX_COLORPICKER, rect.x, rect.y);
    }
    g->colorizeImages = false;
    g->color = Tavo::kColorWhite;
}

void MorbexWidget::DrawFinishPage(Tavo::Graphics* g)
{
    DrawIf(g, IMAGE_MORBEX_WIDGET_BG, 25, 25);
    // Looked up here because centring needs the width of the final text; TextInRect takes the key
    // directly.
    const std::string header = LookupText("[MORBEX_FINISHED_WARNING_HEADER]");
    WriteText(g, FONT_GRIMHALL28, header, 305 - TextWidth(FONT_GRIMHALL28, header) / 2, 185, kHeaderColor);
    TextInRect(g, "[MORBEX_FINISHED_WARNING_TEXT]", Tavo::Rect{60, 225, 500, 100}, FONT_KELVARBOLD14,
                   Tavo::kColorWhite, kJustifyCentre);
    const std::string finished = LookupText("[MORBEX_FINISHED_BUTTON_TEXT]");
    const std::string back = LookupText("[MORBEX_BACK_BUTTON_TEXT]");
    // The captions stand above the two buttons, which rest at (155, 345) and (385, 345) on this
    // page. Moving a button in morbex_widget.cpp means moving its caption here.
    WriteText(g, FONT_FENWABEX12, finished, 195 - TextWidth(FONT_FENWABEX12, finished) / 2, 335, Tavo::kColorWhite);
    WriteText(g, FONT_FENWABEX12, back, 435 - TextWidth(FONT_FENWABEX12, back) / 2, 335, Tavo::kColorWhite);
}
