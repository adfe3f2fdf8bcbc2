// saySayneteController: the owner of the casting manager and the saynete managers, which it drives.
#include "saySayneteController.h"

#include "qkProbase.h"
#include "qkString.h"
#include "sayBuildingManager.h"
#include "sayCarpetManager.h"
#include "sayCastActor.h"
#include "sayCastingManager.h"
#include "sayCommonManager.h"
#include "saySaynete.h"
#include "sgActor.h"
#include "simTrafficGfxBank.h"

namespace {

saySayneteController* s_SayneteController = nullptr;

} // namespace

bool saySayneteController::s_DebugDisplay = false;

saySayneteController::saySayneteController()
{
    s_SayneteController = this;
}

saySayneteController::~saySayneteController()
{
    if (s_SayneteController == this)
        s_SayneteController = nullptr;
    // The managers' saynetes hold actors cast by the casting manager: the managers go first.
    m_Managers.clear();
    m_Casting.reset();
}

saySayneteController* saySayneteController::Get()
{
    return s_SayneteController;
}

void saySayneteController::Init(sgGraphEngine* engine, const qkString& folder)
{
    m_Managers.clear();
    m_Casting = std::make_unique<sayCastingManager>();
    m_Casting->Load(engine, folder + "_casting.ini");
    // The casting first, then the carpets' manager, then the buildings' side: the roofs' manager and the street
    // scenes that use it. The managers update and draw in this order.
    auto carpets = std::make_unique<sayCarpetManager>();
    carpets->Load(folder);
    m_Carpets = carpets.get();
    m_Managers.push_back(std::move(carpets));
    auto roof = std::make_unique<sayCommonManager>();
    roof->SetFolder(folder);
    roof->LoadTypes(folder + "Roof.ini");
    m_Roof = roof.get();
    m_Managers.push_back(std::move(roof));
    auto street = std::make_unique<sayBuildingManager>();
    street->Load(folder);
    street->SetRoofManager(m_Roof);
    m_Street = street.get();
    m_Managers.push_back(std::move(street));
    for (auto& manager : m_Managers)
        manager->SetCasting(m_Casting.get(), engine);
}

void saySayneteController::Update(float dt)
{
    qkProbase::StartSample("saySayneteController::Update");
    for (auto& manager : m_Managers)
        manager->Update(dt);
    qkProbase::StopSample();
}

void saySayneteController::RenderShadows(simTrafficShadowReceiver& receiver) const
{
    for (const auto& manager : m_Managers)
        manager->RenderShadows(receiver);
}

void saySayneteController::Reset()
{
    for (auto& manager : m_Managers)
        manager->Reset();
}

void saySayneteController::InvalidateVisibility()
{
    for (auto& manager : m_Managers)
        manager->InvalidateVisibility();
    // The ground-carpet sites follow the carpets in view.
    if (m_Carpets != nullptr)
        m_Carpets->OnViewChanged();
}

void saySayneteController::OnEntityRemoved(entBase* entity, bool keepView)
{
    for (auto& manager : m_Managers)
        manager->OnEntityRemoved(entity, keepView);
}

void saySayneteController::CollectActors(simTrafficGfxBank& bank) const
{
    bank.ClearSceneActors();
    for (const auto& manager : m_Managers)
        for (uint32_t s = 0; s < manager->GetSayneteCount(); ++s)
        {
            const saySaynete& saynete = *manager->GetSaynete(s);
            for (uint32_t a = 0; a < saynete.GetActorCount(); ++a)
            {
                const sayCastActor& actor = saynete.GetActor(a);
                bank.AddSceneActor(actor.m_Node, actor.m_Weight);
            }
        }
}

void saySayneteController::DebugDraw() const
{
    if (!s_DebugDisplay)
        return;
    if (m_Roof != nullptr)
        m_Roof->DebugDisplay();
    if (m_Street != nullptr)
        m_Street->DebugDraw();
    if (m_Carpets != nullptr)
        m_Carpets->DebugDisplay();
}
