// fvAutoDesign: the autodesign batch: each design file's first-state model, derived from its name, written in.
#pragma once

#include <cstdint>

class qkString;

// Lists the "*.ini" files under "..//data//design//buildings" and then "..//data//design//houses"
// (recursively, sorted; only files on the disk, since an archive's entries cannot be written), and for each
// whose model name can be derived and is known to the virtual file table writes it, quoted, into section
// STATES, key evolution0, keeping a ".bak" copy of the old file. A file that cannot be written (read-only) is
// reported by the editable INI and the batch goes on. The number of files that could not be written.
uint32_t fvAutoDesign();
// The quoted model name for the file name into value, when one can be derived and the virtual file table knows
// it (value untouched otherwise); the name is upper-cased in place.
bool fvDeriveModelName(qkString& value, qkString& name);
