// sayCarpet: a ground-carpet site: the carpet's walk network, its walkers and its links to the pavements.
#pragma once

#include "qkVector.h"
#include "saySayneteSite.h"
#include "simTrafficCarpetSite.h"

#include <cstdint>
#include <memory>

class qkRandom;
class sayCarpetNode;
class sayCarpetWalker;
class simTrafficGfxBank;
class simTrafficRoadSegment;

// Built for a ground carpet in view of a close camera. Walkers stroll from node to node along the network,
// keeping 50 units to one side of the path, wait behind one another, start a saynete at a free object of the
// carpet, and leave: to the pavement at a link node, or fading out where they stopped. Pedestrians of the
// pavements enter at the link nodes. Every draw comes from the cosmetic stream; nothing here is simulation state.
class sayCarpet : public saySayneteSite, public simTrafficCarpetSite
{
public:
    static constexpr float WALK_SPEED = 200.0f;
    static constexpr float WAIT_GAP = 300.0f;
    static constexpr float SIDE_OFFSET = 50.0f;
    static constexpr float LEAVE_TIME = 1.0f;

    explicit sayCarpet(const void* carpet);
    ~sayCarpet() override;

    // Appends a node; the site owns it.
    sayCarpetNode* AddNode(const P3f& position);
    // Makes the node a link to the side of the segment's pavements that it was registered on.
    void AddLink(sayCarpetNode* node, simTrafficRoadSegment* segment, int32_t side);
    // Removes the node: from the links (its registration withdrawn from the pavement) and from the nodes.
    void RemoveNode(sayCarpetNode* node);

    // (ratio × nodes) walkers, each from a random node that has a neighbour, coded by a link's pavement side.
    void SpawnWalkers(simTrafficGfxBank* bank, float ratio);
    // A walker of the code at the node.
    void AddWalker(sayCarpetNode* node, TrafficObjectId code);
    // Moves, hands over and draws the walkers by the step (seconds).
    void Update(float step, simTrafficGfxBank* bank);
    // Withdraws every link from its pavement.
    void ReleaseLinks();

    // The pavements' view of the site.
    P3f GetLinkPosition(const void* node) const override;
    bool AddWalker(const void* node, TrafficObjectId id) override;
    void RemovePavementLink(simTrafficRoadSegment* segment) override;

    void SetRandom(qkRandom& random) { m_Random = &random; }
    const void* GetCarpet() const { return m_Carpet; }
    uint32_t GetNodeCount() const { return uint32_t(m_Nodes.size()); }
    sayCarpetNode& GetNode(uint32_t index) const { return *m_Nodes[index]; }
    uint32_t GetWalkerCount() const { return uint32_t(m_Walkers.size()); }
    sayCarpetWalker& GetWalker(uint32_t index) const { return *m_Walkers[index]; }
    uint32_t GetLeavingCount() const { return uint32_t(m_Leaving.size()); }
    float GetLeavingTimer(uint32_t index) const { return m_LeavingTimers[index]; }
    uint32_t GetLinkCount() const { return uint32_t(m_LinkNodes.size()); }
    sayCarpetNode* GetLinkNode(uint32_t index) const { return m_LinkNodes[index]; }
    simTrafficRoadSegment* GetLinkPavement(uint32_t index) const { return m_LinkPavements[index]; }
    int32_t GetLinkSide(uint32_t index) const { return m_LinkSides[index]; }
    // The link index of a node, -1 for a node that is no link.
    int32_t FindLink(const sayCarpetNode* node) const;

private:
    void InitWalker(sayCarpetWalker& walker, sayCarpetNode* node);
    void ComputeSegment(sayCarpetWalker& walker) const;
    bool Advance(sayCarpetWalker& walker);
    bool MustWait(const sayCarpetWalker& walker) const;
    void Draw(simTrafficGfxBank* bank, const sayCarpetWalker& walker, float opacity) const;
    // A free object of the node drawn at random (none when the drawn one is occupied), and a random neighbour
    // other than the node given.
    sgNode* DrawFreeObject(const sayCarpetNode* node);
    sayCarpetNode* DrawNeighbour(const sayCarpetNode* node, const sayCarpetNode* except);
    uint32_t Draw(uint32_t count);
    void RemoveLinkAt(size_t index);

    const void* m_Carpet = nullptr;
    qkVector<std::unique_ptr<sayCarpetNode>> m_Nodes;
    qkVector<std::unique_ptr<sayCarpetWalker>> m_Walkers;
    qkVector<std::unique_ptr<sayCarpetWalker>> m_Leaving;
    qkVector<float> m_LeavingTimers;
    qkVector<sayCarpetNode*> m_LinkNodes;
    qkVector<simTrafficRoadSegment*> m_LinkPavements;
    qkVector<int32_t> m_LinkSides;
    qkRandom* m_Random;
};
