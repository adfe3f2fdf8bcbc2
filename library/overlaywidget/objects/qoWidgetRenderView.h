// qoWidgetRenderView: the render view, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

#include <memory>

class qgViewPort;

// A render view (TYPE 10): so far the class with its type id and the members its published properties bind; its own
// keys, parts and drawing come with the control.
class qoWidgetRenderView : public qoWidget
{
public:
    qoWidgetRenderView();
    ~qoWidgetRenderView() override;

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

    // The base copy, then the depth range (not the scene-graph name).
    void CopyFromTemplate(const qoWidget& source) override;
    // RV_ZMIN and RV_ZMAX (0 and 1 when absent), RV_SCENEGRAPH after the common keys.
    bool LoadDefinition(qkINI& ini, const qkString& section) override;
    // RV_ZMIN, RV_ZMAX and a scene-graph name that is not empty, then the common keys.
    void SaveDefinition(qoDefinitionLineWriter& writer) override;
    // Every resize reports a change.
    void SetSize(float width, float height) override;
    // The device's viewport pushed, the widget's own set from its rectangle and depth range and applied, the draw
    // callbacks run inside it, the device's viewport popped; then the widget's decoration and children.
    void Draw() override;

private:
    static void DeclareProperties(qpPropertySet<qoWidgetRenderView>& set);
    static qoClassPropertySet<qoWidgetRenderView>& ClassSet();
    std::unique_ptr<qgViewPort> m_ViewPort;
    float m_ZMin = 0.0f;
    float m_ZMax = 1.0f;
    qkString m_SceneGraph;
};
