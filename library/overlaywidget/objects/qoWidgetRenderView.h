// qoWidgetRenderView: the render view, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A render view (TYPE 10): so far the class with its type id and the members its published properties bind; its own
// keys, parts and drawing come with the control.
class qoWidgetRenderView : public qoWidget
{
public:
    qoWidgetRenderView();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetRenderView>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    float GetZMin() const { return m_ZMin; }
    float GetZMax() const { return m_ZMax; }
    const qkString& GetSceneGraphName() const { return m_SceneGraph; }
    // The depth range the view draws the scene into.
    void SetDepthRange(float zMin, float zMax)
    {
        m_ZMin = zMin;
        m_ZMax = zMax;
    }

private:
    static void DeclareProperties(qpPropertySet<qoWidgetRenderView>& set);
    static qoClassPropertySet<qoWidgetRenderView>& ClassSet();
    float m_ZMin = 0.0f;
    float m_ZMax = 1.0f;
    qkString m_SceneGraph;
};
