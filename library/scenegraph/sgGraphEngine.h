// sgGraphEngine: the program's scene graph engine: its root node, the search by name and the current time.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qmFrustum.h"
#include "sgActionDepthSort.h"
#include "sgActionNameMap.h"
#include "sgPassList.h"
#include "sgPickQuery.h"
#include "sgRenderPass.h"

#include <cstdint>

class qgRenderContext;
class sgActionCtrl;
class sgActionCulling;
class sgGraph;
class sgNode;
class sgPriorityList;

// Owns the root of the scene graph (and with it every node attached below it), finds nodes by name and draws
// the graph through its action set: the culling action lists the drawables inside the view volume, the
// depth-sort action gives them their depth, and each pass of the pass list draws the drawables of its kind.
//
// The engine's own passes run over its priority list: a cull (FrustumCull with a cull context) evaluates the
// culling action into the list, sorted near to far, and Render draws that list with the render action in each
// render pass (three by default: kind 1 near to far, kind 2 far to near, kind 4 near to far), then empties it.
// The other passes each walk one action of the set; a null node stands for the root.
class sgGraphEngine
{
public:
    // The engine draws through the action set it is given (not owned; none: nothing is drawn).
    explicit sgGraphEngine(sgActionCtrl* actions);
    sgGraphEngine();
    virtual ~sgGraphEngine();

    virtual void UpdateDeformers(sgNode* node = nullptr);
    // The cull of the engine's own passes: the context is copied into the culling action, the depth-sort
    // action takes its eye, and the priority list evaluates the culling action over the subtree. With the cull
    // trace switch on, the pass is framed by the trace lines of a cull.
    virtual void FrustumCull(const qmFrustum& context, sgNode* node);
    virtual void UpdateModifiers(sgNode* node = nullptr);
    virtual void UpdateActors(sgNode* node = nullptr);
    // The spare pass, between the actors and the light sets: this engine runs nothing there; an engine derived
    // from it may.
    virtual void SparePass(sgNode* node = nullptr);
    // Collects every light of the subtree into the light list, then rebuilds the light sets from it.
    virtual void PrepareLightsets(sgNode* node = nullptr);
    virtual void ClearLightsets(sgNode* node = nullptr);
    // The shadow-casting draw (pass kind 8) of a list, first to last; the length of the list. The last value
    // is not read.
    virtual uint32_t DrawList(qgRenderContext& context, sgPriorityList& list, uint32_t unused);
    virtual uint32_t DrawList(qgRenderContext& context, uint32_t unused);
    // The draw of the engine's own list with pass kind 16, first to last; its length.
    virtual uint32_t DrawOwnList(qgRenderContext& context);
    // Draws the list in each pass (an empty list is first filled by the depth-sort action from the context's
    // eye), then empties it; the number of nodes it held.
    virtual uint32_t Render(qgRenderContext& context, const qkVector<sgRenderPass>& passes, sgPriorityList& list,
                            sgNode* node);
    virtual uint32_t Render(qgRenderContext& context, const qkVector<sgRenderPass>& passes, sgNode* node);
    virtual uint32_t Render(qgRenderContext& context, sgNode* node = nullptr);
    // The time action with the frame time and the game time (milliseconds).
    virtual void RunTimeCallbacks(float frameTime, double gameTime, sgNode* node = nullptr);
    // The level-of-detail action with the reference position and the distance factor.
    virtual void SelectLod(const P3f& position, float factor, sgNode* node = nullptr);
    // Enters every named node of the subtree into the map under its name.
    virtual void BuildNameMap(sgNameMap& map, sgNode* node = nullptr);

    // The same cull with a culling action of the caller's (a view with callbacks of its own) into a list of the
    // caller's, for a view drawn from another eye (the sun's shadow map, the water's reflection): the engine's
    // own list and the volume of its own last cull stay as they were.
    void FrustumCull(sgActionCulling& culling, const qmFrustum& context, sgPriorityList& list, sgNode* node);

    // The per-type callback action with its two user arguments (with the defaults, the type and the address of
    // a vector of node pointers collects the nodes of exactly that type).
    void RunTypeCallbacks(intptr_t user1, intptr_t user2, sgNode* node);
    // Walks the picking action with the query into the caller's hit list (appended to, never cleared); with all
    // hits asked, the list is sorted by distance (stably). The node of the first hit, null when there is none.
    // With the pick trace switch on, the pass is framed by the trace lines of a pick.
    sgNode* Pick(sgPickHitList& hits, const sgPickQuery& query, sgNode* node = nullptr);
    // The marked bones and body drawables below the node (the node itself excluded), by a copy of the bone-name
    // action.
    void CollectBones(qkVector<sgNode*>& out, sgNode* node);

    sgPriorityList& GetPriorityList() { return *m_List; }
    qkVector<sgRenderPass>& GetRenderPasses() { return m_RenderPasses; }
    const qkVector<sgNode*>& GetLightList() const { return m_Lights; }
    sgGraphEngine(const sgGraphEngine&) = delete;
    sgGraphEngine& operator=(const sgGraphEngine&) = delete;

    // The root, named "ROOT" by the engine's construction.
    sgNode* GetRoot() const;
    // A new root replaces the old one, whose subtree is destroyed; the new root has no name ("EmptyName").
    void ResetRoot();
    // The last node, in pre-order from the subtree (the root when none is given), whose name equals the given one
    // without regard to case, the nodes below a match not searched; null when there is none.
    sgNode* FindNode(const qkString& name, sgNode* subtree = nullptr) const;

    sgActionCtrl* GetActionController() const { return m_Actions; }
    void SetActionController(sgActionCtrl* actions) { m_Actions = actions; }
    // The view volume the next Draw culls with (the camera's frustum).
    void SetViewVolume(const qmFrustum& volume) { m_ViewVolume = volume; }
    const qmFrustum& GetViewVolume() const { return m_ViewVolume; }
    // The view volume of the last FrustumCull (null before the first), which the interface asks what is in view.
    const qmFrustum* GetLastCullVolume() const { return m_HasCulled ? &m_LastCullVolume : nullptr; }

    // The culling walk from the start node (the root when none is given) against the engine's view volume; with
    // the cull trace switch on, the walk is framed by the trace lines of a cull and each node it handles gives
    // one line. False without an action set.
    bool FrustumCull(sgNode* start = nullptr);
    // Culls from the start node (the root when none is given) and draws what is listed; false without an
    // action set.
    bool Draw(qgRenderContext& context, const sgPassList& passes, sgNode* start = nullptr);
    // Draws a list that another walk collected (its world matrices kept), pass by pass: each pass begins
    // through its listener, which answers the kind it runs as, draws the drawables whose pass mask holds that
    // kind (farthest first when the pass's flag is set) and ends through its listener.
    bool DrawList(qgRenderContext& context, const sgPassList& passes, const qkVector<sgNode*>& list);
    // Makes room in the draw's lists (and the culling walk's) for a graph of that many nodes, so that a frame
    // allocates nothing.
    void Reserve(uint32_t nodes);
    // How many draws the last Draw, DrawList or Render made (a drawable drawn in two passes counts twice).
    uint32_t GetDrawnCount() const { return m_Drawn; }
    // Appends the nodes of the subtree (the root when none is given) whose type is exactly the given one, in
    // pre-order: the per-type callback action with the type and the list, whose default callbacks collect
    // (without an action set, the same collection by a walk of the engine's own).
    void RunTypeCallbacks(int32_t kind, qkVector<sgNode*>& out, sgNode* subtree = nullptr);

    // Work that runs in every pass of every draw for the drawers of libraries above the scene graph (the
    // billboard batches, the particle control), which the program's start registers (each pair once): the
    // opening step before the pass's drawables, the closing step after them, with the context's pass kind set to
    // the pass's. Either step may be null.
    using PassStep = void (*)(qgRenderContext& context);
    static void AddPassSteps(PassStep opening, PassStep closing);
    static void RemovePassSteps(PassStep opening, PassStep closing);
    static uint32_t GetPassStepCount();

    // The developer switches of the cull and pick traces, off at start; the debug menu binds its toggles to them.
    static bool* GetCullTraceSwitch() { return &s_CullTrace; }
    static bool* GetPickTraceSwitch() { return &s_PickTrace; }

    // The scene time in milliseconds, which the motions of actors follow.
    int64_t GetCurrentTime() const { return m_CurrentTime; }
    void SetCurrentTime(int64_t time) { m_CurrentTime = time; }

private:
    static inline bool s_CullTrace = false;
    static inline bool s_PickTrace = false;

    sgNode* Start(sgNode* node) const;

    sgGraph* m_Graph;
    sgActionCtrl* m_Actions = nullptr;
    sgPriorityList* m_List;
    qkVector<sgRenderPass> m_RenderPasses;
    qkVector<sgNode*> m_Lights;
    qmFrustum m_ViewVolume;
    qmFrustum m_LastCullVolume;
    bool m_HasCulled = false;
    qkVector<sgActionDepthSort::Entry> m_Entries;
    qkVector<const sgActionDepthSort::Entry*> m_PassEntries;
    uint32_t m_Drawn = 0;
    int64_t m_CurrentTime = 0;
};
