// simTrafficGfxBank: the traffic graphics bank: identifiers and models of cars and pedestrians, the objects
// registered each tick, their drawing in batches, screen picks and the camera that follows a picked object.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "simTrafficCarBatchList.h"
#include "simTrafficObjectId.h"

#include <algorithm>
#include <cstdint>
#include <memory>

class motActorMotion;
class qgRenderContext;
class qkRandom;
class sgActor;
class sgMesh;
class sgNode;
class simCarShop;
class simTrafficQuadDevice;

// The animation fields of a stopped pedestrian, which its actor record points at: the time it still stands,
// the time into its current motion, that motion's length and the index of the idle animation it plays.
struct simTrafficActorAnim
{
    float m_RemainingTime = 0.0f;
    float m_AnimTime = 0.0f;
    float m_MotionLength = 1000.0f;
    int32_t m_Motion = -1;
};

// Draws the city's traffic. It issues identifiers (a 16-bit serial counter, wrapping) and chooses models from
// the car shop, collects during each tick what the segments, crossroads and pavements register (after a view
// test), and draws it per model: the cars of a mesh in one instanced draw, pedestrians through one shared
// node per category, kind and model, flat quads 125 to a draw for icons, markers and ground marks. Every
// random choice draws from the bank's stream, the process-wide cosmetic one unless a test gives another, so
// the camera never moves the simulation's stream. One bank lives at a time, published through a pointer.
class simTrafficGfxBank
{
public:
    static constexpr uint32_t INITIAL_POOL = 512;
    // The records of a pool are made in blocks of this many, when the first of a block is taken.
    static constexpr uint32_t POOL_BLOCK = 64;
    static constexpr int32_t QUAD_CAPACITY = 125;
    static constexpr int32_t PEDESTRIAN_ROWS = 5;
    static constexpr int32_t WALK_KINDS = 4;
    static constexpr float CAR_PICK_RADIUS = 250.0f;
    static constexpr float PERSON_PICK_RADIUS = 50.0f;

    // One registered object: identifier, opacity 0 .. 1 and transform (rows: side, length, up axes, position).
    struct Instance
    {
        TrafficObjectId m_Id = TRAFFIC_NONE;
        float m_Opacity = 1.0f;
        qmMatrix m_Transform;
    };
    // A stopped pedestrian: the same with its animation fields.
    struct ActorInstance : Instance
    {
        simTrafficActorAnim* m_Anim = nullptr;
    };
    // An actor of a running street, roof or carpet scene, handed over by the saynete controller before each
    // render: its node (the scene owns it) and its opacity.
    struct SceneActor
    {
        const sgNode* m_Node = nullptr;
        float m_Opacity = 0.0f;
    };
    // A car model: its two mesh files and what the mesh loader gave for them (null until loaded).
    struct CarModel
    {
        bool m_Loaded = false;
        qkString m_Detailed;
        qkString m_Simple;
        const void* m_DetailedMesh = nullptr;
        const void* m_SimpleMesh = nullptr;
    };
    // The shared node of a pedestrian model in one row: the graph it is built from, the motion and texture the
    // car shop names for the row, and its animation time. The actor is built from the graph's scene file (none
    // when the data has no such file or no scene reader is installed), with its meshes; the walking rows play
    // their motion, the standing row poses each stopped pedestrian with one of the model's idle motions.
    struct PedestrianNode
    {
        qkString m_Graph;
        qkString m_Motion;
        qkString m_Texture;
        float m_AnimTime = 0.0f;
        uint8_t m_Flag = 0;
        sgActor* m_Actor = nullptr;
        qkVector<sgMesh*> m_Meshes;
        // The motions, which the bank keeps (null: none named, or no such file).
        const motActorMotion* m_MotionData = nullptr;
        qkVector<const motActorMotion*> m_Waits;
    };
    // A flat-quad batch: four vertices (position, texture coordinate) and six indices a quad.
    struct QuadVertex
    {
        P3f m_Position;
        float m_U = 0.0f;
        float m_V = 0.0f;
    };
    struct QuadBatch
    {
        qkVector<QuadVertex> m_Vertices;
        qkVector<uint16_t> m_Indices;
        bool m_Locked = false;
        int32_t m_Count = 0;
        int32_t m_Capacity = QUAD_CAPACITY;
        bool m_DepthWrite = true;
        qkString m_Texture;
    };
    // What the last renders drew, for the statistics and the tests.
    struct Stats
    {
        uint32_t m_InstancedDraws = 0;
        uint32_t m_InstancedCars = 0;
        uint32_t m_MeshDraws = 0;
        uint32_t m_QuadDraws = 0;
        uint32_t m_Quads = 0;
    };

    simTrafficGfxBank();
    ~simTrafficGfxBank();
    simTrafficGfxBank(const simTrafficGfxBank&) = delete;
    simTrafficGfxBank& operator=(const simTrafficGfxBank&) = delete;

    static simTrafficGfxBank* Get();
    // The lighting and shadows of a person's node: every mesh below it lit by the environment's light for lit
    // objects and the scene light, each of weight 1, receiving shadows and casting none.
    static void PrepareActorNode(sgNode* node);

    void Init(const simCarShop& carShop);
    const simCarShop* GetCarShop() const { return m_CarShop; }
    void SetRandom(qkRandom& random) { m_Random = &random; }
    qkRandom& GetRandom() const { return *m_Random; }

    // A random car model of the category, loaded on first use; none when the category has no model.
    TrafficObjectId ChooseCarModel(int32_t category);
    // A random pedestrian of the category (category 0 when it has none; none when 0 has none either).
    TrafficObjectId ChoosePedestrianModel(int32_t category);
    // A pedestrian of a model the car shop draws for that sex; none when it has no such model.
    TrafficObjectId PedestrianIdForModel(int32_t category, bool male);
    const qkString& GetModelGraph(int32_t category, int32_t model) const;

    void BeginFrame();
    void AddCar(TrafficObjectId id, const qmMatrix& transform, float opacity);
    void AddPedestrian(TrafficObjectId id, const qmMatrix& transform, float opacity, int32_t kind);
    void AddActor(TrafficObjectId id, simTrafficActorAnim* anim, const qmMatrix& transform);
    // A ground shadow at the point, the pedestrians' ground mark laid along the two axes, drawn with the ground
    // marks of the next Render.
    void AddShadow(const P3f& position, const P3f& axisX, const P3f& axisY);
    // The scenes' actors of the coming render, which are drawn with the pedestrians: the list is emptied, then
    // filled again actor by actor.
    void ClearSceneActors() { m_SceneActors.clear(); }
    void AddSceneActor(const sgNode* node, float opacity);
    uint32_t GetSceneActorCount() const { return uint32_t(m_SceneActors.size()); }
    const SceneActor& GetSceneActor(uint32_t index) const { return m_SceneActors[index]; }

    // Draws the tick's objects with the game clock's time and step (milliseconds); the first form reads the
    // game clock.
    void Render();
    void Render(int64_t timeMs, int64_t stepMs);

    // The first car within 250 of the ray, or person within 50 (position raised by 100), category by category;
    // the result becomes the picked object (a miss clears the pick).
    bool Pick(const P3f& origin, const P3f& direction);
    bool GetInstancePosition(TrafficObjectId id, P3f& out) const;

    TrafficObjectId GetPickedId() const { return m_PickedId; }
    void SetPickedId(TrafficObjectId id) { m_PickedId = id; }
    const P3f& GetPickedPosition() const { return m_PickedPosition; }
    uint16_t GetCounter() const { return m_Counter; }

    // The tick's registrations and the pools behind them.
    uint32_t GetFrameInstanceCount() const { return uint32_t(m_FrameInstances.size()); }
    const Instance* GetFrameInstance(uint32_t i) const { return m_FrameInstances[i]; }
    uint32_t GetPoolSize(int32_t pool) const { return pool == 0 ? m_Pool0.m_Size : m_Pool1.m_Size; }
    uint32_t GetPoolUsed(int32_t pool) const { return pool == 0 ? m_Pool0.m_Used : m_Pool1.m_Used; }
    const CarModel* GetCarModel(int32_t category, int32_t model) const;
    const PedestrianNode* GetPedestrianNode(int32_t row, int32_t category, int32_t model) const;
    const Stats& GetStats() const { return m_Stats; }
    const simTrafficCarBatchList& GetCarBatches() const { return m_CarBatches; }
    void ResetStats() { m_Stats = Stats(); }

private:
    // A pool of records: its size starts at INITIAL_POOL and doubles when used up, and never shrinks; the records
    // themselves are made block by block as the frames first reach them, and never move, so that the lists
    // may point at them.
    template <class T> struct RecordPool
    {
        qkVector<std::unique_ptr<T[]>> m_Blocks;
        uint32_t m_Size = 0;
        uint32_t m_Used = 0;

        T* Take()
        {
            if (m_Used == m_Size)
                m_Size += std::max(m_Size, INITIAL_POOL);
            const size_t block = m_Used / POOL_BLOCK;
            if (block == m_Blocks.size())
                m_Blocks.push_back(std::make_unique<T[]>(POOL_BLOCK));
            return &m_Blocks[block][m_Used++ % POOL_BLOCK];
        }
    };

    bool PassesCulling(TrafficObjectId id, const P3f& position, bool car) const;
    Instance* TakeRecord();
    ActorInstance* TakeActorRecord();
    void LoadCarModel(int32_t category, int32_t model);
    void LoadPedestrianModel(int32_t category, int32_t model);
    TrafficObjectId Issue(bool car, int32_t category, int32_t model);

    void RenderCars(int32_t camera);
    void RenderPedestrians(int32_t camera, int64_t timeMs);
    void RenderActors(int32_t camera, int64_t stepMs);
    void RenderSceneActors(int32_t camera);
    // The node takes the person's transform, its meshes the opacity, and on a started engine its meshes draw.
    void DrawActorNode(PedestrianNode& node, const qmMatrix& transform, float opacity);
    void MarkOrGround(const Instance& instance, bool car);
    void AddQuad(QuadBatch& batch, const P3f& centre, const P3f& a, const P3f& b, float u0, float v0, float u1,
                 float v1);
    void Flush(QuadBatch& batch);
    void FollowPicked(int64_t stepMs);

    const simCarShop* m_CarShop = nullptr;
    qkRandom* m_Random;
    qkVector<PedestrianNode*> m_PedestrianNodes[PEDESTRIAN_ROWS][TRAFFIC_CATEGORY_COUNT];
    qkVector<CarModel> m_CarModels[TRAFFIC_CATEGORY_COUNT];
    qkVector<Instance*> m_FrameInstances;
    RecordPool<Instance> m_Pool0;
    RecordPool<ActorInstance> m_Pool1;
    qkVector<qkVector<Instance*>> m_CarLists[TRAFFIC_CATEGORY_COUNT];
    qkVector<qkVector<Instance*>> m_PedestrianLists[TRAFFIC_CATEGORY_COUNT]; // model × 4 + kind
    qkVector<qkVector<ActorInstance*>> m_ActorLists[TRAFFIC_CATEGORY_COUNT];
    qkVector<SceneActor> m_SceneActors;
    TrafficObjectId m_PickedId = TRAFFIC_NONE;
    P3f m_PickedPosition = P3f(-1.0f, -1.0f, -1.0f);
    int64_t m_PickedLostTime = 0;
    uint16_t m_Counter = 0;
    QuadBatch m_MarkerBatch;
    QuadBatch m_GroundBatch;
    // The device side of both batches, made at the first flush on a started engine.
    simTrafficQuadDevice* m_QuadDevice = nullptr;
    // The frame's cars by mesh, each mesh's cars drawn at once.
    simTrafficCarBatchList m_CarBatches;
    // The context the people's meshes draw in, and the motions their nodes play.
    std::unique_ptr<qgRenderContext> m_ActorContext;
    struct KeptMotions;
    std::unique_ptr<KeptMotions> m_KeptMotions;
    Stats m_Stats;
};
