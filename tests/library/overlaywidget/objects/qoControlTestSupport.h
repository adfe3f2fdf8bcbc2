// qoControlTestSupport: a clock the tests step by hand, and a catch of the warnings reported while it lives (the
// refused definition keys).
#pragma once

#include "qkClock.h"
#include "qkErrorInfo.h"
#include "qkErrorManager.h"
#include "qkReportError.h"

#include <cstdint>
#include <string>
#include <vector>

class qoStepClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

class qoWarningCatch
{
public:
    qoWarningCatch()
    {
        Lines().clear();
        qkErrorManager::Get()->GetError(qkERR_WARNING, m_Before);
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, m_Before.m_Name, &Keep});
    }
    ~qoWarningCatch() { qkErrorManager::Get()->SetHandler(m_Before); }
    qoWarningCatch(const qoWarningCatch&) = delete;
    qoWarningCatch& operator=(const qoWarningCatch&) = delete;
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> s_Lines;
        return s_Lines;
    }

private:
    static bool Keep(const qkErrorInfo& info)
    {
        Lines().push_back(info.m_Message);
        return false;
    }
    qkErrorEntry m_Before;
};
