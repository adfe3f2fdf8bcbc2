// scaCarpetSurfaceFill: the surface carpet's dressing: props, figures, saynete anchors and the walkway graph.
#include "scaCarpetSurface.h"

#include "cVirtualTable.h"
#include "motActorMotionBank.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "scaCarpetPropBox.h"
#include "scaMotifCarpetManager.h"
#include "secFadeAlphaVH.h"
#include "secGraphModule.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "sgGraphEngine.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A figure slot's name is "DUM_ANIM", one separator, then the title of the figure's model.
constexpr uint32_t FIGURE_NAME_START = 9;

// The dummies of the subtree under the root (the root left out), in pre-order.
void CollectDummies(sgNode* root, std::vector<sgNode*>& out)
{
    // Recursion goes into every son, dummy or not, so a dummy nested below another node is found
    // too.
    for (uint32_t i = 0; i < root->GetNbSons(); ++i)
    {
        sgNode* son = root->GetSon(i);
        if (son->GetType() == scaCarpetSurface::KIND_DUMMY)
            out.push_back(son);
        CollectDummies(son, out);
    }
}

// The comparison ignores the case of the node's name but not that of the part, so the part must be
// given in upper case. It may stand anywhere in the name. The buffer has one character more than
// the name for the terminating zero.
bool UpperNameHolds(const sgNode& node, const char* part)
{
    std::vector<char> upper(node.GetName().GetLength() + 1);
    qkToUpperCopy(node.GetName().c_str(), upper.data());
    return std::strstr(upper.data(), part) != nullptr;
}

// Without a graph engine the time is 0, so a figure can still be given a first pose.
int64_t SceneTime()
{
    const sgGraphEngine* engine = secGraphicVH::GetGraphEngine();
    return engine != nullptr ? engine->GetCurrentTime() : 0;
}

} // namespace

scaCarpetSurface::~scaCarpetSurface()
{
    ClearFill();
}

void scaCarpetSurface::Fill(bool keepLayout)
{
    // The scene node is made on the first fill and kept by later ones until ClearFill deletes it.
    // The empty sphere set here is replaced below by the outline's circle.
    if (m_SceneNode == nullptr)
    {
        m_SceneNode = qkNEW(7, secGraphicVH);
        m_SceneNode->SetVisibilityPredicate(&secGraphicVH::HideInReflectionAndOverview);
        m_SceneNode->SetBoundingSphere(0.0f, 0.0f, 0.0f, 0.0f);
    }
    P2f centre;
    float radius = 0.0f;
    GetBoundingCircle(centre, radius);
    m_SceneNode->SetBoundingSphere(centre.x, centre.y, m_Desc.m_Height, radius);
    if (secGraphModule* graph = secGraphModule::Get())
    {
        // On a repeated fill the node may already be in the tree; it is taken out and inserted
        // again so that the tree places it by the sphere just set.
        secGraphQuadTree::Remove(m_SceneNode);
        graph->InsertInQuadTree(m_SceneNode);
    }

    qkVector<proPrototype*> prototypes;
    qkVector<P3f> positions;
    qkVector<float> headings;
    m_Waypoints.clear();
    m_WaypointNeighbours.clear();
    m_WaypointFlags.clear();
    bool laid = false;
    if (scaMotifCarpetManager* motifs = scaMotifCarpetManager::Get())
    {
        if (keepLayout)
        {
            // An empty motif leaves the type and the stored variants as they are and lays nothing.
            if (!m_Desc.m_Motif.IsEmpty())
            {
                // The player's selection is kept: a carpet read back does not choose the next carpet's motif.
                const qkString selected = motifs->GetMotifName();
                if (motifs->SetMotif(m_Desc.m_Motif.c_str()))
                {
                    motifs->FillPolygon(m_Desc.m_Polygon, prototypes, positions, headings, m_Desc.m_Variants, true,
                                        m_Waypoints, m_WaypointNeighbours, m_WaypointFlags);
                    // The result is -1 when the motif names no known texture; the carpet then
                    // keeps the type it had.
                    const int32_t texture = motifs->GetMotifTextureIndex();
                    if (texture != -1)
                        m_Desc.m_Type = texture;
                    laid = true;
                }
                // This runs after a failed selection as well, because SetMotif clears the current
                // motif when it does not find the name.
                motifs->SetMotif(selected.c_str());
            }
        }
        else
        {
            // The name is stored even when it is empty, so a later fill with keepLayout also lays
            // nothing.
            m_Desc.m_Motif = motifs->GetMotifName();
            // Fresh choices replace the earlier ones, which would otherwise be read first when the carpet is laid
            // again.
            m_Desc.m_Variants.clear();
            if (!m_Desc.m_Motif.IsEmpty())
            {
                motifs->FillPolygon(m_Desc.m_Polygon, prototypes, positions, headings, m_Desc.m_Variants, false,
                                    m_Waypoints, m_WaypointNeighbours, m_WaypointFlags);
                const int32_t texture = motifs->GetMotifTextureIndex();
                if (texture != -1)
                    m_Desc.m_Type = texture;
                laid = true;
            }
        }
    }
    if (!laid)
    {
        m_Waypoints.clear();
        m_WaypointNeighbours.clear();
        m_WaypointFlags.clear();
    }
    // From here the three walkway lists have one entry per point, which lets the linking below
    // index them with the same number.
    m_WaypointNeighbours.resize(m_Waypoints.size());
    m_WaypointFlags.resize(m_Waypoints.size(), 0);

    // The walkway: raised to the carpet, and every two points nearer than the link distance made neighbours.
    const float limit = WAYPOINT_LINK_DISTANCE * WAYPOINT_LINK_DISTANCE;
    for (P3f& point : m_Waypoints)
        point.z += m_Desc.m_Height;
    const uint32_t count = uint32_t(m_Waypoints.size());
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j)
        {
            // The squared distance is compared, which saves the root, and the limit itself is
            // excluded: points 120 apart in x and 160 in y give 14400 + 25600 = 40000, which is
            // not below 40000, so they stay unlinked. The negated test also skips a distance that
            // is not a number.
            const P3f d = m_Waypoints[j] - m_Waypoints[i];
            if (!(d.x * d.x + d.y * d.y + d.z * d.z < limit))
                continue;
            // The motif may have linked the pair already; when j is in the list of i, the pair is
            // left as it stands.
            qkVector<uint32_t>& mine = m_WaypointNeighbours[i];
            if (std::find(mine.begin(), mine.end(), j) != mine.end())
                continue;
            mine.push_back(j);
            m_WaypointNeighbours[j].push_back(i);
        }

    // The three lists are parallel. A prop whose model fails to load is passed over, and the
    // others are still placed.
    for (size_t i = 0; i < prototypes.size() && i < positions.size() && i < headings.size(); ++i)
        if (prototypes[i] != nullptr)
            AddProp(prototypes[i], positions[i], headings[i]);
}

bool scaCarpetSurface::AddProp(proPrototype* prototype, const P3f& position, float heading)
{
    // The holder only carries the model while it is loaded and placed; its sons move to a fade
    // group at the end and the holder is deleted.
    secGraphicVH* holder = qkNEW(7, secGraphicVH);
    if (!secGraphicVH::LoadGraphicObject(holder, prototype, 0, 0))
    {
        qkDELETE(holder);
        return false;
    }
    qmMatrix placement;
    placement.RotationZ(heading);
    placement.SetTranslation(P3f(position.x, position.y, position.z + m_Desc.m_Height));
    // The placement goes into the top nodes themselves, since a transform on the holder would be
    // lost when they leave it.
    for (uint32_t i = 0; i < holder->GetNbSons(); ++i)
    {
        sgNode* top = holder->GetSon(i);
        qmMatrix placed;
        placed.SetProduct(placement, top->GetLocalMatrix());
        top->SetLocalMatrix(placed);
    }
    // Prototype and node are added together, because CollectPropBoxes pairs them by index.
    m_PropPrototypes.push_back(prototype);
    m_PropNodes.push_back(holder->GetSon(0));

    std::vector<sgNode*> dummies;
    CollectDummies(holder, dummies);
    std::vector<sgNode*> slots;
    for (sgNode* dummy : dummies)
    {
        if (UpperNameHolds(*dummy, "DUM_ANIM"))
            slots.push_back(dummy);
        else if (UpperNameHolds(*dummy, "DUM_SAY_") &&
                 std::find(m_SayneteAnchors.begin(), m_SayneteAnchors.end(), dummy) == m_SayneteAnchors.end())
            m_SayneteAnchors.push_back(dummy);
    }
    // The figure is a cosmetic choice: it is drawn from the process-wide stream, never the simulation's.
    if (!slots.empty())
        AddFigure(slots[uint32_t(qkGetRandom().Next()) % slots.size()]);

    // The size is asked while the model still hangs under the holder; after the move the holder
    // has no sons to judge by.
    secFadeAlphaVH* group = GetFadeGroup(secFadeAlphaVH::IsBigMobilier(holder));
    // The sons are copied to a list first, because changing a node's father alters the list of
    // sons being walked.
    std::vector<sgNode*> tops;
    for (uint32_t i = 0; i < holder->GetNbSons(); ++i)
        tops.push_back(holder->GetSon(i));
    for (sgNode* top : tops)
        top->SetFather(group);
    qkDELETE(holder);
    return true;
}

void scaCarpetSurface::AddFigure(sgNode* slot)
{
    const qkString& name = slot->GetName();
    cVirtualTable* table = cVirtualTable::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    // A name too short to hold a title after "DUM_ANIM" and its separator names no figure.
    if (name.GetLength() <= FIGURE_NAME_START || table == nullptr || engine == nullptr)
        return;
    // The title keeps its own case: "DUM_ANIM_Walker" gives "Walker", looked up as "Walker.sg" and
    // "Walker.anim". Both files must be known, or the slot stays empty.
    const qkString title(name.c_str() + FIGURE_NAME_START);
    const qkString* model = table->Find(title + ".sg");
    const qkString* motionFile = table->Find(title + ".anim");
    if (model == nullptr || motionFile == nullptr)
        return;
    // The motion is fetched before the actor is made, so a missing motion leaves nothing to undo.
    boost::shared_ptr<motActorMotion> motion;
    engine->GetMotionBank().Get(motion, *motionFile, false);
    if (!motion)
        return;
    sgActor* actor = qkNEW(sgNode::s_MemCategory, sgActor, *model, secGraphicVH::GetGraphEngine(), slot, nullptr);
    actor->SetVisible(true);
    actor->SetMotion(motion);
    // One update at the current scene time poses the figure at once, without waiting for the next
    // UpdateFigures.
    actor->UpdateMotions(SceneTime());
    m_Figures.push_back(actor);
}

secFadeAlphaVH* scaCarpetSurface::GetFadeGroup(bool big)
{
    // The reference names the array entry itself, so the group created below is remembered for
    // later props. Entry 0 is for big props, entry 1 for the others.
    secFadeAlphaVH*& group = m_FadeGroups[big ? 0 : 1];
    if (group == nullptr)
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        GetCentroid(x, y, z);
        group = secFadeAlphaVH::Create(big ? BIG_PROP_FLAGS : PROP_FLAGS, P3f(x, y, z));
        group->SetFather(m_SceneNode);
    }
    return group;
}

// The props are detached and deleted before the scene node above them, and each pointer into those
// trees is dropped. A second call finds empty lists and no scene node, so the destructor may
// follow an explicit clear.
void scaCarpetSurface::ClearFill()
{
    for (sgNode* node : m_PropNodes)
    {
        node->SetUserData(nullptr);
        node->SetAttachment(0, nullptr);
        node->SetFather(nullptr);
        qkDELETE(node);
    }
    m_PropNodes.clear();
    // The figures hang in their props' trees and went with them; the anchors were the props' own dummies.
    m_Figures.clear();
    m_PropPrototypes.clear();
    m_SayneteAnchors.clear();
    m_Waypoints.clear();
    m_WaypointNeighbours.clear();
    m_WaypointFlags.clear();
    // The groups hang under the scene node deleted below. Were these pointers kept, the next fill
    // would hang its props in groups of the old node.
    m_FadeGroups[0] = m_FadeGroups[1] = nullptr;
    if (m_SceneNode != nullptr)
    {
        secGraphQuadTree::Remove(m_SceneNode);
        m_SceneNode->SetFather(nullptr);
        qkDELETE(m_SceneNode);
        m_SceneNode = nullptr;
    }
}

void scaCarpetSurface::UpdateFigures(int64_t time)
{
    for (sgActor* figure : m_Figures)
        figure->UpdateMotions(time);
}

void scaCarpetSurface::CollectPropBoxes(qkVector<scaCarpetPropBox>& out) const
{
    for (size_t i = 0; i < m_PropNodes.size() && i < m_PropPrototypes.size(); ++i)
    {
        const proPrototype* prototype = m_PropPrototypes[i];
        if (prototype == nullptr || !prototype->m_HasPropBox)
            continue;
        scaCarpetPropBox box;
        // The box is a copy of the node's world matrix, so scaling its Y and Z axes by the two
        // extents leaves the prop as it is. The X axis and the position are taken unchanged.
        box.m_Box = m_PropNodes[i]->GetWorldMatrix();
        box.m_Box.SetAxisY(box.m_Box.GetAxisY() * prototype->m_PropBox.m_Extents[0]);
        box.m_Box.SetAxisZ(box.m_Box.GetAxisZ() * prototype->m_PropBox.m_Extents[1]);
        box.m_Value = prototype->m_PropBox.m_Value;
        out.push_back(box);
    }
}
