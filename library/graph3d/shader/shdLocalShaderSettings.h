// shdLocalShaderSettings: the drawing options of one drawn object (grayed, highlight, opacity) and its shader's record.
#pragma once

#include "qgColor.h"
#include "qpIteratorMaster.h"

class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// A record a shader attaches to the object's settings; the settings own it and delete it with themselves.
class shdLocalShaderRecord
{
public:
    virtual ~shdLocalShaderRecord() = default;
};

// The options that belong to one drawn object rather than to its material: whether it is drawn greyed out,
// whether and in which colour it is highlighted, and its opacity. Every mesh node holds one and hands it to its
// shaders through the render context; the values are properties, so that the editor's grid shows them.
class shdLocalShaderSettings : public qpIteratorMaster
{
public:
    shdLocalShaderSettings() = default;
    virtual ~shdLocalShaderSettings();
    shdLocalShaderSettings(const shdLocalShaderSettings&) = delete;
    shdLocalShaderSettings& operator=(const shdLocalShaderSettings&) = delete;

    // The class's property table, made and registered with the property manager at the first request; null
    // while the property system is not started.
    static qpPropertySet<shdLocalShaderSettings>* GetPropertySet();
    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

    // The shader's own record (owned; the previous one is deleted).
    shdLocalShaderRecord* GetShaderRecord() const { return m_ShaderRecord; }
    void SetShaderRecord(shdLocalShaderRecord* record);

    bool m_Grayed = false;
    bool m_Highlight = false;
    qgColor m_HighlightColor = qgColor(0xFF000000u);
    float m_Opacity = 1.0f;

private:
    shdLocalShaderRecord* m_ShaderRecord = nullptr;
};
