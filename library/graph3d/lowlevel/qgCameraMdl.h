// qgCameraMdl: the numbers that define a view: eye, target, up, roll, field of view, depth range, orthographic.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "qpIteratorMaster.h"
#include "qpPoint.h"

class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// A view's settings as the camera controllers fill them and the editor edits them by property path. Angles
// are radians but for the published "Fov", which reads and writes degrees. The matrices are whatever the
// camera last computed (identity at first); this model computes nothing itself.
class qgCameraMdl : public qpIteratorMaster
{
public:
    qgCameraMdl() = default;
    ~qgCameraMdl() override = default;

    // The model's property template, made and registered with the property manager at the first request;
    // null while the property system is not started.
    static qpPropertySet<qgCameraMdl>* GetPropertySet();
    virtual qpIterator GetIterator();
    // The variable of a property path bound to this object, or null.
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

    void SetProjection(float fov, float aspect, float nearZ, float farZ);
    void SetProjectionMatrix(const qmMatrix& m) { m_Projection = m; }
    float GetFovDegrees() const;
    void SetFovDegrees(float degrees);
    // 2 atan(tan(fov / 2) / aspect).
    float GetVerticalFov() const;

    // The record of version 102 (written so); reading takes versions 100 to 102, where 100 keeps roll and the
    // orthographic fields and 101 the orthographic fields. A record that ends early, or of another version,
    // is reported and changes nothing.
    bool Serialize(qkStreamIO& stream);

    // The published eye and target in the property system's point type.
    qpP3f GetEyeProperty() const;
    void SetEyeProperty(const qpP3f& value);
    qpP3f GetTargetProperty() const;
    void SetTargetProperty(const qpP3f& value);

    qkString m_Name;
    P3f m_Eye = P3f(0.0f, 0.0f, 0.0f);
    P3f m_Target = P3f(0.0f, 0.0f, 0.0f);
    P3f m_Up = P3f(0.0f, 0.0f, 0.0f);
    float m_Roll = 0.0f;
    qmMatrix m_View;
    qmMatrix m_Projection;
    float m_Fov = 0.0f;
    float m_Aspect = 0.0f;
    float m_Near = 0.0f;
    float m_Far = 0.0f;
    bool m_Ortho = false;
    float m_OrthoDistance = 1.0f;

    static constexpr uint32_t SerializeVersion = 102;
};
