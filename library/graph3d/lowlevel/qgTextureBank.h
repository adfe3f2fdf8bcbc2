// qgTextureBank: the engine's bank of textures and of the loaders that make them.
#pragma once

#include "qkBoost.h"

#include <cstdint>
#include <vector>

class qgTextureLoader;

// The engine's texture bank. It holds the texture loaders in the order they were added, as counted
// references whose deleter destroys the loader and gives it back to the memory manager.
class qgTextureBank
{
public:
    qgTextureBank();
    ~qgTextureBank();
    qgTextureBank(const qgTextureBank&) = delete;
    qgTextureBank& operator=(const qgTextureBank&) = delete;

    // Adds a loader (an empty reference is not added).
    void AddLoader(const boost::shared_ptr<qgTextureLoader>& loader);
    uint32_t GetLoaderCount() const { return uint32_t(m_Loaders.size()); }
    qgTextureLoader* GetLoader(uint32_t index) const;
    // Releases every loader.
    void Clear();

private:
    std::vector<boost::shared_ptr<qgTextureLoader>> m_Loaders;
};
