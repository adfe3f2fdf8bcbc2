// qscWrapSupport: reading leading numbers of script strings.
#include "qscWrapSupport.h"

#include "qkCLocale.h"

#include <cstdlib>
#include <string>

float qscLeadingFloat(const char* text)
{
    if (text == nullptr)
        return 0.0f;
    // The fixed locale keeps '.' as the decimal point whatever the process locale is: "1.5abc"
    // gives 1.5, and text without a leading number gives 0.
    return static_cast<float>(strtod_l(text, nullptr, qkCLocale()));
}

float qscLeadingFloat(const char16_t* text)
{
    if (text == nullptr)
        return 0.0f;
    std::string narrow;
    // Characters below 0x80 fit one char unchanged.
    for (; *text != 0 && *text < 0x80; ++text)
        narrow.push_back(static_cast<char>(*text));
    return qscLeadingFloat(narrow.c_str());
}
