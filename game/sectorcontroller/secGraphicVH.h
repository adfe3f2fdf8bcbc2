// secGraphicVH: the general graphic node of the sector scene graph and the loader of a prototype's graphic.
#pragma once

#include "qkString.h"
#include "sgGraphic.h"

#include <cstdint>

class proPrototype;
class sgGraphEngine;

// A drawn city object in the sector scene graph: a graphic node that a prototype's model is loaded into.
// Its visibility predicate lets a caller hide it in some views (true means hidden).
class secGraphicVH : public sgGraphic
{
public:
    using VisibilityPredicate = bool (*)(const secGraphicVH& node);
    // Builds the hierarchy of a scene file under the parent (the graph builder's operation): file, parent,
    // scene-graph engine, the caller's load value; false when nothing could be built.
    using HierarchyBuilder = bool (*)(const qkString& file, sgNode* parent, sgGraphEngine* engine, int32_t loadValue);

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
    // node, any other model is built by the graph builder from its ".sg" file (".spt" for a tree). What was
    // built is prepared for the sector (the "_L2" and "_L3" meshes switched off) and moved under the target,
    // whose post-load step then runs when it is a building. False when nothing was loaded: no model name, or
    // a file that could not be built ("Unable to load <%s>." reported).
    static bool LoadGraphicObject(secGraphicVH* target, const proPrototype* prototype, int32_t loadValue,
                                  uint32_t variant);
    // The loader as the layers below the sectors reach it: a new sector graphic node that holds what
    // LoadGraphicObject loaded (the caller owns it), or null when nothing was loaded.
    static sgNode* LoadGraphicGroup(const proPrototype& prototype, int32_t loadValue, uint32_t variant);

    // The scene-graph engine that actors are made in, and the graph builder of scene files; both are set by
    // the graph module when it starts (none: actors have no engine, scene files cannot be built).
    static void SetGraphEngine(sgGraphEngine* engine);
    static sgGraphEngine* GetGraphEngine();
    static void SetHierarchyBuilder(HierarchyBuilder builder);

    // Every mesh of the subtree whose name holds "_L2" (resp. "_L3") is shown when on, else hidden.
    static void SwitchL2(sgNode* root, bool on);
    static void SwitchL3(sgNode* root, bool on);

private:
    VisibilityPredicate m_Predicate = nullptr;
};
