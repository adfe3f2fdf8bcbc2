// simRunScript: the command script of the simulation driver, a list of game commands by tick.
#include "simRunScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A command's name and its number of arguments.
const struct
{
    const char* m_Name;
    // Parse wants exactly this many words after the name: one too few or one too many fails the
    // script.
    size_t m_Arguments;
} s_Commands[] = {{"place", 3},   {"demolish", 1},   {"loan", 1},         {"district", 2}, {"event", 2},
                  {"speed", 1},   {"noop", 1},       {"action", 2},       {"citizen", 2},  {"road", 4},
                  {"retype", 3},  {"removeroad", 2}, {"demolishroad", 2}, {"border", 4},   {"tree", 3},
                  {"flatten", 3}, {"housing", 3},    {"clear", 5},        {"remove", 1},   {"carpet", 3}};

// The commands whose first argument is a name, and those whose arguments are all whole numbers.
bool IsNamed(const std::string& command)
{
    return command == "place" || command == "event" || command == "tree" || command == "housing";
}
bool IsInteger(const std::string& command)
{
    // Commands outside this list take decimals such as 12.5, except where Parse asks for a whole
    // number in one position.
    return command == "demolish" || command == "speed" || command == "noop" || command == "action" ||
           command == "citizen" || command == "remove";
}

// The conversion stops at the first character it can't use, so the text is a number only if that
// stop is the terminating zero: "12" passes, "12x" doesn't. Empty text would stop there too, hence
// the test up front. A leading sign is accepted even for whole numbers.
bool IsNumber(const std::string& text, bool integer)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    if (integer)
        std::strtoul(text.c_str(), &end, 10);
    else
        std::strtod(text.c_str(), &end);
    return end != nullptr && *end == 0;
}

} // namespace

bool simRunScript::Parse(const std::string& text, std::string& error)
{
    // A script with a bad line runs nothing: the commands are kept only when every line was read.
    m_Commands.clear();
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string line;
    uint32_t number = 0;
    uint32_t lastTick = 0;
    while (std::getline(lines, line))
    {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // script.
        ++number;
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.resize(comment);
        std::istringstream words(line);
        std::string tick;
        // Nothing is left on a blank line or one holding only a comment.
        if (!(words >> tick))
            continue;
        Command command;
        // A line with a tick alone leaves the name empty and ends as an unknown command below.
        words >> command.m_Name;
        for (std::string word; words >> word;)
            command.m_Arguments.push_back(word);
        const std::string where = "line " + std::to_string(number) + ": ";
        // strtoul takes a minus sign and wraps the value round, so the sign is refused here. Nine
        // characters give at most 999999999, which fits in 32 bits.
        if (!IsNumber(tick, true) || tick[0] == '-' || tick.size() > 9)
        {
            error = where + "the tick \"" + tick + "\" is not a whole number";
            return false;
        }
        command.m_Tick = uint32_t(std::strtoul(tick.c_str(), nullptr, 10));
        // Equal ticks pass and keep their order in the script: 5, 5, 7 is read, 5, 3 is refused.
        if (command.m_Tick < lastTick)
        {
            error = where + "the ticks go back";
            return false;
        }
        lastTick = command.m_Tick;
        bool known = false;
        for (const auto& c : s_Commands)
            if (command.m_Name == c.m_Name)
            {
                known = true;
                if (command.m_Arguments.size() != c.m_Arguments)
                {
                    error = where + command.m_Name + " takes " + std::to_string(c.m_Arguments) + " arguments";
                    return false;
                }
            }
        if (!known)
        {
            error = where + "unknown command \"" + command.m_Name + "\"";
            return false;
        }
        // Every argument but a prototype's and an event's name is a number.
        for (size_t i = 0; i < command.m_Arguments.size(); ++i)
        {
            const bool named = IsNamed(command.m_Name) && i == 0;
            // For "retype 10.5 20 3" the point may have decimals, but the type at index 2 must be
            // whole.
            const bool integer = IsInteger(command.m_Name) || (command.m_Name == "retype" && i == 2);
            if (!named && !IsNumber(command.m_Arguments[i], integer))
            {
                error = where + "\"" + command.m_Arguments[i] + "\" is not a number";
                return false;
            }
        }
        commands.push_back(std::move(command));
    }
    m_Commands = std::move(commands);
    return true;
}

bool simRunScript::Load(const std::string& path, std::string& error)
{
    // Binary mode leaves line ends as they are; a carriage return before the newline is white
    // space to the word reading in Parse.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), error);
}
