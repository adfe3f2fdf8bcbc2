// qoWidget: the base of every element of the overlay interface, a node of the widget manager's tree.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "qoCommonWidget.h"
#include "qoGraphicObject.h"
#include "qoWidgetEnums.h"
#include "qoWidgetEventRecord.h"

#include <cstdint>
#include <memory>

struct qoMouseState;
struct qoWidgetCallbacks;
class qoWidgetLayoutRecord;
class qoDefinitionLineWriter;
class qkINI;
struct qoRotation;
class qgColor;
class qpIterator;
class qpIteratorMaster;
class qpVariable;
template <class T> class qpPropertySet;
template <class T> class qoClassPropertySet;

// A widget: its kind, name, parent and children (not owned: the widget manager's registry owns every widget),
// its absolute screen rectangle and z priority, its common flags, its texts, the graphic objects of its four
// behaviour states, the child under the mouse and the child that has the focus, its table of native callbacks
// and its eighteen event records. Controls derive from it and override some of its virtual operations.
class qoWidget
{
public:
    // The TYPE ids of the widget classes.
    enum Type : int32_t
    {
        Type_Widget = 0,
        Type_Button = 1,
        Type_Edit = 2,
        Type_Progress = 3,
        Type_Group = 4,
        Type_HScroll = 5,
        Type_VScroll = 6,
        Type_List = 7,
        Type_Combo = 8,
        Type_Curve = 9,
        Type_RenderView = 10,
        Type_Animation = 11,
    };

    // Bits of the common flag word.
    enum Flag : uint32_t
    {
        Flag_Visible = 1u << 0,
        Flag_Enabled = 1u << 1,
        Flag_VisibleInEditor = 1u << 2,
        Flag_Focused = 1u << 3,
        Flag_Highlighted = 1u << 4,
        Flag_Movable = 1u << 5,
        Flag_Draggable = 1u << 6,
        Flag_HasBorder = 1u << 7,
        Flag_HasBackground = 1u << 8,
        Flag_Moving = 1u << 9,
        Flag_NotSaved = 1u << 10,
        Flag_CompositePart = 1u << 11,
        Flag_AlignLeft = 1u << 12,
        Flag_AlignTop = 1u << 13,
        Flag_AlignRight = 1u << 14,
        Flag_AlignBottom = 1u << 15,
        Flag_AlignCenter = 1u << 16,
        Flag_AlignCenterX = 1u << 17,
        Flag_AlignCenterY = 1u << 18,
        Flag_AlignCenterRelativeX = 1u << 19,
        Flag_AlignCenterRelativeY = 1u << 20,
    };

    // The kinds of SetState that the base knows; kinds 2 to 9 only reach the notification and callbacks.
    enum StateKind : int32_t
    {
        State_Enable = 0,
        State_Visible = 1,
        State_KeyDown = 10, // a key press or a typed character
        State_KeyUp = 11,
    };

    // The OnNotify kinds.
    enum NotifyKind : int32_t
    {
        Notify_Highlight = 2,
        Notify_Focus = 3,
        Notify_Moved = 4,
        Notify_Resized = 5,
        Notify_Changed = 6,
        Notify_MouseMove = 7,
        Notify_ButtonDown = 8,
        Notify_ButtonUp = 9,
        Notify_State = 14,
    };

    // The nine sounds, in the order of their SOUND_ON_ keys.
    enum Sound : int32_t
    {
        Sound_Down = 0,
        Sound_Up,
        Sound_DownDisabled,
        Sound_UpDisabled,
        Sound_Visible,
        Sound_Hide,
        Sound_Enable,
        Sound_Disable,
        Sound_Focus,
        Sound_Count,
    };

    qoWidget();
    virtual ~qoWidget();
    qoWidget(const qoWidget&) = delete;
    qoWidget& operator=(const qoWidget&) = delete;

    int32_t GetType() const { return m_Type; }
    void SetTypeId(int32_t type) { m_Type = type; }
    const qkString& GetName() const { return m_Name; }
    // Renames the widget; a registered widget's entry in the manager's name map follows.
    void SetName(const qkString& name);
    int32_t GetId() const { return m_Id; }
    void SetId(int32_t id) { m_Id = id; }
    const qkString& GetTemplateName() const { return m_TemplateName; }
    void SetTemplateName(const qkString& name) { m_TemplateName = name; }
    const qkString& GetEquivalentName() const { return m_EquivalentName; }
    void SetEquivalentName(const qkString& name) { m_EquivalentName = name; }
    const qkString& GetFontName() const { return m_FontName; }
    void SetFontName(const qkString& name) { m_FontName = name; }
    void SetDefinitionFile(const qkString& file) { m_DefinitionFile = file; }
    // The widget's own definition file name, or else that of its nearest ancestor that has one, stopping at
    // the manager's root widget (whose own name is given even when empty).
    const qkString& GetDefinitionFile() const;
    const qkString& GetSoundName(int32_t sound) const;
    void SetSoundName(int32_t sound, const qkString& name);

    // The user id: a free pointer-sized value for panel code; -1 = none.
    intptr_t GetUserId() const { return m_UserId; }
    void SetUserId(intptr_t id) { m_UserId = id; }
    template <class T> T* GetUserPointer() const { return reinterpret_cast<T*>(m_UserId); }
    template <class T> void SetUserPointer(T* pointer) { m_UserId = reinterpret_cast<intptr_t>(pointer); }

    qoWidget* GetParent() const { return m_Parent; }
    const qkVector<qoWidget*>& GetChildren() const { return m_Children; }
    // Appends the child to the children and makes this its parent (taken from its former parent first).
    void AddChild(qoWidget* child);
    void RemoveChild(qoWidget* child);
    // Drops the highlighted or focused child pointer when it is that widget, without any callback (the root's
    // focused child may lie at any depth, so a widget going away is forgotten there too).
    void ForgetChild(const qoWidget* widget);
    // Whether the widget is this one or lies below it.
    bool IsInSubtreeOf(const qoWidget* ancestor) const;
    // The first child whose name equals the given one ignoring case (an empty name matches only an empty
    // name); null when none.
    qoWidget* FindChild(const qkString& name) const;
    // Sorts the children, and theirs, by decreasing z priority, equal ones keeping their order.
    void SortChildrenByZ();
    // Takes every entry of the new widget out of the children, then puts it in the old one's first place; the
    // old widget is not destroyed.
    void ReplaceChild(qoWidget* oldChild, qoWidget* newChild);
    // Appends the id of the widget (when withSelf) and of every descendant, depth first in list order; without
    // withSelf the children list is emptied afterwards.
    void CollectIds(qkVector<int32_t>& ids, bool withSelf);

    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    float GetZPriority() const { return m_ZPriority; }
    void SetZPriority(float z) { m_ZPriority = z; }
    // Stores the place; with clamp a visible widget is kept inside its parent; with moveChildren every child
    // moves by the (clamped) movement; then OnMove and the tree-changed mark.
    virtual void SetPosition(float x, float y, bool clamp, bool moveChildren);
    virtual void SetSize(float width, float height);
    // Called after every change through the setters that end with Update; nothing in the base.
    virtual void Refresh() {}
    // SetPosition without clamp, then Refresh.
    void SetPositionAndUpdate(float x, float y, bool moveChildren = true);
    // The place given relative to the parent (absolute without one), children moved, then Refresh.
    void SetRelativePosition(float x, float y, bool clamp = false);
    void SetSizeAndUpdate(float width, float height);
    // Whether the point lies in the rectangle (left and top edges inside, right and bottom outside).
    bool HitTest(float x, float y) const;
    // Whether the first and the last pixel of the rectangle lie inside.
    bool ContainsRect(float x, float y, float width, float height) const;
    // The widget takes the new screen size: see qoWidgetManager::SetScreenSize.
    void Relayout(float width, float height, const qoWidgetLayoutRecord& record,
                  const qoWidgetLayoutRecord* parentRecord, float oldScreenWidth, float oldScreenHeight);
    // Notify kind 6, then the tree-changed mark.
    virtual void Changed();

    uint32_t GetStateFlags() const { return m_Common.m_Flags; }
    bool HasFlag(uint32_t flag) const { return (m_Common.m_Flags & flag) != 0; }
    // Sets or clears published flags without notification.
    void SetFlag(uint32_t flag, bool on)
    {
        m_Common.m_Flags = on ? (m_Common.m_Flags | flag) : (m_Common.m_Flags & ~flag);
    }
    // In the manager's editor mode the editor's visibility (bit 2), otherwise the game's (bit 0).
    bool IsVisible() const;
    bool IsEnabled() const { return (m_Common.m_Flags & Flag_Enabled) != 0; }
    bool IsVisibleInTree() const;
    bool IsEnabledInTree() const;
    bool IsMovable() const { return HasFlag(Flag_Movable); }
    bool IsDraggable() const { return HasFlag(Flag_Draggable); }
    bool IsNotSaved() const { return HasFlag(Flag_NotSaved); }
    void SetMoving(bool on) { SetFlag(Flag_Moving, on); }
    void SetNotSaved(bool on) { SetFlag(Flag_NotSaved, on); }
    // SetState (1, visible) when the visibility differs.
    void SetVisible(bool visible);
    // SetState (1, visible) always.
    void SetStateFlag(bool visible);
    // SetState (0, enabled) when the enabled bit differs, then the enable hook in any case.
    void SetEnable(bool enabled);
    void SetVisibleAndEnable(bool on);
    // A change of state: kind 0 enables, kind 1 shows (firing VISIBLE or HIDE), kinds 10 and 11 carry a key
    // (a = code, b = the mouse state) to the focused child; every kind then notifies 14 and reaches the
    // OnStateChange callbacks.
    virtual void SetState(int32_t kind, intptr_t a, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0);
    // The OnNotify callback with the kind and argument.
    virtual void Notify(int32_t kind, int32_t argument);

    // The callback table, made on demand with every entry null; GetCallbackTable gives null until then.
    qoWidgetCallbacks* CreateCallbackTable();
    qoWidgetCallbacks* GetCallbackTable() const { return m_Callbacks.get(); }
    // OnDraw, then OnUserDraw with the table's user data when it is set.
    void RunDrawCallbacks();

    // The event record of an id (null outside 0 to 17) and its native function.
    qoWidgetEventRecord* GetEventRecord(int32_t event);
    void SetEventFunction(int32_t event, qoWidgetEventRecord::Function function);
    // Sets an event's definition value: its raw text and the script function names it lists.
    void SetEventScripts(int32_t event, const qkString& value);
    // Runs each script function of the message's event in order as the current script widget; a missing one is
    // reported and skipped. True.
    static bool RunEventScripts(qoWidget* widget, const qoWidgetEventMessage& message);

    // The highlighted child (under the mouse) and the focused child; each chain starts at the root.
    qoWidget* GetHighlightedChild() const { return m_HighlightedChild; }
    qoWidget* GetFocusedChild() const { return m_FocusedChild; }
    bool IsFocused() const { return (m_Common.m_Flags & Flag_Focused) != 0; }
    bool IsHighlighted() const { return (m_Common.m_Flags & Flag_Highlighted) != 0; }
    virtual void SetFocused(bool on);
    virtual void SetHighlight(bool on);
    void SetFocusedChild(qoWidget* child, bool on);
    void SetHighlightedChild(qoWidget* child, bool on);
    // Takes the focus from this widget and from every widget below it.
    void ClearFocus();
    // Clears the highlighted bit of this widget and of its subtree, each highlighted child losing it.
    void ClearHighlight();
    // The manager's per-frame walk from the root: the highlighted child under the cursor, the focus following
    // it, then the same in every enabled child, then OnUpdate.
    virtual void UpdateHighlightAndFocus(bool highlight, bool focus);
    // Among the visible and enabled children under the cursor, the one with the smallest z priority not above 1
    // becomes the highlighted child (a later child wins a tie); unchanged while a button is held.
    void UpdateHighlightedChild();
    // The focused child follows the highlighted child, unless the keyboard is held.
    void UpdateFocusFromHighlight();
    // The manager's hit test: every visible widget of the tree (not the video widgets and what lies below
    // them) gets UPDATE; the front-most under the cursor becomes the hovered widget.
    void PickUnderCursor();

    // Mouse input, passed down the chain of highlighted children; a press or release is offered to the
    // deepest widget first, and the first that answers true ends the offer.
    virtual void OnMouseMove(const qoMouseState& state);
    virtual bool OnMouseButtonDown(int32_t button, const qoMouseState& state);
    virtual bool OnMouseButtonUp(int32_t button, const qoMouseState& state);

    // The keyboard focus for typing: on first takes it from whichever widget holds it, then gives it to this
    // one; off takes it from this one (the widget manager's SetFocus).
    virtual void SetFocus(bool on);
    // Whether the widget is activated for typing (the edit line's edit mode).
    bool IsEditMode() const { return m_EditMode; }
    virtual void SetEditMode(bool on) { m_EditMode = on; }

    const qkUniString& GetText() const { return m_Text; }
    virtual void SetText(const qkUniString& text);
    const qkUniString& GetHint() const { return m_Hint; }
    void SetHint(const qkUniString& hint) { m_Hint = hint; }
    const qkString& GetTextKey() const { return m_TextKey; }
    const qkString& GetHintKey() const { return m_HintKey; }
    // Called on a widget and every widget below it when it is shown or hidden, or moved under another parent:
    // whether it is visible in its tree may have changed (a video widget shows its film only then); nothing in
    // the base.
    virtual void OnShownInTreeChanged() {}
    // Back to the widget's rest state: no id, no place, no flags, texts, callbacks, events or state pictures;
    // the names and the sounds stay (a video widget also closes its movie).
    virtual void ResetState();
    // Composite controls make their part widgets; nothing in the base.
    virtual void CreateParts() {}
    // The factory made the widget by code, not from a definition: a control takes the sizes its definition keys
    // would otherwise give (the list box its scroll-bar width); nothing in the base.
    virtual void SetCodeDefaults() {}
    // A definition section addresses the cell of a list box's line: the list appends lines up to the line, makes
    // the cell one of the type when its type differs (a type without a class gives a plain widget) and gives the
    // line's container, under which the cell is found by its name. Null for a cell the widget does not have
    // (only a list box has cells).
    virtual qoWidget* PrepareCell(int32_t /*line*/, int32_t /*cell*/, int32_t /*type*/) { return nullptr; }
    // The common keys of a definition section, in their order (the name first); controls read their own keys
    // after these. A key that holds no usable value is reported and ignored. True.
    virtual bool LoadDefinition(qkINI& ini, const qkString& section);
    // The keys of the composite controls' parts; nothing in the base.
    virtual void LoadPartsDefinition(qkINI&, const qkString&) {}
    // The common keys as definition lines (nothing for a widget that is not saved); controls write their own
    // before these.
    virtual void SaveDefinition(qoDefinitionLineWriter& writer);
    // Takes the template's pictures, texts and keys, common flags, type, z priority, rectangle, user id and
    // callbacks (not its name, id, children, events or sounds); a template under "_TEMPL_TEMPLATES" is recorded
    // as the template name. Controls copy their own fields after these.
    virtual void CopyFromTemplate(const qoWidget& source);
    // The definition key of an event ("EVENT_" and its name).
    static const qkString& GetEventKeyName(int32_t event);

    // The graphic object of the states 1 to 3 (may be null); any other number gives the normal object.
    qoGraphicObject* GetTextureState(int32_t state);
    // The graphic object of the state, made when missing (null for a state outside 0 to 3).
    qoGraphicObject* MakeTextureState(int32_t state);
    void SetTexture(const qkString& texture, int32_t state);
    void SetTextureFrame(int32_t frame, int32_t state);
    // Exchanges the graphic objects of two states (a missing one stays missing on the other side).
    void SwapGraphicObjects(int32_t first, int32_t second);
    // Tells the graphic bank to release the textures of the states' pictures.
    void ReleaseTextures();
    // The alpha of the normal state's picture and text colours of this widget and of every widget below it.
    void SetAlphaRecursive(uint8_t alpha);
    // The back colour, with the background on; the border colour, with the border on; the text colour.
    void SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void SetBorderColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void SetTextColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // The font index of the manager's font bank (-1 leaves it), the text height, the justification bits (1 left,
    // 2 right, 4 top, 8 bottom; both of a pair centre), all in the normal state's object.
    void SetFont(int32_t index);
    void SetTextHeight(uint32_t height);
    void SetJustification(uint32_t bits);
    // The font of the file (loaded at size 256 when new); an empty name leaves the widget without font.
    void SetFontByName(const qkString& name);

    // The text and the hint, and their localisation keys.
    void SetInfoString(const qkUniString& hint) { m_Hint = hint; }
    void SetTextKey(const qkString& key) { m_TextKey = key; }
    void SetHintKey(const qkString& key) { m_HintKey = key; }
    void ClearText() { m_Text = qkUniString(); }
    void ClearHint() { m_Hint = qkUniString(); }
    // SetText, the key defaulting to the widget's name, and the text written under the key into the loaded
    // localisation file that holds it (when one does).
    void StoreText(const qkUniString& text);
    // The same for the hint, the key defaulting to the name followed by "_HINT".
    void StoreHint(const qkUniString& hint);

    // The draw callbacks, then DrawContents.
    virtual void Draw();
    // The widget's background, pictures, border and text through the manager's graphic controller, then
    // DrawOverOwnContents, then its visible children: a child lands over its parent, a later sibling over an
    // earlier one.
    virtual void DrawContents();
    // What a kind of widget draws of its own over its background, pictures and text but under its children
    // (a list's line fills, an edit box's caret). Nothing here.
    virtual void DrawOverOwnContents() {}
    // The rotation of the nearest widget, this one or above, that has one running; false when none.
    bool FindRotation(qoRotation& rotation) const;
    // Where the text is queued in the rectangle (before the text offset), for a text extent.
    void PlaceText(float textWidth, float textHeight, float lineHeight, float& x, float& y) const;

    // The published properties. RegisterProperties builds the class set once while the property system runs
    // (reading "TemplateEvents.ini" first); every control's set begins with a copy of it. GetIterator walks the
    // widget's class set bound to the widget; FindPropertyInstance gives the variable of a path bound to the
    // widget, null when the class set has no such path.
    static qpPropertySet<qoWidget>* RegisterProperties();
    virtual qpIterator GetIterator();
    virtual qpVariable* FindPropertyInstance(const char* path);
    qpIteratorMaster* GetIteratorMaster() { return m_Common.GetIteratorMaster(); }
    qoCommonWidget& GetCommonFlags() { return m_Common; }
    // The editor's setters. A template widget (named "_TEMPL_...") keeps the prefix; the manager's
    // names-changed mark is set.
    void SetNameProperty(const qkString& name);
    // An empty key frees the key and the text; a key the loaded texts hold shows its text; another key is
    // stored (with "Empty TEXT") only when the question box answers Yes.
    void SetTextKeyProperty(const qkString& key);
    void SetHintKeyProperty(const qkString& key);
    // The sound of the property path ("Sound/On_Down" ...): empty empties it; otherwise upper-cased and, unless
    // it begins with the path's restriction folder and ends with its extension, made folder\value.extension.
    void SetSoundProperty(const char* path, const qkString& value);
    // The label of an event's property ("TemplateEvents.ini"), empty when it has none.
    static const qkString& GetEventLabel(int32_t event);
    // Reads the labels and definition keys of the events from the file (section EVENTS, EVENT_0 to EVENT_17:
    // the label, then the key); false, every key back to "EVENT_" + name and no label, when it cannot be read.
    static bool LoadTemplateEvents(const char* path);

protected:
    void SetType(int32_t type) { m_Type = type; }
    // The size stored without notification.
    void StoreSize(float width, float height)
    {
        m_Width = width;
        m_Height = height;
    }
    // The callbacks to call: the widget's table, or null while it has none or events are suppressed.
    const qoWidgetCallbacks* Callbacks() const;
    static const qoWidgetCallbacks* StaticCallbacks();
    void PlaySound(int32_t sound) const;

private:
    void PickUnderCursorIn(float x, float y);
    static void DeclareProperties(qpPropertySet<qoWidget>& set);
    // The accessors of the published properties.
    void SetXProperty(float x);
    void SetYProperty(float y);
    void SetWidthProperty(float width);
    void SetHeightProperty(float height);
    void SetZProperty(float z);
    E_QO_WIDGET GetTypeProperty() const { return static_cast<E_QO_WIDGET>(m_Type); }
    void SetTypeProperty(E_QO_WIDGET) {}
    qkString GetDefinitionFileProperty() const { return GetDefinitionFile(); }
    qgColor GetBackColorProperty() const;
    void SetBackColorProperty(qgColor color);
    qgColor GetBorderColorProperty() const;
    void SetBorderColorProperty(qgColor color);
    qgColor GetTextColorProperty() const;
    void SetTextColorProperty(qgColor color);
    qkString GetFontNameProperty() const;
    E_QO_FONT_ GetJustificationProperty() const;
    void SetJustificationProperty(E_QO_FONT_ bits);
    int32_t GetTextHeightProperty() const;
    void SetTextHeightProperty(int32_t height);
    bool GetStrokeProperty() const;
    void SetStrokeProperty(bool on);
    qkString GetTextFileProperty() const;
    qkString GetHintFileProperty() const;
    void SetFileProperty(qkString) {}
    template <int32_t Event> qkString GetEventProperty() const { return m_Events[Event].m_RawText; }
    template <int32_t Event> void SetEventProperty(qkString value) { SetEventScripts(Event, value); }
    template <int32_t Sound> qkString GetSoundProperty() const { return m_Sounds[Sound]; }
    template <int32_t Sound> void SetSoundEntry(qkString value);

    int32_t m_Type = Type_Widget;
    int32_t m_Id = -1;
    qkString m_Name;
    qkString m_TemplateName;
    qkString m_DefinitionFile;
    qkString m_EquivalentName;
    qkString m_FontName;
    qkString m_Sounds[Sound_Count];
    qoWidget* m_Parent = nullptr;
    qkVector<qoWidget*> m_Children;
    float m_X = -1.0f;
    float m_Y = -1.0f;
    float m_Width = -1.0f;
    float m_Height = -1.0f;
    float m_ZPriority = 0.0f;
    qoCommonWidget m_Common;
    intptr_t m_UserId = -1;
    bool m_EditMode = false;
    qoWidget* m_HighlightedChild = nullptr;
    qoWidget* m_FocusedChild = nullptr;
    qkUniString m_Text;
    qkUniString m_Hint;
    qkString m_TextKey;
    qkString m_HintKey;
    std::unique_ptr<qoGraphicObject> m_States[4];
    std::unique_ptr<qoWidgetCallbacks> m_Callbacks;
    qoWidgetEventRecord m_Events[qoEVENT_COUNT];
};

// The justification bits of TEXT_JUSTIFY words (any case: CENTER 15, X 3, Y 12, LEFT 1, RIGHT 2, UP 4, DOWN 8;
// other words, such as "|", are skipped), and the words written for the bits 1, 2, 4 and 8.
uint32_t qoParseJustification(const qkString& text);
qkString qoJustificationText(uint32_t bits);

// The widget's and, recursively, its children's normal picture and text colours take the colour's alpha.
void qoApplyAlphaToTree(qoWidget* widget, uint32_t color);
