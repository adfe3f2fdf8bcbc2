// shdQKMobilier: the street-furniture shader of the game's shader set.
#pragma once

#include "shdQKInstancedShader.h"

// Draws the street furniture in instancing batches on "Data/Shader/QKMobilier.fx", its batch in the loader's
// street-furniture list. In a shadow-casting pass nothing is queued while the loader's "Mobilier/Shadow" is off.
class shdQKMobilier : public shdQKInstancedShader
{
public:
    static constexpr const char* EFFECT_FILE = "Data/Shader/QKMobilier.fx";

    explicit shdQKMobilier(shdQKInstanceBatchList* batches);

    shdShader* NewInstance() const override;

protected:
    bool QueuesInPass(uint32_t passKind) const override;
};
