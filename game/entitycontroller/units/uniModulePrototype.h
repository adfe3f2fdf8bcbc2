// uniModulePrototype: the unit controller's prototype module, with the editor's tree of prototypes.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

// The first module of the unit controller. Its situation block holds only its version; reading it clears the
// information display (subject, floating texts, 3-D labels). It also keeps the model of the editor's prototype
// tree view: two parent items, "trees" and "buildings", whose children are prototype names, and the list of
// the prototype items in the order they were made. Items are numbered from 1; 0 is no item. The tree is
// published from construction (the prototype managers file into it) and the module while it is ignited.
class uniModulePrototype : public wdModuleBase
{
public:
    explicit uniModulePrototype(wdControllerBase* controller = nullptr);
    ~uniModulePrototype() override;
    uniModulePrototype(const uniModulePrototype&) = delete;
    uniModulePrototype& operator=(const uniModulePrototype&) = delete;

    static uniModulePrototype* Get();
    // The module while it is ignited, or null.
    static uniModulePrototype* GetIgnited();

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // The version word 0 with its checkpoint; reading clears the information display.
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "uniModulePrototype"; }

    uint32_t GetTreesItem() const { return m_TreesItem; }
    uint32_t GetBuildingsItem() const { return m_BuildingsItem; }
    // Inserts the text as the last child of the parent; the new item, or 0 for an unknown parent.
    uint32_t InsertItem(const qkString& text, uint32_t parent);
    // Sorts the children of the parent by their texts, without regard to case.
    void SortChildren(uint32_t parent);
    // The children of the parent in their order, or null for an unknown parent.
    const qkVector<uint32_t>* GetChildren(uint32_t parent) const;
    // The text of the item; empty for an unknown item.
    const qkString& GetText(uint32_t item) const;

    // The prototype items, in the order the prototypes were filed.
    qkVector<uint32_t> m_PrototypeItems;

private:
    struct Item
    {
        qkString m_Text;
        uint32_t m_Parent = 0;
        qkVector<uint32_t> m_Children;
    };
    uint32_t NewItem(const char* text, uint32_t parent);

    qkVector<Item> m_Items;
    uint32_t m_TreesItem = 0;
    uint32_t m_BuildingsItem = 0;
};
