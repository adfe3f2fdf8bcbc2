// sgSuperSpray: the spray node's system.
#include "sgSuperSpray.h"

#include "qkMem.h"
#include "sysSuperSprayMdl.h"

sgSuperSpray::sgSuperSpray(const qkString& fileName)
{
    // Virtual calls already resolve to sgSuperSpray here, so CreateSystem means the override
    // below.
    Load(fileName);
}

sysSystemMdl* sgSuperSpray::CreateSystem() const
{
    return qkNEW(s_MemCategory, sysSuperSprayMdl);
}
