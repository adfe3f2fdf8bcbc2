// plCustomGraphicsOp: reading and checking the operation that merges customization records of the pack into the
// custom-graphics file.
#include "plCustomGraphicsOp.h"

#include "plImportOp.h"
#include "plTargetPath.h"
#include "qkINI.h"

void plCustomGraphicsOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
    m_Elements.clear();
    ini.GetStringList(section.c_str(), "Elements", m_Elements);
}

int32_t plCustomGraphicsOp::Check()
{
    // The record files are read inside the pack: each must name a file below the pack's folder.
    for (const qkString& element : m_Elements)
        if (!plTargetPath::IsInsideName(element, false))
        {
            SetCurrentFile(element);
            return plResult_CorruptedPack;
        }
    return CheckTarget();
}

int32_t plCustomGraphicsOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return NotYetApplied("plCustomGraphicsOp::Apply");
}
