// qgStatsQueries: the two device queries of the statistics display (vertex statistics, resource manager).
#pragma once

#include "qkString.h"

#include <cstdint>

class qgEngineDx;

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

// The device query kept across device loss: released at a loss, made again at a reset, issued at most once
// while its answer is outstanding. The GL device has no such queries: the answer is made by the stand-in at
// GetData from what the engine's device reports.
class qgStatsQuery
{
public:
    explicit qgStatsQuery(uint32_t type) : m_Type(type) {}
    virtual ~qgStatsQuery() = default;
    qgStatsQuery(const qgStatsQuery&) = delete;
    qgStatsQuery& operator=(const qgStatsQuery&) = delete;

    uint32_t GetType() const { return m_Type; }
    bool IsCreated() const { return m_Created; }
    bool IsIssued() const { return m_Issued; }
    void OnLostDevice()
    {
        m_Created = false;
        m_Issued = false;
    }
    void OnResetDevice() { m_Created = true; }
    // Issues the query unless its answer is outstanding; nothing while released.
    void Issue();
    // Fetches the answer; a completed fetch allows the next Issue. False while released or not issued.
    bool GetData();

protected:
    virtual void Answer(qgEngineDx* engine) = 0;

private:
    uint32_t m_Type;
    bool m_Created = true;
    bool m_Issued = false;
};

// Query type 6: the triangles the device rendered and the extra triangles clipping made.
class qgVertexStatsQuery : public qgStatsQuery
{
public:
    qgVertexStatsQuery() : qgStatsQuery(6) {}
    uint32_t GetRenderedTriangles() const { return m_Rendered; }
    uint32_t GetExtraClippingTriangles() const { return m_ExtraClipping; }

protected:
    void Answer(qgEngineDx* engine) override;

private:
    uint32_t m_Rendered = 0;
    uint32_t m_ExtraClipping = 0;
};

// Query type 5: the resource manager's figures for resource types 0 to 7. Textures (type 3) answer with the
// device's texture bytes in use (the engine's used texture memory), buffers (type 6) with the count of
// buffers the device holds; the other figures stay zero.
class qgResourceManagerQuery : public qgStatsQuery
{
public:
    qgResourceManagerQuery() : qgStatsQuery(5) {}
    static constexpr uint32_t TypeCount = 8;
    // The figures of a resource type; type 0 for a type out of range.
    const qgResourceStats& GetStats(uint32_t type) const { return m_Stats[type < TypeCount ? type : 0]; }
    qgResourceStats& GetStats(uint32_t type) { return m_Stats[type < TypeCount ? type : 0]; }
    // Appends the report of a resource type (1 to 7 have names; any other has an empty one).
    void FormatStats(uint32_t type, qkString& out) const;
    static const char* GetTypeName(uint32_t type);

protected:
    void Answer(qgEngineDx* engine) override;

private:
    qgResourceStats m_Stats[TypeCount];
};
