// simRunScript: the command script of the simulation driver, a list of game commands by tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line a command: "<tick> <command> <arguments>", '#' starts a comment. The commands:
//   place <prototype> <x> <y>      a building of the town's owner at that point
//   demolish <lot>                 the owner's building at that lot of the plan (0 is the first) demolished
//   loan <amount>                  a loan on the book's terms for player 0 (a world edit)
//   district <x> <y>               player 0 buys the district cell at that point at its price (a world edit)
//   event <name> <days>            a script event that many days from now
//   speed <mode>                   the game speed, 0 (pause) to 3
//   noop <id>                      one of the commands 2, 4, 6, 7 and 10, which change nothing
//   action <lot> <order>           the town owner's order 1 to 8 to the building at that lot
//   citizen <culture> <lot>        a newcomer of the culture moves into the house at that lot
// and the town owner's world edits:
//   road <x1> <y1> <x2> <y2>       a road of type 0
//   retype <x> <y> <type>          the road segment nearest the point takes the type
//   removeroad <x> <y>             the segment nearest the point is removed
//   demolishroad <x> <y>           the segment nearest the point is demolished, at its cost
//   border <x1> <y1> <x2> <y2>     a territory border line
//   tree <prototype> <x> <y>       a tree
//   flatten <x> <y> <size>         the ground of the square levelled to its mean
//   housing <prototype> <x> <y>    a housing block of one house at the point
//   clear <x1> <y1> <x2> <y2> <w>  the trees and decorations within w of the line removed
//   remove <lot>                   the entity at that lot removed as placement clears it
//   carpet <x> <y> <size>          a ground carpet square centred on the point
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
