// qkReadUnicodeFile: reading a whole UTF-16 text file by its 8-bit path, the form the localisation reads.
#pragma once

class qkUniString;

// Empties out and reads the file through the core file stream in mode "rb" (a mounted archive's entry or the
// disk): a leading FF FE is skipped and the rest read as little-endian, a leading FE FF is skipped and every
// 16-bit unit of the rest byte-swapped, and anything else is read from the first byte as little-endian. An
// odd last byte is dropped and the text ends at its first zero character. False when the path is null or the
// file cannot be opened.
bool qkReadUnicodeFile(qkUniString& out, const char* path);
