// sysGradient: the colour and opacity of a particle as a function of its age, a table looked up by life fraction.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// A table of D3DCOLOR entries (0xAARRGGBB) in order of age, its colour channels at half intensity (128 is
// full, doubled by the particle shader's modulate-2X stage). A particle shader builds it from a colour image
// and an opacity image, or reads it from its cached ".grad" file; each facing renderer holds a copy and scales
// its alpha by the emitter's global alpha, always from the table as built.
class sysGradient
{
public:
    static constexpr uint32_t VERSION = 100;
    // The entry of a gradient without images: neutral colour, opaque.
    static constexpr uint32_t NEUTRAL = 0xFF808080u;

    sysGradient() = default;
    // The other's entries and count; the copy has no table as built yet.
    sysGradient(const sysGradient& other);
    sysGradient& operator=(const sysGradient& other);

    // Builds the table from the first row of the two images (either may be missing); true when at least one
    // of the files exists. Without either, the table is the one neutral entry.
    bool BuildFromImages(const char* colorPath, const char* opacityPath);
    // The entry at truncate(count x t), t clamped to [0, 0.99]; the neutral entry for an empty table.
    uint32_t Eval(float t) const;
    // Every entry's alpha becomes the alpha of the table as built times the factor, at most 255.
    void SetGlobalAlpha(float factor);
    // The ".grad" block: the module header "grad" (version 100, an older one refused), the entries, the table
    // as built, the count. False, with the gradient as it was, when the header is refused or the block is cut
    // short or inconsistent (a count above the entries).
    bool Serialize(qkStreamIO& stream);

    const qkVector<uint32_t>& GetColors() const { return m_Colors; }
    const qkVector<uint32_t>& GetBaseColors() const { return m_BaseColors; }
    uint32_t GetCount() const { return m_Count; }
    // Entries for a table made by hand (tests, tools); the count becomes their number.
    void SetColors(const qkVector<uint32_t>& colors);

private:
    qkVector<uint32_t> m_BaseColors;
    qkVector<uint32_t> m_Colors;
    uint32_t m_Count = 0;
};
