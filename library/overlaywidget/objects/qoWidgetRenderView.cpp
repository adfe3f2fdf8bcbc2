// qoWidgetRenderView: the render view's keys, its viewport while its callbacks draw, and its published properties.
#include "qoWidgetRenderView.h"

#include "qoClassPropertySet.h"

#include "dispDev.h"
#include "qgEngineDx.h"
#include "qgViewPort.h"
#include "qkINI.h"
#include "qoDefinitionKeys.h"
#include "qoDefinitionLineWriter.h"

#include <cfloat>

// Gives a widget its own viewport, made from its rectangle and a depth range, for the time its
// draw callbacks run. The depth range comes from definition keys, a template, a published property
// or a direct call, and is read afresh on each draw. The viewport object is created with the
// widget and reused for each frame.
qoWidgetRenderView::qoWidgetRenderView() : m_ViewPort(std::make_unique<qgViewPort>())
{
    SetType(Type_RenderView);
}

// Defined here because the header only forward declares qgViewPort, which the owning pointer must
// see in full to destroy.
qoWidgetRenderView::~qoWidgetRenderView() = default;

void qoWidgetRenderView::CopyFromTemplate(const qoWidget& source)
{
    qoWidget::CopyFromTemplate(source);
    if (const auto* from = dynamic_cast<const qoWidgetRenderView*>(&source))
    {
        m_ZMin = from->m_ZMin;
        m_ZMax = from->m_ZMax;
    }
}

bool qoWidgetRenderView::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    qoWidget::LoadDefinition(ini, sectionName);
    const char* section = sectionName.c_str();
    // Resetting first means that loading again does not keep an old range when the keys are
    // absent; the scene-graph name is likewise emptied.
    m_ZMin = 0.0f;
    m_ZMax = 1.0f;
    qoReadFloatKey(ini, section, "RV_ZMIN", -FLT_MAX, true, m_ZMin);
    qoReadFloatKey(ini, section, "RV_ZMAX", -FLT_MAX, true, m_ZMax);
    m_SceneGraph = ini.GetValue(section, "RV_SCENEGRAPH", "") ? ini.GetCurrentValue() : qkString();
    return true;
}

void qoWidgetRenderView::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved())
        return;
    writer.Append("RV_ZMIN", m_ZMin);
    writer.Append("RV_ZMAX", m_ZMax);
    if (!m_SceneGraph.IsEmpty())
        writer.Append("RV_SCENEGRAPH", m_SceneGraph);
    qoWidget::SaveDefinition(writer);
}

void qoWidgetRenderView::SetSize(float width, float height)
{
    qoWidget::SetSize(width, height);
    Changed();
}

void qoWidgetRenderView::Draw()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
    {
        // Without an engine there is no device to take a viewport, so the plain widget drawing is
        // used instead.
        qoWidget::Draw();
        return;
    }
    dispDev& device = engine->GetDispDev();
    // Push and pop must stay paired, so no return may come between them. The contents are drawn
    // after the pop, so they use the device's restored viewport rather than this widget's.
    device.PushViewPort();
    m_ViewPort->Set(GetX(), GetY(), GetWidth(), GetHeight(), m_ZMin, m_ZMax);
    m_ViewPort->Apply();
    RunDrawCallbacks();
    device.PopViewPort();
    DrawContents();
}

void qoWidgetRenderView::DeclareProperties(qpPropertySet<qoWidgetRenderView>& set)
{
    qoCopyWidgetProperties(set);
    using R = qoWidgetRenderView;
    set.AddProperty<float>("Specific/Z Min", &R::m_ZMin);
    set.AddProperty<float>("Specific/Z Max", &R::m_ZMax);
    set.AddProperty<qkString>("Specific/Scenegraph", &R::m_SceneGraph);
}

qoClassPropertySet<qoWidgetRenderView>& qoWidgetRenderView::ClassSet()
{
    // Built once on first use and shared by registration, iteration and lookup.
    static qoClassPropertySet<qoWidgetRenderView> s_Set(&qoWidgetRenderView::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetRenderView>* qoWidgetRenderView::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetRenderView::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetRenderView::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
