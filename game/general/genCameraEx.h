// genCameraEx: a camera of the world: a scene-graph node that smooths its eye, look-at point and field of view.
#pragma once

#include "P3f.h"
#include "qgCamera.h"
#include "qpPoint.h"
#include "sgNode.h"

#include <cstdint>

class genCameraControllerEx;
class qkStreamIO;

// A named camera of the camera module. Its goal eye, look-at point and field of view are set at once or
// approached by the current values at the inertia factor's rate; while a hold time runs nothing moves. Apply
// hands the current view to its render camera, which the engine draws through. The controller that steers it
// is not owned.
class genCameraEx : public sgNode
{
public:
    static constexpr float DefaultFov = 1.0471976f;
    static constexpr float DefaultAspect = 1.3333334f;
    static constexpr float DefaultNear = 100.0f;
    static constexpr float DefaultFar = 110000.0f;
    static constexpr float DefaultInertia = 10.0f;
    // The time step that makes the current values equal the goals.
    static constexpr float AtOnce = 1e8f;

    genCameraEx();
    ~genCameraEx() override = default;

    const char* GetClassName() const override { return "genCameraEx"; }

    // The published properties: "Node/Name" and "Node/Father", "Near Plane", "Far Plane", "FOV" (the goal field
    // of view), "Current Position" and "Current Target" (both set at once). Null while no property manager runs.
    static qpPropertySet<genCameraEx>* GetPropertySet();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;
    qpIteratorMaster* GetProperties() override { return this; }

    // Sets the goal eye (look-at point); at once also the current one.
    virtual void SetPosition(const P3f& point, bool atOnce);
    virtual void SetTarget(const P3f& point, bool atOnce);
    // The render camera's ray through a pixel of the viewport rectangle.
    virtual void ComputeCursorRay(qgCamera::Ray& out, float px, float py, const qgCamera::Rect& viewport) const;
    // Moves the current values toward the goals over the seconds given (a = 1 - e^(-dt x inertia)); while the
    // hold time is above 0 it only runs down; 0 s does nothing.
    virtual void Update(float seconds);
    // The current eye and look-at point into the render camera, which is then activated.
    virtual void Apply();
    // Every field back to its default, active cleared; the hold time, the controller and the render camera stay.
    virtual void ResetDefaults();
    // 0 the current field of view, 1 the aspect, 2 the near plane, 3 the far plane (each also into the render
    // camera), 4 the inertia factor; other indices change nothing (GetValue answers 0 for them).
    virtual void SetValue(int32_t index, float value);
    virtual float GetValue(int32_t index) const;
    // The node part, a reserved byte, current eye, goal eye, current look-at, goal look-at, the render camera's
    // own record and the active byte. A record that ends early or holds a value that is not finite is reported
    // and leaves the camera's own fields as they were (false).
    virtual bool Serialize(qkStreamIO& stream);

    const P3f& GetPosition() const { return m_Eye; }
    const P3f& GetGoalPosition() const { return m_GoalEye; }
    const P3f& GetTarget() const { return m_LookAt; }
    const P3f& GetGoalTarget() const { return m_GoalLookAt; }
    float GetFov() const { return m_Fov; }
    float GetGoalFov() const { return m_GoalFov; }
    void SetGoalFov(float fov) { m_GoalFov = fov; }
    const P3f& GetUp() const { return m_Up; }
    bool IsActive() const { return m_Active != 0; }
    void SetActive(bool active) { m_Active = active ? 1 : 0; }
    float GetHoldTime() const { return m_HoldTime; }
    void SetHoldTime(float seconds) { m_HoldTime = seconds > 0.0f ? seconds : 0.0f; }
    genCameraControllerEx* GetController() const { return m_Controller; }
    void SetController(genCameraControllerEx* controller) { m_Controller = controller; }
    qgCamera& GetRenderCamera() { return m_RenderCamera; }
    const qgCamera& GetRenderCamera() const { return m_RenderCamera; }

    // The accessors of the published properties.
    qkString GetNodeName() const { return GetNameProperty(); }
    void SetNodeName(qkString name) { SetNameProperty(name); }
    qkString GetNodeFather() const { return GetFatherName(); }
    void SetNodeFather(qkString) {}
    float GetNearProperty() const { return m_Near; }
    void SetNearProperty(float value) { SetValue(2, value); }
    float GetFarProperty() const { return m_Far; }
    void SetFarProperty(float value) { SetValue(3, value); }
    float GetFovProperty() const { return m_GoalFov; }
    void SetFovProperty(float value) { m_GoalFov = value; }
    qpP3f GetPositionProperty() const { return qpP3f{{m_Eye.x, m_Eye.y, m_Eye.z}}; }
    void SetPositionProperty(const qpP3f& value) { SetPosition(P3f(value[0], value[1], value[2]), true); }
    qpP3f GetTargetProperty() const { return qpP3f{{m_LookAt.x, m_LookAt.y, m_LookAt.z}}; }
    void SetTargetProperty(const qpP3f& value) { SetTarget(P3f(value[0], value[1], value[2]), true); }

private:
    void SetFieldDefaults();

    P3f m_Eye;
    P3f m_GoalEye;
    P3f m_LookAt;
    P3f m_GoalLookAt;
    float m_GoalFov = DefaultFov;
    float m_Fov = DefaultFov;
    float m_Aspect = DefaultAspect;
    float m_Near = DefaultNear;
    float m_Far = DefaultFar;
    float m_Inertia = DefaultInertia;
    P3f m_Up = P3f(0.0f, 0.0f, 1.0f);
    qgCamera m_RenderCamera;
    uint8_t m_Active = 0;
    float m_HoldTime = 0.0f;
    genCameraControllerEx* m_Controller = nullptr;
};
