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
    // The house panel's two pop-ups, its attractivity box (pinned by a culture click) and its satisfaction
    // detail (pinned by an inhabitant click), closed when open and not pinned; no panel is made so far.
    void ClosePopupPanels() {}

private:
    static inline gmoSelectionManager* s_Instance = nullptr;
};
