// CustomizeRepro: the customization template of one graphic name.
#include "CustomizeRepro.h"

#include "CustomizeReproElement.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

// Keeps a template's dummies in a vector of owned raw pointers, where null marks an empty slot,
// and reads or writes that vector as one tagged section. Destroying, clearing and shrinking all
// release elements through DeleteElement, which nulls the slot so that nothing is deleted twice.
// Serialize follows one path for both directions: the stream's mode decides whether the slots are
// filled or written.
CustomizeRepro::~CustomizeRepro()
{
    ClearElements();
}

bool CustomizeRepro::SetElement(uint32_t slot, const qkString& dummyName, int32_t category, int32_t list,
                                int32_t reserved, int32_t chance)
{
    if (slot >= MAX_SLOTS)
        return false;
    if (slot >= m_Slots.size())
        m_Slots.resize(slot + 1, nullptr);
    // The reference points into the vector, so it is taken only after the resize, which may move
    // the storage. Slot 5 of an empty template gives six slots, 0 to 4 null.
    CustomizeReproElement*& element = m_Slots[slot];
    if (element == nullptr)
    {
        element = qkNEW(qkMEM_CAT_DEFAULT, CustomizeReproElement);
        qkString lower = dummyName;
        lower.MakeLower();
        // The kind is derived once, when the element is made; later calls for the slot leave it as
        // it is.
        element->m_Kind = CustomizeReproElement::KindOfDummy(lower);
    }
    // A repeated pair is refused before the name, reserved value and chance are touched; an
    // accepted pair replaces all three for the whole element.
    for (size_t i = 0; i < element->m_Categories.size() && i < element->m_Lists.size(); ++i)
        if (element->m_Categories[i] == category && element->m_Lists[i] == list)
            return false;
    element->m_DummyName = dummyName;
    element->m_DummyName.MakeLower();
    element->m_Categories.push_back(category);
    element->m_Lists.push_back(list);
    element->m_Reserved = reserved;
    element->m_Chance = chance;
    return true;
}

void CustomizeRepro::DeleteElement(uint32_t slot)
{
    if (slot < m_Slots.size() && m_Slots[slot] != nullptr)
    {
        qkDELETE(m_Slots[slot]);
        m_Slots[slot] = nullptr;
    }
}

void CustomizeRepro::ClearElements()
{
    for (uint32_t slot = 0; slot < m_Slots.size(); ++slot)
        DeleteElement(slot);
    m_Slots.clear();
}

void CustomizeRepro::Resize(uint32_t count)
{
    if (count > MAX_SLOTS)
        count = MAX_SLOTS;
    // Elements past the new end are deleted before the resize drops their pointers; when growing,
    // the loop does nothing.
    for (uint32_t slot = count; slot < m_Slots.size(); ++slot)
        DeleteElement(slot);
    m_Slots.resize(count, nullptr);
}

CustomizeReproElement* CustomizeRepro::FindElement(const qkString& dummyName) const
{
    for (CustomizeReproElement* element : m_Slots)
        if (element != nullptr && element->m_DummyName == dummyName)
            return element;
    return nullptr;
}

CustomizeRepro* CustomizeRepro::Clone() const
{
    // Elements are copied one by one, since shared pointers would be deleted by both destructors.
    // The fields are listed by hand, so a new one needs its line here. The caller owns the copy.
    CustomizeRepro* copy = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    copy->m_Slots.resize(m_Slots.size(), nullptr);
    for (size_t i = 0; i < m_Slots.size(); ++i)
        if (const CustomizeReproElement* element = m_Slots[i])
        {
            CustomizeReproElement* twin = qkNEW(qkMEM_CAT_DEFAULT, CustomizeReproElement);
            twin->m_DummyName = element->m_DummyName;
            twin->m_Categories = element->m_Categories;
            twin->m_Lists = element->m_Lists;
            twin->m_Reserved = element->m_Reserved;
            twin->m_Chance = element->m_Chance;
            twin->m_Kind = element->m_Kind;
            copy->m_Slots[i] = twin;
        }
    return copy;
}

bool CustomizeRepro::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, 0);
    if (reading && !CustomizeReproElement::IsSectionSound(stream, tag))
        return false;
    uint32_t count = GetSlotCount();
    if (stream.Serialize(&count, 4, 1) != 1)
        return false;
    if (reading)
    {
        // Each slot takes at least its flag byte, so a count above the bytes left cannot be true.
        if (count > MAX_SLOTS || count > stream.GetRemaining())
        {
            qkREPORT(qkERR_FAILED, "Customization template: %u slots refused (at most %u)", count, MAX_SLOTS);
            return false;
        }
        // The old elements go only once header and count have passed. Null slots let a read that
        // stops half-way be destroyed normally.
        ClearElements();
        m_Slots.resize(count, nullptr);
    }
    for (uint32_t slot = 0; slot < count; ++slot)
    {
        // When reading, the slot is still null: this starts as 0 and the stream overwrites it.
        uint8_t present = m_Slots[slot] != nullptr ? 1 : 0;
        if (stream.Serialize(&present, 1, 1) != 1)
            return false;
        if (present > 1)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "Customization template: slot %u has the present flag %u (0 or 1)", slot,
                     unsigned(present));
            return false;
        }
        if (present == 0)
            continue;
        if (reading)
            m_Slots[slot] = qkNEW(qkMEM_CAT_DEFAULT, CustomizeReproElement);
        if (!m_Slots[slot]->Serialize(stream))
            return false;
    }
    return tag.CheckSectionTag() && !stream.HasDataError();
}
