// proAnimation: the animation set of a prototype: per unit action, its motion and its frame sounds.
#include "proAnimation.h"

#include "cVirtualTable.h"
#include "proAnimationNames.h"
#include "proAnimationRecord.h"
#include "proSerializeCount.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"

proAnimation::~proAnimation()
{
    Clear();
}

void proAnimation::Clear()
{
    for (proAnimationRecord*& record : m_Records)
        if (record != nullptr)
        {
            qkDELETE(record);
            record = nullptr;
        }
    m_Records.clear();
}

void proAnimation::LoadAll(qkINI& ini)
{
    Clear();
    m_Records.assign(proAnimationNames::ACTION_SLOTS, nullptr);
    for (uint32_t i = 0; i < proAnimationNames::GetActionCount(); ++i)
        LoadAction(proAnimationNames::GetActionName(i), ini);
}

void proAnimation::LoadAction(const char* name, qkINI& ini)
{
    if (!ini.GetValue("Animation", name, ""))
        return;
    const qkString file = ini.GetCurrentValue();
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr && !file.IsEmpty() ? table->Find(file) : nullptr;
    if (path == nullptr)
        return;
    const int32_t id = proAnimationNames::GetActionId(name);
    if (id <= 0)
        return;
    if (m_Records.size() <= static_cast<size_t>(id))
        m_Records.resize(static_cast<size_t>(id) + 1, nullptr);
    if (m_Records[id] != nullptr)
        qkDELETE(m_Records[id]);
    proAnimationRecord* record = qkNEW(qkMEM_CAT_DEFAULT, proAnimationRecord);
    m_Records[id] = record;
    record->m_MotionFile = *path;
    record->m_Enabled = 1;
    for (uint32_t b = 0; b < proAnimationRecord::MAX_SOUNDS; ++b)
    {
        qkString frameKey;
        qkString categoryKey;
        qkString nameKey;
        frameKey.Sprintf("%s_FrameSound%u", name, b);
        categoryKey.Sprintf("%s_CategorySound%u", name, b);
        nameKey.Sprintf("%s_NameSound%u", name, b);
        const int32_t frame = ini.GetInt("Animation", frameKey.c_str(), -1);
        if (frame == -1)
            break;
        const int32_t category = ini.GetInt("Animation", categoryKey.c_str(), -1);
        ini.GetValue("Animation", nameKey.c_str(), "");
        const qkString sound = ini.GetCurrentValue();
        if (category == -1 && sound.IsEmpty())
            break;
        record->m_SoundFrames.push_back(frame);
        record->m_SoundCategories.push_back(category);
        record->m_SoundNames.push_back(sound);
    }
}

bool proAnimation::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = static_cast<uint32_t>(m_Records.size());
    // Each slot takes at least its presence byte.
    if (!proSerializeCount(stream, count, 1, proAnimationNames::ACTION_SLOTS, "animation slots"))
        return false;
    if (reading)
    {
        Clear();
        m_Records.assign(count, nullptr);
    }
    bool ok = true;
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        uint8_t present = m_Records[i] != nullptr ? 1 : 0;
        ok = stream.Serialize(&present, 1, 1) == 1;
        if (!ok || present == 0)
            continue;
        if (reading)
            m_Records[i] = qkNEW(qkMEM_CAT_DEFAULT, proAnimationRecord);
        ok = m_Records[i]->Serialize(stream);
    }
    return tag.CheckSectionTag() && ok;
}
