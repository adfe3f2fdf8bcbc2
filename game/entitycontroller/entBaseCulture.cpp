// entBaseCulture: an entity's service and luxury tests, read from its prototype's emitter.
#include "entBase.h"
#include "proPrototype.h"
#include "simTransmitter.h"

namespace {

// The kind of the luxury layer among the emitter's kinds.
constexpr uint32_t s_LuxuryKind = 4;

const simTransmitter* Emitter(const entBase& entity)
{
    const proPrototype* prototype = entity.GetPrototype();
    return prototype != nullptr ? prototype->m_Transmitter : nullptr;
}

} // namespace

bool entBase::IsServiceBuilding() const
{
    const simTransmitter* emitter = Emitter(*this);
    return emitter != nullptr && emitter->IsService();
}

bool entBase::IsLuxuryBuilding() const
{
    const simTransmitter* emitter = Emitter(*this);
    return emitter != nullptr && emitter->IsTransmitting(s_LuxuryKind);
}
