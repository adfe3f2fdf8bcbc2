// qoWidgetManager: the widget manager: the widget tree it owns, the names, the input, the animations and the texts.
#pragma once

#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "qoMouseState.h"

#include <cstdint>
#include <map>
#include <memory>

class lcDataHandlerL;
class qkINI;
class qkVString;
class qgFontDx;
class qkClock;
class qoGraphicCtrl;
class qoInterpolationManager;
class qoResizableObject;
struct qoTexturePageSettings;
class qoWidgetFontBank;
class qoWidget;
class qoWidgetLayoutRecord;

// A list cell address: "L", one or two digits of the line, "i", the digits of the cell; false for any other.
bool qoParseCellAddress(const qkString& text, int32_t& line, int32_t& cell);

// The widget whose event script function the widget manager started last; null before any and after that
// widget is destroyed.
extern qoWidget* CurrentEventWidget;

// Owns every widget of the overlay (made with qkNEW and handed over by AddWidget) in a registry by 32-bit id,
// keys them by name (case-sensitive, the name registered last wins), owns the interpolation manager and the one
// table of localised texts, and routes the frame's mouse and keyboard input into the widget tree: the pointer
// state, the button map, the drag record, the widget under the cursor, the keyboard focus and the suppression
// of events. Deleted widgets are destroyed at the next Process, so that widget code may delete widgets, itself
// included, while it handles an event. There is one per program; the widgets and their script functions reach
// it through Get.
class qoWidgetManager
{
public:
    // The drag record's states.
    enum DragState : int32_t
    {
        Drag_None = 0,
        Drag_Started = 1,
        Drag_Dragging = 2,
        Drag_Dropping = 3,
    };
    struct DragRecord
    {
        int32_t m_State = Drag_None;
        qoWidget* m_Origin = nullptr;
        qoWidget* m_Dragged = nullptr;
        qoWidget* m_Target = nullptr;
    };

    // Ready at once: the constructor runs Init (1024, 768), which makes the ROOT widget.
    qoWidgetManager();
    virtual ~qoWidgetManager();
    qoWidgetManager(const qoWidgetManager&) = delete;
    qoWidgetManager& operator=(const qoWidgetManager&) = delete;

    // The program's widget manager: the one made last and still alive, or null.
    static qoWidgetManager* Get();

    // Makes the services and the ROOT widget (a plain widget covering the screen of that size, z 1); a root
    // made before is deleted with every widget first. True.
    virtual bool Init(float width, float height);
    // Back to the rest state: no root id, the pointer state cleared, the services destroyed; widgets stay
    // registered until Clear.
    virtual void Shutdown();
    // Destroys every registered widget, starts the ids again and empties the name map.
    virtual void Clear();
    // Once per frame before drawing: frame time, deletions, highlight and focus, the hit test, MOUSELEAVE and
    // MOUSEENTER.
    virtual void Process();
    // Once per frame, inside the graphic controller's frame bracket: the tree's drawing, then the hovered
    // widget's hint (measured with font 0 of the font bank, or the installed measure), then the flush.
    virtual void Render();

    // The root of the tree, a plain widget named "ROOT" with the z priority 1.
    qoWidget* GetRoot() const { return m_Root; }
    int32_t GetRootId() const { return m_RootId; }
    // Takes the widget over, gives it an id and puts it under the parent (the root when none is given), with
    // the parent's z priority minus 0.001 and text colour; the id, or -1 for a null widget.
    int32_t AddWidget(qoWidget* widget, qoWidget* parent = nullptr);
    // The factory: a widget of the type (0 to 11) under the parent, its four pictures at frame 0; null for a
    // type without a class installed.
    qoWidget* CreateWidget(int32_t type, qoWidget* parent);
    // The type's creator: the class constructed and registered under the parent; its id, or -1.
    int32_t CreateWidgetOfType(int32_t type, qoWidget* parent);
    // One section, one widget: TYPE, PARENT (defined before) and EQUIVALENT (a widget to configure again);
    // then the widget's own keys. A failing section is reported with its file, name and reason; false.
    virtual bool CreateWidgetFromSection(qkINI& ini, const qkString& section);
    // Every widget section of the file in file order, up to the first that fails, then the same in each
    // included file, depth first; false when a section of the file or of an included one failed.
    bool CreateWidgets(qkINI& ini);
    // Loads the file with its includes and makes its widgets, sorts the tree by z, rebuilds the texture pages
    // when asked and makes the hint frame again. False when nothing could be loaded, else CreateWidgets' answer.
    bool LoadDefinitionFile(const qkString& path, bool buildPages = false);
    bool LoadDefinitionFile(const qkString& path, const qoTexturePageSettings& settings, bool buildPages);
    // When the settings name a definition file, the texture pages of the whole tree are loaded or made
    // (qoTexturePageBuilder); then, in every case, the graphic controller's vertex buffer is made again.
    void BuildTexturePages(const qoTexturePageSettings& settings);
    void BuildTexturePages();
    // The children of the widget and of all its descendants by decreasing z priority, equal ones kept in order.
    static void SortChildrenByZ(qoWidget* widget);

    // The registered widget of an id; null for any id not registered.
    qoWidget* GetWidgetById(int32_t id) const;
    // Takes the widget and everything below it out of the tree and queues them for the next Process; until
    // then FindWidget still finds them.
    void DeleteWidget(qoWidget* widget);
    // Destroys the queued widgets, last queued first.
    void ProcessDeletions();
    // The new widget takes the old one's place in its parent, its id and its registry entry; the old one loses
    // its name and is destroyed at the next Process.
    void ReplaceWidget(qoWidget* oldWidget, qoWidget* newWidget);
    // Exact lookup by name; the flag is not read.
    qoWidget* FindWidget(const qkString& name, bool flag = false) const;
    // The names of the tree's top level: the root's, then those of the widgets directly under it, in their order
    // (unnamed ones left out). Replaces what the list held.
    void GetTopLevelNames(qkVString& names) const;
    // Called by qoWidget::SetName of a registered widget before its name changes.
    void SetNameEntry(qoWidget* widget, const qkString& oldName, const qkString& newName);
    // Called by every widget's destructor: no raw reference to it stays (hovered, previously hovered, drag
    // record, event widget, focus, registry and name entries, interpolations).
    void ForgetWidget(qoWidget* widget);
    // Told of every widget ForgetWidget forgets, before the manager forgets it (the game overlay's lists of
    // widgets it does not own); one for the program, null for none.
    static void SetForgetListener(void (*listener)(qoWidget* widget)) { s_ForgetListener = listener; }
    size_t GetWidgetCount() const { return m_Registry.size(); }

    qoInterpolationManager& GetInterpolationManager() const { return *m_Interpolations; }
    lcDataHandlerL& GetTextTable() const { return *m_Texts; }
    // The graphic controller and the font bank exist from Init to Shutdown.
    qoGraphicCtrl& GetGraphicCtrl() const { return *m_Graphics; }
    qoWidgetFontBank& GetFontBank() const { return *m_Fonts; }
    bool HasServices() const { return m_Graphics != nullptr && m_Fonts != nullptr && m_Interpolations != nullptr; }
    // The graphic controller loads a graphics INI; its answer.
    bool LoadGraphicFile(const qkString& path);
    // The hint frame from the graphics "HINT_TEXTURE_0" to "_8" (replacing an earlier one); null before.
    void MakeHintFrame();
    qoResizableObject* GetHintFrame() const { return m_HintFrame.get(); }
    // The debug frame: a white outline around every widget without a border.
    void SetDebugFrame(bool on) { m_DebugFrame = on; }
    bool IsDebugFrameOn() const { return m_DebugFrame; }

    // Fires the event on the widget (the hovered one when null): its script functions unless scripts are off,
    // then its native function. The parameter is the physical button, or the key code of KEYDOWN and KEYUP.
    void FireEvent(int32_t event, int32_t parameter, qoWidget* widget = nullptr);
    // Makes the widget the current event widget and runs the script function as an immediate call.
    void RunEventFunction(qoWidget* widget, int32_t function);
    // The per-frame update of the animations: the delayed script calls first (with the real frame time in
    // seconds), then the interpolation manager.
    void UpdateAnimations(float realTime, float gameTime);

    // The screen size: nothing when force is false and the size is the current one, nor for a size that is not
    // a finite number above 0; otherwise every widget is laid out again from its anchors (see Relayout).
    void SetScreenSize(float width, float height, bool force);
    float GetScreenWidth() const { return m_ScreenWidth; }
    float GetScreenHeight() const { return m_ScreenHeight; }

    // The button map from the frame's physical buttons (0 left, 1 middle, 2 right) to the widgets' logical
    // ones (0 left, 1 right, 2 middle); until the frame sets it, 0, 0 and 1.
    void SetButtonMapping(int32_t physical, int32_t logical);
    int32_t GetButtonMapping(int32_t physical) const;

    // The frame's input. A character travels down the chain of focused children as the state change 10; a key
    // press (10) and a release (11) the same, with the key code's high 16 bits all set so that no key code is a
    // character, after KEYDOWN or KEYUP on the hovered widget. The mouse fires its events on the hovered widget
    // and goes down the chain of highlighted children in the logical numbering. While events are suppressed the
    // pointer state is still kept, but nothing reaches a widget.
    virtual void OnChar(uint16_t character);
    virtual void OnKeyDown(int32_t key);
    virtual void OnKeyUp(int32_t key);
    virtual void OnMouseMove(int32_t x, int32_t y);
    virtual void OnButtonDown(int32_t button);
    virtual void OnButtonUp(int32_t button);
    virtual void OnDoubleClick(int32_t button);
    virtual void OnMouseWheel(int32_t delta);
    // Clears the button's two bytes and offers its release to the chain, with no event and no drop.
    virtual void ReleaseButton(int32_t button);
    const qoMouseState& GetMouseState() const { return m_Mouse; }
    // The front-most visible widget under the cursor after the last hit test (video widgets and their
    // subtrees are never picked); null before any.
    qoWidget* GetHoveredWidget() const { return m_Hovered; }
    qoWidget* GetPreviousHoveredWidget() const { return m_PreviousHovered; }
    void SetHoveredWidget(qoWidget* widget) { m_Hovered = widget; }
    const DragRecord& GetDragRecord() const { return m_Drag; }
    // The drag callback: true accepts a drag; it reads the drag record. None is installed by the system.
    void SetDragCallback(bool (*callback)()) { m_DragCallback = callback; }

    // The keyboard focus for typing. The widget is activated (edit mode) or not by the value; on makes it the
    // root's focused child at once, whatever its depth, so that keys reach it in one step; off takes the focus
    // from the whole tree. A null widget stands for the end of the root's chain of focused children. Nothing
    // more happens when the focus is already held (on) or free (off).
    void SetFocus(qoWidget* widget, bool on);
    // The end of the root's chain of focused children (the root when no child has the focus).
    qoWidget* GetFocusedWidget() const;
    bool IsFocusActive() const { return m_FocusActive; }

    // While set, the widgets call none of their callbacks and the input reaches no widget: the console sets
    // it while it closes, so that its own closing keys do not run as typed input.
    void SetEventsSuppressed(bool on) { m_EventsSuppressed = on; }
    bool AreEventsSuppressed() const { return m_EventsSuppressed; }
    // The editor's visibility (bit 2) in place of the game's, and event scripts switched off; both off.
    void SetEditorMode(bool on) { m_EditorMode = on; }
    bool IsEditorMode() const { return m_EditorMode; }
    void SetScriptsOff(bool on) { m_ScriptsOff = on; }
    bool AreScriptsOff() const { return m_ScriptsOff; }

    // Set when a widget is renamed through its property, so that the editor's tree view shows the new names.
    void SetNamesChanged(bool on) { m_NamesChanged = on; }
    bool AreNamesChanged() const { return m_NamesChanged; }
    void SetTreeChanged(bool on) { m_TreeChanged = on; }
    bool IsTreeChanged() const { return m_TreeChanged; }
    void SetDeletionPending(bool on) { m_DeletionPending = on; }
    bool IsDeletionPending() const { return m_DeletionPending; }
    bool IsLineFeedOn() const { return m_LineFeed; }
    float GetFrameTime() const { return m_FrameTime; }
    void SetRepeatTimer(int64_t value) { m_RepeatTimer = value; }
    int64_t GetRepeatTimer() const { return m_RepeatTimer; }
    int64_t GetRepeatPeriod() const { return m_RepeatPeriod; }
    // The clock of the frame time (the application clock when none is given).
    void SetClock(qkClock* clock) { m_Clock = clock; }

    // The hint colours (bytes blue, green, red, alpha).
    uint32_t* GetHintFillColor() { return &m_HintFill; }
    uint32_t* GetHintBorderColor() { return &m_HintBorder; }
    uint32_t* GetHintTextColor() { return &m_HintText; }
    void SetHintFillColor(uint32_t color) { m_HintFill = color; }
    void SetHintBorderColor(uint32_t color) { m_HintBorder = color; }
    void SetHintTextColor(uint32_t color) { m_HintText = color; }
    bool AreHintsOn() const { return m_Hints; }
    // The hint box of a text of that size at the cursor: 22 below it (above it when it would reach the clamp
    // rectangle's bottom), then moved inside the rectangle, the right and bottom edges last.
    struct Box
    {
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_Width = 0.0f;
        float m_Height = 0.0f;
    };
    Box PlaceHint(float textWidth, float textHeight, const Box& clamp) const;
    // The measure of the hint text: no hint is drawn while it is empty (no fonts loaded).
    void SetHintMeasure(bool (*measure)(const qkUniString& text, float& width, float& height))
    {
        m_HintMeasure = measure;
    }
    // The box of the last hint placed by Render (width 0 when none).
    const Box& GetLastHintBox() const { return m_LastHint; }

protected:
    // The id serial and running count (a derived manager, such as the game's, may read them).
    uint32_t m_Count = 0;
    uint16_t m_Serial = 0;

private:
    int32_t NextId();
    bool CreateWidgetsIn(qkINI& ini, uint32_t depth);
    void RecordLayout(const qoWidget* widget, qoWidgetLayoutRecord& record) const;
    void RelayoutTree(qoWidget* widget, const qoWidgetLayoutRecord& record, const qoWidgetLayoutRecord* parentRecord,
                      float width, float height, float oldWidth, float oldHeight);
    void DestroyWidget(qoWidget* widget);
    int32_t LogicalButton(int32_t physical) const;
    // The hint frame (or a plain box) at the last hint box, and the hint's text.
    void DrawHint(const qkUniString& hint, qgFontDx* font);

    qoWidget* m_Root = nullptr;
    bool m_NamesChanged = false;
    int32_t m_RootId = -1;
    std::map<uint32_t, qoWidget*> m_Registry;
    qkStringHashTable<qoWidget*> m_Names{100};
    qkVector<int32_t> m_DeletionQueue;
    qkVector<qoWidget*> m_Replaced;
    std::unique_ptr<qoInterpolationManager> m_Interpolations;
    std::unique_ptr<lcDataHandlerL> m_Texts;
    std::unique_ptr<qoGraphicCtrl> m_Graphics;
    std::unique_ptr<qoWidgetFontBank> m_Fonts;
    std::unique_ptr<qoResizableObject> m_HintFrame;
    qoMouseState m_Mouse;
    int32_t m_ButtonMap[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    DragRecord m_Drag;
    bool (*m_DragCallback)() = nullptr;
    qoWidget* m_Hovered = nullptr;
    qoWidget* m_PreviousHovered = nullptr;
    float m_ScreenWidth = 0.0f;
    float m_ScreenHeight = 0.0f;
    float m_ReferenceWidth = 0.0f;
    float m_ReferenceHeight = 0.0f;
    float m_FrameTime = 0.0f;
    uint64_t m_LastProcess = 0;
    bool m_HasProcessed = false;
    qkClock* m_Clock = nullptr;
    int64_t m_RepeatTimer = 0;
    int64_t m_RepeatPeriod = 100;
    uint32_t m_HintFill = 0x7F0000FF;   // blue, half transparent
    uint32_t m_HintBorder = 0xFF0000FF; // opaque blue
    uint32_t m_HintText = 0xFF00FFFF;
    float m_HintOffset = 22.0f;
    bool (*m_HintMeasure)(const qkUniString& text, float& width, float& height) = nullptr;
    Box m_LastHint;
    bool m_FocusActive = false;
    bool m_Hints = true;
    bool m_TreeChanged = false;
    bool m_DeletionPending = false;
    bool m_LineFeed = true;
    bool m_DebugFrame = false;
    bool m_EditorMode = false;
    bool m_ScriptsOff = false;
    bool m_EventsSuppressed = false;
    bool m_ShuttingDown = false;
    static inline void (*s_ForgetListener)(qoWidget* widget) = nullptr;
};
