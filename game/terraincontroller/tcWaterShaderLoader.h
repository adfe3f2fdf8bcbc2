// tcWaterShaderLoader: the water surface's loader, first in the shader bank's list.
#pragma once

#include "shdLoader.h"

// The water surface draws through shader objects of its own, so its loader builds nothing for the bank: every
// load gives an empty reference, and it neither accepts additional objects nor asks for a rebuild.
class tcWaterShaderLoader : public shdLoader
{
public:
    // The base made with the engine's device wrapper.
    tcWaterShaderLoader();
    ~tcWaterShaderLoader() override = default;
    void Load(Ref& result, const qkString& fileName, uint32_t context, const shdContext* shaderContext) override;
    bool Accepts(const qkString&) override { return false; }
    bool MustRebuild(const shdContext*) override { return false; }
};
