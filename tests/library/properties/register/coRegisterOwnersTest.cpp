// The registration entries still waiting for their class, each named with the subsystem that builds it: an
// entry found empty that is not listed, or listed but filled, fails, so the list only shrinks as classes come.
#include "coRegisterTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Each empty entry and the subsystem whose class (or registration group) it waits for. A subsystem that builds
// one of these classes fills its entry in coRegisterTable.cpp and takes its line out of this table.
const std::map<std::string, std::string>& WaitingEntries()
{
    static const std::map<std::string, std::string> s_Waiting = {
        {"tcWaterSurface", "terrain: water"},
        {"tcWaterModule", "terrain: water"},
    };
    return s_Waiting;
}

} // namespace

TEST(coRegisterOwners, EveryEmptyEntryIsListedWithItsSubsystemAndNoFilledOneIs)
{
    std::set<std::string> seen;
    auto check = [&seen](const char* name, bool filled) {
        SCOPED_TRACE(name);
        seen.insert(name);
        const bool listed = WaitingEntries().count(name) != 0;
        if (!filled)
            EXPECT_TRUE(listed) << "the entry is empty but names no subsystem that will build its class";
        else
            EXPECT_FALSE(listed) << "the entry is filled: take it out of the waiting list";
    };
    uint32_t count = 0;
    const coGroupEntry* groups = coGetEngineGroups(count);
    for (uint32_t i = 0; i < count; ++i)
        check(groups[i].m_Name, groups[i].m_Register != nullptr);
    const coClassEntry* classes = coGetGameClasses(count);
    for (uint32_t i = 0; i < count; ++i)
        check(classes[i].m_Name, classes[i].m_Register != nullptr);
    check(coGetWidgetGroup().m_Name, coGetWidgetGroup().m_Register != nullptr);
    // A listed name that no entry has any more is a stale line.
    for (const auto& [name, owner] : WaitingEntries())
        EXPECT_EQ(seen.count(name), 1u) << name << " (" << owner << ") is in no registration table";
}
