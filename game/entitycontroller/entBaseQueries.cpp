// entBaseQueries: the entity's queries of its graphic object, its prototype's records and its citizens.
#include "entBase.h"

#include "entDummyRecord.h"
#include "entFootprintRect.h"
#include "proPrototype.h"
#include "qmOverlayDraw.h"
#include "simCulture.h"
#include "simTransmitterCulture.h"

#include <cmath>

// Answers questions about an entity from its graphic object, prototype, activity and job records,
// and draws its debug view. Where a graphic, prototype or record is missing, the lookups, culture
// values and citizen count fall back to null or 0. Positions and addresses travel as an
// entRoadLink, whose segment tells whether there is a road behind them. The drawing methods only
// read the entity, while SetNodeVisible and ResetAttachedNodes change the scene graph.
sgNode* entBase::FindGraphicNode(const char* name) const
{
    sgNode* graphic = GetGraphic();
    return graphic != nullptr && name != nullptr ? graphic->FindNode(name) : nullptr;
}

void entBase::GetFootprintSize(float out[2]) const
{
    // Elements 0 and 1 are x and y of one corner, 3 and 4 those of the opposite one. The absolute
    // value makes their order irrelevant: x from -200 to 300 gives 500 either way.
    const float* box = GetBoundingBox();
    out[0] = std::fabs(box[3] - box[0]);
    out[1] = std::fabs(box[4] - box[1]);
}

float entBase::GetCultureRadius() const
{
    const proPrototype* prototype = GetPrototype();
    return prototype != nullptr && prototype->m_TransmitterCulture != nullptr
               ? prototype->m_TransmitterCulture->m_Radius
               : 0.0f;
}

float entBase::GetCultureIntensity() const
{
    const proPrototype* prototype = GetPrototype();
    return prototype != nullptr && prototype->m_TransmitterCulture != nullptr
               ? prototype->m_TransmitterCulture->m_Intensity
               : 0.0f;
}

uint32_t entBase::CountCitizensOfCulture(int32_t culture) const
{
    // Only cultures 0 to 5 reach the records; any other number counts nobody.
    if (culture < 0 || culture > 5)
        return 0;
    uint32_t count = 0;
    if (const simActivityComponent* activity = GetActivityRecord())
        count += uint32_t(activity->GetCustomers(culture).size());
    if (const simJobComponent* job = GetJobRecord())
    {
        // The job's count is signed. A negative one must count as none, since -1 cast to unsigned
        // would add 4294967295.
        const int32_t workers = job->GetWorkersOfCultureCount(culture);
        count += workers > 0 ? uint32_t(workers) : 0u;
    }
    return count;
}

void entBase::SetNodeVisible(sgNode* node, bool visible)
{
    if (node == nullptr)
        return;
    // Only graphic nodes are switched, but the walk goes on through the sons of every node, so
    // graphics below a grouping node are reached too.
    if (node->GetType() == sgNode::Type_Graphic)
    {
        if (visible)
            node->Show();
        else
            node->Hide();
    }
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        SetNodeVisible(node->GetSon(i), visible);
}

void entBase::GetPositionRecord(entRoadLink& out) const
{
    out = entRoadLink();
    out.SetSegment(nullptr);
    out.SetAccessPoint(GetPosition());
}

bool entBase::HasAddress() const
{
    entRoadLink address;
    GetAddressRecord(address);
    return address.GetSegment() != nullptr;
}

void entBase::DrawFootprint() const
{
    P3f corners[4];
    GetFootprint(corners, 0.0f, 0.0f);
    entFootprintRect rect;
    rect.InitFromQuad(corners, 0.0f);
    // The colour bytes 255, 255, 0, 255 in memory order.
    rect.DebugDraw(0xFF00FFFFu, 100.0f);
}

void entBase::DrawRecordInfo() const
{
    if (const entDummyRecord* dummies = GetDummyRecord())
    {
        const qmMatrix world = GetWorldMatrix();
        dummies->DrawInfo(world.GetElements());
    }
}

void entBase::ResetAttachedNodes()
{
    for (sgNode* node : m_AttachedNodes)
        while (node != nullptr && node->GetNbSons() != 0)
        {
            // Sons are taken from the end until none is left. Where SetFather refuses, the node
            // drops the son itself, because the loop ends only once the list has shrunk to
            // nothing.
            sgNode* son = node->GetSon(node->GetNbSons() - 1);
            if (!son->SetFather(nullptr))
                node->RemoveSon(son);
        }
}

void entBase::DrawDebugText() const
{
    qkVector<qkString> lines;
    GetDebugLines(lines);
    if (!lines.empty())
    {
        // The frame is drawn one pixel larger than the bar, centred on the offset: 298 x 158 inside makes the
        // 300 x 160 frame whose corner lies at (-150, -100).
        const P3f position = GetPosition();
        qmDrawBarAtWorldPoint(position, P2f(0.0f, -99.0f), 0x80000000u, 0.0f, 298.0f, 158.0f, 0);
        for (size_t i = 0; i < lines.size(); ++i)
            qmDrawTextAtWorldPoint(position, P2f(-140.0f, -90.0f + 12.0f * static_cast<float>(i)), lines[i].c_str(),
                                   0xFFFFFFFFu);
    }
    DrawRecordInfo();
}
