// amDescription: the text descriptions that assetmake reads, as lines of words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line of a description: its number in the file, its keyword and the words after it.
struct amLine
{
    int m_Number = 0;
    std::string m_Keyword;
    std::vector<std::string> m_Words;
};

// The lines of a description file, blank lines and '#' comments left out; reads numbers from them and keeps
// the first error ("<file>:<line>: <message>").
class amDescription
{
public:
    bool Read(const char* path);
    const std::vector<amLine>& GetLines() const { return m_Lines; }

    // The words of the line from the first given as numbers; false (with the error kept) when a word is not one
    // or the count differs from the one asked (0: any count).
    bool Floats(const amLine& line, size_t count, std::vector<float>& out);
    bool Unsigned(const amLine& line, size_t count, std::vector<uint32_t>& out);
    // Keeps an error about the line.
    bool Fail(const amLine& line, const char* message);
    const std::string& GetError() const { return m_Error; }

private:
    std::string m_Path;
    std::vector<amLine> m_Lines;
    std::string m_Error;
};

// The usual run of a subcommand: help, arguments DESCRIPTION OUTPUT, the description read.
int amRun(int argc, char** argv, const char* kind, const char* keywords,
          int (*write)(amDescription& description, const char* output));
