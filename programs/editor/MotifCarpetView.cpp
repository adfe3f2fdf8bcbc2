// MotifCarpetView: the carpet pattern editor's 3-D view: camera moves, ground picking, clicks, polygon and trial.
#include "MotifCarpetEditor.h"

#include "CEditorSceneLight.h"
#include "envDayEffect.h"
#include "genModuleChrono.h"
#include "motActorMotionBank.h"
#include "qpPropertyManager.h"

#include "cVirtualTable.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopListBox.h"
#include "pfMessageBox.h"
#include "proFindPrototype.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkRandom.h"
#include "qkXML.h"
#include "qmMatrix.h"
#include "qmPolygonFunc.h"
#include "secEnvironmentHooks.h"
#include "secGraphEngine.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgNode.h"
#include "stCtrl.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Draws the carpet being edited and turns mouse and key input into camera moves, element
// selection, polygon points and a trial of the carpet's graphics. Attach hands out the callbacks
// and the address of m_Input; Tick reads that input, moves the camera or the dragged element and
// ends by drawing a frame. OnMouseMove keeps m_Ground, the carpet point under the cursor, and
// clicks, dragging, the near test and the rubber band all work from it. TestMotif fills the
// trial's node, element and prototype lists in step, so one index fits all three. SetUpView has to
// come before a trial, because without m_Engine no graphic is placed.
constexpr const char* kNotReady = "SpeedTree controller not ready.\nPlease load a saved game first.";
// Squared distance to the polygon's first point below which a click or the rubber band snaps to it.
constexpr float kSnap = 10000.0f;
// The overlay's colours: alpha, red, green, blue.
constexpr uint32_t kOrange = 0xFFFF8040u;
constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kCyan = 0xFF00FFFFu;
constexpr uint32_t kGrey = 0xFFC8C8C8u;

std::string Lower(std::string text)
{
    // The cast matters: tolower is defined only for unsigned char values and EOF, so a negative
    // char passed directly would be undefined behaviour.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

P3f PositionOf(const qkXMLNode* element)
{
    return P3f(float(MotifCarpetEditor::ReadInt(element, "PosX")), float(MotifCarpetEditor::ReadInt(element, "PosY")),
               float(MotifCarpetEditor::ReadInt(element, "PosZ")));
}

// The node turned about z by the element's orientation (degrees) and moved to its position.
void Place(sgNode* node, const qkXMLNode* element)
{
    qmMatrix turn;
    // The factor is pi / 180: an orientation of 90 becomes about 1.5708 radians.
    turn.RotationZ(float(MotifCarpetEditor::ReadInt(element, "Orientation")) * 0.017453292f);
    node->SetLocalMatrix(turn);
    node->SetLocalPosition(PositionOf(element));
}

// False as well while the prototype or tree controller does not exist yet, so callers need no null
// checks of their own.
bool TreesReady()
{
    const proPrototypeController* prototypes = proPrototypeController::Get();
    const stCtrl* trees = prototypes != nullptr ? prototypes->GetTreeController() : nullptr;
    // The forest set loaded gives the tree controller its composite.
    return trees != nullptr && !trees->GetCompositeName().IsEmpty();
}

} // namespace

// Can be called at each opening: the camera, passes, graphics and day effect are made on the first
// call and kept, while the day effect's file is read again and the input is reset.
void MotifCarpetEditor::SetUpView()
{
    if (!m_ViewMade)
    {
        // The camera is made once; later openings keep where it was moved to.
        m_Camera.m_Name = "User";
        m_Camera.m_Eye = P3f(-1000.0f, -1000.0f, 1500.0f);
        m_Camera.m_Target = P3f(0.0f, 0.0f, 0.0f);
        m_Camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
        m_Camera.SetProjection(1.3962634f, 1.3333334f, 10.0f, 100000.0f);
        m_ViewMade = true;
    }
    // Without the empty test a second opening would append the same three passes again, and each
    // would be drawn twice.
    if (m_Passes.empty())
        for (const auto& [kind, flag] : {std::pair<uint32_t, bool>(1, false), {2, true}, {4, false}})
        {
            sgPassDescriptor pass;
            pass.m_Kind = kind;
            pass.m_Flag = flag;
            m_Passes.push_back(pass);
        }
    // The trial's graphics take the sector graphics' actions, as the game's scene does.
    if (m_Engine == nullptr)
    {
        // The action controller is taken once, when the graphics are made. If the sector graphics
        // come into being later, the trial's graphics stay without it.
        const secGraphEngine* sectors = secGraphEngine::Get();
        m_Engine = sectors != nullptr && sectors->GetActionController() != nullptr
                       ? new sgGraphEngine(sectors->GetActionController())
                       : new sgGraphEngine();
    }
    // The day effect of the view's light: "jour.ndfx" of the sample data; a file that cannot be read leaves the
    // values as they were.
    if (m_DayEffect == nullptr)
        m_DayEffect = std::make_unique<envDayEffect>();
    if (qpPropertyManager::Get() != nullptr)
        m_DayEffect->ReadFile(s_DayEffectFile);
    // Keys or buttons still marked as held from an earlier opening are dropped, so the first Tick
    // does not move anything. The assignment is made in place because Attach has handed out this
    // member's address.
    m_Input = CRenderView::CarpetInput();
}

// Deletes the trial's nodes and empties the lists that point to them or run parallel to them. Does
// no harm when there is no trial. It also lowers m_Testing, so a caller starting a new trial must
// raise the flag afterwards.
void MotifCarpetEditor::RemoveTrial()
{
    m_Testing = false;
    for (sgNode* node : m_TrialNodes)
        qkDELETE(node);
    m_TrialNodes.clear();
    // The figures hang in the trial's graphics and went with them.
    m_TrialActors.clear();
    m_TrialElements.clear();
    m_TrialPrototypes.clear();
}

// The callbacks capture this and the routes keep a pointer to m_Input, so the editor has to
// outlive their use.
void MotifCarpetEditor::Attach(CRenderView::Routes& routes)
{
    routes.m_CarpetVisible = [this] { return IsWindowVisible(); };
    routes.m_CarpetInput = &m_Input;
    routes.m_CarpetLeftClick = [this] { OnLButtonDown(); };
    routes.m_CarpetRightClick = [this] { OnRButtonDown(); };
    routes.m_CarpetMouseMove = [this](int32_t x, int32_t y, int32_t, int32_t) { OnMouseMove(x, y); };
    routes.m_CarpetWheel = [this](int32_t delta, int32_t, int32_t) { OnMouseWheel(delta); };
}

// Moves the trial's figures on; it draws nothing itself. The editor's own clock stands in while
// there is no game clock.
void MotifCarpetEditor::Refresh()
{
    // The trial's figures play on the game clock's real time.
    genModuleChrono* chrono = genModuleChrono::Get();
    const int64_t now = chrono != nullptr ? chrono->GetRealTime() : int64_t(CEditorClockMs());
    for (sgActor* actor : m_TrialActors)
        actor->UpdateMotions(now);
}

void MotifCarpetEditor::AddTrialFigure(sgNode* graphic)
{
    // The graphic's animated props: one of its "DUM_ANIM" dummies, drawn from the process-wide stream, holds the
    // figure its name gives after its first nine characters ("<name>.sg", playing "<name>.anim").
    std::vector<sgNode*> dummies;
    std::vector<sgNode*> work(1, graphic);
    while (!work.empty())
    {
        // An explicit stack walks the whole tree below the graphic, so deep trees cost no
        // recursion.
        sgNode* node = work.back();
        work.pop_back();
        std::string upper = node->GetName().c_str();
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        // The search ignores case through the upper-case copy; the node's own spelling is kept for
        // the file lookup below.
        if (node->GetType() == sgNode::Type_Dummy && upper.find("DUM_ANIM") != std::string::npos)
            dummies.push_back(node);
        // Sons are pushed last to first, so they come off the stack first to last and the dummies
        // are gathered in tree order.
        for (uint32_t i = node->GetNbSons(); i-- > 0;)
            work.push_back(node->GetSon(i));
    }
    cVirtualTable* table = cVirtualTable::Get();
    if (dummies.empty() || table == nullptr || m_Engine == nullptr)
        return;
    // The list is known not to be empty here, so the remainder is defined, and the unsigned cast
    // keeps the index from going negative whatever the draw's sign.
    sgNode* slot = dummies[size_t(uint32_t(qkGetRandom().Next()) % dummies.size())];
    const std::string name = slot->GetName().c_str();
    // Nine characters is the length of "DUM_ANIM_": "DUM_ANIM_cat" leaves "cat" and looks for
    // "cat.sg". A name with nothing after the ninth character names no figure.
    if (name.size() <= 9)
        return;
    const std::string title = name.substr(9);
    const qkString* model = table->Find(qkString((title + ".sg").c_str()));
    if (model == nullptr)
        return;
    sgActor* actor = qkNEW(sgNode::s_MemCategory, sgActor, *model, m_Engine, slot, nullptr);
    qkString motionName;
    qkRemoveExtension(motionName, *model);
    qkGetFileName(motionName, motionName + ".anim");
    const qkString* motionFile = table->Find(motionName);
    qgEngineDx* device = qgEngineDx::Get();
    // A missing motion file or device is no failure: the figure still joins the trial, only
    // without a motion set here.
    if (motionFile != nullptr && device != nullptr)
    {
        boost::shared_ptr<motActorMotion> motion;
        device->GetMotionBank().Get(motion, *motionFile, false);
        if (motion)
        {
            actor->SetMotion(motion);
            actor->UpdateMotions(int64_t(CEditorClockMs()));
        }
    }
    m_TrialActors.push_back(actor);
}

// One step of the view. Camera speeds are multiplied by the clock time since the last Tick, so
// movement does not depend on the frame rate. Up and down go before left and right when keys of
// both pairs are held.
void MotifCarpetEditor::Tick()
{
    const int64_t now = m_Clock != nullptr ? m_Clock() : int64_t(pfDesktopApp::GetTickCount());
    const float dt = float(now - m_PreviousTick);
    qgCamera& camera = m_Camera;
    if (m_Input.m_ArrowUp || m_Input.m_ArrowDown)
    {
        const P3f d = (camera.m_Target - camera.m_Eye).Normalized();
        const float speed = m_Input.m_ArrowUp ? 10.0f : -10.0f;
        // Only x and y are used, so the camera keeps its height, and the steeper it looks down the
        // slower it goes. From the starting camera d is about (0.485, 0.485, -0.728), so 16 ms of
        // the up arrow move it by about 77.6 in x and in y.
        const P3f move(speed * dt * d.x, speed * dt * d.y, 0.0f);
        // Eye and target move by the same amount, which keeps the viewing direction.
        camera.m_Eye += move;
        camera.m_Target += move;
    }
    else if (m_Input.m_ArrowLeft || m_Input.m_ArrowRight)
    {
        const P3f move = camera.GetRight() * ((m_Input.m_ArrowLeft ? 5.0f : -5.0f) * dt);
        camera.m_Eye += move;
        camera.m_Target += move;
    }
    const bool arrows = m_Input.m_ArrowUp || m_Input.m_ArrowDown || m_Input.m_ArrowLeft || m_Input.m_ArrowRight;
    if (!arrows && m_Input.m_Left && m_Element != nullptr && !m_Testing)
    {
        // Dragging: the edits get the new place, and their handlers store it.
        char text[16];
        // An int32_t needs at most 11 characters and the terminator, so 16 are enough. The cast
        // cuts the fraction off towards zero.
        std::snprintf(text, sizeof text, "%d", int32_t(m_Grab.x + m_Ground.x));
        GetEdit(ID_POS_X).SetText(text);
        OnPositionEdit("PosX", text);
        std::snprintf(text, sizeof text, "%d", int32_t(m_Grab.y + m_Ground.y));
        GetEdit(ID_POS_Y).SetText(text);
        OnPositionEdit("PosY", text);
    }
    // During a trial the closed polygon acts as a mask: a graphic is shown when its position lies
    // inside, whatever its extent. Once polygon mode ends, DrawOverlay shows the graphics again.
    if (m_PolygonMode && m_Testing && m_PolygonClosed)
    {
        const qmPolygon polygon(m_Polygon.begin(), m_Polygon.end());
        for (sgNode* node : m_TrialNodes)
        {
            const P3f at = node->GetWorldPosition();
            if (qmPolygonFunc::IsPointInside(polygon, P2f(at.x, at.y), true))
                node->Show();
            else
                node->Hide();
        }
    }
    Frame();
    // Stored even when Frame drew nothing, so a spell without a device does not build up into one
    // large camera jump. Since now was read at the start, the time spent drawing counts towards
    // the next step.
    m_PreviousTick = now;
}

// Returns false, with nothing drawn, while the engine is missing, not started or its device not
// ready.
bool MotifCarpetEditor::Frame()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || !engine->IsDeviceReady())
        return false;
    engine->CheckDevice();
    // Asked a second time because CheckDevice may have changed the device's state.
    if (!engine->IsDeviceReady())
        return false;
    engine->SetBackgroundColor(0xFF808080u);
    engine->ClearColor();
    engine->ClearZBuffer(1.0f);
    engine->BeginScene();
    // A height of zero would divide by zero; the camera then keeps its last aspect.
    if (engine->GetHeight() > 0)
        m_Camera.m_Aspect = float(engine->GetWidth()) / float(engine->GetHeight());
    m_Camera.Activate();
    CEditorUseLodCamera(m_Camera);
    // The sorted pass draws from the farthest as seen from the camera's eye.
    m_Context.m_Eye = m_Camera.m_Eye;
    // Comes before the trial's graphics are drawn because it also shows and places their nodes; an
    // element's edit is thus visible in the same frame.
    DrawOverlay();
    if (m_Engine != nullptr)
        m_Engine->Draw(m_Context, m_Passes);
    // The game shaders take the environment's day light, and the furniture the trial queued is drawn, as after
    // the world's main pass.
    if (secGetEnvironmentHooks().m_SetSceneLighting.IsFilled())
        secGetEnvironmentHooks().m_SetSceneLighting(m_Context);
    // The trees the draw queued (the trial's tree prototypes), lit by the editor's day effect.
    CEditorDrawTrees(m_DayEffect.get(), CEditorClockMs());
    engine->EndScene();
    engine->SwapBuffers();
    return true;
}

void MotifCarpetEditor::DrawOverlay()
{
    qgEngineDx* engine = qgEngineDx::Get();
    const float sizeX = float(ReadInt(m_Carpet, "SizeX"));
    const float sizeY = float(ReadInt(m_Carpet, "SizeY"));
    if (engine == nullptr || m_Carpet == nullptr || sizeX <= 0.0f || sizeY <= 0.0f)
        return;
    qgShape3D& shapes = engine->GetShape3D();
    const qmPolygon polygon(m_Polygon.begin(), m_Polygon.end());
    const bool clipped = m_PolygonMode && m_PolygonClosed;
    const auto inside = [&polygon](float x, float y) { return qmPolygonFunc::IsPointInside(polygon, P2f(x, y), true); };
    if (GetCheck(ID_SEE_TEXTURE).IsChecked() && m_Texture >= 0 && size_t(m_Texture) < m_TextureFiles.size())
    {
        // One slot for each texture file, filled when that texture is first shown and kept for
        // later frames.
        if (m_Textures.size() != m_TextureFiles.size())
            m_Textures.resize(m_TextureFiles.size());
        boost::shared_ptr<qgTextureDx>& texture = m_Textures[size_t(m_Texture)];
        if (!texture)
        {
            // The file is named as the carpets' textures are: found by name among the data files.
            const qkString name(m_TextureFiles[size_t(m_Texture)].c_str());
            cVirtualTable* files = cVirtualTable::Get();
            const qkString* path = files != nullptr ? files->Find(name) : nullptr;
            engine->GetTextureCtrl().GetTexture(texture, path != nullptr ? *path : name, 0, false);
        }
        static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        engine->SetWorldMatrix(identity);
        // Tiles are 800 wide and whole: a carpet 2000 long gets tiles at 0, 800 and 1600, the last
        // reaching to 2400. With a closed polygon a tile is drawn if a corner or its middle lies
        // inside. A texture that did not load ends the loop at once.
        for (float x = 0.0f; texture && x < sizeX; x += 800.0f)
            for (float y = 0.0f; y < sizeY; y += 800.0f)
            {
                if (clipped && !inside(x, y) && !inside(x + 800.0f, y) && !inside(x, y + 800.0f) &&
                    !inside(x + 800.0f, y + 800.0f) && !inside(x + 400.0f, y + 400.0f))
                    continue;
                shapes.DrawTexturedQuad(P3f(x, y, 0.0f), P3f(x + 800.0f, y, 0.0f), P3f(x, y + 800.0f, 0.0f),
                                        P3f(x + 800.0f, y + 800.0f, 0.0f), texture.get());
            }
    }
    const bool creating = GetCheck(ID_CREATE_WAYPOINTS).IsChecked();
    for (const qkXMLNode* e = m_Carpet->GetFirstChild(); e != nullptr; e = e->GetNextSibling())
    {
        const P3f p = PositionOf(e);
        const bool waypoint = ReadInt(e, "Waypoint") != 0;
        // Outside polygon mode a trial graphic follows its element's edits.
        bool placed = false;
        // m_TrialElements and m_TrialNodes share their index. Waypoints are skipped because
        // TestMotif makes no graphic for them.
        for (size_t i = 0; !m_PolygonMode && !waypoint && i < m_TrialElements.size(); ++i)
            if (m_TrialElements[i] == e)
            {
                m_TrialNodes[i]->Show();
                Place(m_TrialNodes[i], e);
                placed = true;
            }
        // An element with a trial graphic gets no sphere. The others get orange when selected,
        // magenta for waypoints and green for the rest; during a trial only unselected waypoints
        // remain, and only while waypoints are being created.
        if (!placed && e == m_Element && !m_Testing)
            shapes.DrawSphere(p, 100.0f, kOrange, false);
        else if (!placed && e != m_Element && waypoint && (!m_Testing || creating))
            shapes.DrawSphere(p, 100.0f, kMagenta, false);
        else if (!placed && e != m_Element && !waypoint && !m_Testing)
            shapes.DrawSphere(p, 100.0f, kGreen, false);
        // Marks what a click would find, as OnLButtonDown uses the same test.
        if (IsNear(e))
        {
            shapes.DrawSphere(p, 100.0f, kWhite, false);
            for (const P3f& axis : {P3f(0, 0, 1000), P3f(0, 1000, 0), P3f(1000, 0, 0)})
            {
                shapes.DrawLine(p, p + axis, kYellow);
                shapes.DrawLine(p, p - axis, kYellow);
            }
        }
        // A waypoint's children carry the names of the elements it is linked to; a name not found
        // in the carpet draws no line.
        if (waypoint && (!m_Testing || creating))
            for (const qkXMLNode* link = e->GetFirstChild(); link != nullptr; link = link->GetNextSibling())
                if (const qkXMLNode* other = FindChild(m_Carpet, link->GetName()))
                    shapes.DrawLine(p, PositionOf(other), kMagenta);
    }
    // Previews the link that the next click would make from the selected waypoint.
    if (creating && m_Element != nullptr && ReadInt(m_Element, "Waypoint") != 0)
        shapes.DrawLine(PositionOf(m_Element), m_Ground, kMagenta);
    if (m_PolygonMode && m_PolygonClosed)
        shapes.DrawLineStrip(m_Polygon3, kCyan);
    else if (m_PolygonMode && m_PolygonStarted && !m_Polygon3.empty())
    {
        // Exact comparison works here because OnMouseMove copies the first point into the rubber
        // band when it snaps.
        const bool snapping = m_RubberBand == m_Polygon3.front() && m_Polygon3.size() > 2;
        const uint32_t colour = snapping ? kCyan : kYellow;
        shapes.DrawLineStrip(m_Polygon3, colour);
        shapes.DrawLine(m_Polygon3.back(), m_RubberBand, colour);
    }
    // The grid lies at height 20, above the texture tiles at 0, so the two do not share a plane.
    if (GetCheck(ID_SEE_SQUARES).IsChecked())
    {
        for (float x = 0.0f; x < sizeX; x += 100.0f)
            shapes.DrawLine(P3f(x, 0.0f, 20.0f), P3f(x, sizeY, 20.0f), kGrey);
        for (float y = 0.0f; y < sizeY; y += 100.0f)
            shapes.DrawLine(P3f(0.0f, y, 20.0f), P3f(sizeX, y, 20.0f), kGrey);
    }
}

// Follows the ray from o along v to height 0 and stores the point in m_Ground. From (0, 0, 1000)
// along (0.5, 0, -0.5) s is 2000 and the point is (1000, 0). On failure m_Ground keeps its last
// value, so it stays a point that was on the carpet.
bool MotifCarpetEditor::PickGround(const P3f& o, const P3f& v)
{
    if (v.z == 0.0f || (v.x == 0.0f && v.y == 0.0f) || o.z <= 0.0f)
        return false;
    const float sizeX = float(ReadInt(m_Carpet, "SizeX"));
    const float sizeY = float(ReadInt(m_Carpet, "SizeY"));
    if (sizeX <= 0.0f || sizeY <= 0.0f)
        return false;
    const float s = o.z / std::fabs(v.z);
    const float x = o.x + s * v.x;
    const float y = o.y + s * v.y;
    // Written as a negated range test so that a NaN coordinate is refused too.
    if (!(x >= 0.0f && x <= sizeX && y >= 0.0f && y <= sizeY))
        return false;
    m_Ground = P3f(x, y, 0.0f);
    return true;
}

void MotifCarpetEditor::OnMouseMove(int32_t x, int32_t y)
{
    m_Cursor = P2f(float(x), float(y));
    qgCamera::Rect rect;
    rect.m_Width = 1024.0f;
    rect.m_Height = 768.0f;
    if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && engine->IsStarted())
    {
        rect.m_Width = float(engine->GetCurrentMode().m_Width);
        rect.m_Height = float(engine->GetCurrentMode().m_Height);
    }
    // The aspect is brought up to date before the pick ray is asked for, and stays as it was if
    // the height is zero.
    m_Camera.m_Aspect = rect.m_Height > 0.0f ? rect.m_Width / rect.m_Height : m_Camera.m_Aspect;
    qgCamera::Ray ray;
    m_Camera.GetPickRay(ray, m_Cursor.x, m_Cursor.y, rect);
    PickGround(ray.m_Origin, ray.m_Direction);
    if (m_PolygonMode && m_PolygonStarted && !m_PolygonClosed)
    {
        // kSnap is a squared distance, so the reach is 100 units: an offset of (60, 70) gives 8500
        // and snaps, (80, 70) gives 11300 and does not. At least three points are needed, so the
        // closed shape has three corners or more.
        const bool snaps = m_Polygon3.size() > 2 && (m_Polygon3.front() - m_Ground).LengthSquared() < kSnap;
        m_RubberBand = snaps ? m_Polygon3.front() : m_Ground;
    }
}

// Tests a square around m_Ground, not a circle, and ignores height. With the ground point at x =
// 500, elements at 401 to 599 are near; exactly 100 away is not.
bool MotifCarpetEditor::IsNear(const qkXMLNode* element) const
{
    const float x = float(ReadInt(element, "PosX"));
    const float y = float(ReadInt(element, "PosY"));
    return x > m_Ground.x - 100.0f && x < m_Ground.x + 100.0f && y > m_Ground.y - 100.0f && y < m_Ground.y + 100.0f;
}

void MotifCarpetEditor::SelectElementLine(const qkXMLNode* element)
{
    const std::string name = Lower(element != nullptr ? element->GetName() : "");
    pfDesktopListBox& list = GetList(ID_ELEMENTS);
    m_Filling = true;
    // The first line that begins with the lower-cased name is selected; without a match the
    // selection stays. m_Filling is raised only around this change.
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (list.GetString(i).compare(0, name.size(), name) == 0)
        {
            list.SetSelection(int32_t(i));
            break;
        }
    m_Filling = false;
}

// Clears only the testing flag: the trial's nodes and lists stay until RemoveTrial.
void MotifCarpetEditor::Deselect()
{
    SelectElementLine(nullptr);
    m_Element = nullptr;
    if (m_Carpet != nullptr)
        m_Testing = false;
}

// The mode decides what a click does: polygon mode adds points, the waypoint box picks or creates
// and links waypoints, and otherwise the element under the cursor is selected.
void MotifCarpetEditor::OnLButtonDown()
{
    if (m_PolygonMode)
    {
        // Points after the polygon closed are refused.
        if (m_PolygonClosed)
            return;
        // The closing click adds the first point again instead of its own, so a triangle ends up
        // with four entries and the line strip closes itself. The 2-D list serves the inside tests
        // and the 3-D list the drawing; both must grow together.
        if (m_Polygon3.size() > 2 && (m_Ground - m_Polygon3.front()).LengthSquared() < kSnap)
        {
            m_LastPoint = m_Polygon3.front();
            m_Polygon.push_back(m_Polygon.front());
            m_Polygon3.push_back(m_Polygon3.front());
            m_PolygonClosed = true;
            return;
        }
        m_LastPoint = m_Ground;
        m_Polygon.push_back(P2f(m_Ground.x, m_Ground.y));
        m_Polygon3.push_back(m_Ground);
        m_RubberBand = m_Ground;
        m_PolygonStarted = true;
        return;
    }
    if (m_Carpet == nullptr)
        return;
    if (GetCheck(ID_CREATE_WAYPOINTS).IsChecked())
    {
        // Remembered before the selection changes, because it is the start of the link made below.
        // A selected element that is no waypoint cannot be one.
        qkXMLNode* previous = m_Element != nullptr && ReadInt(m_Element, "Waypoint") != 0 ? m_Element : nullptr;
        if (previous == nullptr)
            Deselect();
        qkXMLNode* chosen = nullptr;
        for (qkXMLNode* e = m_Carpet->GetFirstChild(); e != nullptr && chosen == nullptr; e = e->GetNextSibling())
            if (IsNear(e) && ReadInt(e, "Waypoint") != 0)
                chosen = e;
        // No waypoint near the cursor: a new one is made at the ground point.
        if (chosen == nullptr)
            chosen = NewElement(m_Ground, 0.0f, true);
        m_Testing = false;
        m_Element = chosen;
        SelectElementLine(chosen);
        FillElementFields();
        FillChildren();
        // Clicking the selected waypoint again must not link it to itself.
        if (previous != nullptr && previous != chosen)
            Link(previous, chosen);
        return;
    }
    std::vector<qkXMLNode*> near;
    for (qkXMLNode* e = m_Carpet->GetFirstChild(); e != nullptr; e = e->GetNextSibling())
        if (IsNear(e))
            near.push_back(e);
    if (near.empty())
    {
        Deselect();
        return;
    }
    int32_t k = -1;
    for (size_t i = 0; i < near.size(); ++i)
        if (near[i] == m_Element)
            k = int32_t(i);
    qkXMLNode* chosen = k <= 0 || near.size() == 1 ? near.front() : near[size_t(k + 1) % near.size()];
    m_Testing = false;
    m_Element = chosen;
    SelectElementLine(chosen);
    FillElementFields();
    FillChildren();
    // Offset from the clicked point to the element, which Tick adds while dragging so that the
    // element does not jump to the cursor. Element at 500, click at 460: the offset is 40, and a
    // cursor at 700 puts the element at 740.
    m_Grab = P2f(float(ReadInt(chosen, "PosX")) - m_Ground.x, float(ReadInt(chosen, "PosY")) - m_Ground.y);
}

// In polygon mode this discards the points and leaves the mode but keeps the selected element; a
// further right click then deselects it.
void MotifCarpetEditor::OnRButtonDown()
{
    if (m_PolygonMode)
    {
        m_Polygon.clear();
        m_Polygon3.clear();
        m_PolygonStarted = m_PolygonClosed = m_PolygonMode = false;
        return;
    }
    Deselect();
}

void MotifCarpetEditor::OnMouseWheel(int32_t delta)
{
    if (delta == 0)
        return;
    // Moves along the viewing direction, height included, by 10 units per unit of delta. The
    // target moves too, so the eye never reaches or passes it.
    const P3f d = (m_Camera.m_Target - m_Camera.m_Eye).Normalized() * (10.0f * float(delta));
    m_Camera.m_Eye += d;
    m_Camera.m_Target += d;
}

// Entering and leaving both start from an empty polygon, so no points survive a switch.
void MotifCarpetEditor::EditPolygon()
{
    m_PolygonMode = !m_PolygonMode;
    m_Polygon.clear();
    m_Polygon3.clear();
    m_LastPoint = m_RubberBand = P3f(0.0f, 0.0f, 0.0f);
    m_PolygonStarted = m_PolygonClosed = false;
}

void MotifCarpetEditor::TestMotif()
{
    if (m_Carpet == nullptr)
        return;
    // Checked before RemoveTrial, so a refused trial leaves the previous one standing.
    if (!TreesReady())
    {
        pfMessageBox("Warning", kNotReady, pfMessageBoxButtons::Ok, pfMessageBoxIcon::Warning);
        return;
    }
    RemoveTrial();
    m_Testing = true;
    for (qkXMLNode* e = m_Carpet->GetFirstChild(); e != nullptr; e = e->GetNextSibling())
    {
        const uint32_t n = e->GetChildCount();
        if (ReadInt(e, "Waypoint") != 0 || n == 0)
            continue;
        // The draw comes from the process-wide stream: no simulated value changes.
        const uint32_t k = n == 1 ? 1 : uint32_t(qkGetRandom().Next()) % n + 1;
        // k runs from 1 to n while GetChild counts from 0. With three children a draw of 7 gives k
        // = 2, the child at index 1.
        const std::string name = Lower(e->GetChild(k - 1)->GetName());
        const proPrototype* prototype = proFindPrototype(name.c_str());
        if (prototype == nullptr || m_Engine == nullptr)
            continue;
        sgNode* group = secGraphicVH::LoadGraphicGroup(*prototype, 1, 0);
        sgNode* graphic = group != nullptr ? group->GetSon(0) : nullptr;
        if (graphic == nullptr)
        {
            // A group without a graphic still has to be deleted here; the element is then left out
            // of the trial.
            if (group != nullptr)
                qkDELETE(group);
            continue;
        }
        // The graphic must move to the trial's root before the group is deleted, or it would go
        // with it. Only the group's first son is kept.
        graphic->SetFather(m_Engine->GetRoot());
        qkDELETE(group);
        Place(graphic, e);
        AddTrialFigure(graphic);
        // The three lists get their entries together and only after each check has passed, which
        // keeps their indices matching.
        m_TrialNodes.push_back(graphic);
        m_TrialElements.push_back(e);
        m_TrialPrototypes.push_back(name);
    }
}
