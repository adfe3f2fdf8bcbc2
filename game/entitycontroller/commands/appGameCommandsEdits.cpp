// appGameCommandsEdits: the world edits that travel whole as one game command: the carpet field, the housing block.
#include "appGameCommandsManager.h"

#include "entPosing.h"
#include "entWorldEdit.h"
#include "entWorldEditRecords.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"

#include <cmath>

namespace {

// This machine's price of an edit, the one sent logged when it differs; the sent one without a placement object.
float OwnPrice(const char* edit, int32_t player, float sent, float own)
{
    if (own != sent)
        qkREPORT(wdMSG_INFO, "%s for player %d was sent at %.0f; it costs %.0f", edit, player, double(sent),
                 double(own));
    return own;
}

} // namespace

bool appGameCommandsManager::LayCarpetField(const entCarpetFieldRecord& record)
{
    if (Records(CMD_CARPET_FIELD))
    {
        entCarpetFieldRecord copy = record;
        copy.Serialize(m_Stream);
        Send();
        return false;
    }
    return LayCarpetFieldNow(record);
}

bool appGameCommandsManager::BuildHousingBlock(const entHousingBlockRecord& record)
{
    if (Records(CMD_HOUSING_BLOCK))
    {
        entHousingBlockRecord copy = record;
        copy.Serialize(m_Stream);
        Send();
        return false;
    }
    return BuildHousingBlockNow(record);
}

bool appGameCommandsManager::LayCarpetFieldNow(const entCarpetFieldRecord& r)
{
    const entPosing* posing = entPosing::Get();
    float cost = r.m_Cost;
    if (posing != nullptr && std::isfinite(cost) && cost >= 0.0f)
        cost = OwnPrice("A carpet field", r.m_Player, r.m_Cost,
                        posing->PriceCarpetField(entPosing::FindPrototypeByIndex(r.m_PrototypeIndex), r.m_Polygon));
    return entWorldEdit::LayCarpet(r.m_Player, r.m_Polygon, r.m_Height, r.m_Motif, r.m_PrototypeIndex, r.m_Rotation,
                                   r.m_RemoveInside != 0, cost, r.m_CarpetId);
}

bool appGameCommandsManager::BuildHousingBlockNow(const entHousingBlockRecord& r)
{
    const entPosing* posing = entPosing::Get();
    const proPrototype* prototype = entPosing::FindPrototypeByIndex(r.m_PrototypeIndex);
    float cost = r.m_Cost;
    if (posing != nullptr && prototype != nullptr && std::isfinite(cost) && cost >= 0.0f)
        cost = OwnPrice("A housing block", r.m_Player, r.m_Cost,
                        posing->PriceHousingBlock(*prototype, r.m_Houses.size(), r.m_Roads));
    return entWorldEdit::BuildHousingBlock(r.m_Player, r.m_PrototypeIndex, r.m_Roads, r.m_RoadType, r.m_Houses,
                                           r.m_Block, cost);
}
