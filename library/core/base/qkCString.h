// qkCString: the C-string functions the library calls instead of the C run-time, 8-bit and 16-bit.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// The 16-bit functions work on char16_t text (the wide strings of the library), not on the platform's
// wchar_t, which is 32-bit here. Case folding changes the ASCII letters only, as the C run-time's default
// locale does. A null text counts as the empty text in the length and comparison functions.

size_t qkStrLen(const char* text);
size_t qkWcsLen(const char16_t* text);

// Copy the text with its terminator; return the destination.
char* qkStrCpy(char* destination, const char* source);
char16_t* qkWcsCpy(char16_t* destination, const char16_t* source);

// Copy at most count characters, padding with zeros up to count when the source is shorter; like strncpy,
// no terminator is written when the source holds count characters or more. Return the destination.
char* qkStrNCpy(char* destination, const char* source, size_t count);
char16_t* qkWcsNCpy(char16_t* destination, const char16_t* source, size_t count);

// Case-insensitive comparison: negative, zero or positive as the first text sorts before, with or after the
// second once both are lower-cased.
int qkStrICmp(const char* a, const char* b);
int qkWcsICmp(const char16_t* a, const char16_t* b);
// A character as those comparisons see it: an ASCII capital lowered, any other unchanged. The keys of lookups
// by name that must agree with qkStrICmp are folded with it.
inline char qkStrFoldChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The first occurrence of a character (the terminator included, as strchr) or null.
const char* qkStrChr(const char* text, int character);
char* qkStrChr(char* text, int character);
const char16_t* qkWcsChr(const char16_t* text, char16_t character);
char16_t* qkWcsChr(char16_t* text, char16_t character);

// The first occurrence of a text (exact) or null; an empty search text is found at the start.
const char* qkStrStr(const char* text, const char* search);
char* qkStrStr(char* text, const char* search);
const char16_t* qkWcsStr(const char16_t* text, const char16_t* search);
char16_t* qkWcsStr(char16_t* text, const char16_t* search);

// Formats into the caller's buffer of count characters in the "C" locale, never writing beyond it and always
// terminating it when count > 0. Both return the length of the complete result (so a result that did not fit
// is recognised by a return value >= count; a null buffer with count 0 measures), or -1 when the format is
// invalid. qkVSprintf takes the printf conversions of the C library.
int qkVSprintf(char* buffer, size_t count, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

// qkVSwprintf takes a char16_t format with the printf conversions c d i o u x X e E f F g G a A p s % and
// their flags (- + space # 0), width and precision (numbers or *), and the length modifiers hh h l ll j z t L.
// Text arguments: %s and %ls take a char16_t text; %hs and %S take an 8-bit text, each byte widened as an
// unsigned value. Character arguments: %c and %lc a 16-bit character, %hc and %C an 8-bit one. A null text
// prints "(null)". %n and unknown conversions make the format invalid.
int qkVSwprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args);
