// entBaseHighlight: an entity's highlight on its meshes, its owned carpet, its city hall display and its customized
// graphic.
#include "CustomizeInstance.h"
#include "entBase.h"
#include "entCityHallModule.h"
#include "entInterfaceHooks.h"
#include "proPrototype.h"
#include "scaCarpetSurface.h"
#include "secGraphicVH.h"
#include "sgMesh.h"

namespace {

// The first mesh of the node's tree, depth first, or null.
const sgMesh* FirstMesh(const sgNode* node)
{
    if (node == nullptr)
        return nullptr;
    if (node->GetType() == sgNode::Type_Mesh)
        return static_cast<const sgMesh*>(node);
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        if (const sgMesh* mesh = FirstMesh(node->GetSon(i)))
            return mesh;
    return nullptr;
}

bool IsCityHall(const entBase& entity)
{
    return entity.GetPrototype() != nullptr && entity.GetPrototype()->m_IsCityHall;
}

} // namespace

void entBase::SetHighlight(uint32_t colour, bool on)
{
    if (m_Graphic != nullptr)
        secGraphicVH::SetMeshTint(m_Graphic, colour, true, on);
    // The owned carpet is highlighted with it, only when the highlight switches on.
    if (on && m_SurfaceCarpet != nullptr)
        static_cast<scaCarpetSurface*>(m_SurfaceCarpet)->SetHighlight(true);
    if (IsCityHall(*this))
    {
        if (entCityHallModule* cityHall = entCityHallModule::Get())
            cityHall->SetHighlight(colour, on);
    }
    if (m_CustomizedGraphic != nullptr)
        m_CustomizedGraphic->SetTint(colour, on ? 1 : 0);
}

void entBase::ClearHighlight()
{
    if (m_Graphic != nullptr)
        secGraphicVH::SetMeshTint(m_Graphic, 0, false, false);
    if (m_SurfaceCarpet != nullptr)
        static_cast<scaCarpetSurface*>(m_SurfaceCarpet)->SetHighlight(false);
    if (IsCityHall(*this))
    {
        if (entCityHallModule* cityHall = entCityHallModule::Get())
            cityHall->ClearHighlight();
    }
    if (m_CustomizedGraphic != nullptr)
        m_CustomizedGraphic->ClearTint();
}

bool entBase::GetHighlight(uint32_t& colour, bool& on) const
{
    const sgMesh* mesh = FirstMesh(m_Graphic);
    if (mesh == nullptr)
        return false;
    on = mesh->m_Tint != 0;
    colour = mesh->m_TintColor;
    return on || entGetInterfaceHooks().m_IsSelected(this);
}
