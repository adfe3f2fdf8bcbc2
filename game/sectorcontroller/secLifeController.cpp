// secLifeController: the ambient life's flyers, their creation, their updates and their placement.
#include "secLifeController.h"

#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "motActorMotionBank.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkRandom.h"
#include "qmMatrix.h"
#include "qmRay.h"
#include "secGraphModule.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "sgLight.h"
#include "tcTerrainController.h"

#include <cmath>

namespace {

// Points at the controller constructed last, without owning it. It is null before the first
// construction and again once that controller is destroyed.
secLifeController* s_LifeController = nullptr;

// Scales the vector to length 1; a zero vector comes back unchanged, so there is no division by
// zero.
P3f Normalized(const P3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? P3f(v.x / length, v.y / length, v.z / length) : v;
}

// The terrain of the world; without one every ray misses and the ground lies at 0.
class secLifeTerrainGround : public secLifeGround
{
public:
    bool RayCast(const qmRay& ray, P3f& out) const override
    {
        // The terrain is looked up at each call, so one that appears or goes later is noticed. The
        // water flag is dropped: a hit on water counts like a hit on land.
        const tcTerrainController* terrain = tcTerrainController::Get();
        bool water = false;
        return terrain != nullptr && terrain->RayCastTerrainAndWater(ray, out, water);
    }
    float GetHeight(float x, float y) const override
    {
        const tcTerrainController* terrain = tcTerrainController::Get();
        return terrain != nullptr ? terrain->GetHeight(x, y) : 0.0f;
    }
};

// Forward along the heading, up along +z, scaled, at the point.
void PlaceNode(sgNode* node, const secLifeFlyer& flyer, const P3f& at, float scale)
{
    if (node == nullptr)
        return;
    // The matrix is built anew and replaces the node's local matrix whole, so nothing adds up from
    // one update to the next, and whatever else was stored in that matrix is lost.
    qmMatrix matrix;
    matrix.SetOrientation(flyer.GetDirection(), P3f(0.0f, 0.0f, 1.0f));
    if (scale != 1.0f)
        matrix.SetScale(P3f(scale, scale, scale));
    matrix.SetTranslation(at);
    node->SetLocalMatrix(matrix);
}

} // namespace

secLifeController::secLifeController(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_LifeController = this;
}

secLifeController::~secLifeController()
{
    ReleaseNodes();
    // Clears the pointer only while it still names this object; a controller constructed later
    // stays reachable.
    if (s_LifeController == this)
        s_LifeController = nullptr;
}

secLifeController* secLifeController::Get()
{
    return s_LifeController;
}

bool secLifeController::Ignite(const char*)
{
    const secGraphModule* graph = secGraphModule::Get();
    const tcTerrainController* terrain = tcTerrainController::Get();
    // Without the graph module the root is null and the flyers' nodes belong to this module.
    // Without a terrain the width is 0, so the first flock starts at the origin.
    CreateFlyers(graph != nullptr ? graph->GetGraph() : nullptr, terrain != nullptr ? terrain->GetWorldSizeX() : 0.0f);
    return wdModuleBase::Ignite("");
}

bool secLifeController::Shutdown()
{
    ReleaseNodes();
    return wdModuleBase::Shutdown();
}

void secLifeController::ReleaseNodes()
{
    // Nodes hung in the sector scene graph go with it (its module shuts down first); only our own are deleted.
    if (m_OwnsNodes)
    {
        if (m_Plane.m_Node != nullptr)
            qkDELETE(m_Plane.m_Node);
        for (secLifeFlyer& flock : m_Flocks)
            if (flock.m_Node != nullptr)
                qkDELETE(flock.m_Node);
    }
    // The pointers are cleared in both cases, which makes a second call harmless: the destructor
    // runs this again after Shutdown. The plane's actor is only forgotten, since it hangs under
    // the plane's graphic node.
    m_Plane.m_Node = nullptr;
    m_PlaneActor = nullptr;
    for (secLifeFlyer& flock : m_Flocks)
        flock.m_Node = nullptr;
    m_OwnsNodes = false;
}

void secLifeController::CreateFlyers(sgNode* root, float terrainWidth)
{
    // Must come before m_OwnsNodes is overwritten: the old flag decides whether the nodes of an
    // earlier call are deleted or just forgotten.
    ReleaseNodes();
    m_OwnsNodes = root == nullptr;
    const secGraphModule* graph = secGraphModule::Get();
    sgGraphEngine* engine = graph != nullptr ? graph->GetGraphEngine() : nullptr;
    const genModuleChrono* chrono = genModuleChrono::Get();
    const int64_t gameTime = chrono != nullptr ? chrono->GetGameTime() : 0;

    // The assignment resets position, heading, waypoints and node pointer, so the new node has to
    // be stored after it.
    m_Plane = secLifeFlyer(secLifeFlyerSettings::Plane());
    secGraphicVH* plane = qkNEW(sgNode::s_MemCategory, secGraphicVH);
    plane->SetVisibilityPredicate(&secLifeController::HideOutsideMainPass);
    // A model that does not load leaves an empty actor, which the updates move all the same.
    sgActor* planeActor = qkNEW(sgNode::s_MemCategory, sgActor, qkString(PLANE_MODEL), engine, plane, nullptr);
    qmMatrix scale;
    scale.SetIdentity();
    scale.SetScale(P3f(PLANE_SCALE, PLANE_SCALE, PLANE_SCALE));
    // The model's scale sits on the actor and not on the graphic node above it, because PlaceNode
    // overwrites the graphic node's matrix at each update.
    planeActor->SetLocalMatrix(scale);
    secGraphicVH::ShowLevelMeshesL2(planeActor, false);
    if (root != nullptr)
        plane->SetFather(root);
    m_Plane.m_Node = plane;
    m_PlaneActor = planeActor;

    boost::shared_ptr<motActorMotion> motion;
    // Without the engine the motion stays empty; the flocks then fly without an animation.
    if (qgEngineDx* dx = qgEngineDx::Get())
        dx->GetMotionBank().Get(motion, qkString(FLOCK_MOTION), false);
    qkRandom& random = qkGetRandom();
    P3f start(0.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < FLOCK_COUNT; ++i)
    {
        secLifeFlyer& flock = m_Flocks[i];
        flock = secLifeFlyer(secLifeFlyerSettings::Flock());
        sgActor* actor = qkNEW(sgNode::s_MemCategory, sgActor, qkString(FLOCK_MODEL), engine, nullptr, nullptr);
        if (motion)
        {
            actor->SetMotion(motion);
            actor->SetMotionStartTime(gameTime);
        }
        secGraphicVH::ShowLevelMeshesL2(actor, false);
        if (root != nullptr)
            actor->SetFather(root);
        flock.m_Node = actor;
        if (i == 0)
        {
            // A draw of 250 on a terrain 40000 wide gives 10000. Both axes use the same width.
            const float x = static_cast<float>(random.Next() % 1000) * 0.001f * terrainWidth;
            const float y = static_cast<float>(random.Next() % 1000) * 0.001f * terrainWidth;
            start = P3f(x, y, 0.0f);
        }
        else
        {
            // The other flocks line up diagonally behind the first without further position draws:
            // the fourth starts 3000 further along x and y.
            start = P3f(start.x + 1000.0f, start.y + 1000.0f, 0.0f);
        }
        flock.m_Position = start;
        // Offsets the flock's sway in UpdateFlock. One call makes six draws, two for the position
        // and four for the phases; adding or reordering draws shifts the shared stream for its
        // other users.
        m_FlockPhases[i] = random.Next() % 100;
    }
}

void secLifeController::Process()
{
    qkProbaseScope scope("secLifeController::m_vOnProcess");
    secLifeFrame frame;
    if (const genModuleChrono* chrono = genModuleChrono::Get())
    {
        // Milliseconds to seconds: 16 becomes 0.016. Without the chrono the step stays 0 and
        // Update does nothing.
        frame.m_Dt = static_cast<float>(chrono->GetGameFrameTime()) * 0.001f;
        frame.m_GameTime = chrono->GetGameTime();
    }
    if (const genCameraModule* camera = genCameraModule::Get())
    {
        frame.m_Eye = camera->GetCurrentCameraPosition();
        frame.m_LookAt = camera->GetCurrentCameraTarget();
    }
    // The sun light's direction, pointing from the sun, as the weather sets it.
    const secGraphModule* graph = secGraphModule::Get();
    if (graph != nullptr && graph->GetSunLight() != nullptr)
        frame.m_LightDirection = graph->GetSunLight()->GetWorldMatrix().GetAxisZ() * -1.0f;
    const secLifeTerrainGround ground;
    Update(frame, ground);
}

void secLifeController::Update(const secLifeFrame& frame, const secLifeGround& ground)
{
    if (frame.m_Dt == 0.0f)
        return;
    UpdatePlane(frame, ground);
    for (int32_t i = 0; i < FLOCK_COUNT; ++i)
        UpdateFlock(m_Flocks[i], m_FlockPhases[i], frame, ground);
}

P3f secLifeController::GetViewTarget(const secLifeFrame& frame, const secLifeGround& ground)
{
    const qmRay ray(frame.m_Eye, frame.m_LookAt - frame.m_Eye);
    P3f hit;
    // A view that misses the ground still has to yield a point, as the flyers take their waypoints
    // from it.
    if (ground.RayCast(ray, hit))
        return hit;
    return P3f(10.0f, 10.0f, 0.0f);
}

void secLifeController::UpdatePlane(const secLifeFrame& frame, const secLifeGround& ground)
{
    // The flyer moves over the ground plane first; the node is then placed from its new position.
    if (!m_Plane.Update(frame.m_Dt, GetViewTarget(frame, ground)))
        return;
    // Drawn above its ground point along the light, so that its shadow falls on that point.
    const P3f light = Normalized(frame.m_LightDirection);
    const P3f& position = m_Plane.m_Position;
    // The ray starts far back along the light, so that it meets the ground on its way to the
    // position. With the light (0, 0, -1) and the position (500, 700, 0) it starts at z 100000; a
    // hit at z 200 puts the plane at z 15200.
    const qmRay ray(position - light * 100000.0f, light);
    P3f hit;
    if (!ground.RayCast(ray, hit))
        hit = P3f(position.x, position.y, ground.GetHeight(position.x, position.y));
    PlaceNode(m_Plane.m_Node, m_Plane, hit - light * PLANE_LIGHT_HEIGHT, 1.0f);
}

void secLifeController::UpdateFlock(secLifeFlyer& flock, int32_t phase, const secLifeFrame& frame,
                                    const secLifeGround& ground)
{
    // Tested here too, because this method is public and can be called without Update.
    if (frame.m_Dt == 0.0f)
        return;
    if (flock.m_Node != nullptr && flock.m_Node->IsType(sgNode::Type_Actor))
    {
        sgActor* actor = static_cast<sgActor*>(flock.m_Node);
        // The motion's clock runs on doubled game time, two units for each millisecond.
        actor->UpdateMotions(frame.m_GameTime * 2);
        if (sgNode* child = actor->GetSon(0))
        {
            qmMatrix matrix = child->GetLocalMatrix();
            P3f translation = matrix.GetTranslation();
            // The sway is added to the child's present translation and lies within 500 either way.
            // One cycle takes about 63 seconds of game time, and the phase counts as radians. At
            // time 10000 with phase 0 it adds about 421.
            translation.y += 500.0f * std::sin(0.0001f * static_cast<float>(frame.m_GameTime) + phase);
            matrix.SetTranslation(translation);
            child->SetLocalMatrix(matrix);
        }
    }
    const P3f view = Normalized(frame.m_LookAt - frame.m_Eye);
    // The view has length 1, so the constant is a distance in world units. A view of (0.6, 0,
    // -0.8) moves the target 15000 back along x; a view straight down leaves x and y alone.
    const P3f target = GetViewTarget(frame, ground) - view * FLOCK_VIEW_BACK;
    flock.Update(frame.m_Dt, target);
    // The flyer itself changes only x and y, so the height is taken from the ground under the new
    // position, after the move.
    flock.m_Position.z = ground.GetHeight(flock.m_Position.x, flock.m_Position.y) + FLOCK_HEIGHT;
    PlaceNode(flock.m_Node, flock, flock.m_Position, FLOCK_SCALE);
}

bool secLifeController::HideOutsideMainPass(const secGraphicVH&)
{
    const secGraphModule* graph = secGraphModule::Get();
    // True means hidden, so without a graph module the plane is not shown.
    return graph == nullptr || graph->GetLodCamera().m_Mode != secLodCamera::MODE_ORDINARY;
}
