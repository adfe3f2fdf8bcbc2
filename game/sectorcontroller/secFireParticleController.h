// secFireParticleController: the sector controller's module that lends fire and smoke particles to burning buildings.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "secEFireSystemType.h"
#include "wdModuleBase.h"

#include <cstdint>

class sgPCloud;
class sgParticle;
class sgWind;

// Lends particle-cloud nodes of two types (fire and smoke) to burning objects: a node comes from the type's free
// pool, or is made from its particle file ("FireSystem.pcloud", "SmokeSystem.pcloud" in the virtual file table),
// and goes back to the pool when the fire ends. Every frame the lent nodes advance in time and the smoke drifts
// with the weather's wind through one shared wind node. Nodes are destroyed only with the module; it saves
// nothing (the base Serialize).
class secFireParticleController : public wdModuleBase
{
public:
    static constexpr const char* FIRE_FILE = "FireSystem.pcloud";
    static constexpr const char* SMOKE_FILE = "SmokeSystem.pcloud";

    explicit secFireParticleController(wdControllerBase* controller);
    ~secFireParticleController() override;
    secFireParticleController(const secFireParticleController&) = delete;
    secFireParticleController& operator=(const secFireParticleController&) = delete;

    // The program's instance, or null.
    static secFireParticleController* Get();

    bool Ignite(const char* name) override;
    const char* GetName() override { return "secFireParticleController"; }
    // The wind from the weather, then the lent fires and smokes advanced by the game frame to the game time.
    void Process() override;

    // A node of the type, lent: the last one of the type's pool (restarted, shown and visible), else a new one.
    // Null when the type is unknown (reported) or its particle file is missing.
    sgPCloud* GetParticle(uint32_t type);
    // Takes a lent node back into its type's pool, detached from its father. Null does nothing; a node that is
    // not lent is refused with a report and left as it is.
    void ReleaseParticle(sgPCloud* node);
    // Sizes a lent fire or smoke node to a burning object's fire box (its minimum and maximum corners), its fire
    // point (whose distance to the eye sets how many particles a fire shows) and the fire's intensity (0 to 1).
    // Null or a node of another type: nothing.
    void UpdateParticle(sgPCloud* node, const P3f& boxMin, const P3f& boxMax, const P3f& point, float intensity);
    // The wind from the weather: its direction on the ground and its strength (a third of it reaches the smoke).
    void SetWind(float x, float y, float strength);
    // Advances every lent node: fires first, then smokes, each in the order lent.
    void Advance(int64_t frameStep, int64_t time);

    const qkVector<sgPCloud*>& GetLent(uint32_t type) const { return m_Lent[type < secEFireSystemType_MAX ? type : 0]; }
    const qkVector<sgPCloud*>& GetPool(uint32_t type) const { return m_Pool[type < secEFireSystemType_MAX ? type : 0]; }
    sgWind* GetWindNode() const { return m_Wind; }

private:
    sgPCloud* CreateNode(uint32_t type);
    // A lent or pooled node destroyed elsewhere (with the graphic it was placed on) leaves the lists.
    static void Forget(void* controller, sgParticle* node);

    qkVector<sgPCloud*> m_Pool[secEFireSystemType_MAX];
    qkVector<sgPCloud*> m_Lent[secEFireSystemType_MAX];
    sgWind* m_Wind = nullptr;
};
