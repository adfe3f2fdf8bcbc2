// plTreeRootOp: reading and checking the operation that adds a prototype to a section of a construction-tree list.
#include "plTreeRootOp.h"

#include "plImportOp.h"
#include "qkINI.h"

void plTreeRootOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_IniSection = ReadText(ini, section, "Section", "");
    m_AddPrototype = ReadText(ini, section, "AddPrototype", "");
}

int32_t plTreeRootOp::Check()
{
    return CheckTarget();
}

int32_t plTreeRootOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return NotYetApplied("plTreeRootOp::Apply");
}
