// CustomizeGraphicsPreview: the customization editor's preview: its scene, unit loading, trials, camera and tick.
#include "CustomizeGraphicsEditor.h"

#include "CEditorSceneLight.h"

#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeInstance.h"
#include "CustomizeRepro.h"
#include "linkParticle.h"
#include "pfAsyncInput.h"
#include "pfDesktopApp.h"
#include "pfMessageBox.h"
#include "pfWindowTypes.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "secGraphEngine.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgNode.h"
#include "stCtrl.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kNotReady = "SpeedTree controller not ready.\nPlease load a saved game first.";
// The virtual keys the camera reads: Alt (either) orbits, the left Ctrl makes a wheel step twenty times larger.
constexpr uint32_t kAlt = 0x12;
constexpr uint32_t kLeftControl = 0xA2;

bool KeyDown(uint32_t key)
{
    return (uint16_t(pfGetAsyncKeyState(key)) & 0x8000u) != 0;
}

bool TreesReady()
{
    const proPrototypeController* prototypes = proPrototypeController::Get();
    const stCtrl* trees = prototypes != nullptr ? prototypes->GetTreeController() : nullptr;
    // The forest set loaded gives the tree controller its composite.
    return trees != nullptr && !trees->GetCompositeName().IsEmpty();
}

} // namespace

void CustomizeGraphicsEditor::DiscoverSlots(const sgNode* node, std::vector<std::string>& out)
{
    if (node == nullptr)
        return;
    if (std::string(node->GetName().c_str()).find("Dum") != std::string::npos)
        out.emplace_back(node->GetName().c_str());
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        DiscoverSlots(node->GetSon(i), out);
}

void CustomizeGraphicsEditor::SetUpScene()
{
    if (m_Passes.empty())
        for (const auto& [kind, flag] : {std::pair<uint32_t, bool>(1, false), {2, true}, {4, false}})
        {
            sgPassDescriptor pass;
            pass.m_Kind = kind;
            pass.m_Flag = flag;
            m_Passes.push_back(pass);
        }
    // The scene's nodes take the sector graphics' actions, as the game's scene does.
    if (m_Engine == nullptr)
    {
        const secGraphEngine* sectors = secGraphEngine::Get();
        m_Engine = sectors != nullptr && sectors->GetActionController() != nullptr
                       ? new sgGraphEngine(sectors->GetActionController())
                       : new sgGraphEngine();
    }
    // The camera keeps its place over later openings; a unit load sets it up again.
    if (!m_HasCamera)
    {
        m_Camera.m_Name = "User";
        m_Camera.m_Eye = P3f(0.0f, -3000.0f, 0.0f);
        m_Camera.m_Target = P3f(0.0f, 0.0f, 0.0f);
        m_Camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
        m_Camera.SetProjection(1.3962634f, 1.3333334f, 10.0f, 500000.0f);
        m_HasCamera = true;
    }
}

void CustomizeGraphicsEditor::EmptyPreview()
{
    if (m_Engine != nullptr)
    {
        delete m_Engine;
        m_Engine = nullptr;
    }
    m_UnitNode = nullptr;
    m_HasCamera = false;
}

void CustomizeGraphicsEditor::LoadUnit(const std::string& name)
{
    const proPrototype* prototype = proFindPrototype(name.c_str());
    if (prototype == nullptr)
        return;
    if (!TreesReady())
    {
        pfMessageBox("Warning", kNotReady, pfMessageBoxButtons::Ok, pfMessageBoxIcon::Warning);
        return;
    }
    if (prototype->m_IsCarpetMotif)
        return;
    sgNode* graphic = secGraphicVH::LoadGraphicGroup(*prototype, 1, 0);
    if (graphic == nullptr)
        return;
    // The preview shows whichever level of detail its distance chooses: the lower levels' meshes, hidden as the
    // sectors load them, are shown.
    secGraphicVH::ShowLevelMeshesL2(graphic, true);
    secGraphicVH::ShowLevelMeshesL3(graphic, true);
    // The preview's instance goes before the scene its parts hang in.
    DeleteInstance();
    if (linkParticle* particles = linkParticle::Get())
        particles->DeleteFinished();
    EmptyPreview();
    SetUpScene();
    graphic->SetFather(m_Engine->GetRoot());
    qkVector<sgNode*> actors;
    m_Engine->RunTypeCallbacks(sgNode::Type_Actor, actors, m_Engine->GetRoot());
    std::vector<std::string> slots;
    if (!actors.empty())
    {
        m_UnitNode = actors.front();
        if (auto* actor = dynamic_cast<sgActor*>(m_UnitNode))
            actor->BuildBoundingBox();
    }
    else
    {
        // A plain model (no actor) keeps its slots in its own graph, where the game's instances find them too.
        m_UnitNode = graphic;
    }
    DiscoverSlots(m_UnitNode, slots);
    TakeUnit(name, slots);
}

void CustomizeGraphicsEditor::TryTemplate()
{
    if (m_Instance == nullptr || m_Template == nullptr)
        return;
    m_Instance->Clear();
    if (m_Engine != nullptr)
        m_Template->Instantiate(*m_Instance, *m_Engine, m_UnitNode);
}

void CustomizeGraphicsEditor::SetDay()
{
    if (CustomizeGraphicsSuperClass* graphics = Graphics(); graphics != nullptr && m_Engine != nullptr)
        graphics->SetDay(*m_Engine);
}

void CustomizeGraphicsEditor::SetNight()
{
    if (CustomizeGraphicsSuperClass* graphics = Graphics(); graphics != nullptr && m_Engine != nullptr)
        graphics->SetNight(*m_Engine);
}

void CustomizeGraphicsEditor::CenterCamera()
{
    m_RotationSpeed = 0.01f;
    if (!m_HasCamera || m_Engine == nullptr)
        return;
    qkVector<sgNode*> actors;
    m_Engine->RunTypeCallbacks(sgNode::Type_Actor, actors, m_Engine->GetRoot());
    const auto* graphic = !actors.empty() && actors.front()->IsType(sgNode::Type_Graphic)
                              ? dynamic_cast<const sgGraphic*>(actors.front())
                              : nullptr;
    if (graphic == nullptr)
        return;
    const qmMatrix& world = graphic->GetWorldMatrix();
    const P3f a = qmTransformPoint(graphic->GetBoxMin(), world);
    const P3f b = qmTransformPoint(graphic->GetBoxMax(), world);
    CenterOn(P3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
             P3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)));
}

void CustomizeGraphicsEditor::CenterOn(const P3f& boxMin, const P3f& boxMax)
{
    m_RotationSpeed = 0.01f;
    if (!m_HasCamera)
        return;
    m_BoxMin = boxMin;
    m_BoxMax = boxMax;
    const P3f centre = (boxMin + boxMax) * 0.5f;
    const float distance = 10.0f * (boxMax - boxMin).Length();
    const P3f direction = (m_Camera.m_Eye - m_Camera.m_Target).Normalized();
    m_Camera.m_Eye = centre + direction * distance;
    m_Camera.m_Target = centre;
    m_Camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
    m_Camera.m_Near = 10.0f;
    m_Camera.m_Far = 500000.0f;
}

void CustomizeGraphicsEditor::OnMouseMove(int32_t x, int32_t y, int32_t previousX, int32_t previousY)
{
    if (!m_HasCamera || !KeyDown(kAlt))
        return;
    const float dy = float(previousY - y);
    const float dx = float(x - previousX);
    if (dx == 0.0f && dy == 0.0f)
        return;
    const P3f view = m_Camera.m_Target - m_Camera.m_Eye;
    // The pitch axis comes from the view before the move; the yaw turns first, then the pitch.
    const P3f pitchAxis = m_Camera.m_Up.Cross(view).Normalized();
    P3f turned = view;
    if (dx != 0.0f)
    {
        qmMatrix yaw;
        yaw.RotationAxis(m_Camera.m_Up, -(dx * m_RotationSpeed));
        turned = qmTransformDirection(turned, yaw);
    }
    if (dy != 0.0f)
    {
        qmMatrix pitch;
        pitch.RotationAxis(pitchAxis, -(dy * m_RotationSpeed));
        turned = qmTransformDirection(turned, pitch);
    }
    m_Camera.m_Eye = m_Camera.m_Target - turned;
}

void CustomizeGraphicsEditor::OnMouseWheel(int32_t delta)
{
    if (!m_HasCamera)
        return;
    const int32_t notches = delta / 120;
    const float sign = notches < 0 ? 1.0f : -1.0f;
    const float step = (m_BoxMax - m_BoxMin).Length() * (KeyDown(kLeftControl) ? 5.0f : 0.25f);
    const P3f away = (m_Camera.m_Eye - m_Camera.m_Target).Normalized();
    m_Camera.m_Eye = m_Camera.m_Eye + away * (sign * step);
}

void CustomizeGraphicsEditor::Tick()
{
    const int64_t now = m_Clock != nullptr ? m_Clock() : int64_t(pfDesktopApp::GetTickCount());
    const float dt = float(now - m_PreviousTick);
    if (linkParticle* particles = linkParticle::Get())
    {
        particles->UpdateAll(dt, double(now));
        particles->DeleteFinished();
    }
    if (CustomizeGraphicsSuperClass* graphics = Graphics())
        graphics->UpdateAnimations(now);
    m_PreviousTick = now;
    Frame();
}

bool CustomizeGraphicsEditor::Frame()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || !engine->IsDeviceReady())
        return false;
    engine->CheckDevice();
    if (!engine->IsDeviceReady())
        return false;
    engine->ClearColor();
    engine->ClearZBuffer(1.0f);
    engine->BeginScene();
    if (engine->GetHeight() > 0)
        m_Camera.m_Aspect = float(engine->GetWidth()) / float(engine->GetHeight());
    m_Camera.Activate();
    CEditorUseLodCamera(m_Camera);
    // The sorted pass draws from the farthest as seen from the camera's eye.
    m_Context.m_Eye = m_Camera.m_Eye;
    if (m_Engine != nullptr)
        m_Engine->Draw(m_Context, m_Passes);
    // The trees the draw queued (the slots' tree graphics), lit by the environment's current day effect.
    CEditorDrawTrees(nullptr, CEditorClockMs());
    engine->EndScene();
    engine->SwapBuffers();
    return true;
}
