// qgCameraProperties: the published properties of the camera model, declared into a property template.
#pragma once

#include "qgCameraMdl.h"
#include "qpPropertySet.h"
#include "qpValueTypes.h"

// Declares "Roll", "Fov" (degrees), "Near", "Far", "Ortho", "OrthDist", "Pos" and "Target" under the prefix
// (empty, or "Mdl" for the camera's copies joined by "/"), bound to the model's fields of an object of T.
template <class T> void qgDeclareCameraModelProperties(qpPropertySet<T>& set, const char* prefix)
{
    auto path = [prefix](const char* name) {
        qkString text(prefix);
        if (text.GetLength() != 0)
            text.Append("/");
        text.Append(name);
        return text;
    };
    set.AddProperty(path("Roll").c_str(), static_cast<float T::*>(&T::m_Roll));
    set.template AddProperty<float>(path("Fov").c_str(), &T::GetFovDegrees, &T::SetFovDegrees);
    set.AddProperty(path("Near").c_str(), static_cast<float T::*>(&T::m_Near));
    set.AddProperty(path("Far").c_str(), static_cast<float T::*>(&T::m_Far));
    set.AddProperty(path("Ortho").c_str(), static_cast<bool T::*>(&T::m_Ortho));
    set.AddProperty(path("OrthDist").c_str(), static_cast<float T::*>(&T::m_OrthoDistance));
    set.template AddProperty<qpP3f>(path("Pos").c_str(), &T::GetEyeProperty, &T::SetEyeProperty, 2);
    set.template AddProperty<qpP3f>(path("Target").c_str(), &T::GetTargetProperty, &T::SetTargetProperty, 2);
}
