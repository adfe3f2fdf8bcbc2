// qscProjectLines: reading a project file's script paths for the development tools.
#include "qscProjectLines.h"

#include <fstream>
#include <string>

// Appends the cleaned lines of a project file to files, keeping what the list already held. The
// listed paths are not checked, so a missing script still gives true.
bool qscReadProjectLines(const char* path, qkVString& files)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty())
            continue;
        for (char& c : line)
            if (c == '\\')
                c = '/';
        files.emplace_back(line.c_str());
    }
    return true;
}
