// plLargeBuildingsOp: reading and checking the operation that adds buildings to the large-buildings list.
#include "plLargeBuildingsOp.h"

#include "plImportOp.h"
#include "qkINI.h"

void plLargeBuildingsOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_Elements.clear();
    ini.GetStringList(section.c_str(), "Elements", m_Elements);
    for (qkString& element : m_Elements)
        element.MakeLower();
}

int32_t plLargeBuildingsOp::Check()
{
    return CheckTarget();
}

int32_t plLargeBuildingsOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return NotYetApplied("plLargeBuildingsOp::Apply");
}
