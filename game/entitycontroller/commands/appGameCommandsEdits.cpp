// appGameCommandsEdits: the world edits as game command 13: sent while recording, else run here.
#include "appGameCommandsManager.h"

#include "entWorldEditCommand.h"
#include "entWorldEditRecords.h"

namespace {

// Both overloads bring a caller's record into the one edit form, so a sent edit and one run here
// start from the same fields. The record keeps m_RemoveInside as a number; any nonzero value
// counts as true.
entWorldEditCommand FromRecord(const entCarpetFieldRecord& r)
{
    return entWorldEditCommand::LayCarpet(r.m_Player, r.m_Polygon, r.m_Height, r.m_Motif, r.m_PrototypeIndex,
                                          r.m_Rotation, r.m_RemoveInside != 0, r.m_Cost, r.m_CarpetId);
}

entWorldEditCommand FromRecord(const entHousingBlockRecord& r)
{
    return entWorldEditCommand::BuildHousingBlock(r.m_Player, r.m_PrototypeIndex, r.m_Roads, r.m_RoadType, r.m_Houses,
                                                  r.m_Block, r.m_Cost);
}

} // namespace

bool appGameCommandsManager::WorldEdit(const entWorldEditCommand& edit)
{
    // When sent, the result only says that the record went to the callback; m_LastEditMade changes
    // on a local run alone.
    if (Records(CMD_WORLD_EDIT))
    {
        entWorldEditCommand copy = edit;
        copy.Serialize(m_Stream);
        return Send();
    }
    m_LastEditMade = edit.Run();
    return m_LastEditMade;
}

bool appGameCommandsManager::LayCarpetField(const entCarpetFieldRecord& record)
{
    // Tests recording without calling Records, because WorldEdit starts the record itself. A sent
    // edit gives false: nothing is laid yet.
    if (m_Recording != 0 && m_Send != nullptr)
    {
        WorldEdit(FromRecord(record));
        return false;
    }
    return LayCarpetFieldNow(record);
}

bool appGameCommandsManager::BuildHousingBlock(const entHousingBlockRecord& record)
{
    if (m_Recording != 0 && m_Send != nullptr)
    {
        WorldEdit(FromRecord(record));
        return false;
    }
    return BuildHousingBlockNow(record);
}

// Runs whatever the recording state, and leaves m_LastEditMade as it was.
bool appGameCommandsManager::LayCarpetFieldNow(const entCarpetFieldRecord& record)
{
    return FromRecord(record).Run();
}

bool appGameCommandsManager::BuildHousingBlockNow(const entHousingBlockRecord& record)
{
    return FromRecord(record).Run();
}
