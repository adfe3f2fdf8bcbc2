// CustomizeRepro: the customization template of one graphic name.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class CustomizeInstance;
class CustomizeReproElement;
class qkStreamIO;
class sgGraphEngine;
class sgNode;

// The slots of a template, one element per dummy of the building's model; a slot may be empty.
class CustomizeRepro
{
public:
    // Slots stay below this index: the vector never grows past it.
    static constexpr uint32_t MAX_SLOTS = 200;

    CustomizeRepro() = default;
    ~CustomizeRepro();
    CustomizeRepro(const CustomizeRepro&) = delete;
    CustomizeRepro& operator=(const CustomizeRepro&) = delete;

    // Adds the pair (category, list) to the element of the slot, made when the slot is empty; false when
    // the slot is 200 or more, or when the pair already stands at the same position.
    bool SetElement(uint32_t slot, const qkString& dummyName, int32_t category, int32_t list, int32_t reserved,
                    int32_t chance);
    void DeleteElement(uint32_t slot);
    void ClearElements();
    // Sets the slot count (at most 200), new slots empty.
    void Resize(uint32_t count);
    CustomizeReproElement* FindElement(const qkString& dummyName) const;
    CustomizeRepro* Clone() const;
    // Clears the instance, then for each element draws one of its (category, list) pairs (category first,
    // then list, each from the customizable graphics' generator) and adds the part of its dummy. An element
    // with an empty vector draws nothing; a drawn pair that names no list of the catalogue adds no part.
    // Returns the slot count. Placing needs the catalogue and the scene, so the prototypes define it: a program
    // that links only the record and its file form (the building-pack importer) never calls it.
    uint32_t Instantiate(CustomizeInstance& instance, sgGraphEngine& engine, sgNode* entityGraph) const;
    // The template record of the template file. Reading refuses, with a report, a section that is not tagged
    // version 0, a wrong tag, a slot count above 200 or past the bytes left, a present flag other than 0 or 1,
    // and a cut element; false then, and the slots read so far are kept only until the next read.
    bool Serialize(qkStreamIO& stream);

    uint32_t GetSlotCount() const { return static_cast<uint32_t>(m_Slots.size()); }
    CustomizeReproElement* GetElement(uint32_t slot) const { return slot < m_Slots.size() ? m_Slots[slot] : nullptr; }

private:
    qkVector<CustomizeReproElement*> m_Slots;
};
