// qxtpPropertyGrid: the grid's own settings, published as properties so that the grid can show and edit them.
#include "qxtpPropertyGrid.h"

#include "qkMem.h"
#include "qpFlags.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpRestrictionEnumBitField.h"
#include "qpRestrictionLimit.h"
#include "qpVariable.h"
#include "qxtpPropertyGridView.h"

#include <memory>

// A flag mask is named by the property flags' descriptor.
qkEnum* qkGetEnumDescriptor(const qxtpFlagMask*)
{
    return qkEnumOf<qpEFlag>();
}

namespace {

// The settings of the view, taken in while the view's window exists.
struct qxtpGridViewSettings
{
    qpPropertySet<qxtpPropertyGridView> m_ViewSet;
};

// Hangs a restriction on the variable a property has before it is tied to an object. A property
// that could not be added (null) or that has no such variable is left without one, so the calls in
// the constructor can pass the result of AddProperty straight in.
template <class R> void Restrict(qpProperty* property, const boost::shared_ptr<R>& restriction)
{
    if (property != nullptr && property->GetUnboundVariable() != nullptr)
        property->GetUnboundVariable()->SetRestriction(boost::shared_ptr<qpRestriction>(restriction));
}

// Swaps the lowest and the third byte and keeps the other two: 0xFF102030 becomes 0xFF302010.
// Applied twice it gives the value back, so the getters and the setters below use the same
// function.
uint32_t SwapRedBlue(uint32_t value)
{
    return (value & 0xFF00FF00u) | ((value >> 16) & 0xFFu) | ((value & 0xFFu) << 16);
}

} // namespace

// The set of every grid's settings. The view's set is a base listed first, so that it outlives the nodes taken
// in from it.
struct qxtpPropertyGrid::Settings : private qxtpGridViewSettings, public qpPropertySet<qxtpPropertyGrid>
{
    static Settings*& Current()
    {
        // A plain pointer, so it can still be read and cleared when the kept set is destroyed at
        // the program's end and its destructor comes here.
        static Settings* s_Current = nullptr;
        return s_Current;
    }
    // Keeps the set when no property manager owns it, until the program ends.
    struct Deleter
    {
        // The set is made with qkNEW in DeclareSettings, so it has to go through qkDELETE and not
        // through a plain delete.
        void operator()(Settings* settings) const { qkDELETE(settings); }
    };
    static std::unique_ptr<Settings, Deleter>& Kept()
    {
        static std::unique_ptr<Settings, Deleter> s_Kept;
        return s_Kept;
    }
    static Settings& Get()
    {
        // Builds the set at its first use, and again after an earlier one was destroyed, since the
        // destructor sets the pointer back to null.
        if (Current() == nullptr)
            DeclareSettings();
        return *Current();
    }

    Settings()
    {
        EnsureRoot();
        m_ViewSet.EnsureRoot();
        // Each call makes a new restriction, so the two weights do not share one. The limits 0 and
        // 1000 are wider than what the view draws with: 950 can be stored, and RebuildFonts turns
        // it into 900 for the font.
        const auto weightLimit = [] { return qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionLimitU32, 0u, 1000u); };
        Restrict(m_ViewSet.AddProperty<uint32_t>("Colors/Text/NormalWeight", &qxtpPropertyGridView::GetNormalWeight,
                                                 &qxtpPropertyGridView::SetNormalWeight),
                 weightLimit());
        Restrict(m_ViewSet.AddProperty<uint32_t>("Colors/Text/BoldWeight", &qxtpPropertyGridView::GetBoldWeight,
                                                 &qxtpPropertyGridView::SetBoldWeight),
                 weightLimit());

        // An entry given a field has no method of the grid in between, so changing it converts
        // nothing and redraws nothing by itself. Entries given two methods are those whose value
        // is converted, held in another object or followed by a redraw.
        AddProperty("Colors/Text/BaseColor", &qxtpPropertyGrid::m_BaseColor);
        AddProperty("Colors/Text/BaseColorDyn", &qxtpPropertyGrid::m_DynamicBaseColor);
        AddProperty("Colors/Text/NoValueColor", &qxtpPropertyGrid::m_NoValueColor);
        AddProperty<qgColor>("Colors/Text/DebugColor", &qxtpPropertyGrid::GetDebugColor,
                             &qxtpPropertyGrid::SetDebugColor);
        // The help pane's colours stay in the view's order (red in the lowest byte).
        AddProperty("Colors/Text/Help", &qxtpPropertyGrid::m_HelpTextColor);
        AddProperty<qgColor>("Colors/Text/Category", &qxtpPropertyGrid::GetCategoryTextColor,
                             &qxtpPropertyGrid::SetCategoryTextColor);
        // The weights belong to the view and not to the grid, so its set is joined through the
        // grid's m_KitView pointer.
        AddAggregation(&m_ViewSet, &qxtpPropertyGrid::m_KitView, "");
        AddProperty("Colors/Back/Help", &qxtpPropertyGrid::m_HelpBackColor);
        AddProperty<qgColor>("Colors/Back/View", &qxtpPropertyGrid::GetViewBackColor,
                             &qxtpPropertyGrid::SetViewBackColor);
        AddProperty<qgColor>("Colors/Back/Selection", &qxtpPropertyGrid::GetSelectionColor,
                             &qxtpPropertyGrid::SetSelectionColor);
        // The mask has a type of its own, so that qkGetEnumDescriptor above supplies the flag
        // names for it; a plain uint32_t would not find that overload.
        Restrict(AddProperty<qxtpFlagMask>("ExcludedFlags", &qxtpPropertyGrid::GetExcludedFlags,
                                           &qxtpPropertyGrid::SetExcludedFlags),
                 qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionEnumBitField));
        Restrict(AddProperty<qxtpFlagMask>("ShowOnlyFlags", &qxtpPropertyGrid::GetShowOnlyFlags,
                                           &qxtpPropertyGrid::SetShowOnlyFlags),
                 qkSHARED_NEW(qkMEM_CAT_PROPERTIES, qpRestrictionEnumBitField));
        AddProperty<bool>("ShowOnlyMatching", &qxtpPropertyGrid::GetShowOnlyMatching,
                          &qxtpPropertyGrid::SetShowOnlyMatching);
        AddProperty<qkString>("ShowOnlyMatching/NameFilter", &qxtpPropertyGrid::GetNamePattern,
                              &qxtpPropertyGrid::SetNamePattern);
        AddProperty<int32_t>("ShowHelp", &qxtpPropertyGrid::GetShowHelp, &qxtpPropertyGrid::SetShowHelp);
        AddProperty<double>("DividerPos", &qxtpPropertyGrid::GetDivider, &qxtpPropertyGrid::SetDivider);
        AddProperty("ExpandedCategories", &qxtpPropertyGrid::m_ExpandedCategories);
        AddProperty("EntryPoint", &qxtpPropertyGrid::m_EntryPoint);
        AddProperty("PreDefinedFilters", &qxtpPropertyGrid::m_PreDefinedFilters);
        AddProperty("MaxPreDefinedFilters", &qxtpPropertyGrid::m_MaxPreDefinedFilters);
        AddProperty("DynamicUpdate", &qxtpPropertyGrid::m_DynamicUpdate);
        AddProperty("ScrollPos", &qxtpPropertyGrid::m_ScrollPos);
    }
    ~Settings() override
    {
        // Forgets the set only if it is the current one, so that Get builds a new set instead of
        // returning a dangling pointer.
        if (Current() == this)
            Current() = nullptr;
    }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;
};

qpBasePropertySet* qxtpPropertyGrid::DeclareSettings()
{
    // A reference to the static pointer itself: the assignment below is what Get and later calls
    // see.
    Settings*& current = Settings::Current();
    if (current == nullptr)
    {
        Settings::Kept().reset(qkNEW(qkMEM_CAT_PROPERTIES, Settings));
        current = Settings::Kept().get();
    }
    // Ownership passes to the manager once. Without a manager the set stays in Kept, and a later
    // call to this method hands it over; Get alone does not, because it comes here only while
    // there is no set. After the hand-over Kept is null, and the set is still found through
    // Current.
    if (qpPropertyManager* manager = qpPropertyManager::Get(); manager != nullptr && Settings::Kept() != nullptr)
        manager->AddGridSettings(Settings::Kept().release());
    return current;
}

// One set serves all grids; the iterator ties it to this one.
qpIterator qxtpPropertyGrid::GetSettingsIterator()
{
    return Settings::Get().GetIterator(this);
}

// Takes a full path such as "Colors/Text/BaseColor" and gives null when no setting has it.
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
    // Any number but zero shows the pane, and it reads back as 1: 5 is stored as true and returned
    // as 1.
    m_HelpShown = shown != 0;
    // The rows' area changes with the pane.
    Resize(m_Client.Width(), m_Client.Height());
    Redraw();
}

void qxtpPropertyGrid::SetDivider(double position)
{
    // The position is kept even before there is a window, so a value loaded early is not lost;
    // only the redraw needs the window.
    m_DividerPos = position;
    if (m_Window != nullptr)
        Redraw();
}

qgColor qxtpPropertyGrid::GetDebugColor()
{
    // emplace leaves an existing entry alone and adds colour 0 when key 2 has none, so reading
    // this setting can add an entry to the map.
    return m_FlagColors.emplace(2u, qgColor(0u)).first->second;
}

void qxtpPropertyGrid::SetDebugColor(qgColor color)
{
    m_FlagColors[2u] = color;
}

qgColor qxtpPropertyGrid::GetCategoryTextColor()
{
    // The field holds the colour with red and blue swapped from the property's order, so it is
    // swapped on the way out and in. The scratch colour is shared by three getters and holds the
    // last one's result; callers get a copy.
    m_ColorScratch = qgColor(SwapRedBlue(m_CategoryTextColor.m_Value));
    return m_ColorScratch;
}

void qxtpPropertyGrid::SetCategoryTextColor(qgColor color)
{
    // Opaque red, 0xFFFF0000 as a property, is stored as 0xFF0000FF.
    m_CategoryTextColor = qgColor(SwapRedBlue(color.m_Value));
}

qgColor qxtpPropertyGrid::GetViewBackColor()
{
    m_ColorScratch = qgColor(SwapRedBlue(m_ViewBackColor.m_Value));
    return m_ColorScratch;
}

void qxtpPropertyGrid::SetViewBackColor(qgColor color)
{
    m_ViewBackColor = qgColor(SwapRedBlue(color.m_Value));
}

qgColor qxtpPropertyGrid::GetSelectionColor()
{
    m_ColorScratch = qgColor(SwapRedBlue(m_SelectionColor.m_Value));
    return m_ColorScratch;
}

void qxtpPropertyGrid::SetSelectionColor(qgColor color)
{
    m_SelectionColor = qgColor(SwapRedBlue(color.m_Value));
}

qxtpFlagMask qxtpPropertyGrid::GetExcludedFlags()
{
    return static_cast<qxtpFlagMask>(m_ExcludeFilter.GetMask());
}

void qxtpPropertyGrid::SetExcludedFlags(qxtpFlagMask mask)
{
    m_ExcludeFilter.SetMask(static_cast<uint32_t>(mask));
}

qxtpFlagMask qxtpPropertyGrid::GetShowOnlyFlags()
{
    return static_cast<qxtpFlagMask>(m_ShowOnlyFilter.GetMask());
}

void qxtpPropertyGrid::SetShowOnlyFlags(qxtpFlagMask mask)
{
    m_ShowOnlyFilter.SetMask(static_cast<uint32_t>(mask));
}

bool qxtpPropertyGrid::GetShowOnlyMatching()
{
    return m_NameFilter.IsEnabled();
}

void qxtpPropertyGrid::SetShowOnlyMatching(bool enabled)
{
    // Changes the filter's state only; this method neither rebuilds the list of rows nor redraws.
    m_NameFilter.SetEnabled(enabled);
}

qkString qxtpPropertyGrid::GetNamePattern()
{
    return m_NameFilter.GetName();
}

void qxtpPropertyGrid::SetNamePattern(qkString pattern)
{
    m_NameFilter.SetName(pattern);
}
