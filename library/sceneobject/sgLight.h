// sgLight: a light node, which owns its light, an active flag, a target node and a local direction.
#pragma once

#include "P3f.h"
#include "lgtLight.h"
#include "sgNode.h"

#include <cstdint>
#include <vector>

class qmSphere;
class sgActionDebugDraw;
struct sgDebugDrawSettings;

// A light in the scene graph; its colours and kind are those of the light it owns, which the device wrapper
// lists as a light model. The node keeps the light's position and aim in step with its world matrix and its
// target node when it scores the light for a drawable (ComputeInfluence), which is how the light sets choose
// their lights.
class sgLight : public sgNode
{
public:
    sgLight();
    ~sgLight() override;
    sgLight(const sgLight&) = delete;
    sgLight& operator=(const sgLight&) = delete;

    int32_t GetType() const override { return Type_Light; }
    bool IsType(int32_t type) const override { return type == Type_Light || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgLight"; }

    // The light node's property template: the node's "Node/Name" and "Node/Father", and the owned light's
    // settings under "Light" ("Light/Mdl/Diffuse" …), reached through the light pointer at each access, so a
    // replaced light needs no rebinding. Made and registered at the first request; null while the property
    // system is not started.
    static qpPropertySet<sgLight>* GetPropertySet();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;

    lgtLight& GetModel() { return *m_Model; }
    const lgtLight& GetModel() const { return *m_Model; }

    // The light is replaced by a new default one.
    void ResetLight();
    // A new default light, then the light file read into it. A file that cannot be read is reported by the
    // light and the default light stays; the answer is true either way. The flag is not read.
    bool Load(const qkString& fileName, bool flag = false);

    // Each stores the value in the light and marks it changed.
    void SetType(int32_t kind) { m_Model->SetType(kind); }
    void SetDiffuse(uint32_t colour) { m_Model->SetDiffuse(colour); }
    void SetAmbient(uint32_t colour) { m_Model->SetAmbient(colour); }
    void SetSpecular(uint32_t colour) { m_Model->SetSpecular(colour); }
    void SetRange(float range) { m_Model->SetRange(range); }
    // These store the value only.
    void SetMultiplier(float multiplier) { m_Model->SetMultiplier(multiplier); }
    void SetUseAttenuation(bool on) { m_Model->SetUseAttenuation(on); }

    // A channel of curve list A sets the light's roll; a compound channel, by what it produced: the range, the
    // colour (red, green, blue clamped to 0..1, as diffuse and specular), the multiplier, Theta and Phi; any
    // other goes to the node base (the transform).
    void ApplyTrack(const motMotion& channel) override;

    // The name of the node the light aims at, from its file; the builder looks it up and sets the node.
    const qkString& GetTargetName() const { return m_Model->GetTargetName(); }
    bool HasTargetName() const { return !m_Model->GetTargetName().IsEmpty(); }
    // Not owned: whoever deletes the target clears it here.
    void SetTarget(sgNode* target) { m_Target = target; }
    sgNode* GetTarget() const { return m_Target; }
    // The aim of a directional light in the node's own frame; (0, 0, 1) at start.
    void SetLocalDirection(const P3f& direction) { m_LocalDirection = direction; }
    const P3f& GetLocalDirection() const { return m_LocalDirection; }

    // How much the light matters to a drawable of this world bounding sphere: brightness × distance factor ×
    // cone factor, after the light's position (and, for a directional light, its target point from the local
    // direction; with a target node, that node's place) is taken from the world matrix. Greater than 0 only
    // when the light reaches the sphere.
    float ComputeInfluence(const qmSphere& sphere);
    // The largest of 0.5 R + 0.3 G + 0.2 B over the diffuse, specular and ambient colours, each channel / 255
    // times the multiplier.
    float GetBrightness() const;
    // 1 for a directional light or one without attenuation. Otherwise 0 when the light's range box and the
    // sphere's box miss on an axis, else falling from 1 at the sphere's surface to 0 at the range. A range of
    // 0 gives 1 inside the sphere, else 0.
    float GetDistanceFactor(const qmSphere& sphere) const;
    // 1 for point and directional lights and for a spot light inside the sphere; for a spot light, 0 outside
    // the outer cone, 1 inside the inner one, linear in the cosine between. Equal angles give 1 inside the
    // cone, 0 outside. Another kind is reported as "unknwon light type" (once per node) and gives 1.
    float GetConeFactor(const qmSphere& sphere) const;

    // One debug marker: a sphere (radius above 0) or a line from the centre to the end, in a packed colour.
    struct Marker
    {
        P3f m_Centre;
        float m_Radius = 0.0f;
        P3f m_End;
        uint32_t m_Colour = 0;
    };
    // The markers the light draws with settings of kind 1 that ask for light markers: a sphere of radius 10 at
    // its world place; with a target node, a sphere of radius 5 there and the line to it; without one, a
    // sphere of its range when the range is limited. None otherwise.
    void GetDebugMarkers(const sgDebugDrawSettings& settings, std::vector<Marker>& out) const;
    // The debug-draw callback of light nodes: the markers through the engine's shape drawer; the walk goes on.
    static bool ActionDrawDebug(sgNode* node, const sgDebugDrawSettings* settings, sgActionDebugDraw& action);

    uint8_t m_Active = 1;

private:
    lgtLight* m_Model = nullptr;
    sgNode* m_Target = nullptr;
    P3f m_LocalDirection = P3f(0.0f, 0.0f, 1.0f);
    mutable bool m_KindReported = false;
};
