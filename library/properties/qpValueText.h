// qpValueText: the number, wide-string and quoted-text forms that the text of every value is made of.
#pragma once

#include <cstdint>

class qkString;
class qkUniString;

// Number text is locale-free. Integers are written whole (64-bit values with all their bits); floats in the
// shortest form that reads back to the same value ("inf", "-inf" and "nan" included), so that every value
// survives a write and a read. The append functions append; they never clear the text first.
void qpAppendSigned(qkString& out, int64_t value);
void qpAppendUnsigned(qkString& out, uint64_t value);
void qpAppendFloat(qkString& out, float value);
void qpAppendDouble(qkString& out, double value);

// The readers start at the position, skip tabs, line feeds, carriage returns and blanks, read one token and
// leave the position behind it; false, with the value untouched, when no token starts there (also at or past
// the end of the text). Integers are an optional '-' and decimal digits ('-' alone reads 0), accumulated
// modulo 2^64 and negated after the '-'. Floats are the float token of the core ('-', digits, '.', digits,
// an exponent 'e' with its sign and digits), or "inf" or "nan" after an optional '-' (case ignored).
bool qpReadInteger64(const qkString& text, uint32_t& position, uint64_t& value);
bool qpReadFloat(const qkString& text, uint32_t& position, float& value);
bool qpReadDouble(const qkString& text, uint32_t& position, double& value);

// Wide text through UTF-8: every 16-bit value, lone surrogates included, comes back unchanged.
void qpAppendWide(qkString& out, const qkUniString& value);
void qpWideFromText(const char* text, qkUniString& out);

// Quoted text of string elements: the next double quote from the position is the opening one (characters
// before it are passed over), the next after it the closing one; the characters between are the text and the
// position moves behind the closing quote. False, with the position kept, without an opening or closing quote.
bool qpReadQuoted(const qkString& text, uint32_t& position, qkString& out);
