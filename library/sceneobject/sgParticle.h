// sgParticle: the base of the nodes that put a particle system into a scene graph.
#pragma once

#include "qkVector.h"
#include "sgGraphic.h"
#include "sgLightSet.h"

class qgRenderContext;
template <class T> class qpPropertySet;
class qmFrustum;
class sgActionClearLightset;
class sgActionContext;
class sgActionCtrl;
class sgActionCulling;
class sgActionLightset;
class sgPriorityList;
class sgForceField;
class sysSystemMdl;

// A graphic node owning one particle system: it loads the system from a particle file, hands it its world matrix
// and time steps, restarts it, tunes the settings of its emitter and links it to force-field nodes. The derived
// node says which system it makes.
class sgParticle : public sgGraphic
{
public:
    sgParticle();
    ~sgParticle() override;

    int32_t GetType() const override { return Type_Particle; }
    bool IsType(int32_t type) const override { return type == Type_Particle || sgGraphic::IsType(type); }
    const char* GetClassName() const override { return "sgParticle"; }

    // The graphic's properties under "Graphic", "Graphic/ShowCullSphere", and the system's settings under
    // "SSpray" on a spray node or "PCloud" on a cloud node (on the other kind of node those paths fail).
    static qpPropertySet<sgParticle>* GetPropertySet();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;

    // Makes a new system and reads it from the particle file, then names it with the file's folder and takes the
    // space its particles can reach as the node's bounds. A file that cannot be opened ("failed to open file
    // <%s>") or read whole (reported as damaged) leaves a system in its default state; false then. In every case
    // the last update time becomes the scene time source's time.
    bool Load(const qkString& fileName);
    // The system restarts (with the flag, emission starts again); a negative time leaves the last update time
    // unset so that the next update takes its own time, otherwise the time is the last update time.
    void Restart(bool emit, double time);
    // The system draws its particles, outside the shadow pass, while the node is visible and the engine's
    // particles are on.
    // Drawn in the particle pass, the one the particle shaders take part in.
    uint32_t GetPassMask() const override { return 4; }
    void Draw(qgRenderContext& context) override;
    // The system's running flag.
    bool IsActive() const;
    // Advances the system: frame step and current time, in the time action's unit (milliseconds). Only when the
    // node is shown and visible, or the system processes when not visible.
    void UpdateDeltaTime(double step, double now);

    // Settings of the system's emitter.
    void SetSpeed(float speed);
    void SetSize(float size);
    float GetSize() const;
    void SetGlobalAlpha(float alpha);
    void SetTotalLimitEnable(bool on);
    void SetTotalLimitMax(uint32_t count);
    void SetSort(bool on);
    void SetLighting(bool on);

    // The node's place relative to its father.
    void SetPositionOffset(const P3f& offset);
    const P3f& GetPositionOffset() const { return m_PositionOffset; }

    // Appends the node's force (when it has one) to the system's forces, and the node to the linked list (no
    // check for duplicates). RemoveForceField undoes every link to the node; either node going undoes them.
    void AddForceField(sgForceField* field);
    void RemoveForceField(sgForceField* field);
    const qkVector<sgForceField*>& GetForceFields() const { return m_ForceFields; }

    // Whoever lends the node out is told when it is destroyed (by a father that goes, for one), so that it never
    // keeps or destroys it again.
    using ForgetFunction = void (*)(void* lender, sgParticle* node);
    void SetLender(ForgetFunction forget, void* lender)
    {
        m_Forget = forget;
        m_Lender = lender;
    }

    sysSystemMdl* GetSystem() const { return m_System; }
    double GetLastUpdateTime() const { return m_LastUpdateTime; }

    // The time action's callback of the particle kinds: the node advances by the action's frame step to its
    // time (sgActionTimeCallback).
    static bool ActionTime(sgNode* node, sgActionContext& action);
    // The culling callback of the particle kinds: a shown node takes the particles' present box into its own
    // frame as its box, and is visible when its sphere or the system's cull sphere meets the view volume. With the
    // engine's particles off it is not visible; hidden, it is passed over.
    static bool ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    // The lights that reach the system's cull sphere, and their clearing.
    static bool ActionPrepareLightset(sgNode* node, const qkVector<sgNode*>* lights, sgActionLightset& action);
    static bool ActionClearLight(sgNode* node, sgActionClearLightset& action);
    // The particle kinds' and the marker points' default callbacks, which every action set takes.
    static void RegisterDefaultCallbacks(sgActionCtrl& actions);

    // Draw the system's cull sphere ("Graphic/ShowCullSphere").
    bool GetShowCullSphere() const { return m_ShowCullSphere; }
    void SetShowCullSphere(bool on) { m_ShowCullSphere = on; }
    const sgLightSet& GetLightSet() const { return m_LightSet; }

protected:
    virtual sysSystemMdl* CreateSystem() const = 0;

private:
    void SetSystem(sysSystemMdl* system);
    // The system's reach as the node's sphere and box, and the node's world sphere as the system's bounds.
    void UpdateBounds();

    sysSystemMdl* m_System = nullptr;
    ForgetFunction m_Forget = nullptr;
    void* m_Lender = nullptr;
    // In the unit of the updates' times; from construction and each load, the scene time source's time (negative:
    // the next update takes its own time).
    double m_LastUpdateTime;
    P3f m_PositionOffset = P3f(0.0f, 0.0f, 0.0f);
    qkVector<sgForceField*> m_ForceFields;
    // The lights that reach the particles.
    sgLightSet m_LightSet;
    bool m_ShowCullSphere = false;
};
