// uniUnitController: the unit controller's modules, their fixed order, the fog reset and the tables it fills.
#include "uniUnitController.h"

#include "dispDev.h"
#include "entBase.h"
#include "entInterfaceHooks.h"
#include "entPosing.h"
#include "entPosingRender.h"
#include "genModuleEvent.h"
#include "qgEngineDx.h"
#include "qgFog.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "qmOverlayDraw.h"
#include "simCitizenHooks.h"
#include "uniBuildingColorLink.h"
#include "uniLabel3D.h"
#include "uniModulePrototype.h"
#include "uniSelectionModule.h"
#include "uniShowInfo.h"
#include "uniSimulationLink.h"
#include "uniUnitHooks.h"
#include "wdGeneralHooks.h"
#include "wdProgramHooks.h"
#include "wdUnitHooks.h"

namespace {

// The constructor sets this and the destructor clears it, so Get answers from construction on,
// before Ignite has made the modules. GetModule and GetModulePrototype can then still return null.
uniUnitController* s_Controller = nullptr;

// Indexed by phase, in the same order as the first index of m_Channels. The one %s takes the
// module's GetName, so phase 0 with the information display gives "Process : uniShowInfo".
const char* const s_Phases[uniUnitController::PHASE_COUNT] = {"Process : %s", "Render : %s", "Draw : %s"};

uniSelectionModule* Selection()
{
    return uniSelectionModule::Get();
}

uniShowInfo* Info()
{
    return uniShowInfo::Get();
}

// A free function without captures or arguments, so that its address fits the unit hook table.
// While no information display is published it does nothing.
void ResetFloatingInfo()
{
    if (uniShowInfo* info = Info())
    {
        info->ClearSubject();
        info->ClearFloatingTexts();
        info->ClearLabels3D();
    }
}

} // namespace

uniUnitController::uniUnitController()
{
    s_Controller = this;
}

// Deletes the modules only if Shutdown has not run, since Shutdown leaves the slots null. The
// module table is static and thus shared by all instances, which is why one controller at a time
// may own it.
uniUnitController::~uniUnitController()
{
    for (wdModuleBase*& module : s_Modules)
        if (module != nullptr)
        {
            qkDELETE(module);
            module = nullptr;
        }
    // The tables and the published pointer belong to the controller constructed last; an older one
    // that dies later must not clear them.
    if (s_Controller == this)
    {
        EmptyHooks();
        s_Controller = nullptr;
    }
}

uniUnitController* uniUnitController::Get()
{
    return s_Controller;
}

wdControllerBase* uniUnitController::Create()
{
    // The world deletes its controllers with delete.
    return new uniUnitController;
}

void uniUnitController::Register()
{
    // Stores only the function's address; no controller exists until the world calls the entry.
    wdGetProgramHooks().m_CreateController[wdCTRL_UNIT] = &uniUnitController::Create;
}

bool uniUnitController::Ignite(const char* name)
{
    wdControllerBase::Ignite("");
    // All three modules exist before the first one ignites. The slot order is also the order of
    // every loop below, and slot 0 must stay the prototype module because GetModulePrototype casts
    // it unchecked.
    s_Modules[0] = qkNEW(qkMEM_CAT_DEFAULT, uniModulePrototype, this);
    s_Modules[1] = qkNEW(qkMEM_CAT_DEFAULT, uniSelectionModule, this);
    s_Modules[2] = qkNEW(qkMEM_CAT_DEFAULT, uniShowInfo, this);
    for (uint32_t slot = 0; slot < MODULE_COUNT; ++slot)
    {
        s_Modules[slot]->Ignite(name);
        for (uint32_t phase = 0; phase < PHASE_COUNT; ++phase)
        {
            // The name is built in the member array, so the text handed to the profiler outlives
            // this call. Three phases for each of three slots give nine channels.
            m_ChannelNames[phase][slot].Sprintf(s_Phases[phase], s_Modules[slot]->GetName());
            // Called without a null test: the general hook table must be filled before this
            // controller ignites.
            m_Channels[phase][slot] =
                wdGetGeneralHooks().m_AddProfilerChannel(m_ChannelNames[phase][slot].c_str(), 255, 255, 255, 255);
        }
    }
    // Comes after the modules' Ignite, because the entries look the modules up through their Get,
    // and the information display is published only while ignited.
    FillHooks();
    // The selection's click, plain and with Control, at the screen point the bindings give.
    if (genModuleEvent* events = genModuleEvent::Get())
        for (const char* action : {"UnitSelection", "UnitSelectionCtrl"})
            events->SetActionEventCallback(
                action,
                [](const void* data, void*) {
                    // Without data the event counts as not handled. Otherwise the data must be a
                    // genEventPosition, as the cast is unchecked. Both actions share this handler,
                    // which passes on only the point and not which action fired.
                    if (data == nullptr)
                        return false;
                    const auto* at = static_cast<const genEventPosition*>(data);
                    uniSelectionModule::OnUnitSelectionAction(at->m_X, at->m_Y);
                    return true;
                },
                nullptr);
    return true;
}

// Works in separate passes: each module shuts down while the others still exist and the tables are
// still filled, then the tables are emptied, and only then are the modules deleted. The base goes
// last.
void uniUnitController::Shutdown()
{
    for (wdModuleBase* module : s_Modules)
        if (module != nullptr)
            module->Shutdown();
    EmptyHooks();
    for (wdModuleBase*& module : s_Modules)
        if (module != nullptr)
        {
            qkDELETE(module);
            module = nullptr;
        }
    wdControllerBase::Shutdown();
}

// Before Ignite and after Shutdown the slots are null, so this and the other forwarding loops do
// nothing then.
void uniUnitController::Reset()
{
    for (wdModuleBase* module : s_Modules)
        if (module != nullptr)
            module->Reset();
}

void uniUnitController::Process()
{
    for (wdModuleBase* module : s_Modules)
        if (module != nullptr)
            module->Process();
}

bool uniUnitController::PrepareRender()
{
    for (wdModuleBase* module : s_Modules)
        if (module != nullptr)
            module->PrepareRender();
    // The answer does not depend on the modules, and is the same with empty slots.
    return true;
}

void uniUnitController::Render()
{
    // A default-built fog replaces what earlier drawing left on the device, before the first
    // module draws. Without an engine this step is skipped, but the modules are still called.
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetDispDev().SetFog(qgFog());
    for (wdModuleBase* module : s_Modules)
        if (module != nullptr)
            module->Render();
}

// The argument is ignored and the modules are not asked; QueryB does the same.
bool uniUnitController::QueryA(int)
{
    return true;
}

bool uniUnitController::QueryB(int)
{
    return true;
}

void uniUnitController::HookB()
{
    for (wdModuleBase* module : s_Modules)
        if (module != nullptr)
            module->HookB();
}

void uniUnitController::HookC(int value)
{
    for (wdModuleBase* module : s_Modules)
        if (module != nullptr)
            module->HookC(value);
}

uniModulePrototype* uniUnitController::GetModulePrototype() const
{
    return static_cast<uniModulePrototype*>(s_Modules[0]);
}

// The entries capture nothing and fetch the module at each call, so they keep no pointer to a
// deleted one. With no module published they do nothing or answer null.
void uniUnitController::FillHooks()
{
    uniSimulationLink::Fill();
    uniBuildingColorLink::Fill();
    wdGetUnitHooks().m_ResetFloatingInfo = ResetFloatingInfo;
    entInterfaceHooks& entities = entGetInterfaceHooks();
    entities.m_IsSelected = [](const entBase* entity) {
        // The null test matters: with nothing selected, a null entity would otherwise compare
        // equal and count as selected.
        return entity != nullptr && entity == uniSelectionModule::GetSelectedEntity();
    };
    entities.m_Unselect = [](entBase* entity) {
        if (uniSelectionModule* selection = Selection())
            selection->Unselect(entity, true);
    };
    entities.m_Select = [](entBase* entity) {
        if (uniSelectionModule* selection = Selection())
            selection->Select(entity);
    };
    entities.m_GetSelectedEntity = [] { return uniSelectionModule::GetSelectedEntity(); };
    // The label leaves as an untyped pointer and m_RemoveLabel3D casts it back, so only a pointer
    // obtained here may be given there.
    entities.m_AttachGraphicOverEntity = [](entBase* entity, const char* file) -> void* {
        uniShowInfo* info = Info();
        return info != nullptr ? info->AttachGraphicOverEntity(entity, file) : nullptr;
    };
    entities.m_RemoveLabel3D = [](void* label) {
        if (uniShowInfo* info = Info())
            info->RemoveLabel3D(static_cast<uniLabel3D*>(label));
    };
    entities.m_PlaceLabels = [](entBase* entity) {
        if (uniShowInfo* info = Info())
            info->PlaceLabels(entity);
    };
    entities.m_AddFloatingValue = [](entBase* entity, float value, uint32_t colour) {
        if (uniShowInfo* info = Info(); info != nullptr && entity != nullptr)
            info->AddFloatingValue(entity->GetPosition(), value, colour);
    };
    entities.m_AddFloatingValueAt = [](const P3f& point, float value, uint32_t colour) {
        if (uniShowInfo* info = Info())
            info->AddFloatingValue(point, value, colour);
    };
    entities.m_ForgetEntity = [](entBase* entity) {
        if (uniShowInfo* info = Info())
            info->ForgetEntity(entity);
    };
    entities.m_ShowInfo = [](entBase* entity) {
        if (uniShowInfo* info = Info())
        {
            // The old subject is let go before the new one is set, even when both are the same
            // entity.
            info->ClearSubject();
            info->SetSubject(entity);
        }
    };
    entities.m_GetInfoSubject = []() -> const entBase* {
        const uniShowInfo* info = Info();
        return info != nullptr ? info->GetSubject() : nullptr;
    };
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_ShowTrace = [](entBase* building, const char* text) {
        if (uniShowInfo* info = Info(); info != nullptr && building != nullptr && text != nullptr)
        {
            // The text must be stored first, because ShowEntityText has no text parameter.
            info->GetTraceText() = text;
            info->ShowEntityText(building->GetPosition(), building, false);
        }
    };
    citizens.m_IsTraceAttachedTo = [](const simCitoyen* citizen) {
        const uniShowInfo* info = Info();
        // Compares addresses only and never reads the citizen. The null test keeps a null citizen
        // from matching the last trace data while that is still null.
        return info != nullptr && citizen != nullptr && info->GetLastTraceData() == citizen;
    };
    citizens.m_IsSelectedHousing = [](const entBase* house) {
        return house != nullptr && house == uniSelectionModule::GetSelectedEntity();
    };
    citizens.m_ShowFloatingText = [](entBase* building, const char* text, const uint8_t* colour) {
        // Packs to alpha, red, green, blue from the top byte down: the bytes 255, 128, 0, 255
        // become 0xFFFF8000. A null colour gives opaque white. The casts come before the shifts so
        // that a high alpha does not run into an int's sign bit.
        if (uniShowInfo* info = Info(); info != nullptr && building != nullptr && text != nullptr)
        {
            // The colour bytes are red, green, blue and alpha.
            const uint32_t packed = colour != nullptr ? uint32_t(colour[3]) << 24 | uint32_t(colour[0]) << 16 |
                                                            uint32_t(colour[1]) << 8 | colour[2]
                                                      : 0xFFFFFFFFu;
            info->AddFloatingText(building->GetPosition(), qkToWideString(qkString(text)), packed);
        }
    };
    qmGetOverlayDrawHooks().m_GetLabelFont = []() -> qgFontDx* {
        const entPosing* posing = entPosing::Get();
        // Looked up at each call, so the answer is null until the posing and its renderer exist.
        return posing != nullptr && posing->GetRenderer() != nullptr ? posing->GetRenderer()->GetSmallFont() : nullptr;
    };
}

// The counterpart of FillHooks: an entry added there needs its line here, or it stays set after
// the modules are gone.
void uniUnitController::EmptyHooks()
{
    uniSimulationLink::Empty();
    uniBuildingColorLink::Empty();
    wdGetUnitHooks().m_ResetFloatingInfo = nullptr;
    entInterfaceHooks& entities = entGetInterfaceHooks();
    entities.m_IsSelected = nullptr;
    entities.m_Unselect = nullptr;
    entities.m_Select = nullptr;
    entities.m_GetSelectedEntity = nullptr;
    entities.m_AttachGraphicOverEntity = nullptr;
    entities.m_RemoveLabel3D = nullptr;
    entities.m_PlaceLabels = nullptr;
    entities.m_AddFloatingValue = nullptr;
    entities.m_AddFloatingValueAt = nullptr;
    entities.m_ForgetEntity = nullptr;
    entities.m_ShowInfo = nullptr;
    entities.m_GetInfoSubject = nullptr;
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_ShowTrace = nullptr;
    citizens.m_IsTraceAttachedTo = nullptr;
    citizens.m_IsSelectedHousing = nullptr;
    citizens.m_ShowFloatingText = nullptr;
    qmGetOverlayDrawHooks().m_GetLabelFont = nullptr;
}
