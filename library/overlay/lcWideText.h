// lcWideText: the two small wide-text helpers of the localisation readers.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkUniString;

// Replaces out with count characters of the text (a zero among them ends it). False, with out emptied, when
// no buffer could be had.
bool lcAssignWide(qkUniString& out, const char16_t* text, uint32_t count);
// The text as UTF-8 for a report: at most the first 200 characters, which is more than a report shows.
qkString lcPrintable(const char16_t* text, uint32_t count);
