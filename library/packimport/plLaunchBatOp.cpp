// plLaunchBatOp: the operation that would run a batch file of the data folder, which this system refuses.
#include "plLaunchBatOp.h"

#include "plImportOp.h"
#include "qkINI.h"
#include "qkReportError.h"

void plLaunchBatOp::Read(int32_t kind, const qkString& section, qkINI& ini)
{
    plImportOperation::Read(kind, section, ini);
}

int32_t plLaunchBatOp::Check()
{
    // A pack's batch file is command text for another system's shell: running it here would let a stranger's
    // pack do anything. The pack is refused before anything is written, naming the file.
    const int32_t result = ConfineTarget(nullptr, false, m_Target);
    if (result != plResult_Success)
        return result;
    return Refuse();
}

int32_t plLaunchBatOp::Apply(const qkString& packFolder)
{
    (void)packFolder;
    const int32_t result = ConfineTarget(nullptr, false, m_Target);
    if (result != plResult_Success)
        return result;
    return Refuse();
}

int32_t plLaunchBatOp::Refuse()
{
    qkREPORT(qkERR_FAILED, "plLaunchBatOp: [%s] the batch file <%s> is never run; the pack is refused",
             m_Section.c_str(), m_Target.c_str());
    SetCurrentFile(m_Target);
    return plResult_CantLaunchBat;
}
