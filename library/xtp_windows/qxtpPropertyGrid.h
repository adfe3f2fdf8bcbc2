// qxtpPropertyGrid: the editor's property grid: an object's properties, or several objects merged, as rows.
#pragma once

#include "qgColor.h"
#include "qkEnum.h"
#include "qkString.h"
#include "qkVString.h"
#include "qpIterationFilter.h"
#include "qpIterator.h"
#include "qpIteratorMaster.h"
#include "qxtpCommandWindow.h"
#include "qxtpMenu.h"
#include "qxtpPropertyGridItem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class pfDesktopTreeGrid;

// A set of property flags (qpEFlag bits) as a value of 32 bits, named by the flags' own descriptor.
enum qxtpFlagMask : int32_t
{
};
qkDECLARE_ENUM_DESCRIPTOR(qxtpFlagMask);

class pfDesktopWindow;
class qxtpGridItemFactory;
class qxtpPropertyGridView;
class qpBasePropertySet;
class qkXMLNode;

// Shows the level of a property tree that an iterator points at as a tree of rows (a value row per property
// with a value, a category row per folder), keeps them in step with the live objects on every refresh
// (only the rows in view, adding and removing rows as properties come and go) and writes what a person
// edits straight into the objects. The grid also publishes its own settings as properties, so that it can
// show them itself ("&Grid Setup"). The rows' tree, their list in the view, the selection, the scroll
// position and the help pane are the grid's own; a view (wx, or none in tests) draws them and brings the
// mouse, keys and menu choices.
class qxtpPropertyGrid : public qpIteratorMaster, public qxtpCommandWindow
{
public:
    // The grid notification sent to the owner, with its codes.
    static constexpr uint32_t s_GridNotifyMessage = 35301;
    enum : uint32_t
    {
        NOTIFY_VALUE_CHANGED = 3,
        NOTIFY_EXPANDED = 7,
    };
    // Command ids of the grid window.
    enum : uint32_t
    {
        CMD_SHOW_HELP = 1,
        CMD_SAVE_XML = 2,
        CMD_LOAD_XML = 3,
        CMD_COLLAPSE_ALL = 4,
        CMD_EXPAND_ALL = 5,
        CMD_SHOW_ONLY_MATCHING = 6,
        CMD_STEP_INTO = 7,
        CMD_RETURN_TO_ROOT = 8,
        CMD_FIND_NEXT = 9,
        CMD_HIDE_FLAG = 11,      // 11 to 18: hide flag bit 0 to 7
        CMD_SHOW_ONLY_FLAG = 19, // 19 to 26: show only flag bit 0 to 7
        CMD_GRID_SETUP = 27,
        CMD_EXIT_CONFIG = 28,
        CMD_DROP = 29,
    };
    // Where the notification goes: the owner window (message, code, row).
    using NotifySink = std::function<void(uint32_t message, uint32_t code, qxtpPropertyGridItem* row)>;
    // Shows a menu at a screen point and gives the chosen command (0 for none).
    using MenuTracker = std::function<uint32_t(const qxtpMenu& menu, int32_t x, int32_t y)>;
    // The window under a screen point, or null.
    using WindowFinder = std::function<qxtpCommandWindow*(int32_t x, int32_t y)>;

    qxtpPropertyGrid();
    ~qxtpPropertyGrid() override;
    qxtpPropertyGrid(const qxtpPropertyGrid&) = delete;
    qxtpPropertyGrid& operator=(const qxtpPropertyGrid&) = delete;

    // The grid window over a rectangle of its host, with a control id; until then nothing fills.
    virtual bool Create(const qxtpRect& rect, uint32_t id);
    // The same with the desktop's tree grid window as a child of the parent, which a wx view draws.
    bool Create(pfDesktopWindow* parent, const qxtpRect& rect, uint32_t id);
    bool IsCreated() const { return m_Created; }
    pfDesktopTreeGrid* GetWindow() const { return m_Window; }
    // The rows changed: the window draws them again.
    void Redraw();
    // A click (or a double click) of the left button at a point of the view: on a row's box it expands or
    // collapses the row; elsewhere it selects the row and hands it the click.
    void ClickAt(int32_t x, int32_t y, bool doubleClick);
    uint32_t GetControlId() const { return m_ControlId; }

    // Shows the level of the iterator; false when the row filter refuses it or the window does not exist.
    bool SetObject(qpVariableIterator iterator, bool readOnly);
    // Removes every row, keeping the scroll position for the next object.
    void Clear();
    // Refreshes the rows in view (no row), or one row and, with recurse, its sons in view.
    void Update(qxtpPropertyGridItem* row, bool recurse);
    // Adds the rows of the iterator's property (and its following siblings, and their sons) under the parent
    // at the index (-1 appends); false only when the window does not exist.
    bool Fill(qpVariableIterator& iterator, bool siblings, bool descend, qxtpPropertyGridItem* parent, int32_t index);
    virtual void OnGridNotify(uint32_t code, qxtpPropertyGridItem* row);
    virtual qpIterator GetSettingsIterator();
    virtual qpVariable* GetSettingsVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    virtual void BuildContextMenu(qxtpMenu& menu);
    virtual void BuildFilterMenu(qxtpMenu& menu);
    virtual void UpdateRowLook(qxtpPropertyGridItem& row);
    virtual bool ShowDropped(qpVariableIterator iterator, bool readOnly);

    // The right click: the menu built, shown through the tracker and its choice run as a command.
    void OnContextMenu(int32_t x, int32_t y);
    const qxtpMenu& GetContextMenu() const { return m_ContextMenu; }
    bool OnCommand(uint32_t id) override;
    // Writes every set value of the shown object, from its root, into an XML file chosen in the save dialog.
    void OnSaveXml();
    // Reads an XML file chosen in the open dialog into the shown object and shows it again.
    void OnLoadXml();
    // Reads a document's elements into the shown object's values by name from its root, past read-only flags and
    // restrictions; a text a value refuses leaves it and the reading goes on. False with no object shown.
    bool ReadXml(qkXMLNode& document);
    // Selects the next row whose property path matches the name filter's pattern, wrapping once to the top;
    // false when no other row matches.
    bool OnFindNext();
    // Shows the current object again through the row filter after the filter bar changed a filter.
    void RefillFiltered();
    // Shows the flag entries of the filtering menu alone at a point, their choice run as a command.
    void PopupFilterMenu(int32_t x, int32_t y);
    const std::shared_ptr<qxtpMenu>& GetFilterMenu() const { return m_FilterMenu; }
    qxtpPropertyGridItem* GetSearchWrapMark() const { return m_SearchWrapMark; }
    qxtpCommandWindow* GetParentWindow() const override { return m_ParentWindow; }
    void SetParentWindow(qxtpCommandWindow* parent) { m_ParentWindow = parent; }
    // The drag: a mouse move with the left button down starts it at that point; the moves after it and the
    // release (over the window the finder gives) follow.
    void OnMouseMove(int32_t x, int32_t y, bool leftDown);
    void OnDragMove(int32_t x, int32_t y);
    void OnDragRelease(int32_t x, int32_t y);
    bool IsDragging() const { return m_DragStarted; }
    bool HasCapture() const { return m_Capture; }

    void SetNotifySink(NotifySink sink) { m_NotifySink = std::move(sink); }
    void SetMenuTracker(MenuTracker tracker) { m_MenuTracker = std::move(tracker); }
    void SetWindowFinder(WindowFinder finder) { m_WindowFinder = std::move(finder); }

    // The rows: the top-level rows are the sons of a hidden root.
    qxtpPropertyGridItem& GetRoot() { return *m_Root; }
    size_t GetRowCount() const { return m_Root->GetChildCount(); }
    qxtpPropertyGridItem* GetRow(size_t index) const { return m_Root->GetChild(index); }
    qxtpPropertyGridItem* InsertRow(qxtpPropertyGridItem* parent, int32_t index,
                                    std::unique_ptr<qxtpPropertyGridItem> row);
    void RemoveRow(qxtpPropertyGridItem* row);
    void RemoveAllRows();
    // The row by its path of captions below the root ("Camera/Near"), or null.
    qxtpPropertyGridItem* FindRow(const char* path) const;
    void Expand(qxtpPropertyGridItem* row);
    void Collapse(qxtpPropertyGridItem* row);
    void Select(qxtpPropertyGridItem* row);
    qxtpPropertyGridItem* GetSelected() const { return m_Selected; }

    // The view: rows of a fixed height listed from the scroll position down, the help pane at the bottom.
    const std::vector<qxtpPropertyGridItem*>& GetList();
    bool IsInList(qxtpPropertyGridItem* row);
    qxtpRect GetRowRect(qxtpPropertyGridItem* row);
    qxtpPropertyGridItem* RowAtPoint(int32_t x, int32_t y);
    qxtpRect GetVisibleArea() const;
    uint32_t GetViewScroll() const { return m_ViewScroll; }
    void SetViewScroll(uint32_t position);
    int32_t GetRowHeight() const { return m_RowHeight; }
    void SetRowHeight(int32_t height) { m_RowHeight = height > 0 ? height : 1; }
    bool IsHelpShown() const { return m_HelpShown; }
    void ShowHelp(bool shown) { m_HelpShown = shown; }
    int32_t GetHelpHeight() const { return m_HelpHeight; }
    void Resize(int32_t width, int32_t height);
    const qxtpRect& GetClientRect() const { return m_Client; }
    // The width of a text in the view's normal font (8 pixels a character without a view).
    int32_t MeasureText(const qkString& text) const;
    double GetDividerPos() const { return m_DividerPos; }
    // The help pane's texts: the selected row's caption and description.
    qkString GetHelpCaption() const;
    qkString GetHelpText() const;

    // The state the commands and settings reach.
    qpVariableIterator& GetCurrentIterator() { return m_Current; }
    qpVariableIterator& GetSavedIterator() { return m_Saved; }
    qpAggIterationFilter& GetRowFilter() { return m_RowFilter; }
    qpExcludeFlagIterationFilter& GetExcludeFilter() { return m_ExcludeFilter; }
    qpShowOnlyFlagIterationFilter& GetShowOnlyFilter() { return m_ShowOnlyFilter; }
    qpNameMatchIterationFilter& GetNameFilter() { return m_NameFilter; }
    bool IsReadOnly() const { return m_ReadOnly; }
    qkVString& GetExpandedCategories() { return m_ExpandedCategories; }
    qkString& GetEntryPoint() { return m_EntryPoint; }
    qkVString& GetPreDefinedFilters() { return m_PreDefinedFilters; }
    uint32_t GetMaxPreDefinedFilters() const { return m_MaxPreDefinedFilters; }
    void SetMaxPreDefinedFilters(uint32_t count) { m_MaxPreDefinedFilters = count; }
    std::map<uint32_t, qgColor>& GetFlagColors() { return m_FlagColors; }
    qgColor& BaseColor() { return m_BaseColor; }
    qgColor& DynamicBaseColor() { return m_DynamicBaseColor; }
    qgColor& NoValueColor() { return m_NoValueColor; }
    uint32_t GetScrollPos() const { return m_ScrollPos; }
    bool IsDynamicUpdate() const { return m_DynamicUpdate; }
    void SetDynamicUpdate(bool dynamic) { m_DynamicUpdate = dynamic; }

    // The kit's colours, in the view's order (red in the lowest byte).
    qgColor GetKitViewBack() const { return m_ViewBackColor; }
    qgColor GetKitSelection() const { return m_SelectionColor; }
    qgColor GetKitCategoryText() const { return m_CategoryTextColor; }
    qgColor GetKitHelpText() const { return m_HelpTextColor; }
    qgColor GetKitHelpBack() const { return m_HelpBackColor; }
    // The view while its window exists, else null.
    qxtpPropertyGridView* GetKitView() const { return m_KitView; }

    // Builds the set of every grid's settings and hands it to the property manager, which owns it from then on
    // (with no manager the grid's library keeps it until the program ends); the set made already when called again.
    static qpBasePropertySet* DeclareSettings();

    // The colour in the view's order (red in the lowest byte) of a grid colour, and back: red and blue swap.
    static uint32_t ToViewColor(qgColor color);

private:
    struct Settings;
    friend struct Settings;

    void MakeValueRow(qpVariableIterator& work, qxtpPropertyGridItem* parent, int32_t index);
    bool IsDynamic() const { return m_DynamicUpdate && !m_NameFilter.IsEnabled(); }
    bool MeetsVisibleArea(qxtpPropertyGridItem* row);
    void RebuildList();
    void AddToList(qxtpPropertyGridItem& row);
    void ExpandAll(qxtpPropertyGridItem& row, bool expand);
    void ToggleFlag(uint32_t bit, bool hide);
    void ShowAgain();
    bool RowMatches(qxtpPropertyGridItem& row);
    qxtpPropertyGridItem* FindBelow(qxtpPropertyGridItem& row, bool& stopped);
    qxtpPropertyGridItem* FindAfter(qxtpPropertyGridItem& row, bool& stopped);
    void SelectMatch(qxtpPropertyGridItem& row);
    void Drop(int32_t x, int32_t y);
    bool OnDropCommand();
    int32_t GetShowHelp();
    void SetShowHelp(int32_t shown);
    double GetDivider() { return m_DividerPos; }
    void SetDivider(double position);
    qgColor GetDebugColor();
    void SetDebugColor(qgColor color);
    qgColor GetCategoryTextColor();
    void SetCategoryTextColor(qgColor color);
    qgColor GetViewBackColor();
    void SetViewBackColor(qgColor color);
    qgColor GetSelectionColor();
    void SetSelectionColor(qgColor color);
    qxtpFlagMask GetExcludedFlags();
    void SetExcludedFlags(qxtpFlagMask mask);
    qxtpFlagMask GetShowOnlyFlags();
    void SetShowOnlyFlags(qxtpFlagMask mask);
    bool GetShowOnlyMatching();
    void SetShowOnlyMatching(bool enabled);
    qkString GetNamePattern();
    void SetNamePattern(qkString pattern);

    qxtpPropertyGridItem* m_SearchWrapMark = nullptr;
    qkVString m_ExpandedCategories;
    qkVString m_PreDefinedFilters;
    qkString m_EntryPoint;
    std::map<uint32_t, qgColor> m_FlagColors;
    qgColor m_BaseColor{0, 0, 255, 0};
    qgColor m_DynamicBaseColor{0, 0, 255, 0};
    qgColor m_NoValueColor{255, 0, 0, 0};
    qgColor m_ColorScratch;
    uint32_t m_ScrollPos = 0;
    uint32_t m_MaxPreDefinedFilters = 25;
    qpVariableIterator m_Current;
    qpVariableIterator m_Saved;
    bool m_SavedReadOnly = false;
    qxtpMenu m_ContextMenu;
    std::shared_ptr<qxtpMenu> m_FilterMenu;
    qpExcludeFlagIterationFilter m_ExcludeFilter{2};
    qpShowOnlyFlagIterationFilter m_ShowOnlyFilter{0};
    qpNameMatchIterationFilter m_NameFilter{"*"};
    qpAggIterationFilter m_RowFilter;
    bool m_ReadOnly = false;
    bool m_DynamicUpdate = true;
    // The kit's colours, kept in the view's order.
    qgColor m_HelpTextColor{0x00000000u};
    qgColor m_HelpBackColor{0x00C8D0D4u};
    qgColor m_CategoryTextColor{0x00000000u};
    qgColor m_ViewBackColor{0x00FFFFFFu};
    qgColor m_SelectionColor{0x006A240Au};

    // The view's state.
    std::unique_ptr<qxtpPropertyGridItem> m_Root;
    qxtpPropertyGridItem* m_Selected = nullptr;
    std::vector<qxtpPropertyGridItem*> m_List;
    bool m_ListDirty = true;
    bool m_Created = false;
    uint32_t m_ControlId = 0;
    qxtpRect m_Client;
    int32_t m_RowHeight = 18;
    int32_t m_HelpHeight = 58;
    bool m_HelpShown = true;
    uint32_t m_ViewScroll = 0;
    double m_DividerPos = 0.5;
    qxtpCommandWindow* m_ParentWindow = nullptr;
    std::unique_ptr<qxtpPropertyGridView> m_View;
    qxtpPropertyGridView* m_KitView = nullptr;
    pfDesktopTreeGrid* m_Window = nullptr;
    NotifySink m_NotifySink;
    MenuTracker m_MenuTracker;
    WindowFinder m_WindowFinder;
    // The drag under way.
    bool m_Capture = false;
    bool m_DragStarted = false;
    int32_t m_PressX = 0;
    int32_t m_PressY = 0;
};
