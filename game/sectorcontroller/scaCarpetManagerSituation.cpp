// scaCarpetManager: the situation block and the link step.
#include "scaCarpetManager.h"

#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "scaCarpetDraw.h"
#include "scaCarpetEntity.h"
#include "scaCarpetSurface.h"

#include <cmath>

namespace {

// Reads or writes one carpet list: a count, then each carpet's block. Reading makes the carpets one by one as
// their blocks arrive and keeps those read whole; a carpet that cannot be read ends the list, false.
template <class Kind> bool SerializeCarpets(qkStreamIO& stream, qkVector<scaCarpet*>& list, const char* kind)
{
    const int32_t mode = stream.GetMode();
    uint32_t count = uint32_t(list.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (mode == qkSTREAM_MODE_3)
        return true;
    if (mode != qkSTREAM_MODE_READ)
    {
        for (scaCarpet* carpet : list)
            if (!carpet->Serialize(stream))
                return false;
        return true;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        Kind* carpet = qkNEW(7, Kind);
        if (!carpet->Serialize(stream))
        {
            qkDELETE(carpet);
            qkREPORT(qkERR_WARNING, "The %s carpet %u of %u of the situation cannot be read: the carpets stop there",
                     kind, i + 1, count);
            return false;
        }
        list.push_back(carpet);
    }
    return true;
}

} // namespace

bool scaCarpetManager::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    const bool reading = mode == qkSTREAM_MODE_READ;
    if (reading)
    {
        // The carpets of the block replace the manager's; the cells forget the carpets at once.
        DeleteAllCarpets();
        m_Seeds.clear();
        if (m_Draw != nullptr)
            m_Draw->BuildCells();
    }
    uint32_t version = VERSION;
    if (stream.Serialize32(&version) != 1)
        return false;
    if (reading && version > VERSION)
    {
        qkREPORT(qkERR_WARNING, "The carpet block of the situation has version %u, newer than %u: it is not read",
                 version, VERSION);
        return false;
    }
    bool whole = true;
    if (version >= 3)
        whole = stream.Serialize32(&m_EntityArea) == 1 && stream.Serialize32(&m_SurfaceArea) == 1;
    if (whole && version >= 2)
    {
        uint32_t count = uint32_t(m_Seeds.size());
        whole = stream.Serialize32(&count) == 1;
        if (whole && reading)
            for (uint32_t i = 0; i < count && whole; ++i)
            {
                scaCarpetSeed seed;
                whole = stream.Serialize(&seed, 4, 3) == 3;
                if (whole)
                    m_Seeds.push_back(seed);
            }
        else if (whole)
            for (scaCarpetSeed& seed : m_Seeds)
                whole = whole && stream.Serialize(&seed, 4, 3) == 3;
    }
    if (whole && version >= 1)
        whole = SerializeCarpets<scaCarpetSurface>(stream, m_SurfaceCarpets, "surface");
    if (whole)
        whole = SerializeCarpets<scaCarpetEntity>(stream, m_EntityCarpets, "entity");
    if (whole && m_Draw != nullptr)
        whole = m_Draw->Serialize(stream);
    // The carpets written or read are numbered in the manager's order, so that the machine that saved and every
    // machine that loads the block name each carpet alike.
    if (mode != qkSTREAM_MODE_3)
        NumberAll();
    if (!reading)
        return whole;
    if (version < 3 || !std::isfinite(m_EntityArea) || !std::isfinite(m_SurfaceArea) || m_EntityArea < 0.0f ||
        m_SurfaceArea < 0.0f)
        RecomputeTotals();
    if (!whole)
    {
        qkREPORT(qkERR_WARNING,
                 "The carpet block of the situation ends early or holds a bad carpet: %u surface and "
                 "%u entity carpets were read",
                 uint32_t(m_SurfaceCarpets.size()), uint32_t(m_EntityCarpets.size()));
        // The carpets read stay, registered afresh, and none of them points at what the block left unread.
        RecomputeTotals();
        for (scaCarpet* carpet : m_SurfaceCarpets)
            static_cast<scaCarpetSurface*>(carpet)->ForgetOwner();
        if (m_Draw != nullptr)
        {
            qkVector<scaCarpet*> all;
            CollectAll(all);
            for (scaCarpet* carpet : all)
                carpet->ClearDrawCells();
            m_Draw->BuildCells();
            for (scaCarpet* carpet : all)
                m_Draw->AddCarpet(*carpet);
        }
        return false;
    }
    return true;
}

bool scaCarpetManager::m_bLinkSituation()
{
    for (scaCarpet* carpet : m_EntityCarpets)
        carpet->PostLink();
    for (scaCarpet* carpet : m_SurfaceCarpets)
        carpet->PostLink();
    if (m_Draw != nullptr)
    {
        qkVector<scaCarpet*> all;
        CollectAll(all);
        m_Draw->LinkSituation(all);
    }
    m_CarpetsChanged = true;
    return true;
}
