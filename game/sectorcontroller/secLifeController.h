// secLifeController: the sector controller's module of the ambient life (a plane and seagull flocks).
#pragma once

#include "secLifeFlyer.h"
#include "wdModuleBase.h"

#include <cstdint>

class qmRay;
class secGraphicVH;
class sgNode;

// The ground the flyers look at and fly over.
class secLifeGround
{
public:
    virtual ~secLifeGround() = default;
    // The first point where the ray meets the ground (false: it misses).
    virtual bool RayCast(const qmRay& ray, P3f& out) const = 0;
    virtual float GetHeight(float x, float y) const = 0;
};

// What one update of the flyers reads: the frame's game time step (seconds) and the game time (milliseconds),
// the current camera's eye and look-at point, and the weather's light direction (from the sun).
struct secLifeFrame
{
    float m_Dt = 0.0f;
    int64_t m_GameTime = 0;
    P3f m_Eye = P3f(0.0f, 0.0f, 0.0f);
    P3f m_LookAt = P3f(0.0f, 0.0f, -1.0f);
    P3f m_LightDirection = P3f(0.0f, 0.0f, -1.0f);
};

// Flies a plane and four seagull flocks near what the player looks at: decoration that belongs to no city object
// and changes nothing simulated (its random draws come from the process-wide stream). It saves nothing (the base
// Serialize).
class secLifeController : public wdModuleBase
{
public:
    static constexpr int32_t FLOCK_COUNT = 4;
    static constexpr const char* PLANE_MODEL = "../DATA/Game_data/Placeables/avion01.sg";
    static constexpr const char* FLOCK_MODEL = "../DATA/Game_data/Items_Anim/item_mouettes.sg";
    static constexpr const char* FLOCK_MOTION = "../DATA/Game_data/Items_Anim/item_mouettes.anim";
    static constexpr float PLANE_SCALE = 3.0f;
    static constexpr float FLOCK_SCALE = 10.0f;
    // The plane is drawn this far from the ground along the light, so that its shadow falls under it.
    static constexpr float PLANE_LIGHT_HEIGHT = 15000.0f;
    static constexpr float FLOCK_HEIGHT = 25000.0f;
    // A flock's target lies this far back from the ground point looked at, along the view.
    static constexpr float FLOCK_VIEW_BACK = 25000.0f;

    explicit secLifeController(wdControllerBase* controller);
    ~secLifeController() override;

    // The program's instance, or null.
    static secLifeController* Get();

    // Creates the plane and the flocks, then the base Ignite.
    bool Ignite(const char* name) override;
    // Forgets the flyers' nodes (the sector scene graph deletes those it holds) and deletes those it does not.
    bool Shutdown() override;
    // Updates the flyers from the game clock, the current camera, the weather's light and the terrain.
    void Process() override;
    const char* GetName() override { return "secLifeController"; }

    // Creates the flyers with their settings and nodes; the nodes hang under the root when one is given. The
    // first flock's start is drawn from the random stream over the terrain's width along x.
    void CreateFlyers(sgNode* root, float terrainWidth);
    // The plane, then each flock in order; nothing when the frame's time step is 0.
    void Update(const secLifeFrame& frame, const secLifeGround& ground);
    void UpdatePlane(const secLifeFrame& frame, const secLifeGround& ground);
    void UpdateFlock(secLifeFlyer& flock, int32_t phase, const secLifeFrame& frame, const secLifeGround& ground);

    // The view target: where the ray from the eye towards the look-at point meets the ground, (10, 10, 0) when
    // it misses.
    static P3f GetViewTarget(const secLifeFrame& frame, const secLifeGround& ground);

    // The plane's visibility predicate: hidden whenever the graph module's view is not the ordinary one.
    static bool HideOutsideMainPass(const secGraphicVH& node);

    secLifeFlyer& GetPlane() { return m_Plane; }
    secLifeFlyer& GetFlock(int32_t index) { return m_Flocks[index]; }
    int32_t GetFlockPhase(int32_t index) const { return m_FlockPhases[index]; }
    // The actor under the plane's graphic node, which is moved.
    sgNode* GetPlaneActor() const { return m_PlaneActor; }

private:
    void ReleaseNodes();

    secLifeFlyer m_Plane;
    secLifeFlyer m_Flocks[FLOCK_COUNT];
    int32_t m_FlockPhases[FLOCK_COUNT] = {};
    sgNode* m_PlaneActor = nullptr;
    // Without a scene graph the module owns the nodes it made.
    bool m_OwnsNodes = false;
};
