// gmoReplaceAll: every occurrence of a pattern in a text replaced, for the panels' texts.
#pragma once

#include "qkString.h"
#include "qkUniString.h"

// Every occurrence of pattern in text is replaced by replacement, scanning from the start and going on behind each
// inserted replacement (a replacement that holds the pattern is not replaced again); an empty text or an empty
// pattern changes nothing.
void gmoReplaceAll(qkString& text, const qkString& pattern, const qkString& replacement);
void gmoReplaceAllW(qkUniString& text, const qkUniString& pattern, const qkUniString& replacement);
