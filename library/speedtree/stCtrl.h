// stCtrl: the tree controller: its table of loaded tree models and its per-model lists of trees to draw.
#pragma once

#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkVector.h"

#include <cstdint>

class stTreeInstance;
class stTreeModel;

// The settings a tree controller is built with: the sizes of its two texture atlases and its drawing mode.
struct stCtrlSettings
{
    uint32_t m_Size0 = 128;
    uint32_t m_Size1 = 128;
    int32_t m_Mode = 0;
};

// The controller of the trees. Each scene traversal that gathers the trees to draw first empties the
// visible lists and then appends every tree node it reaches to the list of that tree's model.
class stCtrl
{
public:
    // One visible list per model number, so at most this many models can be loaded.
    static constexpr uint32_t VisibleListCount = 1024;

    stCtrl();
    explicit stCtrl(const stCtrlSettings& settings);
    ~stCtrl();
    stCtrl(const stCtrl&) = delete;
    stCtrl& operator=(const stCtrl&) = delete;

    // Enters a loaded model under its name and gives its number (the count of models loaded before it); a
    // name already entered gives its number again. A model beyond the 1024 visible lists is refused with a
    // report and gives -1. The table does not own the models.
    int32_t RegisterModel(const qkString& name, stTreeModel* model);

    // Empties the visible lists of the models in use; their storage stays allocated and the instances are
    // not touched.
    void ClearVisibleLists();

    // Appends the instance to the visible list of its model. An instance whose model number is not below
    // the number of loaded models is ignored; a number at or beyond the 1024 lists is reported as well.
    void AddVisibleInstance(stTreeInstance* instance);

    // The level-of-detail distances: full detail up to near, the least detail from far on.
    void SetLodNear(float distance) { m_LodNear = distance; }
    void SetLodFar(float distance) { m_LodFar = distance; }
    void SetLodDistances(float nearDistance, float farDistance)
    {
        m_LodNear = nearDistance;
        m_LodFar = farDistance;
    }
    float GetLodNear() const { return m_LodNear; }
    // "Lod/MinTreeSize": the smallest height the trees' LOD distances are measured in.
    void SetMinTreeSize(float size) { m_MinTreeSize = size; }
    float GetMinTreeSize() const { return m_MinTreeSize; }
    float GetLodFar() const { return m_LodFar; }
    // The names of the two lighting sets (0 and 1); other indices are ignored.
    void SetLightingSetName(uint32_t index, const qkString& name)
    {
        if (index < 2)
            m_LightingSetNames[index] = name;
    }
    const qkString& GetLightingSetName(uint32_t index) const { return m_LightingSetNames[index < 2 ? index : 0]; }
    // The composite texture of the tree leaves: its folder and its file name.
    void SetCompositeMap(const qkString& path, const qkString& name)
    {
        m_CompositePath = path;
        m_CompositeName = name;
    }
    const qkString& GetCompositePath() const { return m_CompositePath; }
    const qkString& GetCompositeName() const { return m_CompositeName; }
    // The two high-detail switches (the fine branches and the fine leaves).
    void SetHighDetail(bool branches, bool leaves)
    {
        m_HighDetail[0] = branches;
        m_HighDetail[1] = leaves;
    }
    bool IsHighDetail(uint32_t index) const { return index < 2 && m_HighDetail[index]; }
    const stCtrlSettings& GetSettings() const { return m_Settings; }

    const qkVector<stTreeInstance*>& GetVisibleList(uint32_t modelNumber) const { return m_VisibleLists[modelNumber]; }
    uint32_t GetListsInUse() const { return m_ListsInUse; }
    uint32_t GetModelCount() const { return m_Models.Size(); }

private:
    qkVector<stTreeInstance*> m_VisibleLists[VisibleListCount];
    // A loaded model and the number it was given.
    struct ModelEntry
    {
        stTreeModel* m_Model = nullptr;
        uint32_t m_Number = 0;
    };

    qkStringHashTable<ModelEntry> m_Models;
    uint32_t m_ListsInUse = 0;
    stCtrlSettings m_Settings;
    float m_LodNear = 0.0f;
    float m_LodFar = 0.0f;
    float m_MinTreeSize = 0.0f;
    qkString m_LightingSetNames[2];
    qkString m_CompositePath;
    qkString m_CompositeName;
    bool m_HighDetail[2] = {false, false};
};
