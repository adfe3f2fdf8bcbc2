// mshBank: the program's bank of meshes, keyed by lower-cased file title; instanced meshes apart.
#pragma once

#include "mshMesh.h"
#include "qgBank.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

// The meshes the scene graph's mesh nodes share by name. The key is the file title (no folder, no extension),
// with "inst" appended for an instance count above 1, lower-cased: the folder takes no part, so two files of one
// title share the first one loaded (reported once per such file), and every count above 1 shares one entry
// apart from the plain one. The bank publishes itself program-wide while it lives and joins the engine's banks,
// whose clean-up drops the meshes only the bank holds.
class mshBank : public qgBank<mshMesh>
{
public:
    mshBank();
    ~mshBank() override;

    // The program's mesh bank (the last one made that still lives), or null.
    static mshBank* Get();
    // The engine's mesh bank, handed to the engine's banks on the first call; null without an engine.
    static mshBank* GetEngineBank();

    static std::string MakeMeshKey(const char* path, uint32_t instanceCount);
    // The mesh of the file, loaded at the first request of its key. A file that cannot be read gives an empty
    // mesh that the bank does not keep, so a later request of its title loads again.
    Ref GetMesh(const char* path, const mshLoadParams& params);

private:
    // The path each key was first loaded from, to tell a second file of one title apart.
    std::unordered_map<std::string, std::string> m_Paths;
    // The second files of a title already reported.
    std::unordered_set<std::string> m_Reported;
};
