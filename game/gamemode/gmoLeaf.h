// gmoLeaf: one node of the construction panel's tree, a building category or a building, with its button.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qpIteratorMaster.h"

#include <cstdint>
#include <vector>

class proPrototype;
class qoWidget;
class qpIterator;
template <class T> class qpPropertySet;

// A node owns its children. Type 0 is a category, 1 a building bound to its prototype. The availability flags
// are those of the last pass over the tree; a node without a button keeps them all the same.
class gmoLeaf : public qpIteratorMaster
{
public:
    gmoLeaf() = default;
    ~gmoLeaf() override;
    gmoLeaf(const gmoLeaf&) = delete;
    gmoLeaf& operator=(const gmoLeaf&) = delete;

    // The property table ("Name", "Depth", "Type", "Index", the availability flags, "OrderPanel",
    // "Preselect", "AsPrototype"), declared once with the property manager; null without one.
    static qpPropertySet<gmoLeaf>* GetPropertyTable();
    // The start-up's declaration with the other class descriptors: the table, and the prototypes' catalogue
    // entry answered with it from then on, so that every prototype's table takes it in as "ENTITY/Leaf".
    static qpPropertySet<gmoLeaf>* DeclareClass();
    virtual qpIterator GetIterator();
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

    // A child of the first root (parent depth 0 and index 0) with an index of 0 to 3.
    bool IsRoadType() const;
    // The button's hint emptied; the hint again (the localised "BUILDING_FORBIDDEN" when forbidden).
    void ClearButtonHint();
    void RefreshHint();
    // The leaf state of the flags on the button and its two overlays.
    void ApplyLeafState();
    // Available from the children up; returns it.
    bool PropagateAvailability();
    // The sub-panel and the children's buttons shown or hidden (the sub-panel only with children).
    void ShowContent(bool show);
    // The children's buttons and sub-panels hidden, all the way down.
    void HideSubtree();
    // Pushed and the button's state together (2 pushed, 1 released).
    void SetPushed(bool pushed);
    // The first node with a prototype in the subtree, the node first; null when none.
    gmoLeaf* FindFirstBuilding();
    // The deepest depth of a visible button in the subtree (-1 when none).
    int32_t MaxVisibleDepth() const;

    gmoLeaf* m_Parent = nullptr;
    qkString m_Name;
    qoWidget* m_Button = nullptr;
    qoWidget* m_SubPanel = nullptr;
    std::vector<gmoLeaf*> m_Children;
    uint32_t m_Depth = 0;
    uint32_t m_Type = 0;
    proPrototype* m_Prototype = nullptr;
    uint32_t m_Index = 0;
    qoWidget* m_BlockTechno = nullptr;
    qoWidget* m_BlockMoney = nullptr;
    bool m_PriceAvailable = true;
    bool m_TechnoAvailable = true;
    bool m_Pushed = false;
    bool m_Forbidden = false;
    int32_t m_OrderPanel = -1;
    bool m_Preselect = false;
    bool m_AsPrototype = false;
    qkUniString m_Hint;
    bool m_Available = true;
};
