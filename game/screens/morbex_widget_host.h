#pragma once

#include <cstdint>
#include <string>

class PlayerProfile;

// What the avatar editor asks of the application and of the main menu it belongs to: the player
// and the writing of their file, texts, the modal messages, and the menu's slide and focus. Main
// thread only.
class MorbexWidgetHost
{
public:
    virtual ~MorbexWidgetHost() = default;

    // Null when there is no current player.
    virtual PlayerProfile* GetProfile() const = 0;
    // Writes the current player's progress file.
    virtual void SaveProfile() = 0;
    // The text of the application's string map, or the default.
    virtual std::string GetString(const std::string& key, const std::string& defaultText) const = 0;
    // A modal message that runs the main loop until it is answered: 1000 yes, 1001 no, 0 closed.
    virtual int DoModalMessage(int dialogId, const std::string& header, const std::string& lines,
                               const std::string& yesLabel, const std::string& noLabel, int buttonMode) = 0;
    // The program is closing: a handler that waited for a message goes no further.
    virtual bool IsShuttingDown() const = 0;

    // Updates left of the menu's running slide; 0 or less while it stands still.
    virtual int32_t GetSlideCounter() const = 0;
    // Starts the menu's slide from where it stands to the target; the editor is carried 800 pixels
    // to its right.
    virtual void StartSlide(int32_t targetX, int32_t targetY) = 0;
    // Hands the keyboard focus back to the menu.
    virtual void FocusMenu() = 0;
};
