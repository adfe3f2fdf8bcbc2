// qkXMLFileAccess: how XML documents read and replace whole text files.
#pragma once

#include <cstdint>

class qkString;

// Reads the whole file as text: a carriage return before a line feed is dropped, and a UTF-16 file with a
// byte-order mark comes back as 8-bit text. The text is a raw buffer of the memory manager (free it with
// qkFREE; null for an empty file) and may hold zero bytes, which the parser refuses. False when the file
// cannot be read.
bool qkXMLReadTextFile(const char* name, char*& text, uint32_t& length);

// Replaces the file with the text, written in text mode, without ever leaving it half written: the text
// goes to a temporary file in the same folder, which is moved over the target only once it is whole. On
// failure the old file (if any) is as it was and no temporary file is left.
bool qkXMLReplaceTextFile(const char* name, const qkString& text);
