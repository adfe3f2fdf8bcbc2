// CustomizePart: one graphic of a building's customization and its record in the instance block.
#include "CustomizePart.h"

#include "CustomizeMeshes.h"
#include "proEntityHooks.h"
#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgNode.h"

#include <cstring>

namespace {

// Shows or hides the day and night meshes under the actor.
void SwitchDayNight(sgNode* actor, bool night)
{
    CustomizeForEachMesh(actor, [night](sgMesh& mesh) {
        const char* name = mesh.GetName().c_str();
        bool show = false;
        if (std::strstr(name, "_night") != nullptr || std::strstr(name, "_NIGHT") != nullptr)
            show = night;
        else if (std::strstr(name, "_day") != nullptr || std::strstr(name, "_DAY") != nullptr)
            show = !night;
        else
            return;
        if (show)
            mesh.Show();
        else
            mesh.Hide();
    });
}

} // namespace

void CustomizePart::SetNight(sgGraphEngine&)
{
    SwitchDayNight(m_Actor, true);
}

void CustomizePart::SetDay(sgGraphEngine&)
{
    SwitchDayNight(m_Actor, false);
}

void CustomizePart::ReleaseGraphic()
{
    if (m_Node != nullptr)
        qkDELETE(m_Node);
    m_Node = nullptr;
    if (m_Particle != nullptr)
    {
        proGetEntityHooks().m_GiveBackLinkedParticle(*m_Particle);
        m_Particle = nullptr;
    }
    m_Actor = nullptr;
    m_Motion.reset();
}

bool CustomizePart::Serialize(qkStreamIO& stream)
{
    const bool damagedBefore = stream.HasDataError();
    qkSerializeTag tag(stream, 0);
    if (stream.GetMode() == qkSTREAM_MODE_READ && tag.GetVersion() != 0)
    {
        // A part of another version is reported by the tag and skipped; when its end tag is in place, the
        // block around it is not damaged by it.
        const bool closed = tag.CheckSectionTag();
        if (closed && !damagedBefore)
            stream.ClearDataError();
        return closed;
    }
    if (stream.Serialize(&m_Kind, 4, 1) != 1 || !m_DummyName.Serialize(stream) ||
        stream.Serialize(&m_Category, 4, 1) != 1 || stream.Serialize(&m_List, 4, 1) != 1 ||
        !m_PrototypeName.Serialize(stream))
        return false;
    return tag.CheckSectionTag();
}
