// genTraceFormat: the trace lines' formatting of a script's numbers, which never reads past the numbers given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The longest trace line; a longer result is cut there and reported as "Sprintf overflow".
constexpr size_t genTRACE_MAX_LENGTH = 1024;

// Formats the numbers into the format: only the conversions %f, %e and %g (with the flags "-+ #0", a width and a
// precision of at most two digits each) and "%%", exactly one conversion for each number. A format that asks for
// anything else, or for more or fewer numbers, is shown as written. True when the numbers were formatted. The
// result holds at most genTRACE_MAX_LENGTH characters.
bool genFormatTrace(const char* format, const float* numbers, int32_t count, std::string& out);
