/*
 * Edits a single line of UTF-8 text with a selection, clipboard access, one level of undo and
 * sideways scrolling. The caret, the anchor at the other end of the selection and the first
 * visible character are all byte offsets into the text, and an anchor of -1 means no selection.
 * Keys and characters go through ProcessKey, which passes printable ones on to TextInput. Both
 * change the text first, then apply the limits, and only then scroll to the caret, because
 * scrolling relies on a caret that lies within the text.
 */
#include "framework/widgets/edit_widget.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/graphics/graphics.h"
#include "framework/util/utf8.h"
#include "framework/widgets/edit_listener.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_host_access.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

namespace
{
// Letters arrive as characters or text input, never as keys.
constexpr int kKeyFirstLetter = 'A';
constexpr int kKeyLastIgnoredLetter = 'Y';
// Control characters are numbered by their letter's place in the alphabet: C is 3, V is 22, X is
// 24 and Z is 26.
constexpr char kCharCopy = 3;
constexpr char kCharPaste = 22;
constexpr char kCharCut = 24;
constexpr char kCharUndo = 26;
// The text and caret stand this far inside the field's edges.
constexpr int kTextInset = 4;
constexpr int kCaretWidth = 2;
constexpr int kBigJumpChars = 10;

bool IsContinuationByte(unsigned char byte)
{
    // Bytes after the first in a UTF-8 sequence have the form 10xxxxxx, so 0xA9 passes and 0xC3,
    // which starts a sequence, does not.
    return (byte & 0xC0) == 0x80;
}

// The position after the character at p; a malformed sequence counts as one byte.
int NextPosition(std::string_view text, int p)
{
    const int length = static_cast<int>(text.size());
    if (p >= length)
        return length;
    size_t position = static_cast<size_t>(p);
    uint32_t codePoint = 0;
    // Stepping one byte on failure keeps the loops that walk the text moving forward.
    if (!Utf8Decode(text.data(), text.size(), position, codePoint))
        return p + 1;
    return static_cast<int>(position);
}

// The start of the character before p.
int PreviousPosition(std::string_view text, int p)
{
    const int length = static_cast<int>(text.size());
    // A position past the end is treated as the end, and 0 stays 0. In the three bytes 61 C3 A9,
    // going back from 3 first lands on 2, a continuation byte, and then on 1.
    int q = std::min(p, length) - 1;
    if (q <= 0)
        return 0;
    while (q > 0 && IsContinuationByte(static_cast<unsigned char>(text[size_t(q)])))
        --q;
    return q;
}

// Where to cut the text to keep count characters, or -1 when it holds no more than that. The count
// stops at the first malformed sequence.
int CutPositionAfter(std::string_view text, int count)
{
    size_t position = 0;
    uint32_t codePoint = 0;
    for (int i = 0; i < count; ++i)
        if (!Utf8Decode(text.data(), text.size(), position, codePoint))
            return -1;
    // One more character must follow for a cut to be needed. For a, é, b with count 2 the cut is
    // at byte 3; with count 3 nothing follows and the answer is -1.
    const size_t cut = position;
    if (!Utf8Decode(text.data(), text.size(), position, codePoint))
        return -1;
    return static_cast<int>(cut);
}

} // namespace

EditWidget::EditWidget(int editId, EditListener* editListener) : id(editId), listener(editListener)
{
    colors = {Color{255, 255, 255, 255}, Color{0, 0, 0, 255}, Color{0, 0, 0, 255}, Color{0, 0, 0, 255},
              Color{255, 255, 255, 255}};
    MarkDirty();
}

// Throws away the earlier width-check fonts, so further ones have to be added after this call. The
// limit of -1 makes the font use the field's own maxPixels.
void EditWidget::SetFont(const _Font* newFont, const _Font* widthCheckFont)
{
    font.reset(newFont != nullptr ? newFont->Duplicate() : nullptr);
    widthCheckFonts.clear();
    if (widthCheckFont != nullptr)
        AddWidthCheckFont(widthCheckFont, -1);
}

// Keeps a duplicate; null is ignored. A limit of 0 or less falls back on maxPixels in
// EnforceMaxPixels.
void EditWidget::AddWidthCheckFont(const _Font* checkFont, int limit)
{
    if (checkFont != nullptr)
        widthCheckFonts.push_back(WidthCheckFont{std::unique_ptr<_Font>(checkFont->Duplicate()), limit});
}

void EditWidget::SetColors(const Colors& newColors)
{
    colors = newColors;
    MarkDirty();
}

// Leaves the whole text selected, with the caret at its end, so that the next typed character
// replaces it. The length limits are not applied here and the undo state is not touched.
void EditWidget::SetText(std::string_view newText, bool resetScroll)
{
    text = std::string(newText);
    cursor = static_cast<int>(text.size());
    anchor = 0;
    if (resetScroll)
        firstVisible = 0;
    else
        FocusCursor(true);
    MarkDirty();
}

// Accepts digits, ASCII letters, the underscore and everything above 127, so accented letters
// belong to words. A hyphen, 45, lies below '0' and separates words.
bool EditWidget::IsWordChar(int codePoint) const
{
    if (codePoint < '0')
        return false;
    if (codePoint >= ':' && codePoint <= '@')
        return false;
    if (codePoint >= '[' && codePoint <= '^')
        return false;
    if (codePoint == '`')
        return false;
    if (codePoint >= '{' && codePoint <= 127)
        return false;
    return true;
}

int EditWidget::CodePointAt(int position) const
{
    size_t at = static_cast<size_t>(position);
    uint32_t codePoint = 0;
    // A sequence that does not decode is not part of a word.
    if (!Utf8Decode(text.data(), text.size(), at, codePoint))
        return 0;
    return static_cast<int>(codePoint);
}

// Distance in pixels from the first visible character to position, negative when position is
// scrolled off to the left. It needs a font. With 40 pixels of text before the view and 100 before
// position, the result is 60.
int EditWidget::VisibleWidthTo(int position)
{
    const size_t length = text.size();
    const std::string_view all = text;
    return font->StringWidth(all.substr(0, std::min(length, size_t(position)))) -
           font->StringWidth(all.substr(0, std::min(length, size_t(firstVisible))));
}

// Finds the character boundary for a mouse position by comparing it with the middle of each
// visible character. One reaching from 10 to 18 has its middle at 14, so from atX 19 on the caret
// goes behind it. Without a font the answer is 0.
int EditWidget::GetCharAt(int atX, int)
{
    if (font == nullptr)
        return 0;
    const std::string_view all = text;
    const int length = static_cast<int>(text.size());
    const int start = std::min(firstVisible, length);
    int result = 0;
    for (int p = start; p < length;)
    {
        const int next = NextPosition(all, p);
        const int w1 = font->StringWidth(all.substr(size_t(start), size_t(p - start)));
        const int w2 = font->StringWidth(all.substr(size_t(start), size_t(next - start)));
        if (atX >= (w1 + w2) / 2 + 5)
            result = next;
        p = next;
    }
    return result;
}

// Grows a selection from the caret in both directions, leaving the anchor at the word's start and
// the caret at its end. In "two words" with the caret at 5, the anchor goes to 4 and the caret to
// 9. At the end of the text nothing is selected.
void EditWidget::SelectWord()
{
    const int length = static_cast<int>(text.size());
    if (cursor >= length)
        return;
    anchor = cursor;
    while (anchor > 0 && IsWordChar(CodePointAt(PreviousPosition(text, anchor))))
        anchor = PreviousPosition(text, anchor);
    while (cursor < length && IsWordChar(CodePointAt(cursor)))
        cursor = NextPosition(text, cursor);
}

// Scrolls until the caret is in view. A big jump moves ten characters at a time, so typing at the
// edge does not shift the text with each character.
void EditWidget::FocusCursor(bool bigJump)
{
    const int steps = bigJump ? kBigJumpChars : 1;
    while (cursor < firstVisible)
    {
        for (int i = 0; i < steps && firstVisible > 0; ++i)
            firstVisible = PreviousPosition(text, firstVisible);
        MarkDirty();
    }
    // In a field no wider than its insets the caret could never fit, and the loop below would
    // scroll all the text away.
    if (font != nullptr && width > 2 * kTextInset)
    {
        const int length = static_cast<int>(text.size());
        while (firstVisible < length && VisibleWidthTo(cursor) >= width - 2 * kTextInset)
        {
            for (int i = 0; i < steps && firstVisible < length; ++i)
                firstVisible = NextPosition(text, firstVisible);
            MarkDirty();
        }
    }
    if (font != nullptr && widgetManager != nullptr && hasFocus)
        UpdateTextInputArea();
}

// Tells the host where the caret stands, in window pixels. The callers make sure that font and
// widgetManager are set.
void EditWidget::UpdateTextInputArea()
{
    WidgetHost* host = HostOf(*this);
    const Rect& dest = widgetManager->mouseDestRect;
    const Rect& source = widgetManager->mouseSourceRect;
    if (host == nullptr || dest.width <= 0 || dest.height <= 0)
        return;
    const int caretX = std::clamp(VisibleWidthTo(cursor), 0, std::max(0, width - 2 * kTextInset));
    const Point abs = GetAbsPos();
    // Held in 64 bits so that the products below cannot overflow. With a logical width of 800
    // shown on 1600 pixels, both starting at 0, x 104 becomes 208.
    const int64_t logicalX = abs.x + kTextInset + caretX;
    const int64_t logicalY = abs.y + (height - font->GetHeight()) / 2;
    // Logical screen to window pixels, the division last.
    const Rect area{static_cast<int>((logicalX - dest.x) * source.width / dest.width + source.x),
                    static_cast<int>((logicalY - dest.y) * source.height / dest.height + source.y),
                    source.width / dest.width,
                    static_cast<int>(int64_t(font->GetHeight()) * source.height / dest.height)};
    host->SetTextInputArea(area, 0);
}

void EditWidget::MarkDirty()
{
    // With no parent there is nobody to notify, so the field only flags itself.
    if (parent == nullptr)
    {
        dirty = true;
        return;
    }
    // A see-through background needs what lies beneath drawn again.
    if (colors[EDITCOLOR_BKG].alpha != 255)
        parent->MarkDirtyFullChild(this);
    else
        parent->MarkDirtyChild(this);
}

void EditWidget::Update()
{
    Widget::Update();
    if (!hasFocus)
        return;
    // The counter must exceed the delay, so a delay of 40 toggles the caret on every 41st update.
    if (++blinkCounter > blinkDelay)
    {
        MarkDirty();
        blinkCounter = 0;
        caretShown = !caretShown;
    }
}

void EditWidget::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    // A narrower field may leave the caret outside the view.
    FocusCursor(false);
}

bool EditWidget::WantsFocus() const
{
    // Notes the focus state at the time of asking, so that MouseDown can tell a click in an
    // already focused field from one that brings the focus.
    hadFocus = hasFocus;
    return true;
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    // Restarts the blink with the caret visible, so the new focus shows at once.
    caretShown = true;
    blinkCounter = 0;
    MarkDirty();
    if (font != nullptr && widgetManager != nullptr)
        UpdateTextInputArea();
    if (WidgetHost* host = HostOf(*this))
        host->StartTextInput();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    if (WidgetHost* host = HostOf(*this))
        host->StopTextInput();
    caretShown = false;
    MarkDirty();
}

void EditWidget::KeyDown(int key)
{
    if (key >= kKeyFirstLetter && key <= kKeyLastIgnoredLetter)
        return;
    ProcessKey(key, 0);
    // The key has already been through ProcessKey before the focus moves. Shift picks the previous
    // field, and a missing neighbour leaves the focus where it is.
    if (key == kKeyTab && widgetManager != nullptr)
    {
        Widget* target = widgetManager->IsKeyDown(kKeyShift) ? tabPrev : tabNext;
        if (target != nullptr)
            widgetManager->SetFocus(target);
    }
}

void EditWidget::KeyChar(char c)
{
    ProcessKey(0, c);
}

void EditWidget::MouseEnter()
{
    ShowHostCursor(*this, CURSOR_TEXT);
}

void EditWidget::MouseLeave()
{
    ShowHostCursor(*this, CURSOR_ARROW);
}

void EditWidget::MouseDown(int mouseX, int mouseY, int, int clickCount)
{
    // The field had the focus already, so text input is started again here instead of through
    // GotFocus.
    if (hadFocus)
    {
        if (WidgetHost* host = HostOf(*this))
            host->StartTextInput();
    }
    // A plain click drops the selection; a later drag or SelectWord sets the anchor anew.
    anchor = -1;
    cursor = GetCharAt(mouseX, mouseY);
    if (clickCount > 1)
    {
        wordSelecting = true;
        SelectWord();
    }
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseDrag(int mouseX, int mouseY)
{
    // The first movement pins the anchor where the button went down. Pressed at 3 and dragged to
    // 8, the selection runs from 3 to 8.
    if (anchor == -1)
        anchor = cursor;
    cursor = GetCharAt(mouseX, mouseY);
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseUp(int mouseX, int mouseY, int, int)
{
    if (anchor == cursor)
        anchor = -1;
    // After a double click the word is looked up again at the release point, so dragging in
    // between does not widen the selection.
    if (wordSelecting)
    {
        anchor = -1;
        cursor = GetCharAt(mouseX, mouseY);
        wordSelecting = false;
        SelectWord();
    }
    MarkDirty();
}

// There is a single slot, so each save replaces the one before.
void EditWidget::SaveUndo(const EditState& state)
{
    undoText = state.text;
    undoCursor = state.cursor;
    undoAnchor = state.anchor;
}

// Requires a selection: an anchor of -1 would become a huge offset and make erase throw. The caret
// ends at the left edge, whichever way the selection was made.
void EditWidget::RemoveSelection()
{
    const int start = std::min(cursor, anchor);
    const int end = std::max(cursor, anchor);
    text.erase(size_t(start), size_t(end - start));
    cursor = start;
    anchor = -1;
}

void EditWidget::CopySelection()
{
    WidgetHost* host = HostOf(*this);
    // A demo plays back its own input; the player's clipboard is not part of it.
    if (host == nullptr || host->IsPlayingDemo())
        return;
    const int start = std::min(cursor, anchor);
    const int end = std::max(cursor, anchor);
    host->SetClipboardText(std::string_view(text).substr(size_t(start), size_t(end - start)));
}

// Filters the input into kept before touching the text, so input that is refused entirely leaves
// the selection in place. Control characters, characters of zero width in the font and those the
// listener rejects are dropped one by one, the rest still goes in. Without a font nothing can be
// checked and nothing is inserted.
void EditWidget::InsertText(std::string_view input)
{
    if (font == nullptr)
        return;
    std::string kept;
    size_t position = 0;
    while (position < input.size())
    {
        const size_t start = position;
        uint32_t codePoint = 0;
        if (!Utf8Decode(input.data(), input.size(), position, codePoint))
        {
            // Skips one byte of a malformed sequence and tries again from the next.
            position = start + 1;
            continue;
        }
        const int code = static_cast<int>(codePoint);
        if (code < ' ' || font->CharWidth(code) == 0)
            continue;
        if (listener != nullptr && !listener->AllowChar(id, code))
            continue;
        kept.append(input.substr(start, position - start));
    }
    if (kept.empty())
        return;
    if (HasSelection())
        RemoveSelection();
    text.insert(size_t(cursor), kept);
    // The caret counts bytes, so it moves by the size of the insertion and not by its number of
    // characters.
    cursor += static_cast<int>(kept.size());
    anchor = -1;
}

void EditWidget::DropLastChar()
{
    text.resize(size_t(PreviousPosition(text, static_cast<int>(text.size()))));
}

// Shortens the text from its end, even when the insertion was in the middle. With several
// width-check fonts the text has to fit the limit of each one that has a limit.
void EditWidget::EnforceMaxPixels()
{
    if (widthCheckFonts.empty())
    {
        if (maxPixels > 0 && font != nullptr)
            while (!text.empty() && font->StringWidth(text) > maxPixels)
                DropLastChar();
        return;
    }
    // With width-check fonts the field's own font is not measured.
    for (WidthCheckFont& entry : widthCheckFonts)
    {
        // An entry with limit -1 in a field with maxPixels 200 is held to 200; if neither is
        // positive the entry is skipped.
        const int limit = entry.maxPixels > 0 ? entry.maxPixels : maxPixels;
        if (limit <= 0)
            continue;
        while (!text.empty() && entry.font->StringWidth(text) > limit)
            DropLastChar();
    }
}

void EditWidget::EnforceLimits()
{
    // A negative maxChars means no limit, while 0 keeps the field empty.
    if (maxChars >= 0)
    {
        const int cut = CutPositionAfter(text, maxChars);
        if (cut >= 0)
            text.resize(size_t(cut));
    }
    EnforceMaxPixels();
    const int length = static_cast<int>(text.size());
    // Comes after all the cuts, which may have left the caret behind the new end.
    cursor = std::clamp(cursor, 0, length);
    // Cuts may leave the other end of a selection past the text.
    if (anchor > length)
        anchor = length;
}

// Takes one or more characters, whether from the system's text input or from ProcessKey. The state
// from before is compared with the one after the limits, so a character that a full field cuts off
// again makes no undo step.
void EditWidget::TextInput(std::string_view input)
{
    if (input.empty())
        return;
    const EditState old = State();
    const bool hadSelection = HasSelection();
    InsertText(input);
    EnforceLimits();
    if (State() != old)
    {
        // Typing on where the last character went continues the same undo step.
        if (hadSelection || old.cursor != lastEditPosition)
            SaveUndo(old);
        anchor = -1;
        blinkCounter = 0;
        caretShown = true;
        // Marks where the next character continues the run. After an "a" typed at 0 this is 1, so
        // a "b" typed at 1 saves nothing, and one undo removes both.
        lastEditPosition = cursor;
    }
    else
    {
        lastEditPosition = -1;
    }
    FocusCursor(true);
    MarkDirty();
}

// Handles a key or a character, the other being 0. The branches change the text, caret and flags;
// the common end applies the limits, scrolls, settles the selection and saves the undo state.
// Shift and Control alone return early, so pressing them does not disturb the selection.
void EditWidget::ProcessKey(int keyCode, char character)
{
    if (keyCode == kKeyShift || keyCode == kKeyControl)
        return;
    const bool shift = widgetManager != nullptr && widgetManager->IsKeyDown(kKeyShift);
    const bool control = widgetManager != nullptr && widgetManager->IsKeyDown(kKeyControl);
    bool clearSelection = !shift;
    bool saveUndo = false;
    // With Shift held the current caret becomes the fixed end of a selection. If the key then does
    // not move the caret, the end of this method removes the empty selection.
    if (shift && anchor == -1)
        anchor = cursor;
    const EditState old = State();
    const int length = static_cast<int>(text.size());

    if (character == kCharCopy)
    {
        if (HasSelection())
        {
            CopySelection();
            clearSelection = false;
        }
    }
    else if (character == kCharCut)
    {
        // In a demo the clipboard is left alone but the selected text is still removed.
        if (HasSelection())
        {
            CopySelection();
            RemoveSelection();
            saveUndo = true;
        }
    }
    else if (character == kCharPaste)
    {
        // Without a host or in a demo the clip stays empty and nothing is pasted. A clip of "ab",
        // a line break and "cd" inserts only "ab".
        WidgetHost* host = HostOf(*this);
        std::string clip;
        if (host != nullptr && !host->IsPlayingDemo())
            clip = host->GetClipboardText();
        // One line only.
        clip.resize(std::min(clip.size(), clip.find_first_of("\r\n")));
        if (!clip.empty())
            InsertText(clip);
        // A paste whose characters were all refused must not overwrite the saved undo state.
        saveUndo = State() != old;
    }
    else if (character == kCharUndo)
    {
        // Swapping makes a second undo bring the change back. Forgetting the last edit position
        // makes the next typed character begin a new step.
        lastEditPosition = -1;
        std::swap(text, undoText);
        std::swap(cursor, undoCursor);
        std::swap(anchor, undoAnchor);
        clearSelection = false;
    }
    else if (keyCode == kKeyLeft)
    {
        if (control)
        {
            // Crosses the gap before the caret first and then the word. In "one two" this goes
            // from 7 to 4, and from there to 0.
            while (cursor > 0 && !IsWordChar(CodePointAt(PreviousPosition(text, cursor))))
                cursor = PreviousPosition(text, cursor);
            while (cursor > 0 && IsWordChar(CodePointAt(PreviousPosition(text, cursor))))
                cursor = PreviousPosition(text, cursor);
        }
        else if (!shift && anchor != -1)
        {
            // Without Shift, a selection collapses to its left edge instead of moving the caret by
            // a character.
            cursor = std::min(cursor, anchor);
        }
        else
        {
            cursor = PreviousPosition(text, cursor);
        }
    }
    else if (keyCode == kKeyRight)
    {
        if (control)
        {
            // Crosses the word first and then the gap, so it lands on the start of the next word:
            // from 0 to 4 in "one two".
            while (cursor < length && IsWordChar(CodePointAt(cursor)))
                cursor = NextPosition(text, cursor);
            while (cursor < length && !IsWordChar(CodePointAt(cursor)))
                cursor = NextPosition(text, cursor);
        }
        else if (!shift && anchor != -1)
        {
            cursor = std::max(cursor, anchor);
        }
        else
        {
            cursor = NextPosition(text, cursor);
        }
    }
    else if (keyCode == kKeyBackspace)
    {
        if (!text.empty())
        {
            if (HasSelection())
            {
                RemoveSelection();
                saveUndo = true;
            }
            else if (cursor > 0)
            {
                const int previous = PreviousPosition(text, cursor);
                // Deleting straight on from the last edit belongs to the same undo step: a
                // backspace from 5 to 4 saves, the next one at 4 does not.
                saveUndo = cursor != lastEditPosition;
                text.erase(size_t(previous), size_t(cursor - previous));
                cursor = previous;
                lastEditPosition = previous;
                anchor = -1;
            }
        }
    }
    else if (keyCode == kKeyDelete)
    {
        if (!text.empty())
        {
            if (HasSelection())
            {
                RemoveSelection();
                saveUndo = true;
            }
            else if (cursor < length)
            {
                saveUndo = cursor != lastEditPosition;
                text.erase(size_t(cursor), size_t(NextPosition(text, cursor) - cursor));
                // The caret stays put, so repeated deletes at one place form a single step.
                lastEditPosition = cursor;
            }
        }
    }
    else if (keyCode == kKeyHome)
    {
        cursor = 0;
    }
    else if (keyCode == kKeyEnd)
    {
        cursor = length;
    }
    else if (keyCode == kKeyEnter)
    {
        if (listener != nullptr)
            listener->EditWidgetText(id, text);
    }
    else if (static_cast<signed char>(character) >= ' ')
    {
        // Bytes from 128 up are negative as signed bytes and never typed one by one.
        const std::string before = text;
        TextInput(std::string_view(&character, 1));
        // A refused character changes nothing and must not cost the user the selection.
        if (text == before)
            clearSelection = false;
    }
    else
    {
        // Keys that mean nothing to the field, such as Tab, leave the selection alone.
        clearSelection = false;
    }

    // Applies to every branch, since a paste does not check the limits itself.
    EnforceLimits();
    if (cursor != old.cursor)
    {
        blinkCounter = 0;
        caretShown = true;
    }
    FocusCursor(true);
    if (clearSelection || anchor == cursor)
        anchor = -1;
    if (saveUndo)
        SaveUndo(old);
    MarkDirty();
}

void EditWidget::Draw(Graphics* g)
{
    // A font never set is taken from the default at the first drawing; if there is none the field
    // paints nothing.
    if (font == nullptr)
        font = CopyDefaultFont(*this);
    if (font == nullptr)
        return;
    g->color = colors[EDITCOLOR_BKG];
    g->FillRect(0, 0, width, height);

    const int fontHeight = font->GetHeight();
    const int top = (height - fontHeight) / 2;
    const int baseline = top + font->GetAscent();
    // The offset is held to the text's size because substr throws when it starts beyond the end.
    const std::string_view visible = std::string_view(text).substr(std::min(text.size(), size_t(firstVisible)));
    const int textRight = std::max(0, width - 2 * kTextInset);

    // A copy, so that its clip and colour do not affect the caller's Graphics.
    Graphics plain(*g);
    plain.font = font.get();
    plain.ClipRect(kTextInset, 0, width - 2 * kTextInset, height);
    plain.color = colors[EDITCOLOR_TEXT];
    font->DrawString(&plain, kTextInset, baseline, visible, plain.color);

    // The selection, or the caret as a bar when there is none, drawn again inverted through a clip.
    const int caretX = VisibleWidthTo(cursor);
    // A hidden caret starts where it ends, which gives an empty clip. At caretX 50 the shown caret
    // covers 50 to 52 and the hidden one nothing. Clamping keeps a selection that runs out of view
    // within the text area.
    const int left = std::clamp(caretShown ? caretX : caretX + kCaretWidth, 0, textRight);
    const int right = std::clamp(HasSelection() ? VisibleWidthTo(anchor) : caretX + kCaretWidth, 0, textRight);
    Graphics marked(*g);
    marked.font = font.get();
    marked.ClipRect(std::min(left, right) + kTextInset, top, std::abs(right - left), fontHeight);
    if (hasFocus)
    {
        marked.color = colors[EDITCOLOR_HILITE];
        // The fill spans the whole field but only the clip lets it through. The text is then drawn
        // at the same place as before, so its letters line up.
        marked.FillRect(0, 0, width, height);
        marked.color = colors[EDITCOLOR_HILITE_TEXT];
    }
    else
    {
        // Without the focus the marked part is redrawn in the normal colour, so no selection
        // shows.
        marked.color = colors[EDITCOLOR_TEXT];
    }
    font->DrawString(&marked, kTextInset, baseline, visible, marked.color);

    // Drawn last, so the frame lies over the background and text.
    g->color = colors[EDITCOLOR_OUTLINE];
    g->DrawRect(0, 0, width - 1, height - 1);
}

} // namespace Tavo
