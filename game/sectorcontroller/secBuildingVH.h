// secBuildingVH: the graphic node of a building in the sector scene graph, with its level groups, fades and
// the variant dummies of its prototype.
#pragma once

#include "qkVector.h"
#include "secGraphicVH.h"

#include <cstdint>

class sgActionCulling;
class sgPriorityList;
class proDummyGraph;
class qmFrustum;
class sgActionContext;
class sgMesh;

// A building's graphic (kind 46). Its meshes are sorted into a base group and four level groups by the
// suffixes "_L0" to "_L3" of their names; the camera type and the distance to the eye choose which groups are
// shown, and small buildings fade out over a distance band. The building keeps its street furniture (kind
// 47) and hangs its prototype's dummy graph on its dummies.
class secBuildingVH : public secGraphicVH
{
public:
    // The attachment type a dummy node carries its prototype's dummy graph with.
    static constexpr int32_t ATTACH_DUMMY_GRAPH = 3;
    // Node kinds the building looks for under it.
    static constexpr int32_t KIND_PARTICLE_CLOUD = 13;
    static constexpr int32_t KIND_DUMMY = 24;

    secBuildingVH() = default;
    // Lets go (without deleting) the particle clouds named "FIRE" or "SMOKE" under it, which the fire
    // particle controller keeps, before its sons are destroyed.
    ~secBuildingVH() override;

    int32_t GetType() const override { return Type_SectorBuilding; }
    bool IsType(int32_t type) const override { return type == Type_SectorBuilding || secGraphicVH::IsType(type); }
    const char* GetClassName() const override { return "secBuildingVH"; }

    // After the model was loaded: the level groups are built.
    void PostLoad() override { RefreshLevels(); }

    // Links each "_L1" and "_L2" mesh to its "_L3" namesake, sorts the meshes into the groups (the level
    // meshes at an identity local matrix), hides everything and shows what the camera asks; at detail High or
    // Medium the tall flag is whether an "_L1" mesh is over 10000 high.
    void RefreshLevels();
    // Shows the groups for the camera type and the distance to the eye; true when nothing is to be drawn.
    // alpha is lowered in a small building's fade band and left alone otherwise.
    bool UpdateLevels(float& alpha);
    // In the reflection, true when the owner's pitch limit is at or below the view's pitch; else UpdateLevels.
    bool HiddenByLod(float& alpha);
    // The street-furniture nodes (kind 47) under the building.
    void CollectFadeSons();
    const qkVector<sgNode*>& GetFadeSons() const { return m_FadeSons; }
    // The dummy graph of the owner's prototype, or of its variant "<name>_var<v>" when that prototype exists;
    // null while variants are off or without an owner naming a prototype.
    proDummyGraph* GetVariantGraph() const;
    // Every dummy (kind 24) under the building whose name holds neither "SAY" nor "PUB" carries the dummy graph.
    void AttachVariantDummies();
    // The alpha of every part that has an alpha attribute.
    void SetPartsAlpha(float alpha);

    // The building's culling: hidden or disabled, not entered; hidden by its level of detail, not visible;
    // else the sphere test, and a visible building takes its fade alpha. The walk enters a visible building,
    // so that its shown parts and its street furniture are drawn.
    static bool BuildingCullCallback(sgNode* node, const qmFrustum& volume, sgActionCulling& action,
                                     sgPriorityList& list);
    // The two forwarding callbacks of the further actions. The first (the time action): a building with a
    // variant graph places the graph at itself and runs the action on it; a walk that this stops goes no
    // further into the building; otherwise its sons are visited. The second (the event action): event 24 is
    // forwarded to the variant graph first; then the sons are visited.
    static constexpr int32_t EVENT_FORWARDED = 24;
    static bool ForwardFirstAction(sgNode* node, sgActionContext& action);
    static bool ForwardSecondAction(sgNode* node, sgActionContext& action);

    void SetBig(bool big) { m_IsBig = big; }
    bool IsBig() const { return m_IsBig; }
    bool IsTall() const { return m_IsTall; }
    bool AreVariantsEnabled() const { return m_VariantsEnabled; }

    // The groups: base [0, base end), L0 [base end, L0 end), L1, L2, then L3 to the end.
    const qkVector<sgMesh*>& GetParts() const { return m_Parts; }
    uint32_t GetBaseEnd() const { return m_BaseEnd; }
    uint32_t GetL0End() const { return m_L0End; }
    uint32_t GetL1End() const { return m_L1End; }
    uint32_t GetL2End() const { return m_L2End; }

private:
    void ShowRange(uint32_t first, uint32_t end);
    void ShowAll() { ShowRange(0, uint32_t(m_Parts.size())); }
    void HideAll();
    void ShowBase() { ShowRange(0, m_L0End); }
    void ShowL1() { ShowRange(m_L0End, m_L1End); }
    void ShowL2() { ShowRange(m_L1End, m_L2End); }
    void ShowL3() { ShowRange(m_L2End, uint32_t(m_Parts.size())); }

    qkVector<sgMesh*> m_Parts;
    uint32_t m_BaseEnd = 0;
    uint32_t m_L0End = 0;
    uint32_t m_L1End = 0;
    uint32_t m_L2End = 0;
    bool m_IsBig = false;
    bool m_IsTall = false;
    bool m_VariantsEnabled = true;
    qkVector<sgNode*> m_FadeSons;
};
