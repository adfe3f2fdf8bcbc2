// mshBank: the engine's bank of meshes, keyed by lower-cased file name; instanced meshes apart.
#pragma once

#include "qgBank.h"
#include "sgMesh.h"

// The meshes the graphic nodes share by file name. The key is the file-name part, lower-cased, with "inst"
// appended for an instanced mesh, so that the instanced and the plain form of a file are two entries. The bank
// publishes itself program-wide while it lives.
class mshBank : public qgBank<sgMesh>
{
public:
    mshBank();
    ~mshBank() override;

    // The program's mesh bank (the last one made that still lives), or null.
    static mshBank* Get();
    // The engine's mesh bank, handed to the engine's banks on the first call; null without an engine.
    static mshBank* GetEngineBank();

    static std::string MakeMeshKey(const char* name, bool instanced);
    // The mesh of the file, loaded at the first request of its key; null when it cannot be loaded.
    Ref GetMesh(const char* name, bool instanced);
};
