// qgCameraMdl: the numbers that define a view: eye, target, up, roll, field of view, depth range, orthographic.
#include "qgCameraMdl.h"

#include "qgCameraProperties.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <cmath>

namespace {

// Checked against the manager's registered sets before use, because it can outlive the set it
// points to.
qpPropertySet<qgCameraMdl>* s_CameraMdlProperties = nullptr;

constexpr float s_RadiansToDegrees = 57.29578f;
constexpr float s_DegreesToRadians = 0.017453292f;

// The fields of a record in the order they are stored, read into a copy so that a broken record changes
// nothing of the model it was meant for.
bool TransferFields(qgCameraMdl& m, qkStreamIO& stream, uint32_t version)
{
    // One order serves reading and writing, so moving a line changes the stored format. After the
    // first failure the remaining transfers are skipped.
    bool whole = m.m_Name.Serialize(stream);
    // Twelve bytes are the three floats of a point, moved as one block.
    whole = whole && stream.Serialize(&m.m_Eye, 12, 1) == 1;
    whole = whole && stream.Serialize(&m.m_Target, 12, 1) == 1;
    whole = whole && stream.Serialize(&m.m_Up, 12, 1) == 1;
    whole = whole && m.m_View.Serialize(stream);
    whole = whole && m.m_Projection.Serialize(stream);
    whole = whole && stream.Serialize(&m.m_Fov, 4, 1) == 1;
    whole = whole && stream.Serialize(&m.m_Aspect, 4, 1) == 1;
    whole = whole && stream.Serialize(&m.m_Near, 4, 1) == 1;
    whole = whole && stream.Serialize(&m.m_Far, 4, 1) == 1;
    // Version 100 ends before the roll, 101 adds it, and 102 adds the orthographic flag and
    // distance.
    if (version > 100)
        whole = whole && stream.Serialize(&m.m_Roll, 4, 1) == 1;
    if (version > 101)
    {
        // The flag is stored as one byte, whatever the size of bool; on reading, any value but 0
        // means true.
        uint8_t ortho = m.m_Ortho ? 1 : 0;
        whole = whole && stream.Serialize(&ortho, 1, 1) == 1;
        m.m_Ortho = ortho != 0;
        whole = whole && stream.Serialize(&m.m_OrthoDistance, 4, 1) == 1;
    }
    return whole;
}

} // namespace

qpPropertySet<qgCameraMdl>* qgCameraMdl::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_CameraMdlProperties)
            return s_CameraMdlProperties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<qgCameraMdl>);
    set->EnsureRoot();
    // With an empty prefix the paths are the plain names, such as "Fov".
    qgDeclareCameraModelProperties(*set, "");
    manager->RegisterClass(set);
    s_CameraMdlProperties = set;
    return set;
}

qpIterator qgCameraMdl::GetIterator()
{
    qpPropertySet<qgCameraMdl>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* qgCameraMdl::FindVariable(const char* path)
{
    qpPropertySet<qgCameraMdl>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

// Sets the numbers alone, with fov horizontal and in radians; m_Projection stays as it was until
// the camera updates its matrices.
void qgCameraMdl::SetProjection(float fov, float aspect, float nearZ, float farZ)
{
    m_Fov = fov;
    m_Aspect = aspect;
    m_Near = nearZ;
    m_Far = farZ;
}

float qgCameraMdl::GetFovDegrees() const
{
    return m_Fov * s_RadiansToDegrees;
}

void qgCameraMdl::SetFovDegrees(float degrees)
{
    m_Fov = degrees * s_DegreesToRadians;
}

float qgCameraMdl::GetVerticalFov() const
{
    // m_Fov is the horizontal angle and the aspect is width over height. For 90 degrees and 4:3,
    // tan(45) / 1.3333 = 0.75, which gives about 73.7 degrees. The aspect starts at 0 and must be
    // set first.
    return 2.0f * std::atan(std::tan(m_Fov * 0.5f) / m_Aspect);
}

bool qgCameraMdl::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        uint32_t version = SerializeVersion;
        bool whole = stream.Serialize(&version, 4, 1) == 1;
        // The transfer stands before the &&, so the fields are attempted even when writing the
        // version failed; the result is true only if both succeeded.
        return TransferFields(*this, stream, version) && whole;
    }
    uint32_t version = 0;
    if (stream.Serialize(&version, 4, 1) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "camera model: the record ends before its version");
        return false;
    }
    if (version < 100 || version > SerializeVersion)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "camera model: unknown version %u", version);
        return false;
    }
    qgCameraMdl read;
    // Older records lack these three fields, so the copy starts with this model's values.
    // Otherwise reading version 100 would reset them to the defaults 0, false and 1.
    read.m_Roll = m_Roll;
    read.m_Ortho = m_Ortho;
    read.m_OrthoDistance = m_OrthoDistance;
    if (!TransferFields(read, stream, version))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "camera model: the record of version %u ends early", version);
        return false;
    }
    // Reached only after a complete read. A field added to TransferFields must be copied here too,
    // and seeded above if older versions lack it.
    m_Name = read.m_Name;
    m_Eye = read.m_Eye;
    m_Target = read.m_Target;
    m_Up = read.m_Up;
    m_View = read.m_View;
    m_Projection = read.m_Projection;
    m_Fov = read.m_Fov;
    m_Aspect = read.m_Aspect;
    m_Near = read.m_Near;
    m_Far = read.m_Far;
    m_Roll = read.m_Roll;
    m_Ortho = read.m_Ortho;
    m_OrthoDistance = read.m_OrthoDistance;
    return true;
}

qpP3f qgCameraMdl::GetEyeProperty() const
{
    return qpP3f{{m_Eye.x, m_Eye.y, m_Eye.z}};
}

// Changes the field alone; the view matrix follows at the camera's next UpdateMatrices. The same
// holds for the target.
void qgCameraMdl::SetEyeProperty(const qpP3f& value)
{
    m_Eye = P3f(value[0], value[1], value[2]);
}

qpP3f qgCameraMdl::GetTargetProperty() const
{
    return qpP3f{{m_Target.x, m_Target.y, m_Target.z}};
}

void qgCameraMdl::SetTargetProperty(const qpP3f& value)
{
    m_Target = P3f(value[0], value[1], value[2]);
}
