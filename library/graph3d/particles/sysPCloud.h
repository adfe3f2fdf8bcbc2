// sysPCloud: the point-cloud emitter, whose particles are born inside a box, a sphere or a cylinder of size "Dim".
#pragma once

#include "sysSystemMdl.h"

// The emitter model, the size of its emitter shape (d0, d1, d2) and its birth rule: a random point of the shape
// ("Emit/Type") carried by the emitter's matrix, leaving along "Speed/Dir" or in a random direction, at a speed
// whose spread "Speed/Var" is relative to "Speed". Its property table is the model's under "System/" and "Dim".
class sysPCloud : public sysSystemMdl
{
public:
    static constexpr uint32_t CLOUD_VERSION = 100;

    sysPCloud() = default;

    static qpPropertySet<sysPCloud>* GetPropertySet();
    qpIterator GetIterator() override;
    qpVariable* GetVariable(const char* path) override;
    qpIteratorMaster* GetIteratorMaster() override { return &m_CloudIterators; }
    // The emitter block, then a u32 written as 100 (read and not looked at) and "Dim" as three floats.
    bool Serialize(qkStreamIO& stream) override;
    void EmitParticle(uint32_t index) override;

    // A random point of the emitter shape in the emitter's space: for a box the x extent is the second component
    // of "Dim" and the y extent the first; a sphere's diameter and a cylinder's are the second, a cylinder's
    // height the third; another shape gives the origin.
    P3f SampleShape() const;

    const P3f& GetDim() const { return m_Dim; }
    void SetDim(const P3f& dim) { m_Dim = dim; }
    qpP3f GetDimProperty() const;
    void SetDimProperty(const qpP3f& value);

private:
    qpIteratorMaster m_CloudIterators;
    P3f m_Dim = P3f(1.0f, 1.0f, 1.0f);
};
