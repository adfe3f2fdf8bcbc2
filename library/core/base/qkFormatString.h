// qkFormatString: the formatting step the 8-bit and the 16-bit string's Sprintf share.
#pragma once

#include <cstdarg>
#include <cstdint>

class qkString;
class qkUniString;

// Formats (qkVSprintf for 8-bit text, qkVSwprintf for 16-bit text) and assigns the whole result to target;
// returns the formatted length. Most results fit a work buffer on the stack; a longer one is formatted
// again, from again (a copy of args), into a block of the string's memory category. The arguments may point
// into target, so the text is always formatted apart from its buffer and assigned afterwards. A formatting
// failure reports "Sprintf overflow", keeps the old content and returns 0; a result that cannot be stored
// reports "can't create string on sprintf". The reports and the memory records name the caller's file and
// line. The caller ends both argument lists.
uint32_t qkFormatString(qkString& target, const char* file, int32_t line, const char* format, va_list args,
                        va_list again);
uint32_t qkFormatString(qkUniString& target, const char* file, int32_t line, const char16_t* format, va_list args,
                        va_list again);
