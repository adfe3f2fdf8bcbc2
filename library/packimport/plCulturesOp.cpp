// plCulturesOp: reading and checking the operation that adds a word to a culture list.
#include "plCulturesOp.h"

#include "plImportOp.h"
#include "qkINI.h"

void plCulturesOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_IniSection = ReadText(ini, section, "Section", "");
    m_Field = ReadText(ini, section, "Field", "");
    m_AddPrototype = ReadText(ini, section, "AddPrototype", "");
}

int32_t plCulturesOp::Check()
{
    return CheckTarget();
}

int32_t plCulturesOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return NotYetApplied("plCulturesOp::Apply");
}
