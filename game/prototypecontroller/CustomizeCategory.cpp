// CustomizeCategory: one category of the catalogue of customization graphics.
#include "CustomizeCategory.h"

#include "qkReportError.h"
#include "qkStreamIO.h"

// Keeps named lists of prototype names in two parallel vectors, so one index reaches both a list's
// name and its items. AddList grows both together, and the item methods ignore an index out of
// range. Serialize runs the same field order both ways, the stream's mode deciding the direction.
int32_t CustomizeCategory::AddList(const qkString& name)
{
    m_ListNames.push_back(name);
    m_Items.resize(m_ListNames.size());
    return static_cast<int32_t>(m_ListNames.size()) - 1;
}

const qkVString* CustomizeCategory::GetItems(int32_t list) const
{
    // The pointer leads into m_Items, so a later AddList, which resizes that vector, may
    // invalidate it.
    return list >= 0 && static_cast<uint32_t>(list) < m_Items.size() ? &m_Items[static_cast<uint32_t>(list)] : nullptr;
}

void CustomizeCategory::AddItem(int32_t list, const qkString& prototypeName)
{
    if (list < 0 || static_cast<uint32_t>(list) >= m_Items.size())
        return;
    qkVString& items = m_Items[static_cast<uint32_t>(list)];
    for (const qkString& item : items)
        if (item == prototypeName)
            return;
    items.push_back(prototypeName);
}

void CustomizeCategory::RemoveItem(int32_t list, const qkString& prototypeName)
{
    if (list < 0 || static_cast<uint32_t>(list) >= m_Items.size())
        return;
    qkVString& items = m_Items[static_cast<uint32_t>(list)];
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == prototypeName)
        {
            // Later names move down one place and keep their order.
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

bool CustomizeCategory::Serialize(qkStreamIO& stream)
{
    if (stream.Serialize(&m_Number, 4, 1) != 1 || !m_Name.Serialize(stream) || !m_ListNames.Serialize(stream))
        return false;
    uint32_t count = static_cast<uint32_t>(m_Items.size());
    if (stream.Serialize(&count, 4, 1) != 1)
        return false;
    // Dividing what remains, rather than multiplying count by 4, cannot overflow: with 10 bytes
    // left, at most 2 lists pass.
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        // Every list takes at least its 4-byte count.
        if (count > stream.GetRemaining() / 4)
        {
            qkREPORT(qkERR_FAILED, "Customization category '%s': %u item lists do not fit in the file", m_Name.c_str(),
                     count);
            return false;
        }
        // Lists held before are discarded, so the shared loop below fills empty ones when reading.
        m_Items.assign(count, qkVString());
    }
    for (qkVString& items : m_Items)
        if (!items.Serialize(stream))
            return false;
    return true;
}
