// qgQuery: issuing and reading a device query across device loss.
#include "qgQuery.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"

// Keeps one device query usable across device resets: a reset makes it, a loss or the destructor
// drops it, and IssueEnd blocks further issuing until GetData has read the answer.
qgQuery::~qgQuery()
{
    Release();
}

void qgQuery::Release()
{
    // Once the lifetime has expired, the pointer is only forgotten, not handed to whichever device
    // the engine has now.
    if (m_Query != nullptr && !m_DeviceLifetime.expired())
    {
        qgEngineDx* engine = qgEngineDx::Get();
        if (engine != nullptr)
            engine->GetDevice().ReleaseQuery(m_Query);
    }
    m_Query = nullptr;
    m_DeviceLifetime.reset();
    // A query dropped while waiting can never answer, so a flag left set would block every later
    // issue.
    m_Waiting = false;
}

void qgQuery::OnLostDevice()
{
    Release();
}

void qgQuery::OnResetDevice()
{
    // A reset without a loss before it would otherwise overwrite the pointer and leak the earlier
    // query.
    Release();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    pfRenderDevice& device = engine->GetDevice();
    pfRenderQuery* query = nullptr;
    if (device.CreateQuery(uint32_t(m_Type), query) != pfD3D_OK || query == nullptr)
        return;
    m_Query = query;
    m_DeviceLifetime = device.GetLifetime();
}

void qgQuery::IssueBegin()
{
    if (!m_Waiting && m_Query != nullptr)
        m_Query->Issue(pfD3DISSUE_BEGIN);
}

void qgQuery::IssueEnd()
{
    if (!m_Waiting && m_Query != nullptr)
    {
        m_Query->Issue(pfD3DISSUE_END);
        m_Waiting = true;
    }
}

bool qgQuery::GetData(void* buffer, uint32_t size)
{
    if (m_Query == nullptr || m_DeviceLifetime.expired())
        return false;
    if (m_Query->GetData(buffer, size, 0) != pfD3D_OK)
        return false;
    m_Waiting = false;
    return true;
}
