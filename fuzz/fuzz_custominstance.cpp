// Fuzz target of the customization instance block of an entity's saved data: a block that reads must write the
// same parts, read back whole and write the same bytes again, also once attached again to a building's graph; a
// refused block must leave the instance as it was.
#include "CustomizeInstance.h"
#include "FuzzHarness.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "sgGraphEngine.h"
#include "sgNode.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string Written(CustomizeInstance& instance)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(instance.Serialize(out));
    return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    qkStreamBin in;
    if (size > 0 && !in.CreateCopy(data, static_cast<uint32_t>(size)))
        return 0;
    in.SetMode(qkSTREAM_MODE_READ);

    CustomizeInstance instance;
    CustomizePart kept;
    kept.m_DummyName = "dum_kept";
    kept.m_Kind = CustomizePart::KIND_DECORATION;
    instance.AppendPart(kept);
    const std::string before = Written(instance);
    if (!instance.Serialize(in))
    {
        FUZZ_REQUIRE(Written(instance) == before);
        return 0;
    }
    const std::string first = Written(instance);
    qkStreamBin again;
    FUZZ_REQUIRE(again.CreateCopy(first.data(), static_cast<uint32_t>(first.size())));
    again.SetMode(qkSTREAM_MODE_READ);
    CustomizeInstance back;
    FUZZ_REQUIRE(back.Serialize(again));
    FUZZ_REQUIRE(back.GetPartCount() == instance.GetPartCount());
    FUZZ_REQUIRE(Written(back) == first);

    // Attached again to a building whose graph has the dummy of the kept part, as after a situation is loaded:
    // no prototype is known here, so the parts keep their names and show nothing.
    sgGraphEngine engine;
    sgNode* building = qkNEW(sgNode::s_MemCategory, sgNode);
    building->SetFather(engine.GetRoot());
    sgNode* dummy = qkNEW(sgNode::s_MemCategory, sgNode);
    dummy->SetName("dum_kept");
    dummy->SetFather(building);
    back.Reattach(engine, building);
    FUZZ_REQUIRE(Written(back) == first);
    for (uint32_t i = 0; i < back.GetPartCount(); ++i)
        FUZZ_REQUIRE(back.GetPart(i).m_Node == nullptr);
    back.Clear();
    return 0;
}
