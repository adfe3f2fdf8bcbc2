// qxtpPropertyGrid: the grid's own settings, published as properties so that the grid can show and edit them.
#include "qxtpPropertyGrid.h"

#include "qpPropertySet.h"

// The set of every grid's settings, made on first use and kept for the program's life.
struct qxtpPropertyGrid::Settings
{
    static qpPropertySet<qxtpPropertyGrid>& Get()
    {
        static Settings s_Settings;
        return s_Settings.m_Set;
    }

    Settings()
    {
        m_Set.EnsureRoot();
        m_Set.AddProperty("Colors/Text/BaseColor", &qxtpPropertyGrid::m_BaseColor);
        m_Set.AddProperty("Colors/Text/BaseColorDyn", &qxtpPropertyGrid::m_DynamicBaseColor);
        m_Set.AddProperty("Colors/Text/NoValueColor", &qxtpPropertyGrid::m_NoValueColor);
        m_Set.AddProperty<qgColor>("Colors/Text/DebugColor", &qxtpPropertyGrid::GetDebugColor,
                                   &qxtpPropertyGrid::SetDebugColor);
        // The help pane's colours stay in the view's order (red in the lowest byte).
        m_Set.AddProperty("Colors/Text/Help", &qxtpPropertyGrid::m_HelpTextColor);
        m_Set.AddProperty("Colors/Back/Help", &qxtpPropertyGrid::m_HelpBackColor);
        m_Set.AddProperty<int32_t>("ShowHelp", &qxtpPropertyGrid::GetShowHelp, &qxtpPropertyGrid::SetShowHelp);
        m_Set.AddProperty<double>("DividerPos", &qxtpPropertyGrid::GetDivider, &qxtpPropertyGrid::SetDivider);
        m_Set.AddProperty("ExpandedCategories", &qxtpPropertyGrid::m_ExpandedCategories);
        m_Set.AddProperty("EntryPoint", &qxtpPropertyGrid::m_EntryPoint);
        m_Set.AddProperty("PreDefinedFilters", &qxtpPropertyGrid::m_PreDefinedFilters);
        m_Set.AddProperty("MaxPreDefinedFilters", &qxtpPropertyGrid::m_MaxPreDefinedFilters);
        m_Set.AddProperty("DynamicUpdate", &qxtpPropertyGrid::m_DynamicUpdate);
        m_Set.AddProperty("ScrollPos", &qxtpPropertyGrid::m_ScrollPos);
    }

    qpPropertySet<qxtpPropertyGrid> m_Set;
};

qpIterator qxtpPropertyGrid::GetSettingsIterator()
{
    return Settings::Get().GetIterator(this);
}

qpVariable* qxtpPropertyGrid::GetSettingsVariable(const char* path)
{
    qpIterator iterator = GetSettingsIterator();
    if (!iterator.FindAbsolute(path))
        return nullptr;
    return iterator.GetVariable();
}

int32_t qxtpPropertyGrid::GetShowHelp()
{
    return m_HelpShown ? 1 : 0;
}

void qxtpPropertyGrid::SetShowHelp(int32_t shown)
{
    m_HelpShown = shown != 0;
}

qgColor qxtpPropertyGrid::GetDebugColor()
{
    return m_FlagColors.emplace(2u, qgColor(0u)).first->second;
}

void qxtpPropertyGrid::SetDebugColor(qgColor color)
{
    m_FlagColors[2u] = color;
}
