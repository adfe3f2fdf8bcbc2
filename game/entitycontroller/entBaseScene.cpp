// entBaseScene: an entity's customized graphic, puppet scene, moving parts and animation record, and what the
// information display shows of it.
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeInstance.h"
#include "CustomizeRepro.h"
#include "entAnimationLink.h"
#include "entAnimationManager.h"
#include "entBase.h"
#include "entInterfaceHooks.h"
#include "entMovingPartManager.h"
#include "entMovingPartRecord.h"
#include "genModuleChrono.h"
#include "proPrototype.h"
#include "proScene.h"
#include "proSceneInstance.h"
#include "proScenePrototype.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "secGraphicVH.h"

#include <cstdint>

namespace {

// The moving parts and the animations are cosmetic: they follow the game clock.
int64_t GameTime()
{
    const genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? chrono->GetGameTime() : 0;
}

} // namespace

void entBase::ChooseCustomGraphic()
{
    if (m_Prototype == nullptr)
        return;
    CustomizeGraphicsSuperClass* graphics = CustomizeGraphicsSuperClass::Get();
    const CustomizeRepro* repro = nullptr;
    if (graphics != nullptr)
    {
        if (m_Variant != 0)
        {
            qkString name;
            name.Sprintf("%s_var%d", m_Prototype->GetName().c_str(), static_cast<int32_t>(m_Variant));
            repro = graphics->FindGraphic(name);
        }
        if (repro == nullptr)
            repro = graphics->FindGraphic(m_Prototype->GetName());
    }
    ReleaseCustomGraphic();
    // The parts are drawn into the entity's graph through the sector graph's engine; without either there is
    // nothing to fill a record with.
    sgGraphEngine* engine = secGraphicVH::GetGraphEngine();
    if (repro == nullptr || engine == nullptr || m_Graphic == nullptr)
        return;
    m_CustomizedGraphic = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
    repro->Instantiate(*m_CustomizedGraphic, *engine, m_Graphic);
    m_CustomizedGraphic->UpdateCultureVisibility();
    graphics->RegisterInstance(m_CustomizedGraphic);
    m_CustomizedRegistered = true;
}

void entBase::ReleaseCustomGraphic()
{
    if (m_CustomizedGraphic == nullptr)
    {
        m_CustomizedRegistered = false;
        return;
    }
    if (m_CustomizedRegistered)
    {
        m_CustomizedRegistered = false;
        // The customizable graphics delete the instances they list when they are cleared (a reset of the
        // prototypes, which may come before the entities'): one they no longer list is gone already.
        CustomizeGraphicsSuperClass* graphics = CustomizeGraphicsSuperClass::Get();
        if (graphics == nullptr || !graphics->HasInstance(m_CustomizedGraphic))
        {
            m_CustomizedGraphic = nullptr;
            return;
        }
        graphics->UnregisterInstance(m_CustomizedGraphic);
    }
    // Its destructor deletes its parts' nodes, which hang in the graphic object.
    qkDELETE(m_CustomizedGraphic);
    m_CustomizedGraphic = nullptr;
}

void entBase::ApplyCustomGraphic()
{
    ChooseCustomGraphic();
    if (m_AnimationRecord != nullptr)
        m_AnimationRecord->m_State = entAnimationLink::MODE_CUSTOMIZED;
}

void entBase::RelinkCustomGraphic()
{
    if (m_CustomizedGraphic == nullptr)
        return;
    qkPROBASE_SCOPE("CustomizeGraphic");
    // The saved parts are attached again over the graphic the record read; the record joins the customizable
    // graphics once.
    if (sgGraphEngine* engine = secGraphicVH::GetGraphEngine(); engine != nullptr && m_Graphic != nullptr)
        m_CustomizedGraphic->Reattach(*engine, m_Graphic);
    CustomizeGraphicsSuperClass* graphics = CustomizeGraphicsSuperClass::Get();
    if (graphics != nullptr && !m_CustomizedRegistered)
    {
        graphics->RegisterInstance(m_CustomizedGraphic);
        m_CustomizedRegistered = true;
    }
}

void entBase::PrepareSceneAndParts()
{
    if (m_MovingPartRecord != nullptr && m_Construction == nullptr)
    {
        if (entMovingPartManager* parts = entMovingPartManager::Get())
            parts->Add(m_MovingPartRecord);
        m_MovingPartRecord->Start(GameTime());
    }
    const proScenePrototype* scene = m_Prototype != nullptr ? m_Prototype->m_ScenePrototype : nullptr;
    proScene* scenes = proScene::Get();
    if (scene == nullptr || scenes == nullptr || !m_InWorld || m_Ghost)
        return;
    ReleaseScene();
    m_SceneInstance = scene->GetMilitary() ? scenes->CreateMilitary(this) : scenes->CreateCivil(this);
}

void entBase::ReleaseScene()
{
    // The registry looks the instance up before it touches it: a reset of the puppets may have deleted it.
    if (m_SceneInstance != nullptr)
        if (proScene* scenes = proScene::Get())
            scenes->Remove(m_SceneInstance);
    m_SceneInstance = nullptr;
}

void entBase::MakeAnimationRecord()
{
    if (m_AnimationRecord != nullptr || m_Prototype == nullptr || m_Prototype->m_AnimationSet == nullptr)
        return;
    m_AnimationRecord = qkNEW(qkMEM_CAT_DEFAULT, entAnimationLink, this, m_Prototype);
    if (entAnimationManager* animations = entAnimationManager::Get())
        animations->AddLink(m_AnimationRecord);
}

void entBase::MakeMovingPartRecord()
{
    if (m_MovingPartRecord != nullptr || !m_InWorld || m_Prototype == nullptr || !m_Prototype->m_HasMovingPart)
        return;
    m_MovingPartRecord = qkNEW(qkMEM_CAT_DEFAULT, entMovingPartRecord, this, m_Prototype);
}

void entBase::ReleaseSceneRecords()
{
    ReleaseScene();
    if (m_MovingPartRecord != nullptr)
    {
        if (entMovingPartManager* parts = entMovingPartManager::Get())
            parts->Remove(m_MovingPartRecord);
        qkDELETE(m_MovingPartRecord);
        m_MovingPartRecord = nullptr;
    }
    if (m_AnimationRecord != nullptr)
    {
        if (entAnimationManager* animations = entAnimationManager::Get())
            animations->RemoveLink(m_AnimationRecord);
        qkDELETE(m_AnimationRecord);
        m_AnimationRecord = nullptr;
    }
}

uint32_t entBase::GetImpactValues(int32_t first, qkVString& labels, qkVector<float>& values,
                                  qkVector<int32_t>& outValues, int32_t last) const
{
    if (m_Prototype == nullptr)
        return 0;
    const size_t start = values.size();
    const uint32_t count = m_Prototype->GetImpactValues(first, labels, values, last);
    // Whole numbers toward 0; a design value beyond the integers' range is held at its end (NaN gives 0).
    for (size_t i = start; i < values.size(); ++i)
    {
        const float value = values[i];
        outValues.push_back(value != value            ? 0
                            : value <= -2147483648.0f ? INT32_MIN
                            : value >= 2147483648.0f  ? INT32_MAX
                                                      : static_cast<int32_t>(value));
    }
    return count;
}

void entBase::ShowInfo()
{
    entGetInterfaceHooks().m_ShowInfo(this);
}

void entBase::RefreshInfoIfShown()
{
    if (entGetInterfaceHooks().m_GetInfoSubject() == this)
        ShowInfo();
}

void entBase::ForgetInfoSubject()
{
    entGetInterfaceHooks().m_ForgetEntity(this);
}
