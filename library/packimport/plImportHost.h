// plImportHost: what the import engine asks of the program around it: the current file and the result boxes.
#pragma once

#include <cstdint>

class qkUniString;

// The importer's window implements it: the engine and its operations name the file they looked at in the
// current file name, and show the question of an existing file and the failures of single applies.
class plImportHost
{
public:
    virtual ~plImportHost() = default;
    // The file named in most result messages; the import and its operations set it.
    virtual qkUniString& GetCurrentFile() = 0;
    // Shows the message of a result code; the button pressed (plAnswer_Ok or plAnswer_Cancel).
    virtual int32_t ShowResult(int32_t code) = 0;
};
