// Fuzz target of the entity's road link reader: reads the input as a saved road link and checks that a refused
// record changes nothing and that a read one links to the recorded segment or to none.
#include "cLinkTable.h"
#include "entRoadLink.h"
#include "qkErrorManager.h"
#include "qkStreamBin.h"
#include "srdMeshSegment.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Quiet = false;
    if (!s_Quiet)
    {
        // Damaged records are reported on most inputs; the reports are not what is being tested here.
        for (uint32_t code : {0u, 0x80000020u, 0xFFFFFFFFu})
        {
            qkErrorEntry entry;
            qkErrorManager::Get()->GetError(code, entry);
            entry.m_Handler = nullptr;
            qkErrorManager::Get()->SetHandler(entry);
        }
        s_Quiet = true;
    }
    cLinkTable links;
    cLinkTable::Publish(&links);
    srdMeshSegment recorded;
    srdMeshSegment before;
    links.Reset();
    {
        // The loaded segment answers for serial number 1.
        qkStreamBin serial;
        serial.SetMode(qkSTREAM_MODE_WRITE);
        const uint32_t one = 1;
        serial.Write(&one, 4, 1);
        serial.Seek(0, qkSEEK_SET);
        serial.SetMode(qkSTREAM_MODE_READ);
        links.SerializePointer(serial, &recorded, cLinkKind::RoadSegment);
    }
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    if (size > 0)
        stream.Write(data, 1, static_cast<uint32_t>(size));
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);

    entRoadLink link;
    link.SetSegment(&before);
    link.SetAccessPoint(P3f(1, 2, 3));
    const bool read = link.Serialize(stream);
    if (!read)
    {
        if (link.GetSegment() != &before || !(link.GetAccessPoint() == P3f(1, 2, 3)))
            std::abort();
    }
    else
    {
        link.Link();
        if (link.GetSegment() != nullptr && link.GetSegment() != &recorded)
            std::abort();
    }
    cLinkTable::Publish(nullptr);
    return 0;
}
