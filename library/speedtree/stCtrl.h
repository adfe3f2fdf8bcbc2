// stCtrl: the tree controller: its table of loaded tree models and its per-model lists of trees to draw.
#pragma once

#include "qkStringHashTable.h"
#include "qkVector.h"

#include <cstdint>

class stTreeInstance;
class stTreeModel;

// The controller of the trees. Each scene traversal that gathers the trees to draw first empties the
// visible lists and then appends every tree node it reaches to the list of that tree's model.
class stCtrl
{
public:
    // One visible list per model number, so at most this many models can be loaded.
    static constexpr uint32_t VisibleListCount = 1024;

    stCtrl();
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
};
