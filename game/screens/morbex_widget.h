#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/graphics/rect.h"
#include "framework/widgets/button_listener.h"
#include "framework/widgets/widget.h"
#include "game/player/morbex_record.h"

class MorbexWidgetHost;
class NewYarvButton;
struct Zombie;

enum MorbexPage : int32_t
{
    MORBEX_PAGE_GALLERY = 0,
    MORBEX_PAGE_EDITOR = 1,
    MORBEX_PAGE_FINISH = 2,
    // The 90-update transitions between the editor page and the finish page.
    MORBEX_PAGE_TO_FINISH = 3,
    MORBEX_PAGE_FROM_FINISH = 4,
};

enum MorbexButtonId : int32_t
{
    MORBEX_BUTTON_MAIN_MENU = 300,
    MORBEX_BUTTON_VIEW = 301,
    MORBEX_BUTTON_FINISHED = 302,
    MORBEX_BUTTON_NEW = 303,
    MORBEX_BUTTON_BACK = 304,
    MORBEX_BUTTON_GALLERY_PREV = 305,
    MORBEX_BUTTON_GALLERY_NEXT = 306,
    MORBEX_BUTTON_ITEM_PREV = 307,
    MORBEX_BUTTON_ITEM_NEXT = 308,
};

namespace Tavo
{
class Image;
}

// The avatar editor: a full-screen widget that belongs to the main menu and is parked just right of
// it (x = 800); the menu's slide carries both. It shows the player's saved avatars three at a time,
// the editor pages with their categories, items and palettes, a finish page, and a preview zombie
// wearing the avatar shown. Saving and deleting write the player's file at once.
class MorbexWidget : public Tavo::Widget, public Tavo::ButtonListener
{
public:
    static constexpr int32_t kTransitionUpdates = 90;
    static constexpr int32_t kSlideUpdates = 75;
    static constexpr int32_t kParkedX = 800;

    explicit MorbexWidget(std::unique_ptr<MorbexWidgetHost> host);
    ~MorbexWidget() override;

    // Shows the editor: the gallery when the player has avatars, else an empty editor page, and
    // starts the menu's slide unless one runs.
    void Open();

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void KeyDown(int key) override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseUpCode(int mouseX, int mouseY, int clickCode) override;
    void ButtonDepress(int id) override;

    void ResetChoices();
    int32_t GetRecordCount() const;
    bool CanAddRecord() const;
    void ClampGalleryIndex();
    MorbexRecord BuildRecord() const;
    void LoadGalleryChoices();
    void SetPage(MorbexPage page);
    void UpdateButtons();

    // Geometry of the editor page, in the editor's own coordinates.
    static Tavo::Rect CategoryButtonRect(int32_t category);
    static Tavo::Rect ItemCellRect(int32_t cell);
    static Tavo::Rect SwatchRect(int32_t swatch);
    // Cells of item values on the current item page (the empty-choice cell comes after them).
    int32_t ItemCellCount() const;
    int32_t ItemCellValue(int32_t cell) const;
    bool HasEmptyChoiceCell() const;
    // Swatches of the palette shown for the current category and choice; 0 when none.
    int32_t PaletteSwatchCount() const;

    std::unique_ptr<MorbexWidgetHost> mHost;
    MorbexPage mPage = MORBEX_PAGE_EDITOR;
    int32_t mCategory = 0;
    int32_t mGalleryIndex = 0;
    int32_t mItemPage = 0;
    int32_t mItemPageMax = 0;
    int32_t mMouseX = -1;
    int32_t mMouseY = -1;
    int32_t mHoverCell = -1;
    int32_t mHoverSwatch = -1;
    int32_t mHoverCategory = -1;
    bool mDeleteHover = false;
    int32_t mTransitionCounter = 0;
    int32_t mUpdateCount = 0;
    MorbexChoices mChoices;
    std::unique_ptr<NewYarvButton> mMainMenuButton;
    std::unique_ptr<NewYarvButton> mViewButton;
    std::unique_ptr<NewYarvButton> mFinishedButton;
    std::unique_ptr<NewYarvButton> mNewButton;
    std::unique_ptr<NewYarvButton> mBackButton;
    std::unique_ptr<NewYarvButton> mGalleryPrevButton;
    std::unique_ptr<NewYarvButton> mGalleryNextButton;
    std::unique_ptr<NewYarvButton> mItemPrevButton;
    std::unique_ptr<NewYarvButton> mItemNextButton;
    // Stands on no board; exists only while the editor is at least partly on screen.
    std::unique_ptr<Zombie> mPreviewZombie;

private:
    std::array<NewYarvButton*, 9> Buttons() const;
    void Leave();
    void DeleteSelected();
    void ShowLimitMessage();
    void FreePreviewZombie();
    void MakePreviewZombie();
    void ClickEditorPage(int32_t x, int32_t y);
    void MoveFinishedButton();

    void DrawPreviewZombie(Tavo::Graphics* g);
    void DrawGallery(Tavo::Graphics* g);
    void DrawEditorPage(Tavo::Graphics* g);
    void DrawItemCell(Tavo::Graphics* g, int32_t cell, int32_t value);
    void DrawFinishPage(Tavo::Graphics* g);
    void DrawPalette(Tavo::Graphics* g, int32_t firstColor, int32_t count, int32_t selectedColor);
};

// The category button image: selected gives the highlight, hovered the over image where there is
// one, else the normal image. The category is clamped to 0..8.
Tavo::Image* GetMorbexCategoryButtonImage(int32_t category, bool selected, bool hovered);
