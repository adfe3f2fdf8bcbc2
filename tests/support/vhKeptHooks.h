// vhKeptHooks: every hooks-table entry of the process, kept as it was and put back when the test ends.
#pragma once

#include "qkHook.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Keeps the function of every listed hooks-table entry, whatever its table, and puts each back when it goes
// out of scope, so that a test may fill or empty any entry without leaking into the next one. Entries whose
// table was made after the keeping are left as they are.
class vhKeptHooks
{
public:
    vhKeptHooks()
    {
        for (qkHookEntry* entry = qkHookEntry::GetFirst(); entry != nullptr; entry = entry->GetNext())
            m_Kept.emplace_back(entry, entry->GetErased());
    }
    ~vhKeptHooks()
    {
        for (auto& [entry, function] : m_Kept)
            if (IsListed(entry))
                entry->SetErased(function);
    }
    vhKeptHooks(const vhKeptHooks&) = delete;
    vhKeptHooks& operator=(const vhKeptHooks&) = delete;

    // Empties every listed entry: the test starts from a world whose subsystems filled nothing.
    static void EmptyAll()
    {
        for (qkHookEntry* entry = qkHookEntry::GetFirst(); entry != nullptr; entry = entry->GetNext())
            entry->SetErased(nullptr);
    }

private:
    // A table destroyed during the test took its entries out of the list; they must not be written.
    static bool IsListed(const qkHookEntry* wanted)
    {
        for (const qkHookEntry* entry = qkHookEntry::GetFirst(); entry != nullptr; entry = entry->GetNext())
            if (entry == wanted)
                return true;
        return false;
    }

    std::vector<std::pair<qkHookEntry*, qkHookEntry::Erased>> m_Kept;
};

// The fixture of tests that fill hooks: every table is put back as it was after each test.
class vhHooksTest : public testing::Test
{
protected:
    vhKeptHooks m_KeptHooks;
};
