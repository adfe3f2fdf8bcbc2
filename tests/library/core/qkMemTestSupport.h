// qkMemTestSupport: catches the reports of chosen error codes while a memory-manager test runs.
#pragma once

#include "qkErrorManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Catches the reports of the given codes and puts the registry back as it was when destroyed, so that a
// test can check what was reported without a dialog or a log line. A registered code gets the recording
// handler under its own name; an unregistered code stays unregistered (it keeps its name "Unregistered
// error") and is caught through the default handler, which hands every other code on to the handler it
// replaced.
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
            if (!errors->IsRegistered(code))
            {
                m_CatchDefault = true;
                continue;
            }
            qkErrorEntry previous;
            errors->GetError(code, previous);
            m_Previous.push_back(previous);
            errors->SetHandler({code, previous.m_Name, Record});
        }
        if (m_CatchDefault)
            m_PreviousDefault = errors->SetDefaultHandler(Record);
        m_OuterCatcher = s_Active;
        s_Active = this;
    }

    ~qkMemReportCatcher()
    {
        s_Active = m_OuterCatcher;
        qkErrorManager* errors = qkErrorManager::Get();
        for (const qkErrorEntry& previous : m_Previous)
            errors->SetHandler(previous);
        if (m_CatchDefault)
            errors->SetDefaultHandler(m_PreviousDefault);
    }

    qkMemReportCatcher(const qkMemReportCatcher&) = delete;
    qkMemReportCatcher& operator=(const qkMemReportCatcher&) = delete;

    size_t Count() const { return m_Reports.size(); }
    const Report& Last() const { return m_Reports.back(); }
    const std::vector<Report>& All() const { return m_Reports; }

private:
    bool Catches(uint32_t code) const
    {
        for (uint32_t caught : m_Codes)
            if (caught == code)
                return true;
        return false;
    }

    static bool Record(const qkErrorInfo& info)
    {
        for (qkMemReportCatcher* catcher = s_Active; catcher != nullptr; catcher = catcher->m_OuterCatcher)
        {
            if (catcher->Catches(info.m_Code))
            {
                catcher->m_Reports.push_back({info.m_Code, info.m_Message});
                return false;
            }
        }
        // A code nobody catches came through a replaced default handler: it goes where it went before.
        for (qkMemReportCatcher* catcher = s_Active; catcher != nullptr; catcher = catcher->m_OuterCatcher)
        {
            if (catcher->m_CatchDefault && catcher->m_PreviousDefault != Record)
                return catcher->m_PreviousDefault != nullptr ? catcher->m_PreviousDefault(info) : false;
        }
        return false;
    }

    static inline qkMemReportCatcher* s_Active = nullptr;
    std::vector<uint32_t> m_Codes;
    std::vector<qkErrorEntry> m_Previous;
    std::vector<Report> m_Reports;
    bool m_CatchDefault = false;
    qkErrorHandler m_PreviousDefault = nullptr;
    qkMemReportCatcher* m_OuterCatcher = nullptr;
};
