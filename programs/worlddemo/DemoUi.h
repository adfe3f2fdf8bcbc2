// DemoUi: worlddemo's --ui option, which plays interface commands by widget name at the frames they name.
#pragma once

#include <string>
#include <vector>

// A command file holds one command a line, "FRAME COMMAND [ARGUMENT]": "state N" sets the game state, "hover
// NAME" puts the pointer on the middle of a widget, "click NAME" clicks it with the left button ("right-click NAME"
// with the right one), "key N" presses and releases a key for the widgets, "key-down N" and "key-up N" press and let go
// a key of the keyboard by its virtual key (held in between, as the game's key state reads it), "type TEXT" gives the
// focused widget the characters of the rest of the line, "char N" one character by its code, "expect-visible NAME" and
// "expect-hidden NAME" check what a player sees, "expect-text NAME TEXT" a widget's text, "expect-count
// roads|entities|placement|medal|state|money|districts|cells|population N" the road segments, the world's entities, the
// placement mode, the scoring's next medal, the game state, the local player's money or the districts it owns; "look-at
// X Y" points the camera at a place of the map; "city block" prints the city's block as a save writes it (size,
// checksum, day and citizens); "script ForceCityHallConstruction" makes the scenario's call (the city hall to be
// placed first). Blank lines and lines starting with ';' are skipped. Each command's outcome is printed.
class DemoUi
{
public:
    // False, with a message, when the file cannot be read or a line is not a command.
    bool Load(const std::string& path);
    // The commands of that frame, before the frame runs; false when one of them failed.
    bool Play(int frame);
    bool IsEmpty() const { return m_Commands.empty(); }
    // Whether the commands press keys of the keyboard, which the window must have the focus for.
    bool HoldsKeys() const;

private:
    struct Command
    {
        int m_Frame;
        std::string m_Verb;
        std::string m_Name;
        std::string m_Text;
    };
    bool ExpectCount(int frame, const Command& command) const;
    std::vector<Command> m_Commands;
};
