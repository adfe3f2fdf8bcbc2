// gmoSelectionManager: the selection panels' manager, so far its place in the panel manager.
#pragma once

// The manager of the selection panels (houses, buildings, roads, carpets), owned by the panel manager. So far
// it has the operations the panel manager calls; the panels come with the selection manager itself.
class gmoSelectionManager
{
public:
    gmoSelectionManager();
    virtual ~gmoSelectionManager();
    gmoSelectionManager(const gmoSelectionManager&) = delete;
    gmoSelectionManager& operator=(const gmoSelectionManager&) = delete;

    static gmoSelectionManager* Get() { return s_Instance; }

    bool Init() { return true; }
    // The per-frame refresh of the open selection panel; none is open so far.
    void Refresh() {}
    void Shutdown() {}

private:
    static inline gmoSelectionManager* s_Instance = nullptr;
};
