// qgStatsQueries: the two device queries of the statistics display (vertex statistics, resource manager).
#pragma once

#include "qgQuery.h"
#include "qkString.h"

#include <cstdint>

// One resource type's figures, in the order of the device's resource statistics record (44 bytes).
struct qgResourceStats
{
    uint32_t m_Thrashing = 0;
    uint32_t m_ApproxBytesDownloaded = 0;
    uint32_t m_NumEvicts = 0;
    uint32_t m_NumVidCreates = 0;
    uint32_t m_LastPri = 0;
    uint32_t m_NumUsed = 0;
    uint32_t m_NumUsedInVidMem = 0;
    uint32_t m_WorkingSet = 0;
    uint32_t m_WorkingSetBytes = 0;
    uint32_t m_TotalManaged = 0;
    uint32_t m_TotalBytes = 0;
};
static_assert(sizeof(qgResourceStats) == 44);

// Query type 6: the triangles the device rendered and the extra triangles clipping made.
class qgVertexStatsQuery : public qgQuery
{
public:
    qgVertexStatsQuery() : qgQuery(6) {}
    // Reads the answer when it has come (the figures keep the last one meanwhile).
    bool GetData() { return qgQuery::GetData(m_Answer, sizeof(m_Answer)); }
    uint32_t GetRenderedTriangles() const { return m_Answer[0]; }
    uint32_t GetExtraClippingTriangles() const { return m_Answer[1]; }

private:
    uint32_t m_Answer[2] = {};
};

// Query type 5: the resource manager's figures for resource types 0 to 7. The devices answer textures (type 3)
// with the texture bytes in use since the device was made, buffers (type 6) with the count of buffers they
// hold; the other figures stay zero.
class qgResourceManagerQuery : public qgQuery
{
public:
    qgResourceManagerQuery() : qgQuery(5) {}
    // Reads the answer when it has come (the figures keep the last one meanwhile).
    bool GetData() { return qgQuery::GetData(m_Stats, sizeof(m_Stats)); }
    static constexpr uint32_t TypeCount = 8;
    // The figures of a resource type; type 0 for a type out of range.
    const qgResourceStats& GetStats(uint32_t type) const { return m_Stats[type < TypeCount ? type : 0]; }
    qgResourceStats& GetStats(uint32_t type) { return m_Stats[type < TypeCount ? type : 0]; }
    // Appends the report of a resource type (1 to 7 have names; any other has an empty one).
    void FormatStats(uint32_t type, qkString& out) const;
    static const char* GetTypeName(uint32_t type);

private:
    qgResourceStats m_Stats[TypeCount];
};
