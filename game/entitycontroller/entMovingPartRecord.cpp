// entMovingPartRecord: the moving parts of an entity's model, started and reset with the entity.
#include "entMovingPartRecord.h"

#include "entAnimationLink.h"
#include "entBase.h"

void entMovingPartRecord::Start(int64_t time)
{
    m_StartTime = time;
    m_Stopped = false;
    if (m_Owner != nullptr)
        entStartActorMotions(m_Owner->GetGraphic(), time);
}

void entMovingPartRecord::Reset()
{
    m_Stopped = true;
}
