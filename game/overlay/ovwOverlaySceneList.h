// ovwOverlaySceneList: the resources the game-mode screens keep while they are open, freed when they close.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <list>

// A holder of shared references to engine resources: the screens add what they keep alive and set the kept
// bytes; on closing they release it, and the engine's banks then drop every resource no one references any more.
// The flag "use" of the section SCENE of the global settings is read when it is made.
class ovwOverlaySceneList
{
public:
    // Reads [SCENE] use (default off) from the global settings.
    ovwOverlaySceneList();
    // Empties the list and frees what it held.
    ~ovwOverlaySceneList();
    ovwOverlaySceneList(const ovwOverlaySceneList&) = delete;
    ovwOverlaySceneList& operator=(const ovwOverlaySceneList&) = delete;

    void Add(const boost::shared_ptr<void>& resource) { m_Resources.push_back(resource); }
    // With something listed and the first kept byte set: the list emptied, the banks flushed, the byte cleared.
    void ReleaseKept();
    // With something listed: the list emptied, the banks flushed, the second kept byte cleared.
    void ReleaseAll();

    size_t GetCount() const { return m_Resources.size(); }
    uint8_t m_KeptFirst = 0;
    uint8_t m_KeptSecond = 0;
    uint8_t m_Third = 0;
    bool IsUsed() const { return m_Use; }

private:
    void Empty();

    std::list<boost::shared_ptr<void>> m_Resources;
    bool m_Use = false;
};
