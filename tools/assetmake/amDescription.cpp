// amDescription: reading the description's lines and numbers, and the common run of a subcommand.
#include "amDescription.h"

#include "qkProgramUsage.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Reads a text description into keyword lines, converts their words to numbers and runs a
// subcommand around them. Read fills the lines, a subcommand's write function walks them through
// Floats and Unsigned, and every failure leaves its message in m_Error, which amRun reports.
bool amDescription::Read(const char* path)
{
    m_Path = path;
    std::ifstream in(path);
    if (!in)
    {
        m_Error = std::string(path) + ": cannot be read";
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text))
    {
        // Counted before blank and comment lines are skipped, so messages give the line number in
        // the file itself.
        ++number;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::istringstream words(text);
        amLine line;
        line.m_Number = number;
        // A blank line fails the extraction, so m_Keyword[0] is not looked at. A '#' opens a
        // comment only at the start of the first word; later in a line it is part of an ordinary
        // word.
        if (!(words >> line.m_Keyword) || line.m_Keyword[0] == '#')
            continue;
        std::string word;
        while (words >> word)
            line.m_Words.push_back(word);
        m_Lines.push_back(line);
    }
    return true;
}

// Keeps the first message only, and always returns false so that a check can end in "||
// Fail(...)".
bool amDescription::Fail(const amLine& line, const char* message)
{
    if (m_Error.empty())
        m_Error = m_Path + ":" + std::to_string(line.m_Number) + ": " + message;
    return false;
}

bool amDescription::Floats(const amLine& line, size_t count, std::vector<float>& out)
{
    // A count of 0 accepts any number of words, even none.
    out.clear();
    if (count != 0 && line.m_Words.size() != count)
        return Fail(line, ("\"" + line.m_Keyword + "\" takes " + std::to_string(count) + " numbers").c_str());
    for (const std::string& word : line.m_Words)
    {
        char* end = nullptr;
        errno = 0;
        const float value = std::strtof(word.c_str(), &end);
        // The whole word must be used up and in range: "1.5x" stops at the x, and "1e50" sets
        // errno because it overflows a float.
        if (end == word.c_str() || *end != 0 || errno != 0)
            return Fail(line, ("\"" + word + "\" is not a number").c_str());
        out.push_back(value);
    }
    return true;
}

bool amDescription::Unsigned(const amLine& line, size_t count, std::vector<uint32_t>& out)
{
    out.clear();
    if (count != 0 && line.m_Words.size() != count)
        return Fail(line, ("\"" + line.m_Keyword + "\" takes " + std::to_string(count) + " numbers").c_str());
    for (const std::string& word : line.m_Words)
    {
        char* end = nullptr;
        errno = 0;
        // Base 0 takes the prefixes of C: "0x10" is 16 and "010" is 8.
        const unsigned long value = std::strtoul(word.c_str(), &end, 0);
        // strtoul accepts a minus sign and wraps the value, hence the test of the first character.
        // The upper limit matters where unsigned long has 64 bits.
        if (end == word.c_str() || *end != 0 || errno != 0 || value > 0xFFFFFFFFul || word[0] == '-')
            return Fail(line, ("\"" + word + "\" is not an unsigned number").c_str());
        out.push_back(uint32_t(value));
    }
    return true;
}

// Here argv[0] is already the first argument, not a program name, and argv - 1 must be a valid
// element.
int amRun(int argc, char** argv, const char* kind, const char* keywords,
          int (*write)(amDescription& description, const char* output))
{
    const std::string name = std::string("assetmake ") + kind;
    const std::string usage = "usage: " + name + " DESCRIPTION OUTPUT\n" + keywords;
    const qkProgramUsage program(name.c_str(), usage.c_str());
    // The kind's own name stands before the arguments, where the check of a request for help starts.
    if (qkProgramUsage::AsksForHelp(argc + 1, argv - 1))
        return program.Help();
    if (argc != 2)
        return program.Wrong();
    amDescription description;
    if (!description.Read(argv[0]))
        return program.Fail("%s", description.GetError().c_str());
    const int result = write(description, argv[1]);
    // An empty error means the description was accepted and the writing itself failed.
    if (result != qkEXIT_DONE)
        return program.Fail("%s", description.GetError().empty() ? "the file could not be written"
                                                                 : description.GetError().c_str());
    return qkEXIT_DONE;
}
