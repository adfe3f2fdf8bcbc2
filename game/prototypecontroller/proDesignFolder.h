// proDesignFolder: reading one folder of INI design files into a prototype manager.
#pragma once

#include <cstdint>

class proPrototypeList;

// How a folder of INI design files is listed and what becomes of a design whose reader says no.
struct proDesignFolder
{
    const char* m_Folder;
    bool m_Recursive;
    bool m_Sorted;
    // Names of files passed over, compared with each listed file name without regard to case; null ends.
    const char* const* m_Skipped;
    // Transmitter designs describe no receptor building and are kept whatever their reader answered.
    bool m_KeepRefused;
};

// Lists "*.ini" in the folder and reads each design that is not skipped into a new prototype of the list
// (named after the lower-cased file title). A refused design is reported ("I Can't load the prototype %s")
// and deleted unless the folder keeps refused designs. False when the listing is empty.
bool proLoadDesignFolder(const proDesignFolder& folder, proPrototypeList& list);
