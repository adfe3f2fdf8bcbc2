// sgWind: the wind node's force, its file and its place.
#include "sgWind.h"

#include "qkMem.h"
#include "sysWindForce.h"

sgWind::sgWind(bool makeForce) : sgGravity(false)
{
    if (makeForce)
        SetForce(MakeForce());
}

sgWind::sgWind(const qkString& fileName) : sgGravity(false)
{
    Load(fileName);
}

sysGravityForce* sgWind::MakeForce() const
{
    return qkNEW(s_MemCategory, sysWindForce);
}

bool sgWind::Load(const qkString& fileName)
{
    // The message is the one the wind has always logged.
    return LoadForce(fileName, "file to open file <%s>");
}

void sgWind::UpdateForce()
{
    if (!IsWorldDirty())
        return;
    sgGravity::UpdateForce();
    if (sysGravityForce* force = GetForce())
        static_cast<sysWindForce*>(force)->m_Origin = GetCachedWorldMatrix().GetTranslation();
}
