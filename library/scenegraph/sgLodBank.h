// sgLodBank: the program-wide cache of LOD files, each read once and shared by the nodes built from it.
#pragma once

#include "qkBoost.h"
#include "qkStringHashTable.h"

class qkString;
class sgLodInstance;

// A map from the lower-cased LOD file path to its instance. Made on first use and destroyed at the library's
// shutdown; instances stay until then, a file that could not be read included (as an instance without levels,
// never read again).
class sgLodBank
{
public:
    sgLodBank();
    // Forgets the program-wide pointer and lets go of every instance.
    virtual ~sgLodBank();
    sgLodBank(const sgLodBank&) = delete;
    sgLodBank& operator=(const sgLodBank&) = delete;

    static sgLodBank* GetInstance();
    // The instance of the path, read through the path as given the first time any spelling of it is asked.
    // Empty only when the memory manager refuses (it has said why).
    boost::shared_ptr<sgLodInstance> GetLod(const qkString& path);
    uint32_t GetCount() const { return m_Lods.Size(); }

private:
    qkStringHashTable<boost::shared_ptr<sgLodInstance>> m_Lods;
};
