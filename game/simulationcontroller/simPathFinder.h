// simPathFinder: one path finder of the simulation over the path-finding module's grids, so far its set-up.
#pragma once

#include <cstdint>

class simModulePathFinding;

// A path finder over the cost grids of the path-finding module. The module creates three, each with its
// search context; the search itself comes with the street traffic and path finding.
class simPathFinder
{
public:
    simPathFinder(simModulePathFinding& module, int32_t index) : m_Module(module), m_Index(index) {}
    simPathFinder(const simPathFinder&) = delete;
    simPathFinder& operator=(const simPathFinder&) = delete;

    simModulePathFinding& GetModule() const { return m_Module; }
    int32_t GetIndex() const { return m_Index; }

private:
    simModulePathFinding& m_Module;
    int32_t m_Index;
};
