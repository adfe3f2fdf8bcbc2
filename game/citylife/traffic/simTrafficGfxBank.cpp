// simTrafficGfxBank: the traffic graphics bank: identifiers, models, registrations, batched drawing and picks.
#include "simTrafficGfxBank.h"

#include "cVirtualTable.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "motActorMotion.h"
#include "motActorMotionBank.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "sgActor.h"
#include "sgMesh.h"
#include "sgNode.h"
#include "simCarShop.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficQuadDevice.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Turns the traffic's registrations of a frame into draws. The owner calls Init with the car shop,
// then for each frame BeginFrame, the Add methods and Render; each registration that passes
// culling takes a pooled record, filed both in the frame's list and under its category and model.
// Render walks those lists, loads models on first use, gathers cars into instanced batches and
// flat markers and shadows into two quad batches, and poses one shared node per pedestrian model
// and kind. The picked identifier links the steps: drawing notes where that object stands, and
// FollowPicked then moves the camera.
simTrafficGfxBank* s_Bank = nullptr;

// Insets the texture coordinates of the quads by 1/128, which keeps their edges off the
// neighbouring cells of the shared texture.
constexpr float s_Texel = 1.0f / 128.0f;
const P3f s_Up(0.0f, 0.0f, 1.0f);

// Without a camera module the game camera is assumed, so the cars are drawn as flat markers.
int32_t CameraType()
{
    const genCameraModule* camera = genCameraModule::Get();
    return camera != nullptr ? int32_t(camera->GetCurrentCameraType()) : int32_t(GCM_CAMERA_GAME);
}

bool IsFarView(int32_t camera)
{
    return camera == GCM_CAMERA_GAME || camera == GCM_CAMERA_HIGH_GAME;
}

// The camera types whose views cull by distance along the view direction as well.
bool CullsByDistance(int32_t camera)
{
    return camera == GCM_CAMERA_FIRST_PERSON || camera == GCM_CAMERA_SEVEN_DOLLAR || camera == GCM_CAMERA_POSTAL_CARD ||
           camera == GCM_CAMERA_FREE || camera == GCM_CAMERA_THIRD_PERSON || camera == GCM_CAMERA_FPS;
}

// Not the same set as the distance-culled views: the street and up cameras take the detailed car
// meshes without a distance limit, while the seven dollar and postcard cameras have the limit but
// take the simple meshes.
bool UsesDetailedMeshes(int32_t camera)
{
    return camera == GCM_CAMERA_STREET || camera == GCM_CAMERA_FIRST_PERSON || camera == GCM_CAMERA_FREE ||
           camera == GCM_CAMERA_THIRD_PERSON || camera == GCM_CAMERA_UP || camera == GCM_CAMERA_FPS;
}

// Row 0 is the side axis, row 1 the length axis and row 2 the up axis. For a crossing car the
// length axis points against its travel.
P3f Row(const qmMatrix& m, int32_t row)
{
    return P3f(m.At(row, 0), m.At(row, 1), m.At(row, 2));
}

// The transform with orthonormal axes: the length axis kept, the side axis made perpendicular to it, the up
// axis their cross product.
void Orthonormalise(qmMatrix& m)
{
    const P3f length = Row(m, 1).Normalized();
    P3f side = Row(m, 0);
    // Removes the part of the side axis that lies along the length axis: with length (0, 1, 0), a
    // side of (1, 0.5, 0) becomes (1, 0, 0).
    side = (side - length * side.Dot(length)).Normalized();
    const P3f up = side.Cross(length);
    m.SetAxes(side, length, up, m.GetTranslation());
}

// Notes a draw in the engine's record, and does nothing without an engine. The count goes into the
// flags and the opacity into the depth field, where the quad batches put 1 or 0 for their depth
// writing instead.
void Record(qgDrawRecord::Kind kind, const qkString& name, uint32_t count, const P3f* points, uint32_t pointCount,
            float opacity)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgDrawRecord record;
    record.m_Kind = kind;
    record.m_Text = name;
    record.m_Flags = count;
    record.m_Depth = opacity;
    record.m_Points.assign(points, points + pointCount);
    engine->RecordDraw(record);
}

// The data file of that name through the virtual file table; null when there is no table or no such file.
const qkString* FindDataFile(const qkString& name)
{
    cVirtualTable* files = cVirtualTable::Get();
    return files != nullptr && !name.IsEmpty() ? files->Find(name) : nullptr;
}

// A motion the car shop names, from the engine's motion bank; empty without an engine or a file.
boost::shared_ptr<motActorMotion> LoadMotion(const qkString& name)
{
    boost::shared_ptr<motActorMotion> motion;
    const qkString* path = FindDataFile(name);
    qgEngineDx* engine = qgEngineDx::Get();
    if (path != nullptr && engine != nullptr)
        engine->GetMotionBank().Get(motion, *path, false);
    return motion;
}

// Every mesh below the node, on a work list.
void CollectMeshes(sgNode* root, qkVector<sgMesh*>& out)
{
    qkVector<sgNode*> work{root};
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->IsType(sgNode::Type_Mesh))
            out.push_back(static_cast<sgMesh*>(node));
        // The sons are pushed last to first so that they come off the stack in their own order,
        // which gives parents before sons and earlier sons first.
        for (uint32_t i = node->GetNbSons(); i-- > 0;)
            work.push_back(node->GetSon(i));
    }
}

void DeletePedestrianNode(simTrafficGfxBank::PedestrianNode* node)
{
    if (node == nullptr)
        return;
    if (node->m_Actor != nullptr)
    {
        // The actor is detached from any father before it is deleted, so that no scene node keeps
        // a pointer to it. It was made with qkNEW and must go through qkDELETE, whereas the node
        // record itself comes from plain new.
        node->m_Actor->SetFather(nullptr);
        qkDELETE(node->m_Actor);
    }
    delete node;
}

} // namespace

// Holds the shared references behind the raw motion pointers in the pedestrian nodes. It is only
// added to, so those pointers stay valid for as long as the bank lives, even when Init deletes the
// nodes and they are loaded again.
struct simTrafficGfxBank::KeptMotions
{
    qkVector<boost::shared_ptr<motActorMotion>> m_Motions;

    // The motion kept for the bank's life; null when there is none.
    const motActorMotion* Keep(const boost::shared_ptr<motActorMotion>& motion)
    {
        if (!motion)
            return nullptr;
        m_Motions.push_back(motion);
        return motion.get();
    }
};

simTrafficGfxBank::simTrafficGfxBank()
    : m_Random(&qkGetRandom()), m_ActorContext(std::make_unique<qgRenderContext>()),
      m_KeptMotions(std::make_unique<KeptMotions>())
{
    m_ActorContext->SetNbAttributes(qgRenderContext::AttributeKinds);
    // The bank constructed last is the one Get returns.
    s_Bank = this;
    m_MarkerBatch.m_DepthWrite = true;
    m_GroundBatch.m_DepthWrite = false;
}

simTrafficGfxBank::~simTrafficGfxBank()
{
    for (auto& rows : m_PedestrianNodes)
        for (auto& nodes : rows)
            for (PedestrianNode* node : nodes)
                DeletePedestrianNode(node);
    delete m_QuadDevice;
    // A bank constructed later may have taken the place, and then it must stay registered.
    if (s_Bank == this)
        s_Bank = nullptr;
}

simTrafficGfxBank* simTrafficGfxBank::Get()
{
    return s_Bank;
}

// Sizes every list from the car shop, which is kept by address and must outlive its use here. It
// may be called again: the old pedestrian nodes are deleted, the car models return to not loaded,
// and both are loaded anew on demand.
void simTrafficGfxBank::Init(const simCarShop& carShop)
{
    m_CarShop = &carShop;
    for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
    {
        const uint32_t cars = carShop.GetVehicleCount(c);
        const uint32_t people = carShop.GetPedestrianCount(c);
        m_CarModels[c].assign(cars, CarModel());
        m_CarLists[c].assign(cars, qkVector<Instance*>());
        for (auto& rows : m_PedestrianNodes)
        {
            for (PedestrianNode* node : rows[c])
                DeletePedestrianNode(node);
            rows[c].assign(people, nullptr);
        }
        // One flat array holds all kinds of a model side by side: model m of kind k is at m *
        // WALK_KINDS + k.
        m_PedestrianLists[c].assign(size_t(people) * WALK_KINDS, qkVector<Instance*>());
        m_ActorLists[c].assign(people, qkVector<ActorInstance*>());
    }
    for (QuadBatch* batch : {&m_MarkerBatch, &m_GroundBatch})
    {
        batch->m_Texture = "TrafficQuad.tga";
        batch->m_Vertices.assign(size_t(QUAD_CAPACITY) * 4, QuadVertex());
        batch->m_Indices.resize(size_t(QUAD_CAPACITY) * 6);
        // The index pattern never changes, so it is written once. Quad 2 starts at vertex 8 and
        // gets the triangles 8, 9, 10 and 10, 11, 8. The indices have 16 bits, so four times the
        // capacity must not exceed 65536.
        for (int32_t i = 0; i < QUAD_CAPACITY; ++i)
        {
            const uint16_t v = uint16_t(4 * i);
            const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 3), v};
            for (int32_t k = 0; k < 6; ++k)
                batch->m_Indices[size_t(6 * i + k)] = quad[k];
        }
        batch->m_Count = 0;
        batch->m_Locked = false;
    }
    m_FrameInstances.reserve(INITIAL_POOL);
    // Taking the larger size keeps a pool that has already grown from shrinking on a second Init.
    m_Pool0.m_Size = std::max(m_Pool0.m_Size, INITIAL_POOL);
    m_Pool1.m_Size = std::max(m_Pool1.m_Size, INITIAL_POOL);
    BeginFrame();
}

// Cars and pedestrians draw on the same counter, which moves on with each identifier, so two
// objects of one model are told apart by it.
TrafficObjectId simTrafficGfxBank::Issue(bool car, int32_t category, int32_t model)
{
    const TrafficObjectId id = MakeTrafficObjectId(car, category, model, m_Counter);
    ++m_Counter;
    return id;
}

TrafficObjectId simTrafficGfxBank::ChooseCarModel(int32_t category)
{
    if (category < 0 || category >= TRAFFIC_CATEGORY_COUNT || m_CarModels[category].empty())
        return TRAFFIC_NONE;
    // At most the first 256 models take part, so that the index put into the identifier stays
    // within 0 to 255.
    const int32_t count = int32_t(std::min<size_t>(m_CarModels[category].size(), 256));
    const int32_t index = m_Random->Next() % count;
    const TrafficObjectId id = Issue(true, category, index);
    if (!m_CarModels[category][size_t(index)].m_Loaded)
        LoadCarModel(category, index);
    return id;
}

void simTrafficGfxBank::LoadCarModel(int32_t category, int32_t model)
{
    CarModel& entry = m_CarModels[category][size_t(model)];
    // Set before the load and kept whatever its result, so a mesh that fails to load is not tried
    // again each frame.
    entry.m_Loaded = true;
    // The prototype's scene graph file without its extension, then the two level-of-detail suffixes.
    const std::string name = m_CarShop != nullptr ? m_CarShop->GetVehicle(category, uint32_t(model)).c_str() : "";
    // A dot counts as an extension only after the last slash: "cars/taxi.abc" gives
    // "cars/taxi_L1.mesh", while "set.1/taxi" keeps its dot and gives "set.1/taxi_L1.mesh".
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of("/\\");
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
    entry.m_Detailed = (stem + "_L1.mesh").c_str();
    entry.m_Simple = (stem + "_L2.mesh").c_str();
    simTrafficHooks& hooks = simGetTrafficHooks();
    const int32_t level = hooks.m_GetDetailLevel.IsFilled() ? hooks.m_GetDetailLevel() : 0;
    // Detail level 0 or below gives option 10, level 1 gives 5 and higher levels give 2. Without
    // the hook the level counts as 0.
    const int32_t option = level <= 0 ? 10 : level == 1 ? 5 : 2;
    if (hooks.m_LoadCarMesh.IsFilled())
    {
        entry.m_DetailedMesh = hooks.m_LoadCarMesh(entry.m_Detailed.c_str(), option);
        entry.m_SimpleMesh = hooks.m_LoadCarMesh(entry.m_Simple.c_str(), option);
    }
}

TrafficObjectId simTrafficGfxBank::ChoosePedestrianModel(int32_t category)
{
    if (category < 0 || category >= TRAFFIC_CATEGORY_COUNT)
        return TRAFFIC_NONE;
    // A category without pedestrians borrows those of category 0, and the identifier then carries
    // category 0 as well. Row 0 can stand for all rows here because Init gives them equal sizes.
    if (m_PedestrianNodes[0][category].empty())
        category = 0;
    if (m_PedestrianNodes[0][category].empty())
        return TRAFFIC_NONE;
    const int32_t count = int32_t(std::min<size_t>(m_PedestrianNodes[0][category].size(), 256));
    const int32_t index = m_Random->Next() % count;
    const TrafficObjectId id = Issue(false, category, index);
    if (m_PedestrianNodes[0][category][size_t(index)] == nullptr)
        LoadPedestrianModel(category, index);
    return id;
}

// Fills the model's slot in every row at once, so callers need only test row 0 for null. The slots
// must be empty beforehand, since the old pointers are overwritten and not deleted.
void simTrafficGfxBank::LoadPedestrianModel(int32_t category, int32_t model)
{
    const qkString graph = m_CarShop != nullptr ? m_CarShop->GetMesh(category, model) : qkString();
    const qkString* graphPath = FindDataFile(graph);
    // Each row gets its own actor, so a walking and a running pedestrian of the same model can
    // hold different poses within a frame.
    for (int32_t row = 0; row < PEDESTRIAN_ROWS; ++row)
    {
        PedestrianNode* node = new PedestrianNode();
        node->m_Graph = graph;
        // A free actor of the model's scene, which the bank owns and draws itself.
        if (graphPath != nullptr)
        {
            node->m_Actor = qkNEW(sgNode::s_MemCategory, sgActor, *graphPath, nullptr, nullptr, nullptr);
            CollectMeshes(node->m_Actor, node->m_Meshes);
            // DrawActorNode sets the opacity on each mesh for every person, so a mesh without an
            // alpha attribute is given one now, fully opaque.
            for (sgMesh* mesh : node->m_Meshes)
                if (!mesh->HasAlphaAttribute())
                    mesh->CreateAlphaAttribute(1.0f);
            PrepareActorNode(node->m_Actor);
        }
        // The rows below WALK_KINDS each hold one walking motion; the row after them holds the
        // waiting motions. A waiting motion that cannot be loaded is still entered, as null, so
        // that the positions in m_Waits keep matching the numbers that RandomWait gives.
        if (row < WALK_KINDS && m_CarShop != nullptr)
        {
            node->m_Motion = m_CarShop->GetAnim(row, category, model);
            qkString link;
            qkString linkTo;
            if (m_CarShop->GetAnimLink(row, category, model, link, linkTo))
                node->m_Texture = linkTo;
            const boost::shared_ptr<motActorMotion> motion = LoadMotion(node->m_Motion);
            node->m_MotionData = m_KeptMotions->Keep(motion);
            if (node->m_Actor != nullptr && motion)
                node->m_Actor->SetMotion(motion);
        }
        else if (m_CarShop != nullptr)
            for (uint32_t n = 0; n < m_CarShop->GetWaitCount(category, model); ++n)
                node->m_Waits.push_back(m_KeptMotions->Keep(LoadMotion(m_CarShop->GetWait(category, model, n))));
        node->m_Flag = 1;
        m_PedestrianNodes[row][category][size_t(model)] = node;
    }
}

TrafficObjectId simTrafficGfxBank::PedestrianIdForModel(int32_t category, bool male)
{
    if (m_CarShop == nullptr || category < 0 || category >= TRAFFIC_CATEGORY_COUNT)
        return TRAFFIC_NONE;
    // The first variant is tried before variant B, so a B mesh is chosen only when that sex has no
    // other in the category.
    int32_t index = m_CarShop->RandomMesh(*m_Random, category, male, false);
    if (index < 0)
        index = m_CarShop->RandomMesh(*m_Random, category, male, true);
    // An index above 255 is refused here, where ChoosePedestrianModel limits its range beforehand.
    if (index < 0 || size_t(index) >= m_PedestrianNodes[0][category].size() || index > 255)
        return TRAFFIC_NONE;
    const TrafficObjectId id = Issue(false, category, index);
    if (m_PedestrianNodes[0][category][size_t(index)] == nullptr)
        LoadPedestrianModel(category, index);
    return id;
}

const qkString& simTrafficGfxBank::GetModelGraph(int32_t category, int32_t model) const
{
    static const qkString s_None;
    return m_CarShop != nullptr ? m_CarShop->GetMesh(category, model) : s_None;
}

// Forgets the registrations of the last frame. The pools are only rewound and their records used
// again, so a record pointer must not be kept beyond this call.
void simTrafficGfxBank::BeginFrame()
{
    m_FrameInstances.clear();
    for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
    {
        for (auto& list : m_CarLists[c])
            list.clear();
        for (auto& list : m_PedestrianLists[c])
            list.clear();
        for (auto& list : m_ActorLists[c])
            list.clear();
    }
    m_Pool0.m_Used = 0;
    m_Pool1.m_Used = 0;
}

bool simTrafficGfxBank::PassesCulling(TrafficObjectId id, const P3f& position, bool car) const
{
    simTrafficHooks& hooks = simGetTrafficHooks();
    // The picked object and a followed one skip all culling; otherwise the camera would lose its
    // subject as soon as it left the view.
    if (id == m_PickedId || (hooks.m_IsFollowed.IsFilled() && hooks.m_IsFollowed(id)))
        return true;
    if (!hooks.m_IsSphereInView(position, 0.0f))
        return false;
    const genCameraModule* camera = genCameraModule::Get();
    if (camera == nullptr || !CullsByDistance(int32_t(camera->GetCurrentCameraType())))
        return true;
    const P3f eye = camera->GetCurrentCameraPosition();
    const P3f direction = (camera->GetCurrentCameraTarget() - eye).Normalized();
    const simTrafficManager::Settings& settings = simTrafficManager::GetSettings();
    const float limit = car ? settings.m_CarViewDist : settings.m_ActorViewDist;
    // The distance is measured along the view direction and not straight to the object: one 300
    // ahead and 400 to the side counts as 300, not 500.
    return (position - eye).Dot(direction) <= limit;
}

simTrafficGfxBank::Instance* simTrafficGfxBank::TakeRecord()
{
    return m_Pool0.Take();
}

simTrafficGfxBank::ActorInstance* simTrafficGfxBank::TakeActorRecord()
{
    return m_Pool1.Take();
}

void simTrafficGfxBank::AddCar(TrafficObjectId id, const qmMatrix& transform, float opacity)
{
    const int32_t category = TrafficCategoryOf(id);
    const int32_t model = TrafficModelOf(id);
    // An identifier whose category or model does not fit the lists sized by Init is ignored, as is
    // one that is not a car's.
    if (!TrafficIsCar(id) || category >= TRAFFIC_CATEGORY_COUNT || size_t(model) >= m_CarLists[category].size())
        return;
    // A culled car ends here, so it is neither drawn nor heard, and Pick and GetInstancePosition
    // do not find it.
    if (!PassesCulling(id, transform.GetTranslation(), true))
        return;
    Instance* record = TakeRecord();
    record->m_Id = id;
    record->m_Opacity = opacity;
    record->m_Transform = transform;
    // The same record goes into two lists: this one serves the search by identifier, the one by
    // category and model the drawing and picking.
    m_FrameInstances.push_back(record);
    m_CarLists[category][size_t(model)].push_back(record);
    simTrafficHooks& hooks = simGetTrafficHooks();
    if (hooks.m_SoundCar.IsFilled())
        hooks.m_SoundCar(id, transform);
}

void simTrafficGfxBank::AddPedestrian(TrafficObjectId id, const qmMatrix& transform, float opacity, int32_t kind)
{
    const int32_t category = TrafficCategoryOf(id);
    // The slot is worked out before the kind is checked, but it is used only after the test below
    // has refused a kind outside 0 to WALK_KINDS - 1.
    const size_t slot = size_t(TrafficModelOf(id)) * WALK_KINDS + size_t(kind);
    if (TrafficIsCar(id) || category >= TRAFFIC_CATEGORY_COUNT || kind < 0 || kind >= WALK_KINDS ||
        slot >= m_PedestrianLists[category].size())
        return;
    if (!PassesCulling(id, transform.GetTranslation(), false))
        return;
    Instance* record = TakeRecord();
    record->m_Id = id;
    record->m_Opacity = opacity;
    record->m_Transform = transform;
    m_FrameInstances.push_back(record);
    m_PedestrianLists[category][slot].push_back(record);
    simTrafficHooks& hooks = simGetTrafficHooks();
    if (hooks.m_SoundPedestrian.IsFilled())
        hooks.m_SoundPedestrian(id, transform);
}

void simTrafficGfxBank::AddActor(TrafficObjectId id, simTrafficActorAnim* anim, const qmMatrix& transform)
{
    const int32_t category = TrafficCategoryOf(id);
    const int32_t model = TrafficModelOf(id);
    if (TrafficIsCar(id) || category >= TRAFFIC_CATEGORY_COUNT || size_t(model) >= m_ActorLists[category].size())
        return;
    if (!PassesCulling(id, transform.GetTranslation(), false))
        return;
    ActorInstance* record = TakeActorRecord();
    record->m_Id = id;
    record->m_Opacity = 1.0f;
    record->m_Transform = transform;
    // Kept by address, not copied: RenderActors writes the animation's times and motion back
    // through it, so it must live until the frame is rendered. Null is accepted, and the person
    // then gets no motion and is not drawn as a mesh.
    record->m_Anim = anim;
    m_FrameInstances.push_back(record);
    m_ActorLists[category][size_t(model)].push_back(record);
}

void simTrafficGfxBank::Render()
{
    const genModuleChrono* chrono = genModuleChrono::Get();
    Render(chrono != nullptr ? chrono->GetGameTime() : 0, chrono != nullptr ? chrono->GetGameFrameTime() : 0);
}

void simTrafficGfxBank::Render(int64_t timeMs, int64_t stepMs)
{
    const int32_t camera = CameraType();
    // The point (-1, -1, -1) means not seen this frame. The passes below replace it when they meet
    // the picked object, and FollowPicked reads it, so the reset must come first and the follow
    // last.
    m_PickedPosition = P3f(-1.0f, -1.0f, -1.0f);
    RenderCars(camera);
    RenderPedestrians(camera, timeMs);
    RenderActors(camera, stepMs);
    RenderSceneActors(camera);
    // The quads are flushed once all passes have added theirs; a batch that fills up earlier is
    // flushed from AddQuad.
    Flush(m_MarkerBatch);
    Flush(m_GroundBatch);
    FollowPicked(stepMs);
}

void simTrafficGfxBank::MarkOrGround(const Instance& instance, bool car)
{
    // Opacity is not blended for the flat quads: an object gets its marker or shadow only above
    // one half, and thus appears to gain it midway through a fade.
    if (!(instance.m_Opacity > 0.5f))
        return;
    const P3f side = Row(instance.m_Transform, 0);
    const P3f length = Row(instance.m_Transform, 1);
    const P3f position = instance.m_Transform.GetTranslation();
    // The picked object gets a marker in place of its ground shadow. The half extents are 150 by
    // 250 for a car and 50 by 50 for a person.
    if (instance.m_Id == m_PickedId)
    {
        const float sideScale = car ? 3.0f : 1.0f;
        const float lengthScale = car ? 5.0f : 1.0f;
        AddQuad(m_MarkerBatch, position, side * (50.0f * sideScale), length * (50.0f * lengthScale), 0.8828125f,
                s_Texel, 1.0f, 0.125f);
        m_PickedPosition = position;
        return;
    }
    if (car)
        AddQuad(m_GroundBatch, position, side * 150.0f, length * 275.0f, 0.7578125f, s_Texel, 0.8671875f, 0.1171875f);
    else
        AddQuad(m_GroundBatch, position, side * 40.0f, length * 40.0f, 0.7578125f, s_Texel, 0.8671875f, 0.1171875f);
}

// Gives every mesh from this node down the traffic's lighting: the old lights are cleared first,
// so a repeated call does not add them twice, and the meshes receive shadows but cast none. Their
// shadow on the ground is the flat quad.
void simTrafficGfxBank::PrepareActorNode(sgNode* node)
{
    if (node == nullptr)
        return;
    if (node->IsType(sgNode::Type_Mesh))
    {
        sgMesh* mesh = static_cast<sgMesh*>(node);
        mesh->ClearLight();
        simTrafficHooks& hooks = simGetTrafficHooks();
        for (sgNode* light : {hooks.m_GetObjectLight(), hooks.m_GetSceneLight()})
            if (light != nullptr)
                mesh->AddLight(light, 1.0f);
        mesh->SetShadowCast(false);
        mesh->SetShadowReceive(true);
    }
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        PrepareActorNode(node->GetSon(i));
}

// The same quad a pedestrian gets from MarkOrGround, for callers with a figure of their own;
// neither opacity nor the pick is looked at.
void simTrafficGfxBank::AddShadow(const P3f& position, const P3f& axisX, const P3f& axisY)
{
    AddQuad(m_GroundBatch, position, axisX * 40.0f, axisY * 40.0f, 0.7578125f, s_Texel, 0.8671875f, 0.1171875f);
}

void simTrafficGfxBank::RenderCars(int32_t camera)
{
    if (IsFarView(camera))
    {
        for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
        {
            // The far view's texture cells lie in two columns and four rows counted from the top
            // value of v. Category 3 takes u from 0.5 to 1 and v from 0.5 to 0.75, each edge drawn
            // in by one texel step.
            const float u0 = float(c % 2) * 0.5f + s_Texel;
            const float u1 = float(c % 2 + 1) * 0.5f - s_Texel;
            const float v0 = 1.0f - float(c / 2 + 1) * 0.25f + s_Texel;
            const float v1 = 1.0f - float(c / 2) * 0.25f - s_Texel;
            for (const auto& list : m_CarLists[c])
                for (const Instance* car : list)
                {
                    if (!(car->m_Opacity > 0.5f))
                        continue;
                    const P3f position = car->m_Transform.GetTranslation();
                    // The marker floats 100 above the car's position and measures 200 by 500, as
                    // the axes given are half extents.
                    AddQuad(m_MarkerBatch, position + P3f(0.0f, 0.0f, 100.0f), Row(car->m_Transform, 0) * 100.0f,
                            Row(car->m_Transform, 1) * 250.0f, u0, v0, u1, v1);
                    if (car->m_Id == m_PickedId)
                        m_PickedPosition = position;
                }
        }
        return;
    }
    const bool detailed = UsesDetailedMeshes(camera);
    for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
        for (size_t m = 0; m < m_CarLists[c].size(); ++m)
        {
            const auto& list = m_CarLists[c][m];
            if (list.empty())
                continue;
            // A car registered under an identifier the bank did not choose has its model loaded here.
            if (!m_CarModels[c][m].m_Loaded)
                LoadCarModel(c, int32_t(m));
            const CarModel& model = m_CarModels[c][m];
            const qkString& meshName = detailed ? model.m_Detailed : model.m_Simple;
            const void* mesh = detailed ? model.m_DetailedMesh : model.m_SimpleMesh;
            for (Instance* car : list)
            {
                // Done in place and before the quads and the batch take the transform, so the
                // shadow and the mesh share the same straightened axes.
                Orthonormalise(car->m_Transform);
                MarkOrGround(*car, true);
                m_CarBatches.Add(meshName, mesh, car->m_Transform, car->m_Opacity);
            }
        }
    // Every mesh's cars, whatever their category and model, in one instanced draw.
    simTrafficHooks& hooks = simGetTrafficHooks();
    // Declared outside the draw function so that its storage serves one batch after another.
    qkVector<P3f> positions;
    m_CarBatches.Flush([&](const simTrafficCarBatchList::Batch& batch, qgRenderContext& context) {
        const uint32_t count = uint32_t(batch.m_Matrices.size());
        positions.clear();
        for (const qmMatrix& transform : batch.m_Matrices)
            positions.push_back(transform.GetTranslation());
        // The draw is recorded and counted even when the mesh did not load; only the hook's
        // drawing depends on it.
        Record(qgDrawRecord::Kind_Instanced, batch.m_Name, count, positions.data(), uint32_t(positions.size()), 1.0f);
        if (batch.m_Mesh != nullptr && hooks.m_DrawCarMesh.IsFilled())
            hooks.m_DrawCarMesh(batch.m_Mesh, context);
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->CountDraw(count);
        ++m_Stats.m_InstancedDraws;
        m_Stats.m_InstancedCars += count;
    });
}

void simTrafficGfxBank::RenderPedestrians(int32_t camera, int64_t timeMs)
{
    const genCameraModule* cameraModule = genCameraModule::Get();
    // Used when the view runs straight up or down: its cross product with the vertical is then
    // zero and gives no right direction.
    P3f right(1.0f, 0.0f, 0.0f);
    if (cameraModule != nullptr)
    {
        const P3f direction = cameraModule->GetCurrentCameraTarget() - cameraModule->GetCurrentCameraPosition();
        const P3f r = direction.Cross(s_Up).Normalized();
        if (r.LengthSquared() > 0.0f)
            right = r;
    }
    for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
        for (int32_t kind = 0; kind < WALK_KINDS; ++kind)
            for (size_t m = 0; m * WALK_KINDS < m_PedestrianLists[c].size(); ++m)
            {
                const auto& list = m_PedestrianLists[c][m * WALK_KINDS + size_t(kind)];
                if (list.empty())
                    continue;
                if (m_PedestrianNodes[0][c][m] == nullptr)
                    LoadPedestrianModel(c, int32_t(m));
                PedestrianNode* node = m_PedestrianNodes[kind][c][m];
                // Shifts the phase by 100 ms for each step of category and model, so that
                // neighbouring models do not walk in step: category 2 with model 5 runs 700 ms
                // ahead. Models with the same sum share a phase.
                const int64_t animTime = timeMs + 100 * (int64_t(c) + int64_t(m));
                node->m_AnimTime = float(animTime);
                // Every pedestrian of the node takes the same pose; its pavement carries it, so the motion's
                // root travel is held on the spot.
                if (node->m_Actor != nullptr && camera != GCM_CAMERA_NEIGHBOUR)
                {
                    // The pose is set once per node, before the loop over its people, and only
                    // where meshes are drawn.
                    node->m_Actor->UpdateMotions(animTime);
                    node->m_Actor->KeepRootInPlace();
                }
                for (const Instance* person : list)
                {
                    const P3f position = person->m_Transform.GetTranslation();
                    if (camera == GCM_CAMERA_NEIGHBOUR)
                    {
                        // In the neighbour view a person is an upright quad, 50 wide and 180 high,
                        // turned to the camera's right. Its texture cell is one of eight columns:
                        // category 3 takes u from 0.375 to 0.5, less the inset.
                        if (person->m_Opacity > 0.5f)
                            AddQuad(m_MarkerBatch, position + P3f(0.0f, 0.0f, 90.0f), right * 25.0f, s_Up * 90.0f,
                                    float(c) * 0.125f + s_Texel, s_Texel, float(c + 1) * 0.125f - s_Texel, 0.1171875f);
                        if (person->m_Id == m_PickedId)
                            m_PickedPosition = position;
                        continue;
                    }
                    MarkOrGround(*person, false);
                    if (person->m_Id == m_PickedId)
                        m_PickedPosition = position;
                    Record(qgDrawRecord::Kind_Mesh, node->m_Graph, 1, &position, 1, person->m_Opacity);
                    // The one shared node is moved to each person in turn and drawn at once, so
                    // its matrix and opacity hold only until the next person.
                    DrawActorNode(*node, person->m_Transform, person->m_Opacity);
                    ++m_Stats.m_MeshDraws;
                }
            }
}

void simTrafficGfxBank::RenderActors(int32_t camera, int64_t stepMs)
{
    const float step = float(stepMs);
    for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
        for (size_t m = 0; m < m_ActorLists[c].size(); ++m)
        {
            const auto& list = m_ActorLists[c][m];
            if (list.empty())
                continue;
            if (m_PedestrianNodes[0][c][m] == nullptr)
                LoadPedestrianModel(c, int32_t(m));
            // Row 4 is the row whose nodes carry the waiting motions.
            PedestrianNode* node = m_PedestrianNodes[4][c][m];
            for (ActorInstance* actor : list)
            {
                const P3f position = actor->m_Transform.GetTranslation();
                if (actor->m_Id == m_PickedId)
                    m_PickedPosition = position;
                if (camera == GCM_CAMERA_NEIGHBOUR)
                {
                    AddQuad(m_MarkerBatch, position + P3f(0.0f, 0.0f, 90.0f), P3f(25.0f, 0.0f, 0.0f), s_Up * 90.0f,
                            float(c) * 0.125f + s_Texel, s_Texel, float(c + 1) * 0.125f - s_Texel, 0.1171875f);
                    continue;
                }
                if (simTrafficActorAnim* anim = actor->m_Anim)
                {
                    // Both clocks move on only when the person is drawn as a mesh; in the
                    // neighbour view the loop has already gone on, and a culled person is not in
                    // the list.
                    anim->m_RemainingTime -= step;
                    anim->m_AnimTime += step;
                    // Past its end the motion starts again from 0, without carrying over the
                    // surplus, and a new one is drawn at random. RandomWait gives -1 for an empty
                    // list, which the range test below turns into no motion.
                    if (anim->m_AnimTime > anim->m_MotionLength)
                    {
                        anim->m_AnimTime = 0.0f;
                        if (m_CarShop != nullptr)
                            anim->m_Motion = m_CarShop->RandomWait(*m_Random, c, int32_t(m));
                    }
                }
                MarkOrGround(*actor, false);
                Record(qgDrawRecord::Kind_Mesh, node != nullptr ? node->m_Graph : qkString(), 1, &position, 1, 1.0f);
                // The idle motion it plays, at its own time, poses the shared node for this one.
                if (node != nullptr && node->m_Actor != nullptr && actor->m_Anim != nullptr)
                {
                    const simTrafficActorAnim& anim = *actor->m_Anim;
                    if (anim.m_Motion >= 0 && size_t(anim.m_Motion) < node->m_Waits.size())
                        if (const motActorMotion* motion = node->m_Waits[size_t(anim.m_Motion)])
                        {
                            // The true duration is written back, so the test for the motion's end
                            // in the next frame uses the length of the motion now playing.
                            if (motion->GetDuration() > 0.0f)
                                actor->m_Anim->m_MotionLength = motion->GetDuration();
                            // Each person waits at a time of their own, so unlike the walkers the
                            // shared node must be posed again directly before each draw.
                            node->m_Actor->ApplyMotion(*motion, anim.m_AnimTime);
                            node->m_Actor->KeepRootInPlace();
                        }
                    DrawActorNode(*node, actor->m_Transform, 1.0f);
                }
                ++m_Stats.m_MeshDraws;
            }
        }
}

void simTrafficGfxBank::DrawActorNode(PedestrianNode& node, const qmMatrix& transform, float opacity)
{
    if (node.m_Actor == nullptr)
        return;
    // The matrix and the opacity are set even when the engine has not started; only the drawing
    // below needs it.
    node.m_Actor->SetLocalMatrix(transform);
    for (sgMesh* mesh : node.m_Meshes)
        mesh->SetAlpha(opacity);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return;
    qgRenderContext& context = *m_ActorContext;
    for (sgMesh* mesh : node.m_Meshes)
    {
        if (mesh->IsHidden() || mesh->IsHiddenByMotion())
            continue;
        mesh->UpdateWorldMatrix();
        // A mesh is drawn once for each of the passes 1 and 2 that its mask holds, in that order:
        // a mask of 3 draws it twice, a mask of 4 not at all.
        for (const uint32_t pass : {1u, 2u})
            if ((mesh->GetPassMask() & pass) != 0)
            {
                context.m_PassKind = pass;
                mesh->Draw(context);
            }
    }
}

// Only the address of the node is kept, so the node must still exist when RenderSceneActors reads
// its position and name.
void simTrafficGfxBank::AddSceneActor(const sgNode* node, float opacity)
{
    if (node != nullptr)
        m_SceneActors.push_back(SceneActor{node, opacity});
}

void simTrafficGfxBank::RenderSceneActors(int32_t camera)
{
    // The neighbour view shows no scenes; an actor still fading in from nothing or hidden is not drawn.
    if (camera == GCM_CAMERA_NEIGHBOUR)
        return;
    for (const SceneActor& actor : m_SceneActors)
    {
        if (!(actor.m_Opacity > 0.0f) || actor.m_Node->IsHidden())
            continue;
        const P3f position = actor.m_Node->GetWorldPosition();
        // The actor is entered in the draw record and the statistics here; no draw call is made
        // for its node.
        Record(qgDrawRecord::Kind_Mesh, actor.m_Node->GetName(), 1, &position, 1, actor.m_Opacity);
        ++m_Stats.m_MeshDraws;
    }
}

void simTrafficGfxBank::AddQuad(QuadBatch& batch, const P3f& centre, const P3f& a, const P3f& b, float u0, float v0,
                                float u1, float v1)
{
    if (batch.m_Vertices.empty())
        return;
    // A full batch is drawn first and starts again at 0, so the number of quads in a frame has no
    // limit and the write below stays inside the array.
    if (batch.m_Count >= batch.m_Capacity)
        Flush(batch);
    // The first quad after a flush locks the buffer, discarding what it held.
    batch.m_Locked = true;
    QuadVertex* v = &batch.m_Vertices[size_t(batch.m_Count) * 4];
    // The corners go round the quad: with a to the right and b upwards they are top left, bottom
    // left, bottom right and top right, as the index pattern of Init expects. The value v0 belongs
    // to the +b edge and v1 to the opposite one.
    v[0] = QuadVertex{centre - a + b, u0, v0};
    v[1] = QuadVertex{centre - a - b, u0, v1};
    v[2] = QuadVertex{centre + a - b, u1, v1};
    v[3] = QuadVertex{centre + a + b, u1, v0};
    ++batch.m_Count;
}

void simTrafficGfxBank::Flush(QuadBatch& batch)
{
    static_assert(sizeof(QuadVertex) == sizeof(simTrafficQuadDevice::Vertex), "the batches' vertices are the device's");
    batch.m_Locked = false;
    if (batch.m_Count > 0)
    {
        qkVector<P3f> corners;
        corners.reserve(size_t(batch.m_Count) * 4);
        // The draw record needs bare positions, so the four corners of every quad are copied out
        // of the vertices.
        for (int32_t i = 0; i < batch.m_Count * 4; ++i)
            corners.push_back(batch.m_Vertices[size_t(i)].m_Position);
        Record(qgDrawRecord::Kind_Quads, batch.m_Texture, uint32_t(batch.m_Count), corners.data(),
               uint32_t(corners.size()), batch.m_DepthWrite ? 1.0f : 0.0f);
        // On a started engine the quads are drawn, through the dynamic buffer that both batches share.
        if (qgEngineDx* engine = qgEngineDx::Get(); engine != nullptr && engine->IsStarted())
        {
            // The device is made at the first flush on a started engine and then serves both
            // batches. It is created with the texture of whichever batch comes first, which suits
            // both because Init gives them the same one.
            if (m_QuadDevice == nullptr)
                m_QuadDevice = new simTrafficQuadDevice();
            if (!m_QuadDevice->IsCreated())
                m_QuadDevice->Create(uint32_t(QUAD_CAPACITY), batch.m_Texture.c_str());
            m_QuadDevice->Draw(batch.m_Vertices.data(), uint32_t(batch.m_Count), batch.m_DepthWrite);
        }
        // Counted in triangles, two for each quad, whether or not the quads reached the device.
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->CountDraw(uint32_t(batch.m_Count) * 2);
        ++m_Stats.m_QuadDraws;
        m_Stats.m_Quads += uint32_t(batch.m_Count);
    }
    // Emptied even without an engine, as AddQuad relies on free room after a flush.
    batch.m_Count = 0;
}

void simTrafficGfxBank::FollowPicked(int64_t stepMs)
{
    if (m_PickedId == TRAFFIC_NONE)
    {
        m_PickedPosition = P3f(-1.0f, -1.0f, -1.0f);
        m_PickedLostTime = 0;
        return;
    }
    if (m_PickedPosition == P3f(-1.0f, -1.0f, -1.0f))
    {
        m_PickedLostTime += stepMs;
        // The pick survives a short absence, such as a car changing lists between lane and
        // crossing. At 16 ms a frame it is given up in the 47th frame unseen, at 752 ms; until
        // then the camera stays where it is.
        if (m_PickedLostTime > 750)
        {
            m_PickedId = TRAFFIC_NONE;
            m_PickedLostTime = 0;
        }
        return;
    }
    m_PickedLostTime = 0;
    genCameraModule* camera = genCameraModule::Get();
    if (camera == nullptr)
        return;
    const P3f eye = camera->GetCurrentCameraPosition();
    const P3f target = camera->GetCurrentCameraTarget();
    // A level view (no height between eye and target) has no ground point to keep: the camera stays.
    if (target.z == eye.z)
        return;
    const P3f& p = m_PickedPosition;
    // Finds how far to go back along the view line so that the eye keeps its height. With the eye
    // at 1000, the target at 0 and the object at 200, k is -800 / -1000 = 0.8, and the new eye
    // lies 800 above the object, again at 1000.
    const float k = -(eye.z - p.z) / (target.z - eye.z);
    camera->SetCurrentCameraPosition(p - (target - eye) * k);
    camera->SetCurrentCameraTarget(p);
}

// Tests the objects registered since the last BeginFrame and takes the first within its radius,
// not the nearest: categories in order, and in each the cars, then the walkers, then the waiting
// people. A miss clears the pick.
bool simTrafficGfxBank::Pick(const P3f& origin, const P3f& direction)
{
    const float dd = direction.Dot(direction);
    auto distance = [&](const P3f& p) {
        // The foot of the perpendicular from the point to the line. The value is not clamped, so
        // the line also reaches behind the origin; a direction of length 0 falls back to the
        // distance from the origin itself.
        const float t = dd > 0.0f ? (p - origin).Dot(direction) / dd : 0.0f;
        return (p - (origin + direction * t)).Length();
    };
    // People are tested 100 above their position, so the line is measured against the body and not
    // the feet.
    const P3f raise(0.0f, 0.0f, 100.0f);
    for (int32_t c = 0; c < TRAFFIC_CATEGORY_COUNT; ++c)
    {
        for (const auto& list : m_CarLists[c])
            for (const Instance* car : list)
            {
                const P3f p = car->m_Transform.GetTranslation();
                if (distance(p) < CAR_PICK_RADIUS)
                {
                    m_PickedId = car->m_Id;
                    m_PickedPosition = p;
                    return true;
                }
            }
        for (const auto& list : m_PedestrianLists[c])
            for (const Instance* person : list)
            {
                const P3f p = person->m_Transform.GetTranslation() + raise;
                if (distance(p) < PERSON_PICK_RADIUS)
                {
                    m_PickedId = person->m_Id;
                    m_PickedPosition = p;
                    return true;
                }
            }
        for (const auto& list : m_ActorLists[c])
            for (const ActorInstance* actor : list)
            {
                const P3f p = actor->m_Transform.GetTranslation() + raise;
                if (distance(p) < PERSON_PICK_RADIUS)
                {
                    m_PickedId = actor->m_Id;
                    m_PickedPosition = p;
                    return true;
                }
            }
    }
    m_PickedId = TRAFFIC_NONE;
    m_PickedPosition = P3f(-1.0f, -1.0f, -1.0f);
    return false;
}

// Searches this frame's records one by one, so an object that was culled or not yet registered is
// not found, and out is then left untouched.
bool simTrafficGfxBank::GetInstancePosition(TrafficObjectId id, P3f& out) const
{
    for (const Instance* instance : m_FrameInstances)
        if (instance->m_Id == id)
        {
            out = instance->m_Transform.GetTranslation();
            return true;
        }
    return false;
}

// An entry is returned even before its model is loaded, with its names and meshes still unset;
// null means only that the category or model is out of range.
const simTrafficGfxBank::CarModel* simTrafficGfxBank::GetCarModel(int32_t category, int32_t model) const
{
    if (category < 0 || category >= TRAFFIC_CATEGORY_COUNT || model < 0 ||
        size_t(model) >= m_CarModels[category].size())
        return nullptr;
    return &m_CarModels[category][size_t(model)];
}

const simTrafficGfxBank::PedestrianNode* simTrafficGfxBank::GetPedestrianNode(int32_t row, int32_t category,
                                                                              int32_t model) const
{
    if (row < 0 || row >= PEDESTRIAN_ROWS || category < 0 || category >= TRAFFIC_CATEGORY_COUNT || model < 0 ||
        size_t(model) >= m_PedestrianNodes[row][category].size())
        return nullptr;
    // Within range the result is still null until LoadPedestrianModel has filled the model's
    // slots.
    return m_PedestrianNodes[row][category][size_t(model)];
}
