// secGraphicVH: the general graphic node of the sector scene graph, the loader of a prototype's graphic, the
// subtree operations on loaded graphics and the level-of-detail distance table.
#pragma once

#include "qkString.h"
#include "sgGraphic.h"

#include <cstdint>

class sgActionCulling;
class sgActionDepthSort;
class sgPriorityList;
class entBase;
class proPrototype;
class qmFrustum;
class qmSphere;
class sgGraphEngine;

// The record that an owner hangs on the top node of an entity's graphic (attachment type 2): the entity, and
// whether its alpha is locked against the fades.
struct secOwnerLink
{
    entBase* m_Entity = nullptr;
    bool m_AlphaLock = false;
    // The prototype the entity was placed from (null: none), and the variant number it was placed with (0:
    // the prototype itself); a building graphic reads its variant's dummy graph through them.
    proPrototype* m_Prototype = nullptr;
    uint32_t m_Variant = 0;
    // Radians: in the water's reflection the graphic is not drawn when the view's pitch is at or above it.
    float m_ReflectionPitchLimit = 3.4028235e38f;
};

// A drawn city object in the sector scene graph: a graphic node that a prototype's model is loaded into.
// Its visibility predicate lets a caller hide it in some views (true means hidden).
class secGraphicVH : public sgGraphic
{
public:
    using VisibilityPredicate = bool (*)(const secGraphicVH& node);
    // Whether the builder creates a node of the name and kind.
    using NodeFilter = bool (*)(const qkString& name, int32_t kind);
    // Builds the hierarchy of a scene file under the parent (the graph builder's operation): file, parent,
    // scene-graph engine, the caller's load value and the node filter; false when nothing could be built.
    using HierarchyBuilder = bool (*)(const qkString& file, sgNode* parent, sgGraphEngine* engine, int32_t loadValue,
                                      NodeFilter filter);

    // The camera sets of the distance table: FP (first and third person), PC (postal card and FPS).
    enum CameraSet : int32_t
    {
        SET_FP = 0,
        SET_PC = 1,
    };

    secGraphicVH();
    ~secGraphicVH() override;

    int32_t GetType() const override { return Type_SectorGraphic; }
    bool IsType(int32_t type) const override { return type == Type_SectorGraphic || sgGraphic::IsType(type); }
    const char* GetClassName() const override { return "secGraphicVH"; }

    void SetVisibilityPredicate(VisibilityPredicate predicate) { m_Predicate = predicate; }
    bool IsHiddenByPredicate() const { return m_Predicate != nullptr && m_Predicate(*this); }

    // The node's own step after its graphic was loaded; the building node (kind 46) has one.
    virtual void PostLoad() {}

    // Loads model number (variant mod 3) of the prototype into the target: an actor prototype becomes an actor
    // node, any other model is built by the graph builder from its ".sg" file (".spt" for a tree) through the
    // detail filter. What was built is prepared (PrepareMeshes with the weather's light, every graphic marked
    // visible, the "_L2" and "_L3" meshes hidden) and moved under the target, whose post-load step then runs
    // when it is a building. False when nothing was loaded: no model name, or a file that could not be built
    // ("Unable to load <%s>." reported).
    static bool LoadGraphicObject(secGraphicVH* target, const proPrototype* prototype, int32_t loadValue,
                                  uint32_t variant);
    // The loader as the layers below the sectors reach it: a new sector graphic node that holds what
    // LoadGraphicObject loaded (the caller owns it), or null when nothing was loaded.
    static sgNode* LoadGraphicGroup(const proPrototype& prototype, int32_t loadValue, uint32_t variant);
    // The loader's node filter: below Medium detail no "_L2" node, at Low no billboard.
    static bool FilterForDetail(const qkString& name, int32_t kind);

    // The scene-graph engine that actors are made in, and the graph builder of scene files (until the scene
    // import comes, a hook that tests and the program fill; none: scene files cannot be built).
    static void SetGraphEngine(sgGraphEngine* engine);
    static sgGraphEngine* GetGraphEngine();
    static void SetHierarchyBuilder(HierarchyBuilder builder);
    static HierarchyBuilder GetHierarchyBuilder();

    // Every mesh of the subtree: lights cleared, the given light (when not null) and the graph module's sun
    // added with weight 1.0, shadows cast and received, an alpha attribute of 1.0 made when it has none.
    static void PrepareMeshes(sgNode* root, sgNode* light);
    // Every mesh's bounding sphere merged into the sphere.
    static void EncloseMeshSpheres(sgNode* root, qmSphere& sphere);
    // Every mesh: the tint flag becomes value when enable is set (else off), the tint colour the colour, and
    // the sub-record's flag (when it has one) enable and not value.
    static void SetMeshTint(sgNode* root, uint32_t colour, bool enable, bool value);
    // The owner record of the nearest node, from the node up, whose attachment has type 2; null at the root.
    static secOwnerLink* FindOwnerLink(sgNode* node);
    static entBase* FindOwnerEntity(sgNode* node);
    // Every mesh that has an owner whose alpha is not locked, and an alpha attribute, takes the alpha; a mesh
    // without owner keeps its own.
    static void SetSubtreeAlpha(sgNode* root, float alpha);
    // Every mesh of the subtree whose name holds "_L2" (resp. "_L3") is shown, else hidden.
    static void ShowLevelMeshesL2(sgNode* root, bool show);
    static void ShowLevelMeshesL3(sgNode* root, bool show);
    static bool IsDetailHighOrMedium();

    // The visibility predicate of the carpet fill's and the street furniture's graphics: hidden in the
    // reflection view and in the Mappy, SevenDollar and HighGame cameras.
    static bool HideInReflectionAndOverview(const secGraphicVH& node);

    // The callbacks of kind 45: the sphere test against the view volume, and the depth -1 with the visible flag.
    static bool OnCull(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    static bool SortCallback(float& depth, sgNode* node, const P3f& eye, sgActionDepthSort& action);

    // The distance table: its defaults, then "CameraLodDistance.ini" when the virtual file table holds it,
    // scaled by QUALITY_SCALE for the detail level.
    static void LoadLodDistances();
    // The same from an INI file (null or unreadable: the defaults alone), for the given detail level.
    static void LoadLodDistancesFrom(const char* path, int32_t detailLevel);
    // Pointer to the (min, max) pair of the camera set and size (0 small, 1 big).
    static const float* GetMobilierFadeRange(int32_t cameraSet, int32_t size);
    static const float* GetSmallBuildingLodRange(int32_t cameraSet);
    static float GetSmallBuildingTransition(int32_t cameraSet);
    // Level 0 for the level-2 transition, 1 for the level-3 one.
    static float GetBigBuildingTransition(int32_t cameraSet, int32_t level);
    static float GetMobilierLimitRadius();

private:
    VisibilityPredicate m_Predicate = nullptr;
};
