// vhTextShape: checks that a text has a given shape (digits, letters, fixed characters), without std::regex.
#pragma once

#include <cstddef>
#include <string>

// True when the text starting at the position has the shape: in the shape '#' stands for a digit, 'A' for
// an upper-case letter, 'a' for a lower-case letter, '~' for a space or a digit; every other character
// stands for itself. Dates, clock times and counters in program output are checked this way.
inline bool vhFitsShape(const std::string& text, const std::string& shape, std::size_t position = 0)
{
    if (position > text.size() || text.size() - position < shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
    {
        const char c = text[position + i];
        bool fits = false;
        switch (shape[i])
        {
        case '#':
            fits = c >= '0' && c <= '9';
            break;
        case 'A':
            fits = c >= 'A' && c <= 'Z';
            break;
        case 'a':
            fits = c >= 'a' && c <= 'z';
            break;
        case '~':
            fits = c == ' ' || (c >= '0' && c <= '9');
            break;
        default:
            fits = c == shape[i];
            break;
        }
        if (!fits)
            return false;
    }
    return true;
}

// The number of digits at the position (0 when none).
inline std::size_t vhCountDigits(const std::string& text, std::size_t position)
{
    std::size_t count = 0;
    while (position + count < text.size() && text[position + count] >= '0' && text[position + count] <= '9')
        ++count;
    return count;
}
