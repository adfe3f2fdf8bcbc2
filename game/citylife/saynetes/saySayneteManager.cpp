// saySayneteManager: creating, playing and removing saynetes.
#include "saySayneteManager.h"

#include "saySaynete.h"

saySayneteManager::saySayneteManager() = default;

saySayneteManager::~saySayneteManager()
{
    m_Saynetes.clear();
}

void saySayneteManager::ClearSaynetes()
{
    m_Saynetes.clear();
}

void saySayneteManager::Update(float step)
{
    // The result is ignored: a saynete that has played out stays in the list, with no choreography
    // left, until it is removed or the list is cleared.
    for (const auto& saynete : m_Saynetes)
        saynete->Update(step);
}

void saySayneteManager::SetCasting(const sayCastingManager* casting, sgGraphEngine* engine)
{
    // Only saynetes created afterwards use the new casting manager.
    m_Casting = casting;
    m_Engine = engine;
}

saySaynete* saySayneteManager::CreateSaynete(const saySayneteDscr& description, const qkVString* names)
{
    auto saynete = std::make_unique<saySaynete>();
    // Set before Init, which builds the choreographies around this saynete.
    saynete->SetMotionBank(m_MotionBank);
    saynete->Init(description, m_Casting, names);
    m_Saynetes.push_back(std::move(saynete));
    // The pointer stays valid while the list grows or shrinks, since the list holds pointers; it
    // ends with the saynete's removal.
    return m_Saynetes.back().get();
}

void saySayneteManager::RemoveSaynete(saySaynete* saynete)
{
    // Only addresses are compared, so null or an unknown pointer matches nothing.
    for (size_t i = 0; i < m_Saynetes.size(); ++i)
        if (m_Saynetes[i].get() == saynete)
        {
            m_Saynetes.erase(m_Saynetes.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void saySayneteManager::RenderShadows(simTrafficShadowReceiver& receiver) const
{
    for (const auto& saynete : m_Saynetes)
        saynete->RenderShadows(receiver);
}

void saySayneteManager::VisitGroundAnchors(sayGroundAnchorVisitor& visitor) const
{
    for (const auto& saynete : m_Saynetes)
        saynete->VisitGroundAnchors(visitor);
}
