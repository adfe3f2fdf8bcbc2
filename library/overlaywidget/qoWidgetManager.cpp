// qoWidgetManager: the widgets' registry, the names, the event functions and the animation update.
#include "qoWidgetManager.h"

#include "lcDataHandlerL.h"
#include "qkMem.h"
#include "qkVector.h"
#include "qoDelayedScriptCalls.h"
#include "qoInterpolationManager.h"
#include "qoWidget.h"
#include "qscScriptRunner.h"

qoWidget* CurrentEventWidget = nullptr;

namespace {

// The manager's memory category ("Overlay").
constexpr uint32_t s_MemCategory = 29;

qoWidgetManager* s_Manager = nullptr;

} // namespace

qoWidgetManager::qoWidgetManager()
    : m_Root(qkNEW(s_MemCategory, qoWidget)), m_Interpolations(std::make_unique<qoInterpolationManager>()),
      m_Texts(std::make_unique<lcDataHandlerL>())
{
    m_Root->SetName("root");
    m_Root->SetZPriority(1.0f);
    m_Root->SetVisibleAndEnable(true);
    m_Root->SetId(m_NextId++);
    s_Manager = this;
}

qoWidgetManager::~qoWidgetManager()
{
    DeleteWidget(m_Root);
    m_Interpolations.reset();
    if (s_Manager == this)
        s_Manager = nullptr;
}

qoWidgetManager* qoWidgetManager::Get()
{
    return s_Manager;
}

int32_t qoWidgetManager::AddWidget(qoWidget* widget, qoWidget* parent)
{
    if (widget == nullptr)
        return -1;
    if (parent == nullptr)
        parent = m_Root;
    parent->AddChild(widget);
    widget->SetZPriority(parent->GetZPriority() - 0.001f);
    widget->SetId(m_NextId++);
    m_Names.emplace(widget->GetName().c_str(), widget);
    return widget->GetId();
}

void qoWidgetManager::Forget(qoWidget* widget)
{
    m_Interpolations->RemoveWidget(widget);
    if (CurrentEventWidget == widget)
        CurrentEventWidget = nullptr;
    for (auto it = m_Names.begin(); it != m_Names.end();)
        it = it->second == widget ? m_Names.erase(it) : std::next(it);
}

void qoWidgetManager::DeleteWidget(qoWidget* widget)
{
    if (widget == nullptr)
        return;
    // Every widget of the subtree is forgotten (names, animations) before any is destroyed.
    qkVector<qoWidget*> subtree;
    subtree.push_back(widget);
    for (size_t i = 0; i < subtree.size(); ++i)
        for (qoWidget* child : subtree[i]->GetChildren())
            subtree.push_back(child);
    for (qoWidget* node : subtree)
        Forget(node);
    for (size_t i = subtree.size(); i > 0; --i)
        qkDELETE(subtree[i - 1]);
    if (widget == m_Root)
        m_Root = nullptr;
}

qoWidget* qoWidgetManager::FindWidget(const qkString& name, bool) const
{
    auto it = m_Names.find(name.c_str());
    return it != m_Names.end() ? it->second : nullptr;
}

void qoWidgetManager::RunEventFunction(qoWidget* widget, int32_t function)
{
    CurrentEventWidget = widget;
    if (qscScriptRunner* runner = qscScriptRunner::Get())
        runner->ExecFunction(function);
}

void qoWidgetManager::UpdateAnimations(float realTime, float gameTime)
{
    if (qoDelayedScriptCalls* calls = qoDelayedScriptCalls::Get())
        calls->Update(realTime);
    m_Interpolations->Update(realTime, gameTime);
}
