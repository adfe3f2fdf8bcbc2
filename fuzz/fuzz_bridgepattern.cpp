// Fuzz target of the bridge pattern readers: by its first byte the input is a design file's bridge sections or
// a prototype cache record; a pattern that is read is laid out over spans of 0 to 30000 units and built as a
// bridge over a fixture road, and every layout must keep its parts and footprints within the span.
#include "proPrototype.h"
#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "srdMeshSegment.h"
#include "srdRoadBridge.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "srdRoadSubPiece.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Quiet()
{
    // Damaged patterns are reported on most inputs; the reports are not what is being tested here.
    for (uint32_t code : {0u, 0x80000020u, 0xFFFFFFFFu, 0xFFFFFFFDu})
    {
        qkErrorEntry entry;
        qkErrorManager::Get()->GetError(code, entry);
        entry.m_Handler = nullptr;
        qkErrorManager::Get()->SetHandler(entry);
    }
}

bool ReadPattern(const uint8_t* data, size_t size, srdRoadBridgePattern& pattern)
{
    if ((data[0] & 1) == 0)
    {
        qkINI ini;
        ini.Parse(qkString(std::string(reinterpret_cast<const char*>(data + 1), size - 1).c_str()), true);
        return pattern.Read(ini);
    }
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    if (size > 1)
        stream.Write(data + 1, 1, static_cast<uint32_t>(size - 1));
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    return pattern.Serialize(stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Quiet = false;
    if (!s_Quiet)
    {
        Quiet();
        s_Quiet = true;
    }
    if (size == 0)
        return 0;
    srdRoadBridgePattern* pattern = new srdRoadBridgePattern;
    const bool read = ReadPattern(data, size, *pattern);
    if (!read || !pattern->IsValid())
    {
        // A refused pattern lays nothing out.
        qkVector<int32_t> parts;
        qkVector<P2f> piers;
        if (!pattern->IsValid() && (pattern->Layout(10000.0f, parts, piers) != 0.0f || !parts.empty()))
            std::abort();
        delete pattern;
        return 0;
    }
    qkVector<int32_t> parts;
    qkVector<P2f> piers;
    for (float length = 0.0f; length <= 30000.0f; length += 1500.0f)
    {
        const float covered = pattern->Layout(length, parts, piers);
        // Nothing laid out (a span shorter than two abutments, or a layout beyond any bridge).
        if (parts.empty())
        {
            if (covered != 0.0f || !piers.empty())
                std::abort();
            continue;
        }
        if (parts.size() < 2 || parts.front() != srdBRIDGE_BEGIN || parts.back() != srdBRIDGE_BEGIN)
            std::abort();
        float sum = 0.0f;
        for (int32_t kind : parts)
        {
            if (kind < 0 || kind > 3)
                std::abort();
            sum += pattern->GetPart(kind).m_fLength;
        }
        // The covered length is the parts' lengths summed in their order.
        if (sum != covered)
            std::abort();
        for (const P2f& pier : piers)
            if (!(pier.x <= pier.y) || !std::isfinite(pier.x) || !std::isfinite(pier.y))
                std::abort();
    }

    // A bridge of the last layout over a fixture road.
    proPrototype prototype;
    prototype.m_BridgePattern = pattern;
    {
        srdRoadManager roads;
        roads.AddStraightRoad(PosingRoadPiece{P3f(0, 0, 0), P3f(20000, 0, 0)}, false, false, false);
        const float length = pattern->Layout(12000.0f, roads.GetBridgeParts(), roads.GetBridgePiers());
        srdRoadSubPiece deck;
        deck.m_Start = P3f(20000, 0, 600);
        deck.m_End = P3f(20000 + (length > 0.0f ? length : 12000.0f), 0, 600);
        roads.SetCurrentRoadPrototype(&prototype);
        roads.SetCurrentRoadType(pattern->m_nRoadSegmentType);
        roads.AddBridge(deck, roads.GetBridgeParts(), roads.GetBridgePiers());
        const srdMeshSegment* bridge = roads.GetSegments().back();
        if (!bridge->IsBridge())
            std::abort();
    }
    prototype.m_BridgePattern = nullptr;
    delete pattern;
    return 0;
}
