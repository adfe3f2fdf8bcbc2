// pfNullDeviceQueries: the null device's queries and the answers the null control gives them.
#include "pfNullDevice.h"
#include "pfNullQuery.h"

#include <algorithm>
#include <cstring>

// Answers device queries without a card, from answers set in the null control or from the device's
// own figures. CreateQuery makes a query the device owns, Issue marks its begin and end, and
// GetData reports pfS_FALSE until the query has ended and Answer has something to give. Waiting is
// counted in presents since the end, so time passes for a query as the device presents.
pfNullQuery::pfNullQuery(pfNullDevice& device, uint32_t type) : m_Device(device), m_Type(type) {}

uint32_t pfNullQuery::GetDataSize() const
{
    switch (m_Type)
    {
    case pfD3DQUERYTYPE_RESOURCEMANAGER:
        return pfResourceManagerAnswerSize;
    case pfD3DQUERYTYPE_VERTEXSTATS:
        return pfVertexStatsAnswerSize;
    default:
        return pfOcclusionAnswerSize;
    }
}

pfHRESULT pfNullQuery::Issue(uint32_t flags)
{
    // With both flags set, begin is handled first and end second, so the query finishes as ended.
    if (flags & pfD3DISSUE_BEGIN)
    {
        m_Begun = true;
        m_Ended = false;
    }
    if (flags & pfD3DISSUE_END)
    {
        m_Begun = false;
        m_Ended = true;
        m_EndFrame = m_Device.GetCounters().m_Presents;
    }
    return pfD3D_OK;
}

pfHRESULT pfNullQuery::GetData(void* data, uint32_t size, uint32_t)
{
    if (!m_Ended)
        return pfS_FALSE;
    std::vector<uint8_t> bytes(GetDataSize(), 0);
    if (!Answer(bytes))
        return pfS_FALSE;
    // Null data just polls for readiness. A size smaller than the answer gets its leading bytes.
    if (data != nullptr)
        std::memcpy(data, bytes.data(), std::min<size_t>(size, bytes.size()));
    return pfD3D_OK;
}

// Expects zeroed bytes, because whatever it doesn't write is handed out as the answer.
bool pfNullQuery::Answer(std::vector<uint8_t>& bytes)
{
    const pfNullControl& control = m_Device.GetControl();
    const auto found = control.m_QueryAnswers.find(m_Type);
    const uint32_t frames = m_Device.GetCounters().m_Presents - m_EndFrame;
    if (found != control.m_QueryAnswers.end())
    {
        // A query ended at present 10 with two pending frames is refused at 11 and answered at 12.
        if (frames < found->second.m_PendingFrames)
            return false;
        // Copies the shorter of the two sizes, so a short prepared answer leaves zeros behind it.
        std::memcpy(bytes.data(), found->second.m_Bytes.data(), std::min(bytes.size(), found->second.m_Bytes.size()));
        return true;
    }
    if (m_Type == pfD3DQUERYTYPE_RESOURCEMANAGER)
        m_Device.FillResourceStats(bytes.data());
    return true;
}

// The record must hold at least 304 bytes: the last write is type 6, field 9, at 44 * 6 + 4 * 9 =
// 300.
void pfNullDevice::FillResourceStats(uint8_t* record) const
{
    // Records of 44 bytes by resource type; textures (3) give the texture bytes in use as their working set and
    // total, buffers (6) the buffers the device holds as theirs.
    auto put = [record](uint32_t type, uint32_t field, uint32_t value) {
        std::memcpy(record + 44 * type + 4 * field, &value, 4);
    };
    const uint32_t available = GetAvailableTextureMem();
    // Free memory may exceed the figure taken at creation; the unsigned difference would then
    // wrap, so use is reported as zero.
    const uint32_t used = m_TextureMemAtCreation > available ? m_TextureMemAtCreation - available : 0;
    put(3, 8, used);
    put(3, 10, used);
    const uint32_t buffers = GetBufferCount(false);
    put(6, 7, buffers);
    put(6, 9, buffers);
}

std::unique_ptr<pfNullQuery> pfNullDevice::MakeQuery(uint32_t type)
{
    return std::make_unique<pfNullQuery>(*this, type);
}

pfHRESULT pfNullDevice::CreateQuery(uint32_t type, pfRenderQuery*& query)
{
    query = nullptr;
    const std::vector<uint32_t>& refused = m_Control->m_RefusedQueryTypes;
    const bool known = type == pfD3DQUERYTYPE_RESOURCEMANAGER || type == pfD3DQUERYTYPE_VERTEXSTATS ||
                       type == pfD3DQUERYTYPE_OCCLUSION;
    // Types listed as refused in the control get the same result as unknown ones.
    if (!known || std::find(refused.begin(), refused.end(), type) != refused.end())
        return pfD3DERR_NOTAVAILABLE;
    std::unique_ptr<pfNullQuery> made = MakeQuery(type);
    if (made == nullptr)
        return pfD3DERR_NOTAVAILABLE;
    query = made.get();
    m_Queries.push_back(std::move(made));
    return pfD3D_OK;
}

// Destroys the query; a pointer not in the list, null included, does nothing.
void pfNullDevice::ReleaseQuery(pfRenderQuery* query)
{
    const auto found = std::find_if(m_Queries.begin(), m_Queries.end(),
                                    [query](const std::unique_ptr<pfNullQuery>& held) { return held.get() == query; });
    if (found != m_Queries.end())
        m_Queries.erase(found);
}
