// qpTestSupport: owning handles on variables and restrictions, and a catcher of the property reports.
#pragma once

#include "qkBoost.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qpVariable.h"

#include <memory>
#include <string>
#include <vector>

// Variables are destroyed through the memory manager, as their owners do.
struct qpVariableDeleter
{
    void operator()(qpVariable* variable) const { qkDELETE(variable); }
};
using qpVariablePtr = std::unique_ptr<qpVariable, qpVariableDeleter>;

// A restriction of a kind, in a shared reference as the restriction manager hands them out.
template <class R, class... Args> boost::shared_ptr<qpRestriction> qpMakeRestriction(Args&&... args)
{
    return qkSHARED_NEW(qkMEM_CAT_PROPERTIES, R, std::forward<Args>(args)...);
}

// Records the reports of the unregistered code of damaged data (which go to the default handler) with their
// source and line, in place of the error dialog, until it goes.
class qpReportCatch
{
public:
    struct Report
    {
        std::string m_File;
        int32_t m_Line;
        std::string m_Message;
    };

    qpReportCatch()
    {
        s_Reports.clear();
        m_Previous = qkErrorManager::Get()->SetDefaultHandler(Handler);
    }
    ~qpReportCatch() { qkErrorManager::Get()->SetDefaultHandler(m_Previous); }
    qpReportCatch(const qpReportCatch&) = delete;
    qpReportCatch& operator=(const qpReportCatch&) = delete;

    const std::vector<Report>& Reports() const { return s_Reports; }
    void Clear() { s_Reports.clear(); }

private:
    static bool Handler(const qkErrorInfo& info)
    {
        s_Reports.push_back({info.m_File != nullptr ? info.m_File : "", info.m_Line, info.m_Message});
        return true;
    }

    static inline std::vector<Report> s_Reports;
    qkErrorHandler m_Previous = nullptr;
};
