// sgCamera: the camera node's file, properties, and the view taken from the node and its target.
#include "sgCamera.h"

#include "qkFile.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qmFrustum.h"
#include "qpFlags.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <numbers>

namespace {

qpPropertySet<sgCamera>* s_Properties = nullptr;

} // namespace

// A quarter turn of view, as scripts and editors have always made their cameras.
sgCamera::sgCamera()
{
    m_Camera.m_Fov = std::numbers::pi_v<float> / 4.0f;
}

qpPropertySet<sgCamera>* sgCamera::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    qpPropertySet<qgCameraMdl>* model = qgCameraMdl::GetPropertySet();
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<sgCamera>);
    set->EnsureRoot();
    set->AddProperty<qkString>("Node/Name", &sgCamera::GetNameProperty, &sgCamera::SetNameProperty, qpEFlag_READONLY,
                               "");
    set->AddProperty<qkString>("Node/Father", &sgCamera::GetFatherName, &sgCamera::SetFatherName, qpEFlag_READONLY, "");
    if (model != nullptr)
        set->AddAggregation(model, &sgCamera::m_Model, "Camera");
    manager->RegisterClass(set);
    s_Properties = set;
    return set;
}

qpIterator sgCamera::GetIterator()
{
    qpPropertySet<sgCamera>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* sgCamera::FindVariable(const char* path)
{
    qpPropertySet<sgCamera>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

bool sgCamera::Load(const qkString& fileName)
{
    qkFile file;
    if (!file.Open(fileName.c_str(), "rb"))
    {
        qkREPORT(qkERR_ASSERT, "qkFile CameraFile(_Filename<%s>, \"rb\");", fileName.c_str());
        return false;
    }
    file.SetMode(qkSTREAM_MODE_READ);
    const bool read = m_Camera.Serialize(file);
    file.Close();
    return read;
}

void sgCamera::UpdateFromNode()
{
    m_Camera.m_Eye = GetWorldPosition();
    if (m_Target != nullptr)
        m_Camera.m_Target = m_Target->GetWorldPosition();
}

void sgCamera::Activate()
{
    UpdateFromNode();
    m_Camera.Activate();
}

void sgCamera::GetFrustum(qmFrustum& out)
{
    UpdateFromNode();
    // The volume is that of the camera's matrices, which follow the eye and target just taken.
    m_Camera.UpdateMatrices();
    m_Camera.GetFrustum(out);
}

void sgCamera::GetPickRay(qgCamera::Ray& out, float x, float y, const uint32_t viewport[4]) const
{
    qgCamera::Rect rect;
    rect.m_X = static_cast<float>(viewport[0]);
    rect.m_Y = static_cast<float>(viewport[1]);
    rect.m_Width = static_cast<float>(viewport[2]);
    rect.m_Height = static_cast<float>(viewport[3]);
    m_Camera.GetPickRay(out, x, y, rect);
}
