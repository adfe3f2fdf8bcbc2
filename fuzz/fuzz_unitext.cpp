// Fuzz target of the UTF-16 text files the game reads whole (curprofile.txt, skipssmsg.txt, the profile and
// localisation texts): the input is written as a file and read back, and read as photo mode's skip list. The text never
// holds a zero character, is never longer than the file's 16-bit units after its mark, and a file with the
// little-endian mark reads its units as they are.
#include "gmoCameraScreen.h"
#include "qkReadUnicodeFile.h"
#include "qkUniString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Check(bool sound)
{
    if (!sound)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "fuzz_unitext_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    qkUniString text;
    Check(qkReadUnicodeFile(text, path.c_str()));
    // The skip list: no line keeps a line feed, and the lines hold no more than the text.
    size_t listed = 0;
    for (const qkUniString& line : gmoCameraScreen::ReadSkipList(path.c_str()))
    {
        for (uint32_t i = 0; i < line.GetLength(); ++i)
            Check(line[i] != u'\n');
        listed += line.GetLength();
    }
    Check(listed <= text.GetLength());
    std::remove(path.c_str());
    const bool marked = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    const size_t units = (size - (marked ? 2 : 0)) / 2;
    Check(text.GetLength() <= units);
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        Check(text[i] != 0);
    if (marked && data[0] == 0xFF)
        for (uint32_t i = 0; i < text.GetLength(); ++i)
            Check(text[i] == static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8)));
    // Lines: splitting at line feeds loses no character.
    size_t kept = 0;
    std::u16string line;
    for (uint32_t i = 0; i < text.GetLength(); ++i)
    {
        if (text[i] == u'\n')
        {
            kept += line.size() + 1;
            line.clear();
        }
        else
            line += text[i];
    }
    Check(kept + line.size() == text.GetLength());
    return 0;
}
