// proPuppetLink: the puppet link of a prototype: its puppet objects and, per puppet action, its model.
#include "proPuppetLink.h"

#include "proPuppetManager.h"
#include "proPuppetModel.h"
#include "proPuppetObject.h"
#include "proSerializeCount.h"
#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"

namespace {

// Fills a link's two lists from a design's ini or from a cache block, resolving names through the
// puppet manager. m_Models is indexed by action, so an action without a model keeps a null slot,
// whereas m_Objects is packed and holds no nulls. Without a manager every lookup gives null.
proPuppetModel* FindModel(const qkString& name)
{
    proPuppetManager* manager = proPuppetManager::Get();
    return manager != nullptr ? manager->FindModel(name, true) : nullptr;
}

} // namespace

void proPuppetLink::Load(qkINI& ini)
{
    m_Objects.clear();
    m_Models.clear();
    proPuppetManager* manager = proPuppetManager::Get();
    for (uint32_t i = 0; i < MAX_OBJECTS; ++i)
    {
        qkString key;
        key.Sprintf("object%u", i);
        ini.GetValue("PUPPETLINK", key.c_str(), "");
        qkString value = ini.GetCurrentValue();
        // An empty value ends the list, but a name that finds no object is only skipped: with
        // object0 unknown and object1 known, m_Objects holds one entry, at index 0.
        if (value.IsEmpty())
            break;
        value.MakeLower();
        proPuppetObject* object = manager != nullptr ? manager->FindObject(value) : nullptr;
        if (object != nullptr)
            m_Objects.push_back(object);
    }
    for (uint32_t action = 0; action < proPUPPET_LINK_ACTIONS; ++action)
    {
        ini.GetValue("PUPPETLINK", proGetPuppetActionName(static_cast<int32_t>(action)), "");
        qkString value = ini.GetCurrentValue();
        proPuppetModel* model = nullptr;
        if (!value.IsEmpty())
        {
            value.MakeLower();
            model = FindModel(value);
        }
        // Pushed even when null, so that the index in m_Models stays the action number.
        m_Models.push_back(model);
    }
}

bool proPuppetLink::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = static_cast<uint32_t>(m_Models.size());
    // Each model takes at least its presence byte.
    if (!proSerializeCount(stream, count, 1, proPUPPET_LINK_ACTIONS, "puppet link models"))
        return false;
    if (reading)
    {
        // The block holds no objects: a link read from it has none, as a new one would.
        m_Objects.clear();
        m_Models.assign(count, nullptr);
    }
    bool ok = true;
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        uint8_t present = m_Models[i] != nullptr ? 1 : 0;
        ok = stream.Serialize(&present, 1, 1) == 1;
        if (!ok || present == 0)
            continue;
        qkString name = reading ? qkString() : m_Models[i]->m_Name;
        ok = name.Serialize(stream);
        if (ok && reading)
            m_Models[i] = FindModel(name);
    }
    // The tag check stands first so that it runs even after a failed record; with ok in front, the
    // short circuit would skip it.
    return tag.CheckSectionTag() && ok;
}
