/*
 * Runs the avatar editor: which page shows, what the player has picked, and how picks become
 * records in the player's profile. Clicks and buttons change mChoices, mCategory, mItemPage and
 * mPage, and UpdateButtons then derives the visibility, enabling and page limit of the buttons
 * from them. Code that changes the page, the category, the item page or the record list must
 * therefore call it afterwards. Saving encodes mChoices into a new record, while browsing the
 * gallery decodes a record back into mChoices. The profile belongs to the host and may be null, so
 * the entry points ask for it anew and do nothing without one.
 */
#include "game/screens/morbex_widget.h"

#include <algorithm>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/id_pool.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/data/resource_globals.h"
#include "game/services/image_size.h"
#include "game/screens/morbex_widget_host.h"
#include "game/screens/new_yarv_button.h"
#include "game/units/zombie.h"

namespace
{
// The one answer from the delete question that lets DeleteSelected go on; with other answers the
// record stays.
constexpr int32_t kDialogYes = 1000;

// The two ends of the finished button's path. UpdateButtons puts the button on these points at
// rest and MoveFinishedButton slides it between them, so both must use the same values or the
// button would jump when a transition ends.
constexpr Tavo::Point kFinishedOnEditor{445, 472};
constexpr Tavo::Point kFinishedOnFinish{155, 345};
constexpr int kFinishedWidth = 103;
constexpr int kFinishedHeight = 26;
// The gallery's "Delete?" text, as a hit box with its edges.
constexpr Tavo::Rect kDeleteArea{346, 146, 60, 20};

// Gives the image's width, or the fallback when the image did not load, so the layout and hit
// boxes keep a usable size.
int ImageWidthOr(const Tavo::Image* image, int fallback)
{
    return image != nullptr ? ImageWidth(image) : fallback;
}

int ImageHeightOr(const Tavo::Image* image, int fallback)
{
    return image != nullptr ? ImageHeight(image) : fallback;
}

bool InDeleteArea(int32_t x, int32_t y)
{
    // The right and bottom edges are outside: x runs from 346 to 405 and y from 146 to 165. The
    // text itself is written by DrawGallery at (351, 161), so the two have to move together.
    return x >= kDeleteArea.x && x < kDeleteArea.x + kDeleteArea.width && y >= kDeleteArea.y &&
           y < kDeleteArea.y + kDeleteArea.height;
}

std::unique_ptr<NewYarvButton> MakeEditorButton(int id, Tavo::ButtonListener* listener, Tavo::Image* normal,
                                                Tavo::Image* over, Tavo::Image* down, const Tavo::Rect& rect)
{
    // The empty label and null font leave the look to the images. The caller owns the button; the
    // listener gets its presses under the given id.
    std::unique_ptr<NewYarvButton> button = MakeNewButton(id, listener, "", nullptr, normal, over, down);
    button->Resize(rect.x, rect.y, rect.width, rect.height);
    return button;
}
} // namespace

MorbexWidget::MorbexWidget(std::unique_ptr<MorbexWidgetHost> host) : mHost(std::move(host))
{
    // The main menu button is blank until hovered or pressed, and both of those states share this
    // image.
    Tavo::Image* menuBack = IMAGE_MORBEX_MAINMENUBACK_HIGHLIGHT;
    mMainMenuButton = MakeEditorButton(MORBEX_BUTTON_MAIN_MENU, this, IMAGE_BLANK, menuBack, menuBack,
                                       {278, 528, ImageWidthOr(menuBack, 98), ImageHeightOr(menuBack, 26)});
    mViewButton = MakeEditorButton(MORBEX_BUTTON_VIEW, this, IMAGE_MORBEX_VIEW_BUTTON,
                                   IMAGE_MORBEX_VIEW_BUTTON_HIGHLIGHT, nullptr, {65, 472, 115, 26});
    mFinishedButton = MakeEditorButton(MORBEX_BUTTON_FINISHED, this, IMAGE_MORBEX_FINISHED_BUTTON,
                                       IMAGE_MORBEX_FINISHED_BUTTON_HIGHLIGHT, nullptr,
                                       {kFinishedOnEditor.x, kFinishedOnEditor.y, kFinishedWidth, kFinishedHeight});
    mNewButton = MakeEditorButton(MORBEX_BUTTON_NEW, this, IMAGE_MORBEX_NEWZOMBIE_BUTTON,
                                  IMAGE_MORBEX_NEWZOMBIE_BUTTON_HIGHLIGHT, nullptr, {195, 395, 234, 39});
    mBackButton = MakeEditorButton(MORBEX_BUTTON_BACK, this, IMAGE_MORBEX_BACK_BUTTON,
                                   IMAGE_MORBEX_BACK_BUTTON_HIGHLIGHT, nullptr, {385, 345, 98, 26});
    mGalleryPrevButton = MakeEditorButton(MORBEX_BUTTON_GALLERY_PREV, this, IMAGE_MORBEX_PREV_BUTTON,
                                          IMAGE_MORBEX_PREV_BUTTON_HIGHLIGHT, nullptr, {120, 398, 33, 38});
    mGalleryNextButton = MakeEditorButton(MORBEX_BUTTON_GALLERY_NEXT, this, IMAGE_MORBEX_NEXT_BUTTON,
                                          IMAGE_MORBEX_NEXT_BUTTON_HIGHLIGHT, nullptr, {467, 398, 33, 38});
    mItemPrevButton = MakeEditorButton(MORBEX_BUTTON_ITEM_PREV, this, IMAGE_MORBEX_PREV_BUTTON,
                                       IMAGE_MORBEX_PREV_BUTTON_HIGHLIGHT, nullptr, {175, 372, 33, 38});
    mItemNextButton = MakeEditorButton(MORBEX_BUTTON_ITEM_NEXT, this, IMAGE_MORBEX_NEXT_BUTTON,
                                       IMAGE_MORBEX_NEXT_BUTTON_HIGHLIGHT, nullptr, {497, 372, 33, 38});
    // Starts out parked to the right of the menu. UpdateButtons has to come after the last button
    // is made, since it goes through every one of the nine pointers without a null check.
    Resize(kParkedX, 0, 800, 600);
    ResetChoices();
    UpdateButtons();
}

MorbexWidget::~MorbexWidget()
{
    // Deleting the zombie alone would skip ending its attachment and its sound, which
    // FreePreviewZombie does first.
    FreePreviewZombie();
}

std::array<NewYarvButton*, 9> MorbexWidget::Buttons() const
{
    // Plain pointers; the unique_ptr members keep ownership. AddedToManager and RemovedFromManager
    // walk this list, so a new button must be entered here, and the array size raised in the
    // header, or it is never added as a child.
    return {mMainMenuButton.get(),    mViewButton.get(),        mFinishedButton.get(),
            mNewButton.get(),         mBackButton.get(),        mGalleryPrevButton.get(),
            mGalleryNextButton.get(), mItemPrevButton.get(),    mItemNextButton.get()};
}

void MorbexWidget::AddedToManager(Tavo::WidgetManager* manager)
{
    Tavo::Widget::AddedToManager(manager);
    for (NewYarvButton* button : Buttons())
        AddWidget(button);
}

void MorbexWidget::RemovedFromManager(Tavo::WidgetManager* manager)
{
    Tavo::Widget::RemovedFromManager(manager);
    // The preview goes as well. If the widget is added again, Update makes a new zombie as soon as
    // x is below 800 and a profile exists.
    FreePreviewZombie();
    for (NewYarvButton* button : Buttons())
        RemoveWidget(button);
}

void MorbexWidget::FreePreviewZombie()
{
    // Update calls this on each update while the widget is parked, so having no zombie is the
    // common case and ends here.
    if (!mPreviewZombie)
        return;
    mPreviewZombie->DieNoLoot();
    // Attachment and sound are ended while the object still exists, because both calls read it;
    // the reset that deletes it must stay last.
    KillAttachment(mPreviewZombie->mAttachmentId);
    mPreviewZombie->StopZombieSound();
    mPreviewZombie.reset();
}

void MorbexWidget::MakePreviewZombie()
{
    // Built in a local and handed to the member at the end, so mPreviewZombie is either empty or
    // fully set up. ZeroRecord must come first, as it would wipe whatever the later steps had set.
    auto zombie = std::make_unique<Zombie>();
    Tavo::ZeroRecord(*zombie);
    ResetGameObject(*zombie);
    // The preview reads no board, even over a level that may lie under the menu.
    zombie->mBoard = nullptr;
    zombie->ZombieInitialize(0, FLAG_ZOMBIE, false, nullptr, kZombieFromWaveDisplay);
    // Clears the position that is left after initialising; DrawPreviewZombie writes the real one
    // before each draw.
    zombie->mPosX = 0.0f;
    zombie->mPosY = 0.0f;
    zombie->mX = 0;
    zombie->mY = 0;
    mPreviewZombie = std::move(zombie);
}

void MorbexWidget::Open()
{
    if (mHost->GetProfile() == nullptr)
        return;
    mCategory = 0;
    mGalleryIndex = 0;
    mItemPage = 0;
    mItemPageMax = 0;
    // A hover of -1 means nothing is under the mouse. The next MouseMove fills these in again.
    mHoverCell = mHoverSwatch = mHoverCategory = -1;
    mDeleteHover = false;
    ClampGalleryIndex();
    // UpdateButtons may run before the choices are loaded or reset, as it reads the page, the
    // category and the counts but not mChoices.
    if (GetRecordCount() > 0)
    {
        mPage = MORBEX_PAGE_GALLERY;
        UpdateButtons();
        LoadGalleryChoices();
    }
    else
    {
        mPage = MORBEX_PAGE_EDITOR;
        UpdateButtons();
        ResetChoices();
    }
    // The menu slides to -800, which brings this widget from 800 to 0. While a slide is still
    // running no second one is started, but the page state above has been reset all the same.
    if (mHost->GetSlideCounter() <= 0)
        mHost->StartSlide(-kParkedX, 0);
    if (widgetManager != nullptr)
    {
        // Focus is what brings Escape to KeyDown. Leave gives it back through FocusMenu.
        widgetManager->BringToFront(this);
        widgetManager->SetFocus(this);
    }
}

void MorbexWidget::ResetChoices()
{
    mChoices = DefaultMorbexChoices();
}

int32_t MorbexWidget::GetRecordCount() const
{
    const PlayerProfile* profile = mHost->GetProfile();
    // Counts the record list itself, not the stored mMorbexCount, which is rewritten from the list
    // after each save and delete.
    return profile != nullptr ? int32_t(profile->mMorbexRecords.size()) : 0;
}

bool MorbexWidget::CanAddRecord() const
{
    // Without a profile the count is 0, so a true result does not prove that a profile exists;
    // ButtonDepress checks for that first.
    return GetRecordCount() < PlayerProfile::kMaxMorbexRecords;
}

void MorbexWidget::ClampGalleryIndex()
{
    // With no records the index becomes 0, which is still not a valid subscript, so callers must
    // also test for an empty list. With 4 records left an index of 4 becomes 3.
    mGalleryIndex = std::clamp(mGalleryIndex, 0, std::max(0, GetRecordCount() - 1));
}

MorbexRecord MorbexWidget::BuildRecord() const
{
    // Both the drawn avatar and the saved record are encoded here, so what the player sees on the
    // finish page is what gets stored.
    return EncodeMorbexRecord(mChoices);
}

void MorbexWidget::LoadGalleryChoices()
{
    const PlayerProfile* profile = mHost->GetProfile();
    if (GetRecordCount() > 0)
    {
        // A count above 0 also proves the profile is not null, and the clamp makes the index valid
        // for the subscript on the next line.
        ClampGalleryIndex();
        DecodeMorbexRecord(profile->mMorbexRecords[size_t(mGalleryIndex)], mChoices);
    }
    else
    {
        ResetChoices();
    }
}

void MorbexWidget::SetPage(MorbexPage page)
{
    mPage = page;
    // A transition starts with the full 90 updates to go, and Update counts them down. Callers ask
    // for a transition page here and leave the switch to the page behind it to Update.
    if (page == MORBEX_PAGE_TO_FINISH || page == MORBEX_PAGE_FROM_FINISH)
    {
        mTransitionCounter = kTransitionUpdates;
    }
    else
    {
        mHoverCell = mHoverSwatch = mHoverCategory = -1;
        mDeleteHover = false;
    }
    UpdateButtons();
}

void MorbexWidget::UpdateButtons()
{
    const int32_t items = MorbexItemCounts[std::clamp(mCategory, 0, NUM_MORBEX_CATEGORIES - 1)];
    // The index of the last item page, counted from 0. Subtracting 1 before dividing keeps a list
    // that exactly fills two pages at index 1 instead of adding an empty third page.
    mItemPageMax = items > kMorbexCellsPerPage ? (items - 1) / kMorbexCellsPerPage : 0;
    mItemPage = std::clamp(mItemPage, 0, mItemPageMax);

    const int32_t count = GetRecordCount();
    const bool canAdd = CanAddRecord();
    const bool gallery = mPage == MORBEX_PAGE_GALLERY;
    const bool editor = mPage == MORBEX_PAGE_EDITOR;
    mMainMenuButton->SetVisible(true);
    // With no saved avatars there is no gallery to go back to, so the view button stays hidden.
    mViewButton->SetVisible(editor && count > 0);
    mFinishedButton->SetVisible(mPage != MORBEX_PAGE_GALLERY);
    mNewButton->SetVisible(gallery);
    mBackButton->SetVisible(mPage == MORBEX_PAGE_FINISH);
    mGalleryPrevButton->SetVisible(gallery && count >= 2 && mGalleryIndex > 0);
    mGalleryNextButton->SetVisible(gallery && count >= 2 && mGalleryIndex + 1 < count);
    // Hidden during the transitions too; Draw then paints shaded copies of the two arrows in the
    // same places.
    mItemPrevButton->SetVisible(editor && mItemPageMax > 0);
    mItemNextButton->SetVisible(editor && mItemPageMax > 0);

    mNewButton->SetDisabled(!canAdd);
    mItemPrevButton->SetDisabled(mItemPage == 0);
    mItemNextButton->SetDisabled(mItemPage == mItemPageMax);
    // At the record limit the button is disabled on the editor page, before the player goes
    // through the transition for an avatar that cannot be stored. ButtonDepress checks the limit
    // again before it saves.
    mFinishedButton->SetDisabled(editor && !canAdd);

    const int width = ImageWidthOr(IMAGE_MORBEX_FINISHED_BUTTON, kFinishedWidth);
    const int height = ImageHeightOr(IMAGE_MORBEX_FINISHED_BUTTON, kFinishedHeight);
    // During a transition neither branch applies, so the position set by MoveFinishedButton stays.
    if (editor)
        mFinishedButton->Resize(kFinishedOnEditor.x, kFinishedOnEditor.y, width, height);
    else if (mPage == MORBEX_PAGE_FINISH)
        mFinishedButton->Resize(kFinishedOnFinish.x, kFinishedOnFinish.y, width, height);
}

void MorbexWidget::MoveFinishedButton()
{
    const bool intoFinish = mPage == MORBEX_PAGE_TO_FINISH;
    const Tavo::Point from = intoFinish ? kFinishedOnEditor : kFinishedOnFinish;
    const Tavo::Point to = intoFinish ? kFinishedOnFinish : kFinishedOnEditor;
    // The counter falls from 90 to 0, so 90 is given as the start of the curve and 0 as its end.
    // At 45 the button is halfway, at x = 300 between 445 and 155.
    const int32_t newX = CurveAnimateInt(kTransitionUpdates, 0, mTransitionCounter, from.x, to.x, CURVE_LINEAR);
    const int32_t newY = CurveAnimateInt(kTransitionUpdates, 0, mTransitionCounter, from.y, to.y, CURVE_LINEAR);
    mFinishedButton->Resize(newX, newY, ImageWidthOr(IMAGE_MORBEX_FINISHED_BUTTON, kFinishedWidth),
                            ImageHeightOr(IMAGE_MORBEX_FINISHED_BUTTON, kFinishedHeight));
}

void MorbexWidget::Update()
{
    ++mUpdateCount;
    // Below 800 at least part of the widget is on screen. The preview is made on the first such
    // update and animated from the next one on.
    if (x < kParkedX)
    {
        if (mPreviewZombie)
            mPreviewZombie->Update();
        else if (mHost->GetProfile() != nullptr)
            MakePreviewZombie();
    }
    else
    {
        FreePreviewZombie();
    }

    if (mPage == MORBEX_PAGE_TO_FINISH || mPage == MORBEX_PAGE_FROM_FINISH)
    {
        // Counting down before moving means the last step runs with 0 and puts the button exactly
        // on its target, where UpdateButtons then leaves it.
        --mTransitionCounter;
        MoveFinishedButton();
        if (mTransitionCounter <= 0)
        {
            mTransitionCounter = 0;
            mPage = mPage == MORBEX_PAGE_TO_FINISH ? MORBEX_PAGE_FINISH : MORBEX_PAGE_EDITOR;
            mHoverCell = mHoverSwatch = mHoverCategory = -1;
            mDeleteHover = false;
            UpdateButtons();
        }
    }
    MarkDirty();
}

void MorbexWidget::KeyDown(int key)
{
    if (key != Tavo::kKeyEscape)
        return;
    // Escape on the finish page goes back to the editor page with the choices kept. On the
    // gallery, the editor page or a transition already running back, it leaves the editor.
    if (mPage == MORBEX_PAGE_FINISH)
    {
        mPage = MORBEX_PAGE_FROM_FINISH;
        mTransitionCounter = kTransitionUpdates;
        UpdateButtons();
    }
    else if (mPage == MORBEX_PAGE_TO_FINISH)
    {
        // Runs back from where the transition stands.
        mPage = MORBEX_PAGE_FROM_FINISH;
        // Mirrors the time left so the button does not jump. With 60 of 90 updates left a third of
        // the way is done; running back with 30 left means two thirds of the return is done, which
        // is the same spot near x = 348.
        mTransitionCounter = kTransitionUpdates - mTransitionCounter;
        UpdateButtons();
    }
    else
    {
        Leave();
    }
}

void MorbexWidget::Leave()
{
    // Unsaved choices are dropped here. The page is set directly, which also ends a running
    // transition, and the next transition sets its own counter in SetPage.
    mCategory = 0;
    mItemPage = 0;
    mHoverCell = mHoverSwatch = mHoverCategory = -1;
    mDeleteHover = false;
    mPage = GetRecordCount() > 0 ? MORBEX_PAGE_GALLERY : MORBEX_PAGE_EDITOR;
    UpdateButtons();
    ResetChoices();
    if (mHost->GetSlideCounter() <= 0)
        mHost->StartSlide(0, 0);
    mHost->FocusMenu();
}

Tavo::Rect MorbexWidget::CategoryButtonRect(int32_t category)
{
    const Tavo::Image* normal = GetMorbexCategoryButtonImage(category, false, false);
    const int height = ImageHeightOr(normal, 39);
    const int width = ImageWidthOr(normal, 104);
    // Each button overlaps the one above by 3 pixels: with a height of 39 the step is 36, so
    // category 2 stands at y = 200. In the overlap the search loops take the lower category. The
    // step is kept at 8 or more for very small images.
    return {58, 128 + category * std::max(height - 3, 8), width, height};
}

Tavo::Rect MorbexWidget::ItemCellRect(int32_t cell)
{
    const int cellWidth = ImageWidthOr(IMAGE_MORBEX_ACCESSORY_BG, 67);
    const int cellHeight = ImageHeightOr(IMAGE_MORBEX_ACCESSORY_BG, 67);
    const int column = cell % 6;
    const int row = cell / 6;
    // Six cells a row, overlapping by 4 pixels across and 1 down. With 67-pixel cells the row
    // starts at x = 75 + 91 = 166, so cell 7, column 1 of row 1, stands at (229, 203).
    return {75 + (584 - 6 * cellWidth) / 2 + column * (cellWidth - 4), 137 + row * (cellHeight - 1), cellWidth,
            cellHeight};
}

Tavo::Rect MorbexWidget::SwatchRect(int32_t swatch)
{
    const int width = ImageWidthOr(IMAGE_MORBEX_COLORPICKER, 21);
    const int height = ImageHeightOr(IMAGE_MORBEX_COLORPICKER, 20);
    // Nine swatches a row with 4 pixels between them. With a 21 by 20 image swatch 10 stands at
    // (263, 391).
    return {238 + (swatch % 9) * (width + 4), 367 + (swatch / 9) * (height + 4), width, height};
}

int32_t MorbexWidget::ItemCellCount() const
{
    const int32_t items = MorbexItemCounts[std::clamp(mCategory, 0, NUM_MORBEX_CATEGORIES - 1)];
    // A full page's worth, or what is left on the last page. Drawing, hovering and clicking share
    // this count, so they agree on which cells exist.
    return std::min(kMorbexCellsPerPage, std::max(0, items - kMorbexCellsPerPage * mItemPage));
}

int32_t MorbexWidget::ItemCellValue(int32_t cell) const
{
    const int32_t value = kMorbexCellsPerPage * mItemPage + cell;
    // The division gives the page number, so values on the first page are left as they are, while
    // those above 16 on a later page n are moved up by n. Drawing and clicking both convert
    // through here, so the stored value belongs to the picture clicked.
    return value > 16 ? value + value / kMorbexCellsPerPage : value;
}

bool MorbexWidget::HasEmptyChoiceCell() const
{
    // Skin and backdrop get no such cell, so a click cannot set their item to -1.
    return mCategory != MORBEX_CATEGORY_SKIN && mCategory != MORBEX_CATEGORY_BACKDROPS;
}

int32_t MorbexWidget::PaletteSwatchCount() const
{
    // Must follow the same cases as DrawEditorPage, or clicks would hit swatches that are not
    // drawn. A category without a chosen item has no palette.
    if (mCategory == MORBEX_CATEGORY_SKIN)
        return kNumMorbexSkinColors;
    const int32_t item = mChoices.mItems[size_t(std::clamp(mCategory, 0, NUM_MORBEX_CATEGORIES - 1))];
    if (item < 0)
        return 0;
    const MorbexColorKind kind = GetMorbexColorKind(mCategory, item);
    return kind == MORBEX_COLOR_HAIR || kind == MORBEX_COLOR_GENERAL ? kMorbexPaletteSize : 0;
}

namespace
{
bool HitsCell(const Tavo::Rect& cell, int32_t x, int32_t y)
{
    // Leaves out 9 pixels on each side, the margin DrawItemCell keeps around the picture. As
    // neighbouring cells overlap, this also keeps a point from hitting two of them.
    return x >= cell.x + 9 && x < cell.x + cell.width - 9 && y >= cell.y + 9 && y < cell.y + cell.height - 9;
}

bool Holds(const Tavo::Rect& rect, int32_t x, int32_t y)
{
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}
} // namespace

void MorbexWidget::MouseMove(int mouseX, int mouseY)
{
    mMouseX = mouseX;
    mMouseY = mouseY;
    mHoverCell = mHoverSwatch = mHoverCategory = -1;
    if (mPage == MORBEX_PAGE_GALLERY)
    {
        mDeleteHover = InDeleteArea(mouseX, mouseY);
        return;
    }
    if (mPage != MORBEX_PAGE_EDITOR)
        return;
    for (int32_t category = 0; category < NUM_MORBEX_CATEGORIES; ++category)
    {
        if (Holds(CategoryButtonRect(category), mouseX, mouseY))
        {
            mHoverCategory = category;
            break;
        }
    }
    const int32_t cells = ItemCellCount();
    for (int32_t cell = 0; cell < cells; ++cell)
    {
        if (HitsCell(ItemCellRect(cell), mouseX, mouseY))
        {
            mHoverCell = cell;
            break;
        }
    }
    // The empty-choice cell has the index just past the item cells, so mHoverCell may equal
    // ItemCellCount(). DrawEditorPage compares against the same index.
    if (mHoverCell < 0 && HasEmptyChoiceCell() && HitsCell(ItemCellRect(cells), mouseX, mouseY))
        mHoverCell = cells;
    const int32_t swatches = PaletteSwatchCount();
    for (int32_t swatch = 0; swatch < swatches; ++swatch)
    {
        if (Holds(SwatchRect(swatch), mouseX, mouseY))
        {
            mHoverSwatch = swatch;
            break;
        }
    }
}

void MorbexWidget::ClickEditorPage(int32_t clickX, int32_t clickY)
{
    for (int32_t category = 0; category < NUM_MORBEX_CATEGORIES; ++category)
    {
        if (Holds(CategoryButtonRect(category), clickX, clickY))
        {
            // A category click picks nothing else, even where the new page's cells lie under it.
            mCategory = category;
            mItemPage = 0;
            mHoverCell = mHoverSwatch = -1;
            UpdateButtons();
            return;
        }
    }
    const size_t category = size_t(mCategory);
    const int32_t cells = ItemCellCount();
    bool picked = false;
    for (int32_t cell = 0; cell < cells && !picked; ++cell)
    {
        if (!HitsCell(ItemCellRect(cell), clickX, clickY))
            continue;
        const int32_t value = ItemCellValue(cell);
        mChoices.mItems[category] = value;
        // An item without colours clears the category's colour; otherwise the colour chosen before
        // is kept for the new item.
        if (GetMorbexColorKind(mCategory, value) == MORBEX_COLOR_NONE)
            mChoices.mColors[category] = -1;
        UpdateButtons();
        picked = true;
    }
    if (!picked && HasEmptyChoiceCell() && HitsCell(ItemCellRect(cells), clickX, clickY))
    {
        mChoices.mItems[category] = -1;
        mChoices.mColors[category] = -1;
        UpdateButtons();
    }

    // Read after the pick above, so the palette is that of the item just chosen.
    const int32_t swatches = PaletteSwatchCount();
    for (int32_t swatch = 0; swatch < swatches; ++swatch)
    {
        if (!Holds(SwatchRect(swatch), clickX, clickY))
            continue;
        // Skin colours are stored as the swatch number itself, others with the first index of
        // their palette added: hair swatch 3 becomes kMorbexFirstHairColor + 3. DrawPalette finds
        // the selected swatch by the same sum.
        if (mCategory == MORBEX_CATEGORY_SKIN)
            mChoices.mColors[category] = swatch;
        else
            mChoices.mColors[category] =
                (GetMorbexColorKind(mCategory, mChoices.mItems[category]) == MORBEX_COLOR_HAIR ? kMorbexFirstHairColor
                                                                                             : kMorbexFirstGeneralColor) +
                swatch;
        break;
    }
}

void MorbexWidget::MouseUpCode(int mouseX, int mouseY, int clickCode)
{
    (void)clickCode;
    if (mHost->GetProfile() == nullptr)
        return;
    if (mPage == MORBEX_PAGE_EDITOR)
        ClickEditorPage(mouseX, mouseY);
    else if (mPage == MORBEX_PAGE_GALLERY && GetRecordCount() > 0 && InDeleteArea(mouseX, mouseY))
        DeleteSelected();
}

void MorbexWidget::DeleteSelected()
{
    const int answer = mHost->DoModalMessage(DIALOG_AVATAR_MESSAGE, "[MORBEX_DELETE_HEADER]", "[MORBEX_DELETE_BODY]",
                                             "[MORBEX_DELETE_BUTTON]", "[DIALOG_BUTTON_NO]", 1);
    // The wait ran the main loop: a closing program, or a player changed meanwhile, ends it here.
    if (mHost->IsShuttingDown() || answer != kDialogYes)
        return;
    // Fetched after the wait and not before it, since the player may have changed. The list is
    // tested and the index clamped again for the same reason, before erase uses it.
    PlayerProfile* profile = mHost->GetProfile();
    if (profile == nullptr || profile->mMorbexRecords.empty())
        return;
    ClampGalleryIndex();
    profile->mMorbexRecords.erase(profile->mMorbexRecords.begin() + mGalleryIndex);
    profile->mMorbexCount = int32_t(profile->mMorbexRecords.size());
    // Deleting the last of 3 records leaves the index at 2 with 2 records, and this moves it to 1.
    // Deleting an earlier one keeps the index, which now selects the record that followed.
    ClampGalleryIndex();
    if (!profile->mMorbexRecords.empty())
    {
        LoadGalleryChoices();
        mPage = MORBEX_PAGE_GALLERY;
    }
    else
    {
        ResetChoices();
        mPage = MORBEX_PAGE_EDITOR;
    }
    mHoverCell = mHoverSwatch = mHoverCategory = -1;
    mDeleteHover = false;
    UpdateButtons();
    mHost->SaveProfile();
}

void MorbexWidget::ShowLimitMessage()
{
    // This waits on a dialog as well, so callers must not use a profile pointer taken before it;
    // both leave their switch straight after.
    mHost->DoModalMessage(DIALOG_MESSAGE, "Morbex Limit Reached",
                          "This profile already has the maximum number of saved Morbexs.", "[DIALOG_BUTTON_OK]", "", 3);
}

void MorbexWidget::ButtonDepress(int id)
{
    PlayerProfile* profile = mHost->GetProfile();
    if (profile == nullptr)
        return;
    switch (id)
    {
    case MORBEX_BUTTON_MAIN_MENU:
        Leave();
        break;
    case MORBEX_BUTTON_VIEW:
        // Drops the unsaved choices. No record needs loading, because the gallery draws straight
        // from the records.
        ResetChoices();
        SetPage(MORBEX_PAGE_GALLERY);
        break;
    case MORBEX_BUTTON_FINISHED:
        // Finishing takes two presses: the first goes to the finish page and the second, there,
        // saves. A press during a transition matches neither page and does nothing.
        if (mPage == MORBEX_PAGE_EDITOR)
        {
            if (CanAddRecord())
                SetPage(MORBEX_PAGE_TO_FINISH);
            else
                ShowLimitMessage();
        }
        else if (mPage == MORBEX_PAGE_FINISH && CanAddRecord())
        {
            // The record must be built before ResetChoices clears what it is made from. The index
            // is set before SetPage, whose UpdateButtons reads it: after a fourth save it is 3, so
            // the next arrow is hidden and the previous one shown.
            profile->mMorbexRecords.push_back(BuildRecord());
            profile->mMorbexCount = int32_t(profile->mMorbexRecords.size());
            mGalleryIndex = profile->mMorbexCount - 1;
            profile->mMorbexEverSaved = true;
            mHost->SaveProfile();
            ResetChoices();
            mCategory = 0;
            mItemPage = 0;
            SetPage(MORBEX_PAGE_GALLERY);
        }
        break;
    case MORBEX_BUTTON_NEW:
        if (CanAddRecord())
        {
            ResetChoices();
            mCategory = 0;
            mItemPage = 0;
            SetPage(MORBEX_PAGE_EDITOR);
        }
        else
        {
            ShowLimitMessage();
        }
        break;
    case MORBEX_BUTTON_BACK:
        if (mPage == MORBEX_PAGE_FINISH)
            SetPage(MORBEX_PAGE_FROM_FINISH);
        break;
    case MORBEX_BUTTON_GALLERY_PREV:
        if (mGalleryIndex >= 1)
        {
            --mGalleryIndex;
            LoadGalleryChoices();
            UpdateButtons();
        }
        break;
    case MORBEX_BUTTON_GALLERY_NEXT:
        if (mGalleryIndex + 1 < GetRecordCount())
        {
            ++mGalleryIndex;
            LoadGalleryChoices();
            UpdateButtons();
        }
        break;
    case MORBEX_BUTTON_ITEM_PREV:
        if (mItemPage >= 1)
        {
            --mItemPage;
            // The cell under the mouse now holds another item, so the highlight waits for the next
            // mouse move.
            mHoverCell = -1;
            UpdateButtons();
        }
        break;
    case MORBEX_BUTTON_ITEM_NEXT:
        if (mItemPage < mItemPageMax)
        {
            ++mItemPage;
            mHoverCell = -1;
            UpdateButtons();
        }
        break;
    default:
        break;
    }
}
