// entPosingItems: the catalogue of the placeable items of the global settings and the road editor's flags.
#pragma once

#include "qkString.h"
#include "qkVString.h"

#include <cstdint>

class proPrototype;
class qkINI;

// The 80 items that the in-game screen places directly ("POSING_ITEM1" to 55, "POSING_RESOURCE1" to 15,
// "POSING_ENEMY1" to 10 of the global settings), each a prototype or nothing, and the flag names of
// "POSING_FLAGS" that the road editor offers. One instance, published while it lives.
class entPosingItems
{
public:
    static constexpr int32_t ITEM_COUNT = 80;

    entPosingItems();
    ~entPosingItems();
    entPosingItems(const entPosingItems&) = delete;
    entPosingItems& operator=(const entPosingItems&) = delete;

    static entPosingItems* Get();
    // The settings read (the program's global settings when none is given).
    void SetSettings(qkINI* settings) { m_Settings = settings; }

    // The "Name" of every item's section, turned into its prototype (null when missing or unknown).
    void LoadItems();
    // "Flag0", "Flag1", ... of "POSING_FLAGS" up to the first missing number.
    void LoadFlags();
    // Starts placing the item: nothing for an undefined item. Placement reaches it through the hooks of the
    // in-game screen, in mode 5 for a resource and mode 0 otherwise, free of charge.
    void StartPosingItem(int32_t index);
    void GetItemName(int32_t index, qkString& out) const;
    // "POSING_ITEM%d", "POSING_RESOURCE%d" or "POSING_ENEMY%d" for the index; empty outside 0 to 79.
    static qkString GetSectionName(int32_t index);

    proPrototype* GetItem(int32_t index) const { return index >= 0 && index < ITEM_COUNT ? m_Items[index] : nullptr; }
    const qkVString& GetFlags() const { return m_Flags; }

private:
    qkINI* Settings() const;

    proPrototype* m_Items[ITEM_COUNT] = {};
    qkVString m_Flags;
    qkINI* m_Settings = nullptr;
};
