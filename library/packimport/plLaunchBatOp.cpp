// plLaunchBatOp: reading and checking the operation that runs a batch file that lies in the data folder.
#include "plLaunchBatOp.h"

#include "plImportOp.h"
#include "plTargetPath.h"
#include "qkINI.h"

#include <sys/stat.h>

void plLaunchBatOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
}

int32_t plLaunchBatOp::Check()
{
    const int32_t result = ConfineTarget(nullptr, false, m_Target);
    if (result != plResult_Success)
        return result;
    // The batch file need not be there yet: a copy before it in the same pack may bring it.
    struct stat info;
    if (stat(m_Target.c_str(), &info) == 0)
        SetCurrentFile(m_Target);
    return plResult_Success;
}

int32_t plLaunchBatOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    return NotYetApplied("plLaunchBatOp::Apply");
}
