// lcTextEntry: one localised text with the key it was written under and the file that set it.
#pragma once

#include "qkString.h"
#include "qkUniString.h"

// A text of a localisation table. The key keeps the case it had in its file (each character cut to 8 bits)
// and is empty for an entry made by a text setter; the source file is the path given to the load that set the
// text, empty for texts of the older key-value format and for texts set in memory.
struct lcTextEntry
{
    qkString m_Key;
    qkUniString m_Text;
    qkString m_SourceFile;
};
