// qgStatsQueries: the resource report text of the resource statistics query.
#include "qgStatsQueries.h"

#include "qkMemReport.h"

namespace {

// Turns one resource type's figures into a readable report. The type number indexes both this name
// table and the query's figures, so the names must stay in type order.
const char* const s_TypeNames[qgResourceManagerQuery::TypeCount] = {
    "",
    "D3DRTYPE_SURFACE",
    "D3DRTYPE_VOLUME",
    "D3DRTYPE_TEXTURE",
    "D3DRTYPE_VOLUMETEXTURE",
    "D3DRTYPE_CUBETEXTURE",
    "D3DRTYPE_VERTEXBUFFER",
    "D3DRTYPE_INDEXBUFFER",
};

} // namespace

const char* qgResourceManagerQuery::GetTypeName(uint32_t type)
{
    return type < TypeCount ? s_TypeNames[type] : "";
}

// A type out of range prints an empty name with the figures of type 0, as GetStats falls back to
// them.
void qgResourceManagerQuery::FormatStats(uint32_t type, qkString& out) const
{
    const qgResourceStats& stats = GetStats(type);
    // Three buffers are needed because all three numbers are formatted before Sprintf reads any of
    // them.
    char downloaded[qkMEM_NUMBER_TEXT_SIZE];
    char workingSet[qkMEM_NUMBER_TEXT_SIZE];
    char total[qkMEM_NUMBER_TEXT_SIZE];
    qkString text;
    text.Sprintf(
        "Type : %s\nBytesDownloaded : %s bytes\nNumUsed         : %d\nNumUsedInVidMem : %d\nWorkingSet      : %d "
        "(%s bytes)\nTotalManaged    : %d (%s bytes)\n\n",
        GetTypeName(type), qkMemFormatNumber(downloaded, stats.m_ApproxBytesDownloaded), int(stats.m_NumUsed),
        int(stats.m_NumUsedInVidMem), int(stats.m_WorkingSet), qkMemFormatNumber(workingSet, stats.m_WorkingSetBytes),
        int(stats.m_TotalManaged), qkMemFormatNumber(total, stats.m_TotalBytes));
    out.Append(text);
}
