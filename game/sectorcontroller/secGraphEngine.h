// secGraphEngine: the one scene-graph engine of the sectors, with its action set of 49 node kinds.
#pragma once

#include "sgActionCtrl.h"

#include <cstdint>

class sgGraphEngine;
class sgGraphHelper;
class sgNode;

// The sector's scene-graph engine and the action controller it draws through, whose culling and depth-sort
// callbacks are the sector's node classes' (quad tree, graphic, building, fade-alpha, bridge). Reached
// through a program-wide pointer between Create and Destroy. Beside the engine stands its graph helper, whose
// scene time source reads the game clock, the clock that the world's particles advance on.
class secGraphEngine
{
public:
    static constexpr uint32_t KIND_COUNT = 49;

    // Makes the object when there is none; the existing one otherwise.
    static secGraphEngine* Create();
    static void Destroy();
    static secGraphEngine* Get();

    sgActionCtrl* GetActionController() const { return m_Actions; }
    sgGraphEngine* GetEngine() const { return m_Engine; }
    // The engine's graph: its root node.
    sgNode* GetGraph() const { return m_Graph; }
    // The helper beside the engine: its time source is the published one unless another was published first.
    sgGraphHelper* GetHelper() const { return m_Helper; }

    // Registers the sector's callbacks and kind parents on an action set (one made before the sector kinds
    // registered theirs: the declaration copies what is set).
    static void RegisterCallbacks(sgActionCtrl& actions);
    // The two halves: the sector kinds' callbacks, and the bases of the kinds above the scene graph's own.
    static void RegisterSectorCallbacks(sgActionCtrl& actions);
    static void DeclareSectorBases(sgActionCtrl& actions);
    // The bases (kind, base) of the node kinds of the prototypes, the roads and the sectors, in the order they
    // are declared: graphic kinds take the graphic nodes' callbacks where they have none of their own, the
    // actor kinds the actors', buildings and bridges the sector graphics'.
    static constexpr int32_t s_SectorBases[][2] = {{30, 4}, {31, 4}, {32, 9}, {36, 9}, {33, 4},  {34, 4},  {40, 4},
                                                   {41, 4}, {43, 4}, {45, 4}, {47, 4}, {46, 45}, {48, 45}, {44, 4}};

    secGraphEngine() = default;
    ~secGraphEngine() = default;
    secGraphEngine(const secGraphEngine&) = delete;
    secGraphEngine& operator=(const secGraphEngine&) = delete;

private:
    sgGraphEngine* m_Engine = nullptr;
    sgActionCtrl* m_Actions = nullptr;
    sgNode* m_Graph = nullptr;
    sgGraphHelper* m_Helper = nullptr;
};

// The sectors' action set, shared by the editors' viewers: the scene graph's default callbacks and bases, then the
// sector kinds' callbacks and the bases of the prototypes', roads' and sectors' kinds; the quad-tree squares, the
// prototypes' graphics and the super sprays take no picking callback.
class secActionCtrl : public sgActionCtrl
{
public:
    explicit secActionCtrl(uint32_t kindCount);
    void RegisterDefaultCallbacks() override;
    void DeclareTypeInheritance() override;
};
