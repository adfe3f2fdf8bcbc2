// simPathFinderContext: the search context of one path finder, so far its binding to the finder.
#pragma once

class simPathFinder;

// The state of one search of a path finder, bound to its finder when it is created; the search state comes with
// the street traffic and path finding.
class simPathFinderContext
{
public:
    explicit simPathFinderContext(simPathFinder& finder) : m_Finder(finder) {}
    simPathFinderContext(const simPathFinderContext&) = delete;
    simPathFinderContext& operator=(const simPathFinderContext&) = delete;

    simPathFinder& GetFinder() const { return m_Finder; }

private:
    simPathFinder& m_Finder;
};
