// qkDefaultHandlerCatch: records what reaches the error registry's default handler while it is in place.
#pragma once

#include "qkErrorManager.h"

#include <string>
#include <vector>

// Stands in for the default handler from its construction until Stop (or its destruction), recording each
// report's name, source file without folders and message; the handler in place before comes back after.
class qkDefaultHandlerCatch
{
public:
    qkDefaultHandlerCatch()
    {
        s_Names.clear();
        s_Files.clear();
        s_Messages.clear();
        m_Previous = qkErrorManager::Get()->SetDefaultHandler(Handler);
    }
    ~qkDefaultHandlerCatch() { Stop(); }
    qkDefaultHandlerCatch(const qkDefaultHandlerCatch&) = delete;
    qkDefaultHandlerCatch& operator=(const qkDefaultHandlerCatch&) = delete;

    void Stop()
    {
        if (m_Active)
            qkErrorManager::Get()->SetDefaultHandler(m_Previous);
        m_Active = false;
    }

    const std::vector<std::string>& Names() const { return s_Names; }
    const std::vector<std::string>& Files() const { return s_Files; }
    const std::vector<std::string>& Messages() const { return s_Messages; }

private:
    static bool Handler(const qkErrorInfo& info)
    {
        s_Names.push_back(info.m_Name != nullptr ? info.m_Name : "(null)");
        s_Files.push_back(qkFileNameOfPath(info.m_File));
        s_Messages.push_back(info.m_Message);
        return true;
    }

    static inline std::vector<std::string> s_Names, s_Files, s_Messages;
    qkErrorHandler m_Previous = nullptr;
    bool m_Active = true;
};
