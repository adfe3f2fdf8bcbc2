// entBaseCarpets: an entity lets go of the ground carpets it owns when it is unregistered or deleted.
#include "entBase.h"
#include "scaCarpetEntity.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"

namespace {

// The surface carpet of the manager at that address, or null: the entity's pointers are only compared until a
// carpet of the manager is found at them (a ground carpet read from a situation holds a saved number until the
// link pass).
scaCarpetSurface* FindSurface(const scaCarpetManager& carpets, const void* address)
{
    if (address == nullptr)
        return nullptr;
    for (scaCarpet* carpet : carpets.GetSurfaceCarpets())
        if (static_cast<const void*>(carpet) == address)
            return static_cast<scaCarpetSurface*>(carpet);
    return nullptr;
}

scaCarpetEntity* FindEntityCarpet(const scaCarpetManager& carpets, const void* address)
{
    if (address == nullptr)
        return nullptr;
    for (scaCarpet* carpet : carpets.GetEntityCarpets())
        if (static_cast<const void*>(carpet) == address)
            return static_cast<scaCarpetEntity*>(carpet);
    return nullptr;
}

} // namespace

void entBase::ReleaseOwnedCarpet()
{
    scaCarpetManager* carpets = scaCarpetManager::Get();
    scaCarpetSurface* owned = carpets != nullptr ? FindSurface(*carpets, m_SurfaceCarpet) : nullptr;
    if (owned != nullptr && owned->GetOwner() == this)
    {
        // The carpet made with the entity goes with it, and is no longer its ground carpet either.
        if (m_GroundCarpet == static_cast<void*>(static_cast<scaCarpet*>(owned)))
            m_GroundCarpet = nullptr;
        carpets->RemoveSurfaceCarpet(owned);
    }
    m_SurfaceCarpet = nullptr;
}

void entBase::DetachCarpets()
{
    scaCarpetManager* carpets = scaCarpetManager::Get();
    if (carpets != nullptr && (m_SurfaceCarpet != nullptr || m_GroundCarpet != nullptr))
    {
        // A surface carpet that names the entity forgets it without calling back into the entity that goes.
        for (const void* address : {m_SurfaceCarpet, m_GroundCarpet})
            if (scaCarpetSurface* surface = FindSurface(*carpets, address);
                surface != nullptr && surface->GetOwner() == this)
                surface->ForgetOwner();
        // The carpet under the entity's own footprint is the entity's: it goes with it.
        if (scaCarpetEntity* own = FindEntityCarpet(*carpets, m_GroundCarpet); own != nullptr)
        {
            if (own->GetEntity() == this)
                carpets->RemoveEntityCarpet(own);
        }
    }
    m_SurfaceCarpet = nullptr;
    m_GroundCarpet = nullptr;
}
