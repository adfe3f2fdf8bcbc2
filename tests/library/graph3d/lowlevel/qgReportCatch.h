// qgReportCatch: catches the engine's failure reports during a test, and gives the handlers back after.
#pragma once

#include "qkErrorManager.h"
#include "qkReportError.h"

#include <string>
#include <vector>

// While it lives, reports of the codes "Failed", "Assert" and the corrupt-data code are kept as texts
// instead of reaching their handlers.
class qgReportCatch
{
public:
    qgReportCatch()
    {
        s_Reports.clear();
        for (uint32_t i = 0; i < 3; ++i)
        {
            qkErrorManager::Get()->GetError(s_Codes[i], m_Kept[i]);
            qkErrorEntry entry{s_Codes[i], m_Kept[i].m_Name, &Catch};
            qkErrorManager::Get()->SetHandler(entry);
        }
    }
    ~qgReportCatch()
    {
        for (const qkErrorEntry& kept : m_Kept)
            qkErrorManager::Get()->SetHandler(kept);
    }
    qgReportCatch(const qgReportCatch&) = delete;
    qgReportCatch& operator=(const qgReportCatch&) = delete;

    const std::vector<std::string>& Reports() const { return s_Reports; }
    bool Has(const char* text) const
    {
        for (const std::string& report : s_Reports)
            if (report.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static bool Catch(const qkErrorInfo& info)
    {
        s_Reports.push_back(info.m_Message);
        return true;
    }
    static inline const uint32_t s_Codes[3] = {qkERR_FAILED, qkERR_ASSERT, qkERR_CORRUPT_DATA};
    static inline std::vector<std::string> s_Reports;
    qkErrorEntry m_Kept[3];
};
