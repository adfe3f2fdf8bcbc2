// entHelicoOrder: one flight or wait order of a helicopter, with its target and its times.
#include "entHelicoOrder.h"

#include "entBase.h"
#include "entIdRegister.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

// Keeps an order's target both as a pointer for use in play and as an entity id for the saved
// block. SetTarget changes the two together, with id 0 for no target. Serialize stores the id but
// not the pointer, so a successful read leaves the pointer null until RelinkTarget looks the id up
// in the register; relinking therefore has to follow loading.
void entHelicoOrder::SetTarget(entBase* target)
{
    m_Target = target;
    m_TargetId = target != nullptr ? static_cast<int32_t>(target->GetGuid()) : 0;
}

void entHelicoOrder::RelinkTarget()
{
    entBase* found = nullptr;
    if (m_TargetId != 0 && m_TargetId != -1)
        if (const entIdRegister* ids = entIdRegister::Get())
            found = ids->FindEntity(static_cast<uint32_t>(m_TargetId));
    if (found == nullptr)
    {
        m_TargetId = 0;
        m_Target = nullptr;
        return;
    }
    if (m_Target == nullptr)
        m_Target = found;
}

bool entHelicoOrder::Equals(const entHelicoOrder& other) const
{
    return m_Type == other.m_Type && m_StartPosition == other.m_StartPosition && m_Destination == other.m_Destination;
}

bool entHelicoOrder::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    bool ok = tag.GetVersion() == VERSION;
    if (ok)
    {
        // A read goes into copies first, so that a block cut short changes nothing of the order.
        entHelicoOrder read = *this;
        // The id is taken afresh from the live target, so the block holds the entity's guid as it
        // is at the moment of saving.
        if (!reading && m_Target != nullptr)
            read.m_TargetId = static_cast<int32_t>(m_Target->GetGuid());
        ok = stream.Serialize32(&read.m_TargetId) == 1 && stream.Serialize(&read.m_EndTime, 8, 1) == 1 &&
             stream.Serialize(&read.m_StartTime, 8, 1) == 1 && stream.Serialize32(&read.m_Type) == 1 &&
             stream.Serialize(&read.m_StartPosition, 4, 3) == 3 && stream.Serialize(&read.m_Destination, 4, 3) == 3;
        if (reading && ok)
        {
            *this = read;
            // The copy still carries the pointer from before the read, which need not match the id
            // just loaded.
            m_Target = nullptr;
        }
    }
    if (!tag.CheckSectionTag())
        ok = false;
    return ok && !(reading && stream.HasDataError());
}
