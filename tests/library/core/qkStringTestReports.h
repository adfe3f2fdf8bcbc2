// qkStringTestReports: captures the error reports of one code during a string test and restores the handler;
// starves a memory category so that the strings' failure paths can be tested.
#pragma once

#include "qkErrorInfo.h"
#include "qkErrorManager.h"
#include "qkMem.h"

#include <string>
#include <vector>

// While alive, every report of the code is recorded here instead of going to its handler (the error dialog
// by default). Registered codes get their entry back afterwards; unregistered codes go to the default
// handler, which is swapped instead.
class qkStringTestReports
{
public:
    explicit qkStringTestReports(uint32_t code)
    {
        s_Messages().clear();
        s_Code() = code;
        qkErrorManager* manager = qkErrorManager::Get();
        // GetError answers for every code, so whether the code has an entry of its own is asked apart: an
        // unregistered code must stay unregistered once the test is over.
        m_Registered = manager->IsRegistered(code);
        if (m_Registered)
        {
            manager->GetError(code, m_Saved);
            qkErrorEntry capture = m_Saved;
            capture.m_Handler = &Capture;
            manager->SetHandler(capture);
        }
        else
            m_PreviousDefault = manager->SetDefaultHandler(&Capture);
    }
    ~qkStringTestReports()
    {
        qkErrorManager* manager = qkErrorManager::Get();
        if (m_Registered)
            manager->SetHandler(m_Saved);
        else
            manager->SetDefaultHandler(m_PreviousDefault);
    }
    qkStringTestReports(const qkStringTestReports&) = delete;
    qkStringTestReports& operator=(const qkStringTestReports&) = delete;

    const std::vector<std::string>& Messages() const { return s_Messages(); }

private:
    static std::vector<std::string>& s_Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static uint32_t& s_Code()
    {
        static uint32_t code = 0;
        return code;
    }
    static bool Capture(const qkErrorInfo& info)
    {
        // Reports of other codes that reach a swapped default handler are recorded with their code.
        s_Messages().push_back(info.m_Code == s_Code() ? std::string(info.m_Message)
                                                       : "other code: " + std::string(info.m_Message));
        return false;
    }

    bool m_Registered = false;
    qkErrorEntry m_Saved;
    qkErrorHandler m_PreviousDefault = nullptr;
};

// While alive, the category's heap cannot give a single node: its node size is the largest there is and one
// growth step would need more than the memory manager ever takes, so every new buffer of that category is
// refused (a buffer that already exists may still grow through the system heap). The category's usual
// setting is put back afterwards; nodes of live blocks have that node size and rejoin its free list.
class qkStarvedMemCategory
{
public:
    qkStarvedMemCategory(uint32_t category, uint32_t preallocated, uint32_t perChunk, uint32_t nodeSize)
        : m_Category(category), m_Preallocated(preallocated), m_PerChunk(perChunk), m_NodeSize(nodeSize)
    {
        qkMem::Get()->SetCategory(m_Category, nullptr, 0, 0xFFFFFFFFu, 0xFFFFFFF0u);
    }
    ~qkStarvedMemCategory() { qkMem::Get()->SetCategory(m_Category, nullptr, m_Preallocated, m_PerChunk, m_NodeSize); }
    qkStarvedMemCategory(const qkStarvedMemCategory&) = delete;
    qkStarvedMemCategory& operator=(const qkStarvedMemCategory&) = delete;

private:
    uint32_t m_Category, m_Preallocated, m_PerChunk, m_NodeSize;
};
