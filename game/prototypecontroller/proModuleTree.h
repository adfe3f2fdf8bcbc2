// proModuleTree: the prototype controller's module that loads and holds the tree prototypes.
#pragma once

#include "proTreeManager.h"
#include "wdModuleBase.h"

class pfDesktopWindow;

// Reads the INI design files of the tree folder, sub-folders included, into its tree manager at Ignite;
// published through a global pointer from then on.
class proModuleTree : public wdModuleBase
{
public:
    static constexpr const char* TREE_FOLDER = "../Data/Prototype/design/Unit/Tree";

    explicit proModuleTree(wdControllerBase* controller);
    ~proModuleTree() override;

    static proModuleTree* Get();

    bool Ignite(const char* name) override;
    // False when the folder lists no design file.
    bool LoadFolder();
    bool Serialize(qkStreamIO& stream) override;
    bool SerializeLate(qkStreamIO& stream) override;
    const char* GetName() override { return "proModuleTree"; }

    proTreeManager& GetManager() { return m_Manager; }

    // The editor's window that holds the tree list (its combo box TREE_LIST_COMBO), null outside the editor.
    // Reading a situation empties that list first: the trees it named belong to the city being left.
    static constexpr int32_t TREE_LIST_COMBO = 8048;
    void SetEditorWindow(pfDesktopWindow* window) { m_EditorWindow = window; }
    pfDesktopWindow* GetEditorWindow() const { return m_EditorWindow; }

private:
    proTreeManager m_Manager;
    pfDesktopWindow* m_EditorWindow = nullptr;
};
