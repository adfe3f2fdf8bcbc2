// ReadUnicodeTextFile: reading a whole UTF-16 text file, little- or big-endian, into a wide string.
#pragma once

class qkString;
class qkUniString;

// Empties out and reads the file (from the mounted archives or the disk, in binary mode) as 16-bit
// characters. A first character 0xFEFF is a byte-order mark and is skipped; a first character 0xFFFE marks
// big-endian text, which is skipped and whose characters are byte-swapped; without a mark the file is taken
// as little-endian. A last odd byte is not a whole character and is dropped, and the text ends at its first
// zero character. False when the file cannot be opened.
bool ReadUnicodeTextFile(qkUniString& out, const qkString& fileName);
