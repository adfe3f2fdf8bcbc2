// sgCamera: a camera node: the node's world position is the eye, an optional target node gives the aim.
#pragma once

#include "qgCamera.h"
#include "sgNode.h"

#include <cstdint>

class qkString;
class qmFrustum;
template <class T> class qpPropertySet;

// A camera in the scene graph owning one camera of the render engine. The eye and the target point are taken
// from the node and its target only by UpdateFromNode (through Activate and GetFrustum), not when they move. The
// target is a node of the same graph; it is not owned.
class sgCamera : public sgNode
{
public:
    sgCamera();

    int32_t GetType() const override { return Type_Camera; }
    bool IsType(int32_t type) const override { return type == Type_Camera || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgCamera"; }

    // The node's properties under "Node" and the camera model's under "Camera" ("Camera/Fov" in degrees …).
    static qpPropertySet<sgCamera>* GetPropertySet();
    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;

    // Reads the camera file (the camera model's record, versions 100 to 102). A file that cannot be opened is
    // reported under the trace code and leaves the camera as it was (false); so does a damaged record.
    bool Load(const qkString& fileName);

    // The field of view in radians.
    float GetFov() const { return m_Camera.m_Fov; }
    void SetFov(float fov) { m_Camera.m_Fov = fov; }
    sgNode* GetTarget() const { return m_Target; }
    void SetTarget(sgNode* target) { m_Target = target; }
    // The name of the node the camera file aims at, for the graph builder.
    const qkString& GetTargetName() const { return m_Camera.m_Name; }

    // The eye from the node's world position; the target point from the target node's when there is one.
    void UpdateFromNode();
    // UpdateFromNode, then the camera's view and projection become the engine's.
    void Activate();
    // UpdateFromNode, then the camera's matrices and the culling volume of the view.
    void GetFrustum(qmFrustum& out);
    // The ray through the screen point of the viewport (x, y, width, height in pixels).
    void GetPickRay(qgCamera::Ray& out, float x, float y, const uint32_t viewport[4]) const;

    // A channel of curve list A sets the camera's roll, one of list B its field of view (radians); any other
    // goes to the node base (a transform moves the eye).
    void ApplyTrack(const motMotion& channel) override;

    qgCamera& GetCamera() { return m_Camera; }
    const qgCamera& GetCamera() const { return m_Camera; }

private:
    qgCamera m_Camera;
    // The camera as its model, which the property set aggregates.
    qgCameraMdl* m_Model = &m_Camera;
    sgNode* m_Target = nullptr;
};
