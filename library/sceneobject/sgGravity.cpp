// sgGravity: the gravity node's force, its file and its direction.
#include "sgGravity.h"

#include "qkFile.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "sysGravityForce.h"

#include <cmath>

namespace {

// The length the force's direction is given.
constexpr float DIRECTION_LENGTH = 1.6f;

} // namespace

sgGravity::sgGravity(bool makeForce)
{
    if (makeForce)
        SetForce(qkNEW(s_MemCategory, sysGravityForce));
}

sgGravity::sgGravity(const qkString& fileName)
{
    Load(fileName);
}

sysGravityForce* sgGravity::MakeForce() const
{
    return qkNEW(s_MemCategory, sysGravityForce);
}

bool sgGravity::Load(const qkString& fileName)
{
    return LoadForce(fileName, "failed to open file <%s>");
}

// A file shorter than its layout leaves what it lacks as it was (the defaults of a new force) and is reported:
// the caller learns that the force is not the file's.
bool sgGravity::LoadForce(const qkString& fileName, const char* failure)
{
    qkFile file;
    if (!file.Open(fileName.c_str(), "rb"))
    {
        qkREPORT(qkERR_FAILED, failure, fileName.c_str());
        return false;
    }
    if (GetForce() == nullptr)
        SetForce(MakeForce());
    file.SetMode(qkSTREAM_MODE_READ);
    const bool whole = GetForce()->Serialize(file);
    file.Close();
    if (!whole)
        qkREPORT(qkERR_CORRUPT_DATA, "%s: the force file <%s> is shorter than its layout", GetClassName(),
                 fileName.c_str());
    return whole;
}

void sgGravity::UpdateForce()
{
    // A node that has not moved keeps its force as it is (the owner may have set it by hand).
    if (!IsWorldDirty())
        return;
    if (const sgNode* father = GetFather())
        UpdateWorldMatrix(father->GetWorldMatrix());
    else
        UpdateWorldMatrixFrom(nullptr);
    sysGravityForce* force = GetForce();
    if (force == nullptr)
        return;
    // The local z axis through the rotation part of the world matrix (row vectors: the third row).
    const P3f axis = GetCachedWorldMatrix().GetAxisZ();
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (length > 0.0f)
        force->m_Direction = axis * (DIRECTION_LENGTH / length);
}
