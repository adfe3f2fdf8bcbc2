// Fuzz target of the material files: the input is a standard material with its texture slots and texture
// maps of every kind (bitmaps, blends of two and three maps, plain and named maps, cubes, composites, nested).
// A material that is read whole is written again, read back from what was written and written once more:
// both written forms are the same bytes. The lookups into its blends and composites are walked.
#include "FuzzHarness.h"
#include "shdComposite.h"
#include "shdStdmat.h"
#include "shdTexmapBlend.h"

#include <cstdint>

namespace {

// Every lookup of the maps of a slot, down through blends and composites (bounded by the reader's nesting).
void WalkSlot(const shdStdmatSlot& slot);

void WalkMap(const shdTexmap& map)
{
    if (map.GetKind() == shdTexmap::Kind_Blend)
    {
        const auto& blend = static_cast<const shdTexmapBlend&>(map);
        FUZZ_REQUIRE(blend.HasPlainMap() == (blend.GetSubMap(shdTexmap::Kind_Plain, 0) != nullptr));
        for (uint32_t kind = 0; kind <= 7; ++kind)
            for (uint32_t n = 0; n < 3; ++n)
                if (const shdTexmap* sub = blend.GetSubMap(kind, n))
                    FUZZ_REQUIRE(sub->GetKind() == kind);
        WalkSlot(blend.m_Slots[0]);
        WalkSlot(blend.m_Slots[1]);
    }
    else if (map.GetKind() == shdTexmap::Kind_Composite)
    {
        const auto& composite = static_cast<const shdComposite&>(map);
        for (uint32_t i = 0; i <= composite.GetNbSubMaps(); ++i)
            if (const shdTexmap* sub = composite.GetSubMap(i))
                FUZZ_REQUIRE(sub->GetKind() == shdTexmap::Kind_Bitmap);
        for (const auto& sub : composite.m_SubMaps)
            if (sub)
                WalkMap(*sub);
    }
}

void WalkSlot(const shdStdmatSlot& slot)
{
    if (slot.m_Map)
        WalkMap(*slot.m_Map);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x100000))
        return 0;
    input.SetMode(qkSTREAM_MODE_READ);
    shdStdmat material;
    if (!material.Serialize(input))
        return 0;
    for (uint32_t i = 0; i < shdStdmat::SlotCount; ++i)
    {
        if (const shdTexmap* composite = material.GetMapKind5(i))
            FUZZ_REQUIRE(composite->GetKind() == shdTexmap::Kind_Composite);
        WalkSlot(material.m_Slots[i]);
    }
    shdStdmat again;
    FUZZ_REQUIRE(FuzzRoundTrip(material, again, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(material, again));
    return 0;
}
