// motActorMotion: reading a motion from its file.
#include "motActorMotion.h"

#include "qkFile.h"
#include "qkPath.h"
#include "qkReportError.h"

bool motActorMotion::Load(const qkString& path)
{
    qkFile file;
    if (!file.Open(path.c_str(), "rb"))
    {
        qkREPORT(qkERR_ASSERT, "motion file<%s> not found", path.c_str());
        return false;
    }
    file.Close();
    qkGetFileTitle(m_Name, path);
    m_Length = 0;
    return true;
}
