// sgGraphEngine: the root's life, the search by name and the draw through the action set.
#include "sgGraphEngine.h"

#include "fxRenderTarget.h"
#include "qgNodeAttribute.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkVector.h"
#include "sgActionContext.h"
#include "sgActionCtrl.h"
#include "sgGraph.h"
#include "sgNameRegistry.h"
#include "sgPriorityList.h"
#include "sgRoot.h"

#include <algorithm>

namespace {

// The frame of a traced cull or pick.
void TraceCullFrame(bool begin, const char* what)
{
    if (begin)
    {
        qkREPORT(qkERR_TRACE, "%s", "");
        qkREPORT(qkERR_TRACE, "%s", "");
        qkREPORT(qkERR_TRACE, "***************** BEGIN %s *****************", what);
        // The counter is zeroed before tracing starts, so the total printed at the end covers this
        // walk alone.
        sgActionContext::SetActionCount(0);
        sgActionContext::SetTraceOn(true);
        return;
    }
    // Tracing stops before the total is printed; from here on the walks no longer count or report
    // their nodes.
    sgActionContext::SetTraceOn(false);
    qkREPORT(qkERR_TRACE, "%s", "");
    qkREPORT(qkERR_TRACE, "Total Action Count : %d", int(sgActionContext::GetActionCount()));
    qkREPORT(qkERR_TRACE, "***************** END %s *****************", what);
    for (int i = 0; i < 3; ++i)
        qkREPORT(qkERR_TRACE, "%s", "");
}

} // namespace

namespace {

// One drawer's pair of callbacks around a pass. Either may be null, so the loops that run them
// test each one first.
struct PassSteps
{
    sgGraphEngine::PassStep m_Opening;
    sgGraphEngine::PassStep m_Closing;
};
// The table has a fixed size and belongs to the program, not to an engine: a pair added once runs
// in the passes of every engine.
const uint32_t s_MaxPassSteps = 8;
PassSteps s_PassSteps[s_MaxPassSteps];
uint32_t s_PassStepCount = 0;

} // namespace

// Registers a pair once: adding the same two functions again changes nothing, so one removal is
// enough. A pair that shares only one function with an earlier one counts as new. When eight pairs
// are held, a ninth is reported and dropped.
void sgGraphEngine::AddPassSteps(PassStep opening, PassStep closing)
{
    if (opening == nullptr && closing == nullptr)
        return;
    for (uint32_t i = 0; i < s_PassStepCount; ++i)
        if (s_PassSteps[i].m_Opening == opening && s_PassSteps[i].m_Closing == closing)
            return;
    if (s_PassStepCount == s_MaxPassSteps)
    {
        qkREPORT(qkERR_FAILED, "sgGraphEngine: no room for a drawer's pass steps");
        return;
    }
    s_PassSteps[s_PassStepCount++] = {opening, closing};
}

// Looks for the exact pair and closes the gap by shifting later pairs down, which keeps the order
// they run in. Removing A from A, B, C leaves B, C and a count of 2; an unknown pair changes
// nothing.
void sgGraphEngine::RemovePassSteps(PassStep opening, PassStep closing)
{
    for (uint32_t i = 0; i < s_PassStepCount; ++i)
        if (s_PassSteps[i].m_Opening == opening && s_PassSteps[i].m_Closing == closing)
        {
            for (uint32_t j = i + 1; j < s_PassStepCount; ++j)
                s_PassSteps[j - 1] = s_PassSteps[j];
            --s_PassStepCount;
            return;
        }
}

uint32_t sgGraphEngine::GetPassStepCount()
{
    return s_PassStepCount;
}

// Builds the graph with its root, the engine's own priority list and the three default passes. The
// action set is only borrowed: the destructor does not delete it, and it may be null, in which
// case most walks return early.
sgGraphEngine::sgGraphEngine(sgActionCtrl* actions) : m_Actions(actions)
{
    // The first engine makes the program's name registry when there is none yet.
    sgNameRegistry::Get();
    sgRoot* root = qkNEW(sgNode::s_MemCategory, sgRoot);
    root->SetName(qkString("ROOT"));
    m_Graph = qkNEW(sgNode::s_MemCategory, sgGraph, root);
    m_List = qkNEW(sgNode::s_MemCategory, sgPriorityList);
    sgRenderPass pass;
    m_RenderPasses.push_back(pass);
    // The list holds copies, so the same local is altered and pushed again. The first pass keeps
    // the defaults of sgRenderPass; the next two have kind 2 with order 1 and kind 4 with order 0.
    pass.m_Kind = 2;
    pass.m_Order = 1;
    m_RenderPasses.push_back(pass);
    pass.m_Kind = 4;
    pass.m_Order = 0;
    m_RenderPasses.push_back(pass);
}

// SetRoot destroys the old root with its whole subtree, so node pointers taken from the old tree
// must not be used after this call.
void sgGraphEngine::ResetRoot()
{
    m_Graph->SetRoot(qkNEW(sgNode::s_MemCategory, sgRoot));
}

sgGraphEngine::sgGraphEngine() : sgGraphEngine(nullptr) {}

// Deleting the graph also destroys the root and the nodes below it.
sgGraphEngine::~sgGraphEngine()
{
    qkDELETE(m_Graph);
    qkDELETE(m_List);
}

sgNode* sgGraphEngine::GetRoot() const
{
    return m_Graph->GetRoot();
}

// Turns a null start into the root, which is how callers ask for the whole graph.
sgNode* sgGraphEngine::Start(sgNode* node) const
{
    return node != nullptr ? node : m_Graph->GetRoot();
}

// Without an action set the node's own search answers. Otherwise the shared action carries both
// the name and the result, so the name is set before the walk and the result read right after it.
sgNode* sgGraphEngine::FindNode(const qkString& name, sgNode* subtree) const
{
    if (m_Actions == nullptr)
        return Start(subtree)->FindNode(name);
    sgActionFindName& action = m_Actions->GetFindNameAction();
    action.SetName(name);
    sgActionContext::Traverse(action, Start(subtree));
    return action.GetResult();
}

// Makes room ahead of time in the lists that a cull, a sort and a draw fill, for a graph of about
// this many nodes.
void sgGraphEngine::Reserve(uint32_t nodes)
{
    m_Entries.reserve(nodes);
    m_PassEntries.reserve(nodes);
    m_List->Reserve(nodes);
    if (m_Actions != nullptr)
    {
        m_Actions->GetCulling().Reserve(nodes);
        m_Actions->GetDepthSort().Reserve(nodes);
    }
}

// Culls against the engine's current view volume and leaves the visible nodes in the culling
// action, where Draw picks them up. False means only that there is no action set, not that nothing
// was visible.
bool sgGraphEngine::FrustumCull(sgNode* start)
{
    if (m_Actions == nullptr)
        return false;
    qkPROBASE_SCOPE("FrustrumCull");
    sgActionCulling& culling = m_Actions->GetCulling();
    qkPROBASE_SCOPE("Traversal_ActionCulling");
    // The flag is read once, so the opening and closing trace frames stay paired even if it
    // changes during the walk.
    const bool trace = s_CullTrace;
    if (trace)
        TraceCullFrame(true, "CULL");
    culling.Traverse(Start(start), m_ViewVolume);
    m_LastCullVolume = m_ViewVolume;
    m_HasCulled = true;
    if (trace)
        TraceCullFrame(false, "CULL");
    return true;
}

bool sgGraphEngine::Draw(qgRenderContext& context, const sgPassList& passes, sgNode* start)
{
    m_Drawn = 0;
    if (!FrustumCull(start))
        return false;
    return DrawList(context, passes, m_Actions->GetCulling().GetCollected());
}

// Sorts the list once, then draws it pass by pass, filtering by pass mask each time. A node whose
// mask names several of the passes is drawn in each of them and counted each time in m_Drawn.
bool sgGraphEngine::DrawList(qgRenderContext& context, const sgPassList& passes, const qkVector<sgNode*>& list)
{
    m_Drawn = 0;
    if (m_Actions == nullptr)
        return false;
    const float eye[3] = {context.m_Eye.x, context.m_Eye.y, context.m_Eye.z};
    // What the engine's own walk listed is sorted from its cull table's records.
    const sgActionCulling& culling = m_Actions->GetCulling();
    // The test is on the address: a copy of the collected list, even with equal contents, takes
    // the general sort.
    if (&list == &culling.GetCollected())
        m_Actions->GetDepthSort().Run(culling, eye, m_Entries);
    else
        m_Actions->GetDepthSort().Run(list, eye, m_Entries);
    // The node attribute (kind 3) names the node being drawn to the shaders.
    qgRenderAttribute* attribute = context.GetAttribute(qgNodeAttribute::Kind);
    // The kind is checked before the cast; without a matching attribute the nodes are drawn all
    // the same, just not named.
    qgNodeAttribute* drawing = attribute != nullptr && attribute->GetKind() == qgNodeAttribute::Kind
                                   ? static_cast<qgNodeAttribute*>(attribute)
                                   : nullptr;
    for (const sgPassDescriptor& pass : passes)
    {
        // A listener may replace the kind. If a pass of kind 1 gets the answer 4, nodes are
        // filtered by 4, the context shows 4 and OnPassEnd receives 4.
        const uint32_t kind =
            pass.m_Listener != nullptr ? pass.m_Listener->OnPassBegin(context, pass.m_Kind) : pass.m_Kind;
        const uint32_t contextKind = context.m_PassKind;
        context.m_PassKind = kind;
        for (uint32_t i = 0; i < s_PassStepCount; ++i)
            if (s_PassSteps[i].m_Opening != nullptr)
                s_PassSteps[i].m_Opening(context);
        // Kinds are bits of the mask: with kind 2, a mask of 6 is taken (6 & 2 is 2) and a mask of
        // 4 is left out.
        m_PassEntries.clear();
        for (const sgActionDepthSort::Entry& entry : m_Entries)
            if ((entry.m_PassMask & kind) != 0)
                m_PassEntries.push_back(&entry);
        // The sorted pass draws from the farthest; entries that keep the walk's order (a negative depth) keep
        // it among themselves, ahead of the sorted ones.
        if (pass.m_Flag)
            std::stable_sort(m_PassEntries.begin(), m_PassEntries.end(),
                             [](const sgActionDepthSort::Entry* a, const sgActionDepthSort::Entry* b) {
                                 // Depths 5, -1, 9, -1 come out as -1, -1, 9, 5. Two negative
                                 // depths compare as equal, and the stable sort then leaves them
                                 // in their order.
                                 const bool aKept = a->m_Depth < 0.0f, bKept = b->m_Depth < 0.0f;
                                 if (aKept != bKept)
                                     return aKept;
                                 return !aKept && a->m_Depth > b->m_Depth;
                             });
        for (size_t i = 0; i < m_PassEntries.size(); ++i)
        {
            // The next nodes drawn are asked for ahead of their turn (they lie scattered in memory).
            constexpr size_t ahead = 4;
            if (i + ahead < m_PassEntries.size())
                __builtin_prefetch(m_PassEntries[i + ahead]->m_Node);
            const sgActionDepthSort::Entry* entry = m_PassEntries[i];
            if (drawing != nullptr)
                drawing->m_Node = entry->m_Node;
            entry->m_Node->Draw(context);
            ++m_Drawn;
        }
        // No node is being drawn any more when the closing steps run.
        if (drawing != nullptr)
            drawing->m_Node = nullptr;
        for (uint32_t i = 0; i < s_PassStepCount; ++i)
            if (s_PassSteps[i].m_Closing != nullptr)
                s_PassSteps[i].m_Closing(context);
        // The caller's kind is put back before the listener is told, so OnPassEnd gets the pass
        // kind as its argument, not from the context.
        context.m_PassKind = contextKind;
        if (pass.m_Listener != nullptr)
            pass.m_Listener->OnPassEnd(context, kind);
    }
    return true;
}

// With an action set, the kind and the address of the output travel as the two user arguments of
// the type callbacks, so the vector has to outlive the walk.
void sgGraphEngine::RunTypeCallbacks(int32_t kind, qkVector<sgNode*>& out, sgNode* subtree)
{
    if (m_Actions != nullptr)
    {
        RunTypeCallbacks(intptr_t(kind), reinterpret_cast<intptr_t>(&out), subtree);
        return;
    }
    // The fallback walk uses a work list instead of recursion, and appends matching nodes in
    // pre-order without clearing the output first.
    qkVector<sgNode*> work;
    work.push_back(Start(subtree));
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->GetType() == kind)
            out.push_back(node);
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            work.push_back(node->GetSon(i - 1));
    }
}

void sgGraphEngine::UpdateDeformers(sgNode* node)
{
    if (m_Actions != nullptr)
        sgActionContext::Traverse(m_Actions->GetDeformers(), Start(node));
}

// Fills the engine's own list and remembers the volume. The overload it calls leaves
// m_LastCullVolume alone, so culling into another list through that one does not disturb it.
void sgGraphEngine::FrustumCull(const qmFrustum& context, sgNode* node)
{
    if (m_Actions == nullptr)
        return;
    FrustumCull(m_Actions->GetCulling(), context, *m_List, node);
    m_LastCullVolume = context;
    m_HasCulled = true;
}

void sgGraphEngine::FrustumCull(sgActionCulling& culling, const qmFrustum& context, sgPriorityList& list, sgNode* node)
{
    if (m_Actions == nullptr)
    {
        // The list is emptied so that the caller does not go on with nodes from an earlier cull.
        list.Clear();
        return;
    }
    qkPROBASE_SCOPE("FrustrumCull");
    // The action has to know its volume, target list and depth sort before Evaluate starts the
    // walk; the sort is the shared one, so its eye is set anew for each cull.
    culling.SetCullContext(context);
    culling.SetPriorityList(&list);
    culling.ClearTestedCount();
    sgActionDepthSort& sort = m_Actions->GetDepthSort();
    sort.SetEyePosition(context.m_Eye);
    culling.SetDepthSort(&sort);
    qkPROBASE_SCOPE("Traversal_ActionCulling");
    const bool trace = s_CullTrace;
    if (trace)
        TraceCullFrame(true, "CULL");
    list.Evaluate(culling, Start(node));
    if (trace)
        TraceCullFrame(false, "CULL");
}

void sgGraphEngine::UpdateModifiers(sgNode* node)
{
    qkPROBASE_SCOPE("Modifier");
    if (m_Actions != nullptr)
        sgActionContext::Traverse(m_Actions->GetModifier(), Start(node));
}

void sgGraphEngine::UpdateActors(sgNode* node)
{
    if (m_Actions != nullptr)
        sgActionContext::Traverse(m_Actions->GetActorAction(), Start(node));
}

void sgGraphEngine::SparePass(sgNode*) {}

// Takes two walks over the same subtree: the first gathers the lights, the second hands the
// finished list to the lightset action. They cannot be merged, since a node may come before a
// light in the walk. Lights outside the given subtree are not gathered.
void sgGraphEngine::PrepareLightsets(sgNode* node)
{
    m_Lights.clear();
    if (m_Actions == nullptr)
        return;
    RunTypeCallbacks(intptr_t(sgNode::Type_Light), reinterpret_cast<intptr_t>(&m_Lights), node);
    sgActionLightset& action = m_Actions->GetLightset();
    action.SetArgument(&m_Lights);
    sgActionContext::Traverse(action, Start(node));
}

void sgGraphEngine::ClearLightsets(sgNode* node)
{
    if (m_Actions != nullptr)
        sgActionContext::Traverse(m_Actions->GetClearLightset(), Start(node));
}

// Draws a caller's list as the shadow-casting pass and leaves it filled, so it can be drawn again.
// The return value is the list's length, not the number of draws.
uint32_t sgGraphEngine::DrawList(qgRenderContext& context, sgPriorityList& list, uint32_t)
{
    if (m_Actions == nullptr)
        return list.GetLength();
    // This equals s_ShadowPassKind, for which DrawVisible ignores pass masks but still leaves out
    // hidden nodes. The kind stays in the context after the return.
    context.m_PassKind = 8;
    sgActionRender& render = m_Actions->GetRender();
    render.SetArgument(&context);
    list.Draw(render, 0);
    return list.GetLength();
}

uint32_t sgGraphEngine::DrawList(qgRenderContext& context, uint32_t unused)
{
    return DrawList(context, *m_List, unused);
}

uint32_t sgGraphEngine::DrawOwnList(qgRenderContext& context)
{
    if (m_Actions == nullptr)
        return m_List->GetLength();
    // Unlike kind 8 this gets no exemption in DrawVisible, so a node using that callback needs bit
    // 16 in its mask.
    context.m_PassKind = 16;
    sgActionRender& render = m_Actions->GetRender();
    render.SetArgument(&context);
    m_List->Draw(render, 0);
    return m_List->GetLength();
}

// Draws the list once per pass and then empties it. Target, listener and pass steps open and close
// around the nodes in a fixed order. The return value is the list's length, while m_Drawn counts
// draws over all passes: 10 nodes drawn in each of 2 passes return 10 and count 20.
uint32_t sgGraphEngine::Render(qgRenderContext& context, const qkVector<sgRenderPass>& passes, sgPriorityList& list,
                               sgNode* node)
{
    qkPROBASE_SCOPE("sgGraphEngine:Render");
    if (m_Actions == nullptr)
    {
        const uint32_t count = list.GetLength();
        list.Clear();
        return count;
    }
    // A render without a cull since the last one still has a list.
    if (list.GetLength() == 0)
    {
        // The depth sort action fills the list here instead of the culling action, measuring from
        // the eye of the render context.
        sgActionDepthSort& sort = m_Actions->GetDepthSort();
        sort.SetEyePosition(context.m_Eye);
        list.Evaluate(sort, Start(node));
    }
    sgActionRender& render = m_Actions->GetRender();
    render.SetArgument(&context);
    // Cleared once before the loop, not per pass, so that the count adds up over the passes.
    render.ClearDrawnCount();
    for (const sgRenderPass& pass : passes)
    {
        // Lives until the end of the iteration, so the profile shows the whole pass under its
        // name.
        qkProbaseScope label(pass.m_Name.c_str());
        context.m_PassKind = pass.m_Kind;
        {
            qkPROBASE_SCOPE("RenderPass:Begin");
            if (pass.m_Target != nullptr)
                pass.m_Target->Begin(pass.m_ClearColour, pass.m_ClearDepth, pass.m_ClearStencil);
            if (pass.m_Listener != nullptr)
                pass.m_Listener->Begin(pass.m_Kind);
        }
        // The billboards prepare the pass (the opening steps of the drawers above the scene graph).
        for (uint32_t i = 0; i < s_PassStepCount; ++i)
            if (s_PassSteps[i].m_Opening != nullptr)
                s_PassSteps[i].m_Opening(context);
        {
            qkPROBASE_SCOPE("ActionRender");
            list.Draw(render, pass.m_Order);
        }
        // The particle systems and the billboards of the pass are drawn (the closing steps).
        for (uint32_t i = 0; i < s_PassStepCount; ++i)
            if (s_PassSteps[i].m_Closing != nullptr)
                s_PassSteps[i].m_Closing(context);
        // Closing mirrors the opening: the listener began after the target and ends before it, so
        // its End still runs within the target's Begin and End.
        qkPROBASE_SCOPE("RenderPass:End");
        if (pass.m_Listener != nullptr)
            pass.m_Listener->End(pass.m_Kind);
        if (pass.m_Target != nullptr)
            pass.m_Target->End();
    }
    m_Drawn = render.GetDrawnCount();
    // The length has to be read before the list is emptied. An empty list makes the next Render
    // gather nodes again unless a cull fills it first.
    const uint32_t count = list.GetLength();
    list.Clear();
    return count;
}

uint32_t sgGraphEngine::Render(qgRenderContext& context, const qkVector<sgRenderPass>& passes, sgNode* node)
{
    return Render(context, passes, *m_List, node);
}

// Uses the engine's own pass list, which the constructor starts with three passes.
uint32_t sgGraphEngine::Render(qgRenderContext& context, sgNode* node)
{
    return Render(context, m_RenderPasses, *m_List, node);
}

void sgGraphEngine::RunTimeCallbacks(float frameTime, double gameTime, sgNode* node)
{
    if (m_Actions == nullptr)
        return;
    sgActionTimeCallback& time = m_Actions->GetTimeAction();
    // The casts drop the fraction: a frame time of 16.7 reaches the callbacks as 16, and one below
    // 1 as 0.
    time.SetFrameStep(int64_t(frameTime));
    time.SetTime(int64_t(gameTime));
    time.Traverse(Start(node));
}

void sgGraphEngine::SelectLod(const P3f& position, float factor, sgNode* node)
{
    if (m_Actions == nullptr)
        return;
    sgActionLod& lod = m_Actions->GetLod();
    lod.SetReference(position, factor);
    sgActionContext::Traverse(lod, Start(node));
}

// Adds to the map without clearing it: names already there stay, and a walked node with the same
// name replaces the old value.
void sgGraphEngine::BuildNameMap(sgNameMap& map, sgNode* node)
{
    if (m_Actions == nullptr)
        return;
    sgActionNameMap& action = m_Actions->GetNameMap();
    action.SetNameMap(&map);
    sgActionContext::Traverse(action, Start(node));
}

void sgGraphEngine::RunTypeCallbacks(intptr_t user1, intptr_t user2, sgNode* node)
{
    if (m_Actions == nullptr)
        return;
    sgActionCallback& action = m_Actions->GetCallbackAction();
    action.SetUserArguments(user1, user2);
    sgActionContext::Traverse(action, Start(node));
}

void sgGraphEngine::CollectBones(qkVector<sgNode*>& out, sgNode* node)
{
    out.clear();
    if (m_Actions == nullptr)
        return;
    // Works on a copy, so the output and exclusions set here do not touch the shared action's own.
    // The start node becomes the only exclusion.
    sgActionBoneNames copy(m_Actions->GetBoneNames());
    copy.SetOutput(&out);
    copy.GetExclusions().clear();
    sgNode* start = Start(node);
    copy.GetExclusions().push_back(start);
    sgActionContext::Traverse(copy, start);
}

// Returns the front hit's node, or null when the list is empty. The list is not cleared here, so
// hits the caller left in it take part in the result.
sgNode* sgGraphEngine::Pick(sgPickHitList& hits, const sgPickQuery& query, sgNode* node)
{
    qkPROBASE_SCOPE("sgGraphEngine::Pick");
    if (m_Actions == nullptr)
        return nullptr;
    sgActionPicking& picking = m_Actions->GetPicking();
    picking.SetQuery(&query, &hits);
    const bool trace = s_PickTrace;
    // This turns the trace on before the walk, which makes Walk go through Action so that each
    // node gets its line.
    if (trace)
        TraceCullFrame(true, "PICK");
    picking.Walk(Start(node));
    if (trace)
        TraceCullFrame(false, "PICK");
    // The action held pointers to the caller's query and list; dropping them keeps a later AddHit
    // from writing to a list that may be gone.
    picking.SetQuery(nullptr, nullptr);
    if (hits.empty())
        return nullptr;
    // Distances 7, 2, 5 become 2, 5, 7, so the front is the nearest. Without m_AllHits the order
    // is left as the callbacks made it.
    if (query.m_AllHits)
        hits.sort([](const sgPickHit& a, const sgPickHit& b) { return a.m_Distance < b.m_Distance; });
    return hits.front().m_Node;
}
