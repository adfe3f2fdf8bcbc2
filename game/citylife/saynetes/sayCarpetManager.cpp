// sayCarpetManager: the ground-carpet sites: building them from a carpet's walk network, refreshing, updating.
#include "sayCarpetManager.h"

#include "genCameraModule.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "sayCarpet.h"
#include "sayCarpetHooks.h"
#include "sayCarpetNode.h"
#include "sgNode.h"
#include "simTrafficGfxBank.h"
#include "simTrafficPavement.h"
#include "simTrafficRoad.h"
#include "simTrafficRoadSegment.h"

#include <algorithm>
#include <cmath>

namespace {

// Debug colours, bytes in memory order: links (0, 0, 255, 255), nodes (0, 255, 0, 255), objects
// (255, 0, 0, 255).
constexpr uint32_t LINK_COLOUR = 0xFFFF0000u;
constexpr uint32_t NODE_COLOUR = 0xFF00FF00u;
constexpr uint32_t OBJECT_COLOUR = 0xFF0000FFu;

} // namespace

// BuildSite hands this pointer to a site as it is built, so a later SetRandom reaches only the
// sites built after it.
sayCarpetManager::sayCarpetManager() : m_Random(&qkGetRandom()) {}

sayCarpetManager::~sayCarpetManager()
{
    // A base destructor can no longer dispatch to this class's Clear, so the links have to be
    // withdrawn from here.
    Clear();
}

bool sayCarpetManager::Load(const qkString& folder)
{
    SetFolder(folder);
    const qkString path = folder + CARPET_FILE;
    if (!LoadTypes(path))
        return false;
    qkINI ini;
    if (ini.Load(path, true, true))
    {
        // The current ratio is the default; a value that is no number keeps it.
        const float ratio = ini.GetFloat("WALKER", "Ratio", m_Ratio);
        if (std::isfinite(ratio))
            m_Ratio = ratio;
    }
    return true;
}

int32_t sayCarpetManager::GetCameraType()
{
    const genCameraModule* camera = genCameraModule::Get();
    // The fallback type is not one IsCloseUp accepts, so without a camera Update does nothing and
    // Refresh dismantles every site.
    return camera != nullptr ? int32_t(camera->GetParamType(3)) : int32_t(GCM_CAMERA_GAME);
}

bool sayCarpetManager::IsCloseUp(int32_t type)
{
    return type == GCM_CAMERA_STREET || type == GCM_CAMERA_NEIGHBOUR || type == GCM_CAMERA_FIRST_PERSON ||
           type == GCM_CAMERA_FREE || type == GCM_CAMERA_THIRD_PERSON || type == GCM_CAMERA_UP ||
           type == GCM_CAMERA_FPS;
}

sayCarpet& sayCarpetManager::GetSite(uint32_t index) const
{
    // The downcast relies on m_Sites holding sayCarpet objects, which is what BuildSite adds; the
    // index is not checked here.
    return static_cast<sayCarpet&>(*m_Sites[index]);
}

void sayCarpetManager::Clear()
{
    // The pavements were given each site's address through AddCarpet, so the links go while the
    // sites still exist and the base class clears the list afterwards.
    for (auto& site : m_Sites)
        static_cast<sayCarpet&>(*site).ReleaseLinks();
    sayCommonManager::Clear();
}

void sayCarpetManager::Update(float step)
{
    const int32_t type = GetCameraType();
    // Leaving here keeps a pending refresh: m_Refresh stays set until an update runs under a close
    // camera.
    if (!IsCloseUp(type))
        return;
    if (m_Refresh != 0)
    {
        m_Refresh = 0;
        Refresh();
    }
    // The saynetes advance before the sites, so RemoveFinished below sees their state after this
    // step. The neighbour camera skips both calls but still moves the walkers.
    if (type != GCM_CAMERA_NEIGHBOUR)
        saySayneteManager::Update(step);
    simTrafficGfxBank* bank = simTrafficGfxBank::Get();
    for (uint32_t i = 0; i < GetSiteCount(); ++i)
    {
        sayCarpet& site = GetSite(i);
        if (type != GCM_CAMERA_NEIGHBOUR && !m_Types.empty())
            site.RemoveFinished();
        site.Update(step, bank);
    }
}

void sayCarpetManager::OnViewChanged()
{
    const genCameraModule* camera = genCameraModule::Get();
    const bool up = camera != nullptr && camera->GetCurrentCameraType() == GCM_CAMERA_UP;
    // With the current camera up and entry 3 still at street, the flag becomes 1 and the next
    // close-up Update refreshes again; with both up it becomes 0. The immediate refresh below
    // happens in either case.
    m_Refresh = up && GetCameraType() != GCM_CAMERA_UP ? 1 : 0;
    Refresh();
}

void sayCarpetManager::Dismantle(size_t index)
{
    sayCarpet& site = static_cast<sayCarpet&>(*m_Sites[index]);
    // A copy of the list, so the loop does not depend on the site's own list while RemoveSaynete
    // runs.
    const qkVector<saySaynete*> running = site.GetRunning();
    for (saySaynete* saynete : running)
        RemoveSaynete(saynete);
    // Done after the removals and before the site goes, so that the site keeps no pointers to
    // removed saynetes.
    site.ForgetRunning();
    site.ReleaseLinks();
    // Erasing moves the later sites down by one, which Refresh relies on when it stays at the same
    // index.
    m_Sites.erase(m_Sites.begin() + std::ptrdiff_t(index));
}

void sayCarpetManager::Refresh()
{
    qkVector<const void*> visible;
    // Under a distant camera the list stays empty, so the loop below dismantles every site and
    // nothing is built.
    if (IsCloseUp(GetCameraType()))
        sayGetCarpetHooks().m_GetVisibleCarpets(visible);
    // Matches sites against visible carpets, striking out each match so that only carpets without
    // a site remain. With sites A, B, C and visible B, D: A goes at index 0, B moves to 0 and is
    // kept, C goes at index 1, and D is left to be built.
    for (size_t i = 0; i < m_Sites.size();)
    {
        const void* carpet = static_cast<sayCarpet&>(*m_Sites[i]).GetCarpet();
        auto found = std::find(visible.begin(), visible.end(), carpet);
        if (found != visible.end())
        {
            visible.erase(found);
            ++i;
            continue;
        }
        Dismantle(i);
    }
    for (const void* carpet : visible)
        BuildSite(carpet);
}

sayCarpet* sayCarpetManager::BuildSite(const void* carpet)
{
    sayCarpetNetwork network;
    // The null test comes first, so the hook is never asked about a null carpet; on failure no
    // site has been added yet.
    if (carpet == nullptr || !sayGetCarpetHooks().m_GetWalkNetwork(carpet, network))
        return nullptr;
    return BuildSite(carpet, network);
}

// Builds in passes whose order matters: nodes, entrances, edges, objects, removal of isolated
// nodes, shifting of open ends, and finally walkers. The manager owns the site from the start; the
// returned pointer is only a view of it.
sayCarpet* sayCarpetManager::BuildSite(const void* carpet, const sayCarpetNetwork& network)
{
    auto owned = std::make_unique<sayCarpet>(carpet);
    owned->SetRandom(*m_Random);
    sayCarpet& site = static_cast<sayCarpet&>(*AddSite(std::move(owned)));
    const size_t count = network.m_Points.size();
    // Keeps node i at the index of point i, because the entrances and neighbour lists of the
    // network refer to points by index.
    qkVector<sayCarpetNode*> nodes;
    nodes.reserve(count);
    for (size_t i = 0; i < count; ++i)
        nodes.push_back(site.AddNode(network.m_Points[i]));
    // The entrances: a link to the pavement of a road close enough and level with the point, else an open end.
    qkVector<sayCarpetNode*> openEnds;
    sayCarpetHooks& hooks = sayGetCarpetHooks();
    for (size_t i = 0; i < count; ++i)
    {
        // The entrance list may be shorter than the points; a point beyond its end counts as no
        // entrance.
        if (i >= network.m_Entrances.size() || network.m_Entrances[i] == 0)
            continue;
        sayCarpetNode* node = nodes[i];
        float distance = 0.0f;
        simTrafficRoad* road = hooks.m_FindNearestRoad(node->m_Position, distance);
        simTrafficRoadSegment* traffic = road != nullptr ? road->m_pTraffic : nullptr;
        bool linked = false;
        // A link needs a road with traffic, nearer than 1100, not of type 2, and with some width
        // on pavement 0. Failing any of these leaves the entrance an open end.
        if (traffic != nullptr && distance < LINK_DISTANCE && road->GetType() != 2 &&
            traffic->GetPavement(0).GetWidth() > 0.0f)
        {
            P3f normal;
            const float along = traffic->DistanceAlong(node->m_Position);
            const float height = road->GetHeightAtDistance(along, normal);
            // Compares the road surface beside the point with the point itself: a node at z 100
            // links to a road at 125 but not to one at 130, as the gap must stay below 30.
            if (std::fabs(height - node->m_Position.z) < LINK_HEIGHT_GAP)
            {
                // AddCarpet registers the node with the segment and returns the side, which
                // AddLink stores with the link.
                site.AddLink(node, traffic, traffic->AddCarpet(&site, node));
                linked = true;
            }
        }
        if (!linked)
            openEnds.push_back(node);
    }
    // The edges, both ways, without loops and without indices outside the points.
    for (size_t i = 0; i < count && i < network.m_Neighbours.size(); ++i)
        for (int32_t j : network.m_Neighbours[i])
            if (j >= 0 && size_t(j) < count && size_t(j) != i &&
                std::find(nodes[i]->m_Neighbours.begin(), nodes[i]->m_Neighbours.end(), nodes[size_t(j)]) ==
                    nodes[i]->m_Neighbours.end())
                nodes[i]->m_Neighbours.push_back(nodes[size_t(j)]);
    // Adds missing return edges: if 0 lists 1 but 1 does not list 0, 1 gains 0. The list being
    // iterated never grows, because loops were refused above and so the neighbour is always
    // another node.
    for (sayCarpetNode* node : nodes)
        for (sayCarpetNode* neighbour : node->m_Neighbours)
            if (std::find(neighbour->m_Neighbours.begin(), neighbour->m_Neighbours.end(), node) ==
                neighbour->m_Neighbours.end())
                neighbour->m_Neighbours.push_back(node);
    for (sgNode* object : network.m_Objects)
    {
        if (object == nullptr)
            continue;
        const P3f at = object->GetWorldPosition();
        for (sayCarpetNode* node : nodes)
        {
            const P3f d = at - node->m_Position;
            // Compares squares to avoid a root. An object within reach of several nodes is listed
            // at each of them, and the reach is measured before open ends are shifted.
            if (d.x * d.x + d.y * d.y + d.z * d.z < OBJECT_REACH * OBJECT_REACH)
                node->m_Objects.push_back(object);
        }
    }
    // Runs after the return edges are added, so a node that is only pointed at by another
    // survives.
    for (sayCarpetNode* node : nodes)
        if (node->m_Neighbours.empty())
        {
            // Taken out of the open ends before removal, since the next loop reads them and
            // divides by their neighbour count. The local node list keeps the stale pointer and
            // must not be read after this loop.
            openEnds.erase(std::remove(openEnds.begin(), openEnds.end(), node), openEnds.end());
            site.RemoveNode(node);
        }
    for (sayCarpetNode* end : openEnds)
    {
        // Shifts the end 100 units toward the mean of its neighbours: an end at x 0 with
        // neighbours at x 200 and 400 has its centre at 300 and moves to x 100.
        P3f centre(0.0f, 0.0f, 0.0f);
        for (const sayCarpetNode* neighbour : end->m_Neighbours)
            centre = centre + neighbour->m_Position;
        centre = centre * (1.0f / float(end->m_Neighbours.size()));
        const P3f d = centre - end->m_Position;
        const float length = d.Length();
        // An end lying exactly on the centre has no direction to move in and stays put, which also
        // avoids dividing by zero.
        if (length > 0.0f)
            end->m_Position = end->m_Position + d * (OPEN_END_PULL / length);
    }
    // Comes last because walkers start from nodes that have neighbours, and should see the final
    // positions.
    site.SpawnWalkers(simTrafficGfxBank::Get(), m_Ratio);
    return &site;
}

void sayCarpetManager::DebugDisplay()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgShape3D& shapes = engine->GetShape3D();
    const P3f raise(0.0f, 0.0f, 100.0f);
    for (uint32_t s = 0; s < GetSiteCount(); ++s)
    {
        const sayCarpet& site = GetSite(s);
        for (uint32_t k = 0; k < site.GetLinkCount(); ++k)
            shapes.DrawSphere(site.GetLinkNode(k)->m_Position + raise, 120.0f, LINK_COLOUR);
        for (uint32_t i = 0; i < site.GetNodeCount(); ++i)
        {
            const sayCarpetNode& node = site.GetNode(i);
            const P3f at = node.m_Position + raise;
            shapes.DrawSphere(at, 100.0f, NODE_COLOUR);
            // Edges run both ways, so each line is drawn twice, once from either end.
            for (const sayCarpetNode* neighbour : node.m_Neighbours)
                shapes.DrawLine(at, neighbour->m_Position + raise, NODE_COLOUR, NODE_COLOUR);
            for (const sgNode* object : node.m_Objects)
            {
                shapes.DrawLine(at, object->GetWorldPosition() + raise, OBJECT_COLOUR, OBJECT_COLOUR);
                shapes.DrawSphere(at, 75.0f, OBJECT_COLOUR);
            }
        }
    }
}
