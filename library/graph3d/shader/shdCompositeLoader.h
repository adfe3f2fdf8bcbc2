// shdCompositeLoader: the loader that makes the composite effect shader of a composite material.
#pragma once

#include "shdLoader.h"

// Makes a shdFXComposite with "Data/Shader/Composite.fx" for a main object whose material, as the shader bank
// read it, has a map of kind 5 in texture slot 0; nothing for any other name and for every additional object.
class shdCompositeLoader : public shdLoader
{
public:
    // The base made with the engine's device wrapper.
    shdCompositeLoader();
    ~shdCompositeLoader() override = default;
    void Load(Ref& result, const qkString& fileName, uint32_t context, const shdContext* shaderContext) override;
    bool Accepts(const qkString&) override { return false; }
    bool MustRebuild(const shdContext*) override { return false; }
};
