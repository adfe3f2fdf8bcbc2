// pfDesktopWxIds: the table between the program's window and command identifiers and the wx identifiers given for them.
#include "pfDesktopWx.h"

#include <wx/defs.h>

#include <unordered_map>
#include <vector>

namespace {

// wx takes item and window identifiers below 0x7FFF only, and gives its own stock identifiers (wxID_LOWEST to
// wxID_HIGHEST) their own labels and meanings: the table gives each identifier of the program one of the range
// above wx's stock ones, the first time it is asked for, and keeps it for as long as the program runs, so that
// a menu rebuilt or a window made again gets the same one.
constexpr int s_FirstWxId = wxID_HIGHEST + 1;
constexpr int s_LastWxId = 0x7FFE;

struct IdTable
{
    std::unordered_map<int64_t, int> m_ToWx;
    std::vector<int64_t> m_FromWx; // index: wx identifier - s_FirstWxId
};

IdTable& Table()
{
    static IdTable table;
    return table;
}

} // namespace

int pfDesktopWxId(int64_t id)
{
    if (id <= 0)
        return wxID_ANY;
    IdTable& table = Table();
    if (const auto found = table.m_ToWx.find(id); found != table.m_ToWx.end())
        return found->second;
    if (table.m_FromWx.size() > static_cast<size_t>(s_LastWxId - s_FirstWxId))
        return wxID_ANY;
    const int wxId = s_FirstWxId + static_cast<int>(table.m_FromWx.size());
    table.m_FromWx.push_back(id);
    table.m_ToWx.emplace(id, wxId);
    return wxId;
}

int64_t pfDesktopProgramId(int wxId)
{
    const IdTable& table = Table();
    if (wxId < s_FirstWxId || static_cast<size_t>(wxId - s_FirstWxId) >= table.m_FromWx.size())
        return 0;
    return table.m_FromWx[static_cast<size_t>(wxId - s_FirstWxId)];
}
