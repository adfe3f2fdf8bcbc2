// sysSuperSprayMdl: the super-spray emitter, whose particles leave its position in a cone around its Z axis.
#pragma once

#include "sysSystemMdl.h"

// The emitter model and its cone: a particle's direction makes an angle with the emitter's local Z axis
// ("Axis/Off" plus up to "Axis/Spread" either way) and an angle around it ("Plane/Off", "Plane/Spread"); all
// four are kept in radians and published in degrees. "Speed/Var" is absolute here and "Speed/UseDir" has no
// effect. Its property table is the model's under "System/" and the four angles.
class sysSuperSprayMdl : public sysSystemMdl
{
public:
    static constexpr uint32_t SPRAY_VERSION = 102;

    sysSuperSprayMdl() = default;

    static qpPropertySet<sysSuperSprayMdl>* GetPropertySet();
    qpIterator GetIterator() override;
    qpVariable* GetVariable(const char* path) override;
    qpIteratorMaster* GetIteratorMaster() override { return &m_SprayIterators; }
    // The emitter block, then a tagged section (version 102) of the four angles in radians.
    bool Serialize(qkStreamIO& stream) override;
    void EmitParticle(uint32_t index) override;

    float GetAxisOffDegrees() const;
    void SetAxisOffDegrees(float degrees);
    float GetAxisSpreadDegrees() const;
    void SetAxisSpreadDegrees(float degrees);
    float GetPlaneOffDegrees() const;
    void SetPlaneOffDegrees(float degrees);
    float GetPlaneSpreadDegrees() const;
    void SetPlaneSpreadDegrees(float degrees);

    // Radians; nothing sets them before the file is read, so they start at 0 (straight along the axis).
    float m_AxisOff = 0.0f;
    float m_AxisSpread = 0.0f;
    float m_PlaneOff = 0.0f;
    float m_PlaneSpread = 0.0f;

private:
    qpIteratorMaster m_SprayIterators;
};
