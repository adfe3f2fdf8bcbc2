// fvCmdLine: the game program's command-line tokenizer, in the manner of getopt, with long options only.
#pragma once

#include <cstdint>

// Results of fvCmdLineGetToken.
enum : int
{
    fvCMDLINE_TOKEN = 0,         // an option (code set), or a value or plain argument (text set)
    fvCMDLINE_END = 1,           // the input is exhausted
    fvCMDLINE_MISSING_VALUE = 2, // an option that takes a value met another option or the end
    fvCMDLINE_UNKNOWN = 3,       // an unknown option, or a name or value longer than the token buffer
};

// The longest name or value a token holds; a longer one is refused whole (result 3).
constexpr uint32_t fvCMDLINE_TOKEN_MAX = 511;

// One program-wide tokenizer (not re-entrant). Options begin with '-' or '/'; a name of one character is
// looked up in the short-option string (a ':' after a character: it takes a value), a longer one in the
// long-option table, whose names end with ':' when they take a value and which ends with an empty name.
// Codes: 0 none, the character of a short option, the complement of a long option's index (-1 the first).
// The source is the argument vector (each argument followed by one NUL separator), then the single string.
// The tables and the arguments must outlive the tokenizer's use of them.
int fvCmdLineInit(int argc, const char* const* argv, const char* single, const char* shortOptions,
                  const char* const* longOptions);
// The next result; code is the option code, text points into the token buffer (valid until the next call)
// or is null for an option without value and at the end. With proceed false the tokenizer restarts at the
// first argument.
int fvCmdLineGetToken(int8_t& code, const char*& text, bool proceed);
// The option code as the warning prints it: the place 1 to 9 of a long option as its digit, '0' for none.
char fvCmdLineCodeChar(int8_t code);
