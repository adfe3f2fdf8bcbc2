// genModuleEvent: reading the binding file into bindings, line by line.
#include "coTools.h"
#include "genEventEvt.h"
#include "genModuleEvent.h"
#include "qiKeyTranslator.h"
#include "qkReportError.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads key and mouse bindings from text and hands them to BindKey and BindAction. The file's text
// loses its UTF-8 mark and its comments, is cut into trimmed lines, and each line that is not
// blank is split into words. The event word decides how the rest is read: a key event takes a key
// and then a modifier, another event only a modifier. A bad line is skipped without stopping the
// following ones, and a later line replaces an earlier one for the same event, key and modifier.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text with every "//" comment cut up to, not including, the end of its line.
std::string RemoveComments(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        // A single slash is kept as text, but a double one cuts even inside a word: "a//b" leaves
        // "a".
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            // The newline is left for the outer loop to copy; swallowing it would join the next
            // binding to this line.
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

} // namespace

uint8_t genModuleEvent::FindKeyByName(const char* name) const
{
    return m_KeyNames->FindKeyByName(name);
}

// True means only that the text was read: lines refused on the way are reported but do not change
// the result.
bool genModuleEvent::ReadBindingFile(const qkString& path)
{
    qkString text;
    if (!coReadTextFile(text, path))
    {
        qkREPORT(qkERR_FAILED, "Can't read %s", path.c_str());
        return false;
    }
    ReadBindingText(text, path.c_str());
    return true;
}

void genModuleEvent::ReadBindingText(const qkString& text, const char* fileName)
{
    std::string_view whole(text.c_str(), text.GetLength());
    // A UTF-8 file may begin with its mark (UTF-16 files are decoded when read).
    if (whole.substr(0, 3) == "\xEF\xBB\xBF")
        whole.remove_prefix(3);
    // Comments go before the split, so a line holding only a comment becomes blank and raises no
    // syntax error.
    const std::string cleaned = RemoveComments(whole);
    size_t start = 0;
    while (start < cleaned.size())
    {
        size_t end = cleaned.find('\n', start);
        if (end == std::string::npos)
            end = cleaned.size();
        // Trailing blanks include the carriage return, so files with Windows line ends give the
        // same lines.
        size_t last = end;
        while (last > start && IsBlank(cleaned[last - 1]))
            --last;
        bool blank = true;
        for (size_t i = start; i < last && blank; ++i)
            blank = cleaned[i] == ' ' || cleaned[i] == '\t';
        if (!blank)
        {
            qkString line;
            line.Assign(std::string(cleaned, start, last - start).c_str());
            ReadBindingLine(line, fileName != nullptr ? fileName : "");
        }
        // Without a final newline this goes one past the end, which ends the loop.
        start = end + 1;
    }
}

void genModuleEvent::ReadBindingLine(const qkString& line, const char* fileName)
{
    // Words are separated by runs of blanks, so an action name cannot contain a space; words
    // beyond those read below are ignored.
    std::vector<std::string> words;
    const std::string_view text(line.c_str(), line.GetLength());
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const size_t first = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i > first)
            words.emplace_back(text.substr(first, i - first));
    }
    if (words.size() < 2)
    {
        qkREPORT(qkERR_FAILED, "Erreur de syntaxe dans le fichier %s à la ligne %s", fileName, line.c_str());
        return;
    }
    const int32_t event = genEventEvt::DecodeEventName(words[1].c_str());
    if (event >= EVENT_KEYREPEAT && event <= EVENT_KEYDOWN)
    {
        // A key event needs its key as third word; without it there is no slot to choose.
        if (words.size() < 3)
        {
            qkREPORT(qkERR_FAILED, "Erreur de syntaxe dans le fichier %s à la ligne %s", fileName, line.c_str());
            return;
        }
        const uint8_t key = FindKeyByName(words[2].c_str());
        const int32_t modifier =
            words.size() > 3 ? genEventEvt::DecodeModifName(words[3].c_str()) : int32_t(MODIFIER_NONE);
        // An unknown key name binds nothing (it would otherwise take the slot of key 255).
        if (key == KEY_UNKNOWN)
        {
            qkREPORT(qkERR_FAILED, "%s Is An Unknown KeyName In genModuleEvent::ReadBindingFile", words[2].c_str());
            return;
        }
        BindKey(words[0].c_str(), key, event, modifier);
        return;
    }
    // With no key word, the modifier moves up to third place; left out, it means no modifier.
    const int32_t modifier = words.size() > 2 ? genEventEvt::DecodeModifName(words[2].c_str()) : int32_t(MODIFIER_NONE);
    // An unknown event (28) binds nothing.
    BindAction(words[0].c_str(), event, modifier);
}
