// coTools: the tools file's services that the core library uses: reading a whole text file.
#pragma once

class qkString;

// Empties out, opens the file in text mode (from the mounted archives or the disk) and reads it whole into
// out, bytes as they are. True when the file could be opened (out then holds its text, possibly empty);
// false, with out empty, otherwise. Nothing is reported on failure.
bool coReadTextFile(qkString& out, const qkString& path);
