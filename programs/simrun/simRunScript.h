// simRunScript: the command script of the simulation driver, a list of game commands by tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line a command: "<tick> <command> <arguments>", '#' starts a comment. The commands:
//   place <prototype> <x> <y>      a building of player 0 at that point
//   demolish <lot>                 the building placed at that lot of the plan (0 is the first)
//   loan <amount>                  a loan on the book's terms for player 0
//   district <x> <y>               player 0 buys the district cell at that point
//   event <name> <days>            a script event that many days from now
// A command runs before the step of its tick (tick 1 is the first step).
class simRunScript
{
public:
    struct Command
    {
        uint32_t m_Tick = 0;
        std::string m_Name;
        std::vector<std::string> m_Arguments;
    };

    // False with a message naming the line for an unknown command, a missing argument or ticks out of order;
    // then the script holds no command.
    bool Parse(const std::string& text, std::string& error);
    bool Load(const std::string& path, std::string& error);
    const std::vector<Command>& GetCommands() const { return m_Commands; }

private:
    std::vector<Command> m_Commands;
};
