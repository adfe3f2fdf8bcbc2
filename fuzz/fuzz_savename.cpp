// Fuzz target of the save names: the input is UTF-16 (little-endian pairs; a first byte picks the edit-map flag
// and how much of the rest is the title of the situation being played). The encoded title and the built file
// name never hold a separator, a NUL or a ".." component, never a byte of 0x7F and up outside the folder, and
// every name without a refused character reads back the same.
#include "gmoSaveScreen.h"
#include "qkPath.h"
#include "qkString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool sound)
{
    if (!sound)
        std::abort();
}

void CheckTitle(const std::string& title)
{
    Check(!title.empty() && title != "." && title != "..");
    for (char c : title)
        Check(c != '/' && c != '\\' && c != 0 && static_cast<unsigned char>(c) < 0x7F);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool editMap = (data[0] & 1) != 0;
    std::u16string text;
    for (size_t i = 1; i + 1 < size; i += 2)
    {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0)
            break;
        text += c;
    }
    const size_t cut = text.empty() ? 0 : (data[0] >> 1) % (text.size() + 1);
    const std::u16string typed = text.substr(cut);
    const qkUniString name(typed.c_str());

    const std::string title = qkEncodeSaveFileName(name).c_str();
    CheckTitle(title);
    bool plain = true;
    for (char16_t c : typed)
        plain = plain && qkIsFileNameChar(c & 0xFFu);
    const std::u16string shown = qkDecodeSaveFileName(qkString(title.c_str())).c_str();
    if (plain && !typed.empty())
        Check(shown == typed);

    // The situation's title: the narrow low bytes of the first part.
    std::string situation;
    for (size_t i = 0; i < cut; ++i)
        situation += static_cast<char>(text[i] & 0xFF);
    situation = situation.c_str();
    qkUniString out;
    gmoSaveScreen::BuildSaveFileName(out, qkUniString(u"folder/"), qkString(situation.c_str()), name, editMap);
    const std::string path = qkToNarrow(out).c_str();
    Check(path.rfind("folder/", 0) == 0 && path.size() > 11 && path.compare(path.size() - 4, 4, ".vhs") == 0);
    CheckTitle(path.substr(7, path.size() - 11));
    return 0;
}
