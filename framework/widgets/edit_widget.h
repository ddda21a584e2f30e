#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/graphics/color.h"
#include "framework/widgets/widget.h"

namespace Tavo
{

class EditListener;

// Indices into EditWidget::colors.
enum EditColor : int
{
    EDITCOLOR_BKG = 0,
    EDITCOLOR_OUTLINE = 1,
    EDITCOLOR_TEXT = 2,
    EDITCOLOR_HILITE = 3,
    EDITCOLOR_HILITE_TEXT = 4,
    EDITCOLOR_COUNT = 5,
};

// The one-line text field: UTF-8 text with a cursor, a selection, horizontal scrolling, a blinking
// caret and one step of undo. Every position is a byte index on the first byte of a character.
class EditWidget : public Widget
{
public:
    using Colors = std::array<Color, EDITCOLOR_COUNT>;

    // A font whose measure of the text limits its width.
    struct WidthCheckFont
    {
        std::unique_ptr<_Font> font;
        // Not above 0: the field's maxPixels.
        int maxPixels;
    };

    EditWidget(int id, EditListener* listener);

    // The keyboard editor: keyCode with character 0 from KeyDown, key code 0 with a character from
    // KeyChar.
    virtual void ProcessKey(int keyCode, char character);
    // Selects the word around the cursor.
    virtual void SelectWord();
    // Keeps copies; the width-check list is replaced by widthCheckFont alone, when given.
    virtual void SetFont(const _Font* newFont, const _Font* widthCheckFont = nullptr);
    virtual void SetColors(const Colors& newColors);
    // The whole new text ends up selected.
    virtual void SetText(std::string_view newText, bool resetScroll = true);
    // Digits, letters, the underscore and everything from 128 up.
    virtual bool IsWordChar(int codePoint) const;
    // The position nearest to x in widget coordinates; y is not used.
    virtual int GetCharAt(int atX, int atY);
    // Scrolls so that the cursor is visible, by up to ten characters at a time with bigJump.
    virtual void FocusCursor(bool bigJump);

    void AddWidthCheckFont(const _Font* checkFont, int limit);
    bool HasSelection() const { return anchor != -1 && anchor != cursor; }

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    bool WantsFocus() const override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char c) override;
    void TextInput(std::string_view input) override;
    void KeyDown(int key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseDrag(int mouseX, int mouseY) override;

    int id;
    std::string text;
    std::unique_ptr<_Font> font;
    Colors colors;
    std::vector<WidthCheckFont> widthCheckFonts;
    // Not owned; may be null.
    EditListener* listener;
    bool caretShown = false;
    // A double-click selection is under way.
    bool wordSelecting = false;
    // Whether the field already had the focus when the current press began; WantsFocus, asked
    // just before the press gives the focus, notes it.
    mutable bool hadFocus = false;
    int cursor = 0;
    // The other end of the selection, -1 for none.
    int anchor = -1;
    int blinkCounter = 0;
    // Updates per caret phase.
    int blinkDelay = 40;
    // Horizontal scroll: the first character drawn.
    int firstVisible = 0;
    // -1: no limit.
    int maxChars = -1;
    // Not above 0: no limit.
    int maxPixels = -1;
    std::string undoText;
    int undoCursor = 0;
    int undoAnchor = 0;
    // Where the last typed or deleted character left the cursor; editing on from there continues
    // the same undo step.
    int lastEditPosition = -1;

private:
    struct EditState
    {
        std::string text;
        int cursor;
        int anchor;

        bool operator==(const EditState&) const = default;
    };

    EditState State() const { return EditState{text, cursor, anchor}; }
    void SaveUndo(const EditState& state);
    // Replaces the selection, or inserts at the cursor, with the characters of input the font can
    // draw and the listener allows.
    void InsertText(std::string_view input);
    void RemoveSelection();
    void CopySelection();
    // Applies the character and pixel limits and clamps the cursor and anchor to the text.
    void EnforceLimits();
    void EnforceMaxPixels();
    void DropLastChar();
    // x of position relative to the first visible character.
    int VisibleWidthTo(int position);
    void UpdateTextInputArea();
    int CodePointAt(int position) const;
};

} // namespace Tavo
