// sayCarpet: the walkers of a ground-carpet site: their segments, waits, saynetes and hand-overs.
#include "sayCarpet.h"

#include "qkRandom.h"
#include "qmMatrix.h"
#include "sayCarpetNode.h"
#include "sayCarpetWalker.h"
#include "sgNode.h"
#include "simTrafficGfxBank.h"
#include "simTrafficRoadSegment.h"

#include <algorithm>
#include <cmath>

namespace {

// The horizontal unit perpendicular (−y, x) of a vector; zero for a vertical or empty one.
P3f Perpendicular(const P3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > 0.0f))
        return P3f(0.0f, 0.0f, 0.0f);
    return P3f(-v.y / length, v.x / length, 0.0f);
}

// The horizontal unit vector of a vector; zero for a vertical or empty one.
P3f Horizontal(const P3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > 0.0f))
        return P3f(0.0f, 0.0f, 0.0f);
    return P3f(v.x / length, v.y / length, 0.0f);
}

// Closes the gap by moving later elements down one place, so the order is kept and the element
// after the erased one now sits at the same index. The loops in Update rely on both.
template <class T> void EraseAt(qkVector<T>& list, size_t index)
{
    list.erase(list.begin() + std::ptrdiff_t(index));
}

} // namespace

// The walkers draw from the process-wide random stream; the carpet keeps only a pointer to it.
sayCarpet::sayCarpet(const void* carpet) : m_Carpet(carpet), m_Random(&qkGetRandom()) {}

sayCarpet::~sayCarpet() = default;

// Each node has its own allocation, so the returned pointer stays valid while the list grows,
// until RemoveNode erases that node.
sayCarpetNode* sayCarpet::AddNode(const P3f& position)
{
    m_Nodes.push_back(std::make_unique<sayCarpetNode>());
    m_Nodes.back()->m_Position = position;
    return m_Nodes.back().get();
}

// A link is one index across three parallel lists: node, road segment and side. They must grow and
// shrink together, or a node would be paired with another link's segment.
void sayCarpet::AddLink(sayCarpetNode* node, simTrafficRoadSegment* segment, int32_t side)
{
    m_LinkNodes.push_back(node);
    m_LinkPavements.push_back(segment);
    m_LinkSides.push_back(side);
}

// Gives the first link of the node when it has several, and -1 when it has none.
int32_t sayCarpet::FindLink(const sayCarpetNode* node) const
{
    for (size_t k = 0; k < m_LinkNodes.size(); ++k)
        if (m_LinkNodes[k] == node)
            return int32_t(k);
    return -1;
}

void sayCarpet::RemoveLinkAt(size_t index)
{
    EraseAt(m_LinkNodes, index);
    EraseAt(m_LinkPavements, index);
    EraseAt(m_LinkSides, index);
}

void sayCarpet::RemoveNode(sayCarpetNode* node)
{
    const int32_t link = FindLink(node);
    if (link >= 0)
    {
        // The segment is told first, while the link entry still names it and the node still
        // exists.
        if (simTrafficRoadSegment* segment = m_LinkPavements[size_t(link)])
            segment->RemoveCarpet(this, node);
        RemoveLinkAt(size_t(link));
    }
    // Neighbour lists hold plain pointers, so the node is struck from them, repeated entries
    // included, before it is freed below.
    for (auto& other : m_Nodes)
        other->m_Neighbours.erase(std::remove(other->m_Neighbours.begin(), other->m_Neighbours.end(), node),
                                  other->m_Neighbours.end());
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (m_Nodes[i].get() == node)
        {
            EraseAt(m_Nodes, i);
            return;
        }
}

// The result lies in 0 to count - 1. A count of zero gives 0 without using up a random number, so
// callers must rule out an empty list before indexing with it.
uint32_t sayCarpet::Draw(uint32_t count)
{
    return count == 0 ? 0 : uint32_t(m_Random->Next()) % count;
}

// Makes a single draw: an object that already has sons counts as taken and gives null, even if
// another object of the node is free. Callers then send the walker on to a neighbour.
sgNode* sayCarpet::DrawFreeObject(const sayCarpetNode* node)
{
    if (node == nullptr || node->m_Objects.empty())
        return nullptr;
    sgNode* object = node->m_Objects[Draw(uint32_t(node->m_Objects.size()))];
    return object != nullptr && object->GetNbSons() == 0 ? object : nullptr;
}

sayCarpetNode* sayCarpet::DrawNeighbour(const sayCarpetNode* node, const sayCarpetNode* except)
{
    if (node == nullptr)
        return nullptr;
    // The k-th neighbour other than the one left out, counted without a list of them.
    uint32_t count = 0;
    for (const sayCarpetNode* neighbour : node->m_Neighbours)
        if (neighbour != except)
            ++count;
    if (count == 0)
        return nullptr;
    // With neighbours A, B, C and B left out, count is 2. For k = 1, A lowers k to 0, B is skipped
    // without touching k, and C is returned.
    uint32_t k = Draw(count);
    for (sayCarpetNode* neighbour : node->m_Neighbours)
        if (neighbour != except && k-- == 0)
            return neighbour;
    return nullptr;
}

void sayCarpet::SpawnWalkers(simTrafficGfxBank* bank, float ratio)
{
    if (bank == nullptr || m_Nodes.empty() || !(ratio > 0.0f))
        return;
    // Ten nodes at a ratio of 0.25 give 2 attempts; at 0.05 they give none, as the fraction is cut
    // off.
    const uint32_t n = uint32_t(m_Nodes.size());
    // The ratio is a file value: at most one walker a node.
    const uint32_t attempts = uint32_t(std::min(ratio, 1.0f) * float(n));
    for (uint32_t i = 0; i < attempts; ++i)
    {
        const uint32_t first = Draw(n);
        uint32_t j = first;
        bool found = false;
        // Probes onward from a random node, wrapping round, until one has a neighbour. If a full
        // turn finds none, no later attempt could either, so the whole spawn ends.
        for (uint32_t step = 0; step < n && !found; ++step)
        {
            j = (first + step) % n;
            found = !m_Nodes[j]->m_Neighbours.empty();
        }
        if (!found || m_LinkNodes.empty())
            return;
        // Adding the attempt number spreads the choice over the links: attempt 2 at node 5 with 3
        // links takes link 7 % 3 = 1. The link supplies only the kind of pedestrian; the walker
        // still starts at node j.
        const size_t k = (size_t(i) + j) % m_LinkNodes.size();
        simTrafficRoadSegment* segment = m_LinkPavements[k];
        const TrafficObjectId code =
            segment != nullptr ? segment->ChooseWeightedPedestrian(*bank, m_LinkSides[k]) : TRAFFIC_NONE;
        // The attempt is lost, not repeated, so fewer walkers than attempts may appear.
        if (code == TRAFFIC_NONE)
            continue;
        AddWalker(m_Nodes[j].get(), code);
    }
}

void sayCarpet::AddWalker(sayCarpetNode* node, TrafficObjectId code)
{
    if (node == nullptr)
        return;
    auto walker = std::make_unique<sayCarpetWalker>();
    walker->m_Code = code;
    InitWalker(*walker, node);
    m_Walkers.push_back(std::move(walker));
}

// The pointer is only compared with the carpet's own nodes, so an unknown one is refused without
// being read. The inner call passes a typed node and therefore picks the other overload.
bool sayCarpet::AddWalker(const void* node, TrafficObjectId id)
{
    for (auto& owned : m_Nodes)
        if (owned.get() == node)
        {
            AddWalker(owned.get(), id);
            return true;
        }
    return false;
}

// The cast is unchecked: a pointer that is not null must be a sayCarpetNode. Null gives the
// origin.
P3f sayCarpet::GetLinkPosition(const void* node) const
{
    return node != nullptr ? static_cast<const sayCarpetNode*>(node)->m_Position : P3f(0.0f, 0.0f, 0.0f);
}

// Prefers a free object at the node itself, then a neighbour, with either an object there or a
// further node as the follow-up. With neither, start and end coincide, the length is zero and the
// next Update finishes the walker at once.
void sayCarpet::InitWalker(sayCarpetWalker& walker, sayCarpetNode* node)
{
    walker.m_From = node;
    walker.m_To = nullptr;
    walker.m_Next = nullptr;
    walker.m_Target = nullptr;
    walker.m_Distance = 0.0f;
    // The start is the node itself: the segment's end carries the offset to the side of the path.
    walker.m_Start = node->m_Position;
    walker.m_End = node->m_Position;
    walker.m_Position = node->m_Position;
    if (!node->m_Objects.empty())
    {
        sgNode* object = node->m_Objects[Draw(uint32_t(node->m_Objects.size()))];
        if (object != nullptr && object->GetNbSons() == 0)
        {
            walker.m_Target = object;
            walker.m_End = object->GetWorldPosition();
        }
    }
    if (walker.m_Target == nullptr)
    {
        walker.m_To = DrawNeighbour(node, nullptr);
        if (walker.m_To != nullptr)
        {
            walker.m_End = walker.m_To->m_Position;
            walker.m_Target = DrawFreeObject(walker.m_To);
            if (walker.m_Target == nullptr)
                walker.m_Next = DrawNeighbour(walker.m_To, walker.m_From);
        }
    }
    ComputeSegment(walker);
}

// Moves the segment's end sideways from the node so that walkers cut the corner evenly. Arriving
// along (1, 0) and leaving along (0, 1), the perpendiculars are (0, 1) and (-1, 0); the end lies
// SIDE_OFFSET from the node towards (-0.71, 0.71). Perpendiculars that cancel leave the end on the
// node. Without m_To the walker heads straight for its object, with no offset.
void sayCarpet::ComputeSegment(sayCarpetWalker& walker) const
{
    if (walker.m_To != nullptr)
    {
        const P3f base = walker.m_To->m_Position;
        const P3f first = Perpendicular(base - walker.m_Start);
        P3f second = first;
        if (walker.m_Next != nullptr)
            second = Perpendicular(walker.m_Next->m_Position - base);
        else if (walker.m_Target != nullptr)
            second = Perpendicular(walker.m_Target->GetWorldPosition() - base);
        const P3f mean = Horizontal(first + second);
        walker.m_End = base + mean * SIDE_OFFSET;
    }
    else if (walker.m_Target != nullptr)
        walker.m_End = walker.m_Target->GetWorldPosition();
    walker.m_Vector = walker.m_End - walker.m_Start;
    walker.m_Length = walker.m_Vector.Length();
}

// Called when a segment is done. Moves on to the next node, or from the node to the object chosen
// there; false means the path ends, either at an object or at a node with no follow-up.
bool sayCarpet::Advance(sayCarpetWalker& walker)
{
    if (walker.m_To == nullptr)
        return false;
    if (walker.m_Next != nullptr)
    {
        walker.m_From = walker.m_To;
        walker.m_To = walker.m_Next;
        walker.m_Next = nullptr;
        walker.m_Target = DrawFreeObject(walker.m_To);
        // The node just left is excluded, so a walker does not turn back; at a dead end m_Next
        // stays null and the walk finishes there.
        if (walker.m_Target == nullptr)
            walker.m_Next = DrawNeighbour(walker.m_To, walker.m_From);
        // The old end, side offset included, becomes the new start, so the walker does not jump at
        // the corner.
        walker.m_Start = walker.m_End;
        walker.m_End = walker.m_To->m_Position;
        walker.m_Distance = 0.0f;
        ComputeSegment(walker);
        return true;
    }
    if (walker.m_Target != nullptr)
    {
        walker.m_From = walker.m_To;
        // Clearing m_To makes ComputeSegment aim at the object, and makes the next Advance report
        // the end of the path.
        walker.m_To = nullptr;
        walker.m_Start = walker.m_End;
        walker.m_End = walker.m_Target->GetWorldPosition();
        walker.m_Distance = 0.0f;
        ComputeSegment(walker);
        return true;
    }
    return false;
}

bool sayCarpet::MustWait(const sayCarpetWalker& walker) const
{
    for (const auto& other : m_Walkers)
    {
        if (other.get() == &walker || other->m_From != walker.m_From)
            continue;
        // The null tests keep two walkers from matching merely because both lack a node or both
        // lack an object.
        const bool sameWay = (walker.m_To != nullptr && other->m_To == walker.m_To) ||
                             (walker.m_Target != nullptr && other->m_Target == walker.m_Target);
        const float ahead = other->m_Distance - walker.m_Distance;
        // The comparison with zero is strict: two walkers at the same distance do not hold each
        // other up, which would stop both for good.
        if (sameWay && ahead > 0.0f && ahead < WAIT_GAP)
            return true;
    }
    return false;
}

void sayCarpet::Draw(simTrafficGfxBank* bank, const sayCarpetWalker& walker, float opacity) const
{
    if (bank == nullptr || walker.m_Code == TRAFFIC_NONE)
        return;
    P3f d(walker.m_Vector.x, walker.m_Vector.y, 0.0f);
    const float length = d.Length();
    d = length > 0.0f ? d * (1.0f / length) : P3f(1.0f, 0.0f, 0.0f);
    qmMatrix transform(true);
    // The model's y axis points against the walk and its x axis to the left: walking along (1, 0)
    // gives x = (0, 1) and y = (-1, 0). The slope is dropped, so walkers stay upright.
    transform.SetAxes(P3f(-d.y, d.x, 0.0f), -d, P3f(0.0f, 0.0f, 1.0f), walker.m_Position + P3f(0.0f, 0.0f, 10.0f));
    bank->AddPedestrian(walker.m_Code, transform, opacity, 0);
}

void sayCarpet::Update(float step, simTrafficGfxBank* bank)
{
    // In order: a walker waits behind one that has already moved this step.
    for (size_t i = 0; i < m_Walkers.size();)
    {
        sayCarpetWalker& walker = *m_Walkers[i];
        const float speed = MustWait(walker) ? 0.0f : WALK_SPEED;
        walker.m_Distance += speed * step;
        // A segment without length is done at once.
        const float fraction = walker.m_Length > 0.0f ? walker.m_Distance / walker.m_Length : 2.0f;
        // After a successful Advance the code falls through and places the walker at the start of
        // its new segment; any overshoot is dropped.
        if (fraction > 1.0f && !Advance(walker))
        {
            walker.m_Position = walker.m_End;
            // A target still set here is the object just reached, since Advance would have gone on
            // to one beyond a node.
            if (walker.m_Target != nullptr)
                TryStartAtObject(walker.m_Target, int32_t(walker.m_Code), true);
            const int32_t link = FindLink(walker.m_To);
            if (link >= 0 && m_LinkPavements[size_t(link)] != nullptr)
            {
                // The pedestrian is handed over before the erase, which destroys the walker that
                // the reference names.
                m_LinkPavements[size_t(link)]->AddPedestrianAt(walker.m_Code, walker.m_To->m_Position,
                                                               m_LinkSides[size_t(link)]);
                EraseAt(m_Walkers, i);
            }
            else
            {
                // Walkers that no pavement takes over fade out. The walker and its timer are
                // pushed together because both lists share one index.
                m_Leaving.push_back(std::move(m_Walkers[i]));
                m_LeavingTimers.push_back(LEAVE_TIME);
                EraseAt(m_Walkers, i);
            }
            continue;
        }
        const float along = walker.m_Length > 0.0f ? walker.m_Distance / walker.m_Length : 0.0f;
        walker.m_Position = walker.m_Start + walker.m_Vector * along;
        Draw(bank, walker, 1.0f);
        ++i;
    }
    for (size_t i = 0; i < m_Leaving.size();)
    {
        m_LeavingTimers[i] -= step;
        if (m_LeavingTimers[i] < 0.0f)
        {
            EraseAt(m_Leaving, i);
            EraseAt(m_LeavingTimers, i);
            continue;
        }
        // The remaining time doubles as the opacity: a timer of 0.3 after a step of 0.1 draws at
        // 0.2.
        Draw(bank, *m_Leaving[i], m_LeavingTimers[i]);
        ++i;
    }
}

void sayCarpet::ReleaseLinks()
{
    // Tries the linked nodes on each segment until one removal succeeds; the break ends only the
    // search for that segment. The lists are cleared afterwards, as both loops read them.
    for (simTrafficRoadSegment* segment : m_LinkPavements)
        if (segment != nullptr)
            for (sayCarpetNode* node : m_LinkNodes)
                if (segment->RemoveCarpet(this, node))
                    break;
    m_LinkNodes.clear();
    m_LinkPavements.clear();
    m_LinkSides.clear();
}

// Drops the first link to this segment without calling back into it. The node stays, and a walker
// ending there fades out unless another link takes it.
void sayCarpet::RemovePavementLink(simTrafficRoadSegment* segment)
{
    for (size_t k = 0; k < m_LinkPavements.size(); ++k)
        if (m_LinkPavements[k] == segment)
        {
            RemoveLinkAt(k);
            return;
        }
}
