// CDataBuilderEngine: the engine calls the data builder's jobs make for one item, the real ones by default.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <memory>
#include <vector>

class sgGraphEngine;

// Every load of the data builder goes through these calls, so that a build over a data folder can be
// counted without a device; the default forms call the graphics options, the texture manager, the scene
// import and the engine banks.
class CDataBuilderEngine
{
public:
    CDataBuilderEngine();
    virtual ~CDataBuilderEngine();
    CDataBuilderEngine(const CDataBuilderEngine&) = delete;
    CDataBuilderEngine& operator=(const CDataBuilderEngine&) = delete;

    // The quality the loaders write their caches for (0 High, 1 Medium, 2 Low), and back to the one before.
    virtual void PushTextureQuality(int32_t quality);
    virtual void PopTextureQuality();
    // A model's scene-graph hierarchy built from its file (meshes and textures loaded), then destroyed.
    virtual void BuildModel(const qkString& file);
    virtual void LoadTexture(const qkString& name);
    // A tree's composite texture through the tree runtime's loader.
    virtual void LoadCompositeTexture(const qkString& name);
    // The bump map's normal map (its "_nmap" cache version) at the strength.
    virtual void LoadBumpMap(const qkString& name, float strength);
    virtual void LoadTextureVariant(const qkString& name);
    virtual void LoadTextureWithAlphaMap(const qkString& colour, const qkString& alpha);
    // The cube of the six faces, at size scale 1.0, 32-bit ARGB at quality 0, DXT1 at the others.
    virtual void LoadCubeTexture(const std::vector<qkString>& faces, int32_t quality);
    // The names of every texture the texture manager holds (no particular order).
    virtual void ListTextureNames(std::vector<qkString>& names);
    // After every item and quality: the texture manager emptied, the engine banks' unused resources released.
    virtual void ResetTextures();
    virtual void FlushBanks();
    // The path of a name of the virtual file table; false when the table does not know it.
    virtual bool Resolve(const qkString& name, qkString& path);

private:
    std::unique_ptr<sgGraphEngine> m_GraphEngine;
};
