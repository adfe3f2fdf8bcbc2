// qgFog: the record of fog parameters that the device wrapper, the effects and the particles read.
#pragma once

#include "qkEnum.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class qgColor;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// The kinds of fog, published by name.
enum qgEFog : uint32_t
{
    qgEFog_STANDARD = 0,
    qgEFog_LAYERED = 1,
};
qkDECLARE_ENUM_DESCRIPTOR(qgEFog);

// Fog as the weather presets, the cameras and the entities hand it to the device wrapper (dispDev::SetFog),
// which applies the scene's one to the fixed-function fog states at every flush. As a property object it is
// edited by path: "Enable", "Type", "Color", "Density" (kept within 0 to 1), "Near" and "Far".
class qgFog : public qpIteratorMaster
{
public:
    qgFog() = default;
    qgFog(const qgFog& other) = default;
    // Copies enable, type, colour, density, start and end.
    qgFog& operator=(const qgFog& other);

    // The fog's property template, made and registered with the property manager (with the "Density"
    // restriction) at the first request; null while the property system is not started.
    static qpPropertySet<qgFog>* GetPropertySet();
    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

    float GetStart() const { return m_Start; }
    void SetStart(float start) { m_Start = start; }
    float GetEnd() const { return m_End; }
    void SetEnd(float end) { m_End = end; }
    // The colour in the property system's colour type.
    qgColor GetColorProperty() const;
    void SetColorProperty(const qgColor& colour);

    bool m_Enable = false;
    qgEFog m_Type = qgEFog_STANDARD;
    uint32_t m_Color = 0xFFFFFFFF;
    float m_Density = 0.5f;
    float m_Start = 10000.0f;
    float m_End = 50000.0f;
};
