// qkMemTestSupport: catches the reports of chosen error codes while a memory-manager test runs.
#pragma once

#include "qkErrorManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Registers a recording handler for each given code and puts the previous entries back when destroyed, so
// that a test can check what was reported without a dialog or a log line.
class qkMemReportCatcher
{
public:
    struct Report
    {
        uint32_t m_Code;
        std::string m_Message;
    };

    explicit qkMemReportCatcher(std::vector<uint32_t> codes) : m_Codes(std::move(codes))
    {
        qkErrorManager* errors = qkErrorManager::Get();
        for (uint32_t code : m_Codes)
        {
            qkErrorEntry previous;
            errors->GetError(code, previous);
            m_Previous.push_back(previous);
            errors->SetHandler({code, "qkMemTest", Record});
        }
        m_OuterCatcher = s_Active;
        s_Active = this;
    }

    ~qkMemReportCatcher()
    {
        s_Active = m_OuterCatcher;
        for (const qkErrorEntry& previous : m_Previous)
            qkErrorManager::Get()->SetHandler(previous);
    }

    qkMemReportCatcher(const qkMemReportCatcher&) = delete;
    qkMemReportCatcher& operator=(const qkMemReportCatcher&) = delete;

    size_t Count() const { return m_Reports.size(); }
    const Report& Last() const { return m_Reports.back(); }
    const std::vector<Report>& All() const { return m_Reports; }

private:
    static bool Record(const qkErrorInfo& info)
    {
        if (s_Active != nullptr)
            s_Active->m_Reports.push_back({info.m_Code, info.m_Message});
        return false;
    }

    static inline qkMemReportCatcher* s_Active = nullptr;
    std::vector<uint32_t> m_Codes;
    std::vector<qkErrorEntry> m_Previous;
    std::vector<Report> m_Reports;
    qkMemReportCatcher* m_OuterCatcher = nullptr;
};
