// lcWideText: copying stretches of wide text and making them printable for reports.
#include "lcWideText.h"

#include "pfWideName.h"
#include "qkUniString.h"

#include <cstring>
#include <string>

bool lcAssignWide(qkUniString& out, const char16_t* text, uint32_t count)
{
    out = u"";
    if (count == 0)
        return true;
    if (!out.Reserve(count + 1))
        return false;
    std::memcpy(out.GetBuffer(), text, count * sizeof(char16_t));
    out.GetBuffer()[count] = 0;
    out.UpdateLength();
    return true;
}

qkString lcPrintable(const char16_t* text, uint32_t count)
{
    constexpr uint32_t kShown = 200;
    const std::u16string shown(text != nullptr ? text : u"", text != nullptr ? (count < kShown ? count : kShown) : 0);
    return qkString(pfWideToUtf8(shown.c_str()).c_str());
}
