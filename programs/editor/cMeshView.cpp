// cMeshView: the viewer's scene, the model found through the virtual file table, its framing, its draw into a
// render texture and the picture it leaves in the window.
#include "cMeshView.h"

#include "CMainFrame.h"
#include "cVirtualTable.h"
#include "envDayEffect.h"
#include "envWeatherModule.h"
#include "fxEngine.h"
#include "fxRenderTarget.h"
#include "motActorMotionBank.h"
#include "pfDesktopPicture.h"
#include "pfDesktopWindow.h"
#include "pfRenderDevice.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qgCamera.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgRenderTextureDx.h"
#include "qgSurface.h"
#include "qkClock.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qmMatrix.h"
#include "secGraphModule.h"
#include "secSectorController.h"
#include "sgActionCtrl.h"
#include "sgActor.h"
#include "sgCamera.h"
#include "sgGraphEngine.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "stCtrl.h"
#include "stTreeNode.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The camera's perspective: 80 degrees, 4:3, near 50, far 50000.
constexpr float s_FieldOfView = 1.3962634f;
constexpr float s_Aspect = 4.0f / 3.0f;
constexpr float s_Near = 50.0f;
constexpr float s_Far = 50000.0f;
// The render engine's colour type of the render texture: A8R8G8B8.
constexpr uint32_t s_TargetFormat = 10;
// Node kinds the viewer's own action set knows (those of the scene objects and the trees).
constexpr uint32_t s_ActionKinds = 64;
// The light without an environment: white, and a grey ambient.
constexpr uint32_t s_PlainDiffuse = 0xFFFFFFFFu;
constexpr uint32_t s_PlainAmbient = 0xFF606060u;

void ColourFloats(uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float((argb >> 24) & 0xFF) / 255.0f;
}

// The environment's current day effect, or null without the weather module.
envDayEffect* CurrentDayEffect()
{
    envWeatherModule* weather = envWeatherModule::Get();
    return weather != nullptr ? &weather->GetCurrentDayEffect() : nullptr;
}

// Every mesh of the model takes the viewer's light, as the game lights the meshes of its graphics.
void LightMeshes(sgNode* node, sgLight* light)
{
    if (node == nullptr)
        return;
    if (node->IsType(sgNode::Type_Mesh))
    {
        sgMesh* mesh = static_cast<sgMesh*>(node);
        mesh->ClearLight();
        mesh->AddLight(light, 1.0f);
    }
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        LightMeshes(node->GetSon(i), light);
}

stCtrl* Trees()
{
    const proPrototypeController* prototypes = proPrototypeController::Get();
    return prototypes != nullptr ? prototypes->GetTreeController() : nullptr;
}

} // namespace

cMeshView::cMeshView() : CPaletteBase(s_TemplateId, "View Mesh", nullptr)
{
    // 188 x 169 dialog units.
    GetWindow()->Move(0, 0, 282, 275);
    m_Picture = new pfDesktopPicture(GetWindow(), -1);
    m_Picture->Move((282 - s_PictureWidth) / 2, s_PictureTop, s_PictureWidth, s_PictureHeight);
    // The passes of a plain draw of one object: kinds 1 and 4, and 2 (the translucent one) far to near.
    m_Passes.push_back(sgPassDescriptor{1, false, nullptr});
    m_Passes.push_back(sgPassDescriptor{2, true, nullptr});
    m_Passes.push_back(sgPassDescriptor{4, false, nullptr});
}

cMeshView::~cMeshView()
{
    Reset();
    if (m_Target)
        m_Target->SetFree();
    m_Target.reset();
    // The root deletes the camera and the light with it.
    m_Graph.reset();
    m_Actions.reset();
}

sgGraphic* cMeshView::GetModelNode() const
{
    if (m_Mesh != nullptr)
        return m_Mesh;
    if (m_Tree != nullptr)
        return m_Tree;
    return m_Actor;
}

void cMeshView::Reset()
{
    for (sgGraphic* node :
         {static_cast<sgGraphic*>(m_Mesh), static_cast<sgGraphic*>(m_Actor), static_cast<sgGraphic*>(m_Tree)})
        if (node != nullptr)
        {
            node->SetFather(nullptr);
            qkDELETE(node);
        }
    m_Mesh = nullptr;
    m_Actor = nullptr;
    m_Tree = nullptr;
    m_Kind = Kind::NONE;
    m_File = qkString();
}

void cMeshView::SetUp()
{
    if (m_Graph == nullptr)
    {
        m_Actions = std::make_unique<sgActionCtrl>(s_ActionKinds);
        stCtrl::RegisterNodeType(*m_Actions);
        m_Graph = std::make_unique<sgGraphEngine>(m_Actions.get());
        m_Camera = qkNEW(sgNode::s_MemCategory, sgCamera);
        m_Light = qkNEW(sgNode::s_MemCategory, sgLight);
    }
    sgNode* root = m_Graph->GetRoot();
    qgCamera& camera = m_Camera->GetCamera();
    m_Camera->SetLocalPosition(1000.0f, 1000.0f, 1000.0f);
    camera.m_Eye = P3f(1000.0f, 1000.0f, 1000.0f);
    camera.m_Target = P3f(0.0f, 0.0f, 0.0f);
    camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
    camera.SetProjection(s_FieldOfView, s_Aspect, s_Near, s_Far);
    if (m_Camera->GetFather() != root)
        m_Camera->SetFather(root);
    m_Light->SetLocalMatrix(qmMatrix(true));
    if (m_Light->GetFather() != root)
        m_Light->SetFather(root);
    if (const envDayEffect* day = CurrentDayEffect())
    {
        m_Light->SetDiffuse(day->GetColorDiffuse().m_Value);
        m_Light->SetAmbient(day->GetColorAmbient().m_Value);
        m_Light->SetMultiplier(day->m_Multiplier);
    }
    else
    {
        // Without an environment (no map loaded yet) the model is lit by plain white daylight.
        m_Light->SetDiffuse(s_PlainDiffuse);
        m_Light->SetAmbient(s_PlainAmbient);
        m_Light->SetMultiplier(1.0f);
    }
    m_Light->SetLocalPosition(0.0f, 0.0f, 10000.0f);
    m_Light->SetRange(100000.0f);
}

bool cMeshView::Show(Kind kind, const qkString& path, float height, int32_t seed)
{
    Reset();
    SetUp();
    qkString name;
    qkGetFileName(name, path);
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* found = table != nullptr && !name.IsEmpty() ? table->Find(name) : nullptr;
    if (found == nullptr)
        return false;
    sgNode* root = m_Graph->GetRoot();
    sgGraphic* node = nullptr;
    if (kind == Kind::MESH)
    {
        m_Mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
        if (!m_Mesh->Load(*found))
        {
            qkDELETE(m_Mesh);
            m_Mesh = nullptr;
            return false;
        }
        m_Mesh->ClearLight();
        m_Mesh->AddLight(m_Light, 1.0f);
        m_Mesh->SetFather(root);
        node = m_Mesh;
    }
    else if (kind == Kind::ACTOR)
    {
        // The file the table found: the path the design gives may name another folder.
        m_Actor = qkNEW(sgNode::s_MemCategory, sgActor, *found, m_Graph.get(), root, nullptr);
        LightMeshes(m_Actor, m_Light);
        StartMotion(*found);
        node = m_Actor;
    }
    else
    {
        stCtrl* trees = Trees();
        if (trees == nullptr)
            return false;
        m_Tree = qkNEW(sgNode::s_MemCategory, stTreeNode, trees, *found, height, seed);
        m_Tree->SetFather(root);
        node = m_Tree;
    }
    node->SetLocalMatrix(qmMatrix(true));
    node->SetLocalPosition(0.0f, 0.0f, 0.0f);
    m_Kind = kind;
    m_File = *found;
    m_TreeHeight = height;
    m_TreeSeed = seed;
    m_Dirty = true;
    return true;
}

uint64_t cMeshView::Now() const
{
    if (m_Now)
        return m_Now();
    qkClock* clock = qkGlobals::GetClock();
    return clock != nullptr ? clock->GetTime() : 0;
}

void cMeshView::StartMotion(const qkString& model)
{
    // The actor plays the motion named as its model ("<title>.anim"), as the game's animated graphics do, from
    // the moment it is shown.
    cVirtualTable* table = cVirtualTable::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    if (table == nullptr || engine == nullptr || m_Actor == nullptr)
        return;
    qkString title;
    qkGetFileTitle(title, model);
    title.Append(".anim");
    const qkString* path = table->Find(title);
    if (path == nullptr)
        return;
    boost::shared_ptr<motActorMotion> motion;
    engine->GetMotionBank().Get(motion, *path, false);
    // An actor never plays an empty motion.
    if (!motion)
        return;
    m_Actor->SetMotion(motion);
    m_Actor->SetMotionStartTime(int64_t(Now()));
}

bool cMeshView::IsMoving() const
{
    return m_Actor != nullptr && bool(m_Actor->GetMotion());
}

bool cMeshView::ShowMesh(const qkString& path)
{
    return Show(Kind::MESH, path, 0.0f, 0);
}

bool cMeshView::ShowActor(const qkString& path)
{
    return Show(Kind::ACTOR, path, 0.0f, 0);
}

bool cMeshView::ShowTree(const qkString& path, float height, int32_t seed)
{
    return Show(Kind::TREE, path, height, seed);
}

void cMeshView::Frame()
{
    sgGraphic* node = GetModelNode();
    if (node == nullptr || m_Camera == nullptr)
        return;
    node->SetLocalMatrix(qmMatrix(true));
    node->SetLocalPosition(0.0f, 0.0f, 0.0f);
    const P3f diagonal = node->GetBoxMax() - node->GetBoxMin();
    const float h = diagonal.Length();
    qgCamera& camera = m_Camera->GetCamera();
    m_Camera->SetLocalPosition(h, h, h);
    camera.m_Eye = P3f(h, h, h);
    camera.m_Target = P3f(0.0f, 0.0f, 0.0f);
    camera.SetProjection(s_FieldOfView, s_Aspect, s_Near, s_Far);
}

bool cMeshView::Draw()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    engine->CheckDevice();
    if (!engine->IsDeviceReady())
        return false;
    m_Graph->GetRoot()->SetLocalMatrix(qmMatrix(true));
    if (!m_Target)
    {
        if (fxEngine* effects = fxEngine::Get())
            m_Target = effects->GetRenderTarget({uint32_t(s_PictureWidth), uint32_t(s_PictureHeight)}, s_TargetFormat,
                                                false, false);
        else
        {
            m_Target = boost::shared_ptr<fxRenderTarget>(new fxRenderTarget);
            if (!m_Target->Create({uint32_t(s_PictureWidth), uint32_t(s_PictureHeight)}, s_TargetFormat, false, false))
                m_Target.reset();
        }
    }
    if (!m_Target)
        return false;
    const uint64_t now = Now();
    // A moving actor takes its pose at the time of this draw before it is framed.
    if (IsMoving())
        m_Actor->UpdateMotions(int64_t(now));
    Frame();

    const uint32_t background = engine->GetBackgroundColor();
    engine->SetBackgroundColor(s_Background);
    engine->ClearColor();
    engine->ClearZBuffer(1.0f);
    engine->BeginScene(false);
    m_Camera->Activate();
    qmFrustum volume;
    m_Camera->GetFrustum(volume);
    if (secGraphModule* sectors = GetSecGraphModule())
        sectors->SetLodCamera(0, &m_Camera->GetCamera());
    m_Graph->SetViewVolume(volume);
    qgRenderContext context;
    context.SetNbAttributes(qgRenderContext::AttributeKinds);
    context.m_Eye = m_Camera->GetCamera().m_Eye;
    stCtrl* trees = Trees();
    if (trees != nullptr)
    {
        if (const envDayEffect* day = CurrentDayEffect())
        {
            float diffuse[4];
            float ambient[4];
            ColourFloats(day->GetColorDiffuse().m_Value, diffuse);
            ColourFloats(day->GetColorAmbient().m_Value, ambient);
            trees->SetDiffuseColor(diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
            trees->SetAmbientColor(ambient[0], ambient[1], ambient[2], ambient[3]);
            trees->SetLightMultiplier(day->m_Multiplier);
        }
        // The tree runtime's time: the global clock's milliseconds.
        trees->SetTime(float(now));
    }
    m_Graph->Draw(context, m_Passes, m_Graph->GetRoot());
    // A tree node queues its tree with the controller in the draw; the controller draws the queued trees, and
    // its lists are emptied for the world's next frame.
    if (trees != nullptr)
    {
        if (m_Tree != nullptr)
            trees->Render(0, false, false);
        trees->ClearVisibleLists();
    }
    engine->EndScene();
    engine->SetBackgroundColor(background);

    // The back buffer shrunk into the texture, and the texture's pixels straight into the picture. The copy
    // writes the texture's rows from the processor in the picture's order, top row first, so they are read back
    // in that order (a texture the device drew into would lock bottom-up on GL: this one was not drawn into).
    qgSurface pixels;
    const boost::shared_ptr<qgRenderTextureDx>& texture = m_Target->GetTexture();
    if (!m_Target->CopyBackBuffer() || !texture || !texture->ReadLevel(0, pixels) || !pixels.Lock())
        return false;
    const uint32_t width = pixels.GetWidth();
    const uint32_t height = pixels.GetHeight();
    const uint32_t pitch = pixels.GetPitchInPixels();
    const uint32_t* bits = pixels.GetBits();
    std::vector<uint32_t> picture(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint32_t* row = bits + size_t(y) * pitch;
        for (uint32_t x = 0; x < width; ++x)
        {
            // The picture keeps 0x00BBGGRR: the texture's A8R8G8B8 with red and blue swapped.
            const uint32_t argb = row[x];
            picture[size_t(y) * width + x] = ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
        }
    }
    pixels.Unlock();
    m_Picture->SetPixels(int32_t(width), int32_t(height), std::move(picture));
    ++m_Draws;
    return true;
}

void cMeshView::RenderAndPaint()
{
    if (GetModelNode() == nullptr)
        return;
    // A moving actor is drawn at every step, as the game plays it; anything else once per Show.
    if (m_Dirty || IsMoving())
        Draw();
    // A draw missed while the device is lost is not retried until the next Show.
    m_Dirty = false;
}

cMeshView::Kind cMeshView::KindOf(const proPrototype& prototype)
{
    const qkString& model = prototype.m_MeshState[0];
    if (model.IsEmpty())
        return Kind::NONE;
    qkString extension;
    qkGetExtension(extension, model);
    // The comparison of qkString ignores case.
    if (extension == "spt")
        return Kind::TREE;
    if (prototype.m_IsSgActor)
        return Kind::ACTOR;
    if (extension == "mesh")
        return Kind::MESH;
    return Kind::NONE;
}

bool cMeshView::ShowPrototypeModel(const proPrototype& prototype)
{
    CMainFrame* frame = CMainFrame::Get();
    auto* view = frame != nullptr ? dynamic_cast<cMeshView*>(frame->GetMember(CMainFrame::MESH_VIEW)) : nullptr;
    const Kind kind = KindOf(prototype);
    if (view == nullptr || kind == Kind::NONE)
        return false;
    const qkString& model = prototype.m_MeshState[0];
    if (kind == Kind::TREE)
        view->ShowTree(model, prototype.m_SpeedTreeHeight, int32_t(prototype.m_SpeedTreeSeed));
    else if (kind == Kind::ACTOR)
        view->ShowActor(model);
    else
        view->ShowMesh(model);
    view->ShowWindow(true);
    return true;
}
