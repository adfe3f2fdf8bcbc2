// smoMobilierLMInfo: the light description of a street-furniture prototype: the spot it paints into the light map.
#pragma once

#include "qpIteratorMaster.h"
#include "qpPoint.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
template <class T> class qpPropertySet;

// What a street light paints into the street light map: its half sizes across x and y (world units) and its packed
// colour. A prototype owns at most one, made by the prototype loader when its design file has "LIGHTMAPINFO" /
// "Size"; the class publishes "LightSize" (the two sizes) and "LightColor".
class smoMobilierLMInfo : public qpIteratorMaster
{
public:
    static constexpr float DEFAULT_SIZE = 1000.0f;

    // The class's properties, registered with the property manager; null without one.
    static qpPropertySet<smoMobilierLMInfo>* GetPropertySet();

    // "LIGHTMAPINFO" / "Size": one number gives both sizes, two or more the first two, none 1000 and 1000;
    // "LIGHTMAPINFO" / "Color" the colour (missing components 255). Never fails.
    bool Read(qkINI& ini);
    // The prototype cache form: the two sizes, then the colour (12 bytes, no header); false when cut.
    bool Serialize(qkStreamIO& stream);

    float GetSizeX() const { return m_Size[0]; }
    float GetSizeY() const { return m_Size[1]; }

    qpP2f m_Size{{DEFAULT_SIZE, DEFAULT_SIZE}};
    uint32_t m_Colour = 0xFFFFFFFFu;
};

// The prototype loader's light-description entries (proSimulationHooks): made, read from a design file, published,
// carried through the cache and deleted here. The programs fill them in their composition, since prototypes
// load before the simulation controller exists.
void smoFillLightMapInfoHooks();
void smoEmptyLightMapInfoHooks();
