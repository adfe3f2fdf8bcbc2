// siReportCatch: keeps the scene import's reports and trace lines of a test as texts, and gives the handlers back.
#pragma once

#include "qkErrorManager.h"
#include "qkReportError.h"

#include <string>
#include <vector>

// While it lives, reports of the codes "Trace", "Assert", "Failed", "Warning" and the corrupt-data code are kept in
// their order instead of reaching their handlers.
class siReportCatch
{
public:
    siReportCatch()
    {
        s_Reports.clear();
        for (uint32_t i = 0; i < s_Count; ++i)
        {
            qkErrorManager::Get()->GetError(s_Codes[i], m_Kept[i]);
            qkErrorManager::Get()->SetHandler({s_Codes[i], m_Kept[i].m_Name, &Catch});
        }
    }
    ~siReportCatch()
    {
        for (const qkErrorEntry& kept : m_Kept)
            qkErrorManager::Get()->SetHandler(kept);
    }
    siReportCatch(const siReportCatch&) = delete;
    siReportCatch& operator=(const siReportCatch&) = delete;

    const std::vector<std::string>& Reports() const { return s_Reports; }
    void Clear() { s_Reports.clear(); }
    size_t Count(const char* text) const
    {
        size_t count = 0;
        for (const std::string& report : s_Reports)
            count += report.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    static bool Catch(const qkErrorInfo& info)
    {
        s_Reports.push_back(info.m_Message);
        return true;
    }
    static constexpr uint32_t s_Count = 5;
    static inline const uint32_t s_Codes[s_Count] = {qkERR_TRACE, qkERR_ASSERT, qkERR_FAILED, qkERR_CORRUPT_DATA,
                                                     qkERR_WARNING};
    static inline std::vector<std::string> s_Reports;
    qkErrorEntry m_Kept[s_Count];
};
