// coTools: the tools file's services that the core library uses: reading a whole text file.
#pragma once

class qkString;

// Empties out, opens the file in text mode (from the mounted archives or the disk) and reads it whole into
// out, bytes as they are. A file that begins with a UTF-16 byte-order mark (FF FE or FE FF) is decoded
// instead: each character below 256 becomes that byte and any other '?', and CR LF becomes LF. True when
// the file could be opened (out then holds its text, possibly empty); false, with out empty, otherwise.
// Nothing is reported on failure.
bool coReadTextFile(qkString& out, const qkString& path);
