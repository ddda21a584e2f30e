#pragma once

#include <memory>
#include <string>

#include "framework/widgets/dialog.h"
#include "game/screens/reanimation_widget.h"
#include "game/screens/yarv_stone_button.h"

class GameDialogHost;

// The base of every game dialog: a stone frame tiled from image pieces under a header plate, gold
// texts in the game's fonts and stone buttons along the bottom edge (the yes button 1000, the no
// button 1001), with one animation widget as a child. Button mode 0 makes no buttons, 1 yes and no,
// 2 OK and cancel, 3 one button labelled with the footer.
class YarvDialog : public Tavo::Dialog
{
public:
    YarvDialog(GameDialogHost* host, int dialogId, bool isModal, const std::string& headerText, const std::string& linesText,
               const std::string& footerText, int mode);
    ~YarvDialog() override;

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyDown(int key) override;

    // The stone buttons ignore releases until the dialog has run more than delay updates; keys
    // are never delayed.
    virtual void DisableButtonsFor(int delay);
    virtual void PlayDialogSound();

    void ButtonPress(int buttonId) override;
    void ButtonDepress(int buttonId) override;

    // Sizes the dialog for its texts plus the extra room a derived dialog needs, in whole frame
    // tiles, and lays it out at its current position.
    void CalcSize(int extraWidth, int extraHeight);
    // Moves the dialog to the middle of the 800 by 600 screen, keeping its size.
    void CenterOnScreen();
    // Where Draw writes the body text, in the dialog's own coordinates: below the header, centred
    // in the room above the buttons when mCenterLines is set, as tall as the wrapped lines.
    Tavo::Rect LinesRect() const;

    // Null in a dialog made without the application: it plays no sounds and changes no cursor.
    GameDialogHost* mDialogHost;
    // Updates after creation during which the stone buttons do not react; -1 none.
    int mButtonDelay = -1;
    std::unique_ptr<ReanimationWidget> mReanimationWidget;
    // Cleared by derived dialogs that paint everything themselves.
    bool mDrawFrame = true;
    std::unique_ptr<YarvStoneButton> mYesButton;
    std::unique_ptr<YarvStoneButton> mNoButton;
    // The frame uses the tall bottom pieces and the buttons sit 5 pixels lower.
    bool mTallBottom = false;
    // The body is centred vertically in the space above the buttons.
    bool mCenterLines = true;

protected:
    // The destructor's work, run by every derived dialog's destructor: the buttons and the
    // animation widget go before the rest of the dialog.
    void Cleanup();

private:
    // Answers as the button of that id would, without the button delay.
    void Answer(int buttonId);
    bool ButtonsDelayed() const;
    // The width the body text wraps to in a dialog of that width.
    int BodyWidth(int dialogWidth) const;
    // The height the body text takes when wrapped in a dialog of that width.
    int LinesHeight(int dialogWidth) const;
    // The top of the header text's line box, below the header band; the body starts below it.
    int HeaderTop() const;
    // The top of the body text at the dialog's current size.
    int LinesTop() const;
};
