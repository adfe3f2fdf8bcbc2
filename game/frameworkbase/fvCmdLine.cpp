// fvCmdLine: the game program's command-line tokenizer: the character stream, words, quoted values, options.
#include "fvCmdLine.h"

#include <cctype>
#include <cstring>

namespace {

struct CmdLineState
{
    int m_Argc = 0;
    const char* const* m_Argv = nullptr;
    const char* m_Single = nullptr;
    const char* m_Short = "";
    const char* const* m_Long = nullptr;
    // Position: the argument (m_Argc while inside the single string) and the character in it.
    int m_Arg = 0;
    size_t m_Pos = 0;
    char m_Current = 0;
    char m_Previous = 0;
    bool m_More = false;
    char m_Token[fvCMDLINE_TOKEN_MAX + 1] = {};
    int8_t m_Code = 0;
    bool m_TakesValue = false;
    int m_Result = 0;
};

CmdLineState s_State;

// The character at the position, or the end of the input.
void Load()
{
    CmdLineState& s = s_State;
    if (s.m_Arg < s.m_Argc)
    {
        const char* arg = s.m_Argv[s.m_Arg] != nullptr ? s.m_Argv[s.m_Arg] : "";
        s.m_Current = arg[s.m_Pos];
        s.m_More = true;
        return;
    }
    if (s.m_Single != nullptr && s.m_Single[s.m_Pos] != 0)
    {
        s.m_Current = s.m_Single[s.m_Pos];
        s.m_More = true;
        return;
    }
    s.m_Current = 0;
    s.m_More = false;
}

void Restart()
{
    s_State.m_Arg = 0;
    s_State.m_Pos = 0;
    s_State.m_Previous = 0;
    Load();
}

// fvCmdLineAdvance: one step of the stream; an argument's NUL separator leads to the next argument.
void Advance()
{
    CmdLineState& s = s_State;
    if (!s.m_More)
        return;
    s.m_Previous = s.m_Current;
    if (s.m_Arg < s.m_Argc && s.m_Current == 0)
    {
        ++s.m_Arg;
        s.m_Pos = 0;
    }
    else
        ++s.m_Pos;
    Load();
}

bool InArguments()
{
    return s_State.m_More && s_State.m_Arg < s_State.m_Argc;
}

// Stores one character of a token; false once the token is over the buffer (the rest is still consumed).
bool Keep(size_t& length, char c)
{
    if (length >= fvCMDLINE_TOKEN_MAX)
    {
        ++length;
        return false;
    }
    s_State.m_Token[length++] = c;
    s_State.m_Token[length] = 0;
    return true;
}

// fvCmdLineReadWord: the run of letters, digits and punctuation; its length (over the maximum: refused).
size_t ReadWord()
{
    size_t length = 0;
    s_State.m_Token[0] = 0;
    while (s_State.m_More && std::isgraph(static_cast<unsigned char>(s_State.m_Current)))
    {
        Keep(length, s_State.m_Current);
        Advance();
    }
    return length;
}

// fvCmdLineReadQuoted: past the opening double quotes, up to the next double quote or the end of the
// argument, then past that terminator.
size_t ReadQuoted()
{
    while (s_State.m_More && s_State.m_Current == '"')
        Advance();
    size_t length = 0;
    s_State.m_Token[0] = 0;
    while (s_State.m_More && s_State.m_Current != '"' && s_State.m_Current != 0)
    {
        Keep(length, s_State.m_Current);
        Advance();
    }
    Advance();
    return length;
}

// fvCmdLineMatchLongOption: an exact name, or a name that is an entry without its ':' (takes a value).
int8_t MatchLongOption(const char* name)
{
    if (s_State.m_Long == nullptr)
        return 0;
    const size_t nameLength = std::strlen(name);
    for (int index = 0; index < 127 && s_State.m_Long[index] != nullptr && s_State.m_Long[index][0] != 0; ++index)
    {
        const char* entry = s_State.m_Long[index];
        const size_t length = std::strlen(entry);
        if (std::strncmp(name, entry, length - 1) != 0)
            continue;
        const char last = entry[length - 1];
        if (last == ':' && nameLength == length - 1)
        {
            s_State.m_TakesValue = true;
            return int8_t(~index);
        }
        if (last != ':' && nameLength == length && name[length - 1] == last)
            return int8_t(~index);
    }
    return 0;
}

// fvCmdLineClassifyOption: a short option by its character, a longer name in the long-option table.
int8_t ClassifyOption(const char* name)
{
    s_State.m_TakesValue = false;
    if (name[0] != 0 && name[1] == 0)
    {
        const char* shortOptions = s_State.m_Short != nullptr ? s_State.m_Short : "";
        for (const char* c = shortOptions; *c != 0; ++c)
        {
            if (*c == ':')
                continue;
            if (*c == name[0])
            {
                s_State.m_TakesValue = c[1] == ':';
                return int8_t(*c);
            }
        }
        return 0;
    }
    return MatchLongOption(name);
}

int Finish(int result, int8_t& code, const char*& text, const char* value)
{
    s_State.m_Result = result;
    code = s_State.m_Code;
    text = value;
    return result;
}

} // namespace

int fvCmdLineInit(int argc, const char* const* argv, const char* single, const char* shortOptions,
                  const char* const* longOptions)
{
    s_State = CmdLineState();
    s_State.m_Argc = argv != nullptr && argc > 0 ? argc : 0;
    s_State.m_Argv = argv;
    s_State.m_Single = single;
    s_State.m_Short = shortOptions != nullptr ? shortOptions : "";
    s_State.m_Long = longOptions;
    Restart();
    return 0;
}

int fvCmdLineGetToken(int8_t& code, const char*& text, bool proceed)
{
    s_State.m_Result = 0;
    s_State.m_Code = 0;
    if (!proceed)
        Restart();
    if (!s_State.m_More)
        return Finish(fvCMDLINE_END, code, text, nullptr);
    bool pending = false;
    for (;;)
    {
        while (s_State.m_More && (s_State.m_Current == ' ' || s_State.m_Current == '\t' || s_State.m_Current == 0))
            Advance();
        if (!s_State.m_More)
        {
            if (pending)
                return Finish(fvCMDLINE_MISSING_VALUE, code, text, s_State.m_Token);
            s_State.m_Code = 0;
            return Finish(fvCMDLINE_END, code, text, nullptr);
        }
        const char c = s_State.m_Current;
        if (c == '-' || c == '/')
        {
            // The option still waiting for its value gets none; the option met here is read by the next call.
            if (pending)
                return Finish(fvCMDLINE_MISSING_VALUE, code, text, s_State.m_Token);
            Advance();
            if (ReadWord() > fvCMDLINE_TOKEN_MAX)
            {
                s_State.m_Code = 0;
                return Finish(fvCMDLINE_UNKNOWN, code, text, s_State.m_Token);
            }
            s_State.m_Code = ClassifyOption(s_State.m_Token);
            if (s_State.m_Code == 0)
                return Finish(fvCMDLINE_UNKNOWN, code, text, s_State.m_Token);
            if (!s_State.m_TakesValue)
                return Finish(fvCMDLINE_TOKEN, code, text, nullptr);
            if (!s_State.m_More)
                return Finish(fvCMDLINE_MISSING_VALUE, code, text, s_State.m_Token);
            pending = true;
            continue;
        }
        // A value (quoted or not) or a plain argument; inside the single string an unquoted value is a word.
        const bool quoted = c == '"';
        if (!quoted && !InArguments() && !std::isgraph(static_cast<unsigned char>(c)))
        {
            // A control character of the single string begins no word: it is passed over like a space.
            Advance();
            continue;
        }
        const size_t length = quoted || InArguments() ? ReadQuoted() : ReadWord();
        if (length > fvCMDLINE_TOKEN_MAX)
        {
            s_State.m_Code = 0;
            return Finish(fvCMDLINE_UNKNOWN, code, text, s_State.m_Token);
        }
        return Finish(fvCMDLINE_TOKEN, code, text, s_State.m_Token);
    }
}

char fvCmdLineCodeChar(int8_t code)
{
    return code <= 0 ? char('0' - code) : char(code);
}
