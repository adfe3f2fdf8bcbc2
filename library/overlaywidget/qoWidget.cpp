// qoWidget: the tree, geometry, state flags, texts and graphic objects of the widget base.
#include "qoWidget.h"

#include "qoGraphicCtrl.h"
#include "qoMouseState.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetHooks.h"
#include "qoWidgetLayoutRecord.h"
#include "qoWidgetManager.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps the widget tree consistent and carries each change of a widget to those who have to hear
// of it. Parent and child pointers are plain pointers that both sides must agree on, so linking
// and unlinking go through the child functions, which also tell the moved subtree that its
// visibility may differ. Setters store the new value first, then notify, call the widget's own
// callback table, mark the tree as changed and call the shared static table. The manager is looked
// up at each use and may be null, in which case the steps that need it are skipped.
qoWidgetManager* Manager()
{
    return qoWidgetManager::Get();
}

void MarkTreeChanged()
{
    if (qoWidgetManager* manager = Manager())
        manager->SetTreeChanged(true);
}

const qkString& EmptyName()
{
    static const qkString s_Empty;
    return s_Empty;
}

} // namespace

// The order matters: ResetState clears the flags and drops the objects of states 1 to 3, so the
// editor flag and those three objects are set up after it. The normal object survives a reset and
// is made first.
qoWidget::qoWidget()
{
    m_States[0] = std::make_unique<qoGraphicObject>(this, 0);
    qoWidget::ResetState();
    const qoWidgetManager* manager = Manager();
    SetFlag(Flag_VisibleInEditor, manager != nullptr && manager->IsEditorMode());
    for (int32_t state = 1; state < 4; ++state)
        m_States[state] = std::make_unique<qoGraphicObject>(this, state);
    m_Type = Type_Widget;
}

// Unlinks the widget in both directions. The children are not destroyed, they only lose their
// parent. By now the derived part is gone, so the visibility notice sent by RemoveChild reaches
// this widget's base version only.
qoWidget::~qoWidget()
{
    if (m_Parent != nullptr)
        m_Parent->RemoveChild(this);
    for (qoWidget* child : m_Children)
        child->m_Parent = nullptr;
    m_Children.clear();
    // No raw reference to a destroyed widget stays with the manager (hovered, drag, focus, names, ids).
    if (qoWidgetManager* manager = Manager())
        manager->ForgetWidget(this);
}

void qoWidget::ResetState()
{
    m_Id = -1;
    m_ZPriority = 0.0f;
    m_HighlightedChild = nullptr;
    m_FocusedChild = nullptr;
    // The manager may still point at this widget as the hovered one, which a widget at rest must
    // not be.
    if (qoWidgetManager* manager = Manager(); manager != nullptr && manager->GetHoveredWidget() == this)
        manager->SetHoveredWidget(nullptr);
    m_X = m_Y = m_Width = m_Height = -1.0f;
    m_UserId = -1;
    m_Common.m_Flags = 0;
    for (qoWidgetEventRecord& record : m_Events)
        record = qoWidgetEventRecord();
    m_Text = qkUniString();
    m_Hint = qkUniString();
    m_TextKey = qkString();
    m_HintKey = qkString();
    m_Callbacks.reset();
    // Starts at 1: the normal object stays, because the colour, font and text setters use it
    // without a null check.
    for (int32_t state = 1; state < 4; ++state)
        m_States[state].reset();
    // The children are not deleted: the registry owns them.
    for (qoWidget* child : m_Children)
        child->m_Parent = nullptr;
    m_Children.clear();
}

void qoWidget::SetName(const qkString& name)
{
    // The id alone does not prove that the widget is registered, so the manager must give back
    // this very widget for it. The entry is moved before m_Name changes, because the manager is
    // handed the old name as well as the new.
    if (qoWidgetManager* manager = Manager(); manager != nullptr && m_Id != -1 && manager->GetWidgetById(m_Id) == this)
        manager->SetNameEntry(this, m_Name, name);
    m_Name = name;
}

const qkString& qoWidget::GetDefinitionFile() const
{
    const qoWidgetManager* manager = Manager();
    const qoWidget* root = manager != nullptr ? manager->GetRoot() : nullptr;
    for (const qoWidget* widget = this; widget != nullptr; widget = widget->m_Parent)
        if (!widget->m_DefinitionFile.IsEmpty() || widget == root)
            return widget->m_DefinitionFile;
    return EmptyName();
}

const qkString& qoWidget::GetSoundName(int32_t sound) const
{
    return sound >= 0 && sound < Sound_Count ? m_Sounds[sound] : EmptyName();
}

void qoWidget::SetSoundName(int32_t sound, const qkString& name)
{
    if (sound >= 0 && sound < Sound_Count)
        m_Sounds[sound] = name;
}

namespace {

// The widget and every widget below it are told that whether they are visible in their tree may have changed.
void TellShownInTree(qoWidget* widget)
{
    widget->OnShownInTreeChanged();
    for (qoWidget* child : widget->GetChildren())
        TellShownInTree(child);
}

} // namespace

void qoWidget::AddChild(qoWidget* child)
{
    if (child == nullptr || child == this)
        return;
    // This also runs when the child is already here, so adding it again moves it to the end of the
    // list instead of listing it twice. A child that had a parent is told twice, once without a
    // parent and once under the new one.
    if (child->m_Parent != nullptr)
        child->m_Parent->RemoveChild(child);
    child->m_Parent = this;
    m_Children.push_back(child);
    TellShownInTree(child);
}

// Does nothing when the widget is not in the list. The child is told after its parent pointer is
// cleared, so it then judges its visibility as the top of its own tree.
void qoWidget::RemoveChild(qoWidget* child)
{
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it == m_Children.end())
        return;
    m_Children.erase(it);
    child->m_Parent = nullptr;
    TellShownInTree(child);
    // A child that leaves takes the mouse and the focus chains with it.
    if (m_HighlightedChild == child)
        m_HighlightedChild = nullptr;
    if (m_FocusedChild == child)
        m_FocusedChild = nullptr;
}

void qoWidget::ForgetChild(const qoWidget* widget)
{
    if (m_HighlightedChild == widget)
        m_HighlightedChild = nullptr;
    if (m_FocusedChild == widget)
        m_FocusedChild = nullptr;
}

bool qoWidget::IsInSubtreeOf(const qoWidget* ancestor) const
{
    for (const qoWidget* widget = this; widget != nullptr; widget = widget->m_Parent)
        if (widget == ancestor)
            return true;
    return false;
}

qoWidget* qoWidget::FindChild(const qkString& name) const
{
    for (qoWidget* child : m_Children)
    {
        if (name.IsEmpty() ? child->m_Name.IsEmpty() : child->m_Name == name)
            return child;
    }
    return nullptr;
}

// The new widget may already be a child here: with A, B, C, replacing A by C first gives A, B and
// then C, B. No entry is left twice.
void qoWidget::ReplaceChild(qoWidget* oldChild, qoWidget* newChild)
{
    if (newChild == nullptr || oldChild == newChild)
        return;
    m_Children.erase(std::remove(m_Children.begin(), m_Children.end(), newChild), m_Children.end());
    // The search has to follow the erase, which shifts the entries and would leave an earlier
    // iterator invalid.
    auto it = std::find(m_Children.begin(), m_Children.end(), oldChild);
    if (it == m_Children.end())
        return;
    if (newChild->m_Parent != nullptr && newChild->m_Parent != this)
        newChild->m_Parent->RemoveChild(newChild);
    *it = newChild;
    newChild->m_Parent = this;
    oldChild->m_Parent = nullptr;
    TellShownInTree(newChild);
    TellShownInTree(oldChild);
    if (m_HighlightedChild == oldChild)
        m_HighlightedChild = nullptr;
    if (m_FocusedChild == oldChild)
        m_FocusedChild = nullptr;
}

void qoWidget::CollectIds(qkVector<int32_t>& ids, bool withSelf)
{
    if (withSelf)
        ids.push_back(m_Id);
    // The recursion always passes true, so only the widget first asked can empty its list; the
    // descendants keep theirs. For a widget with children 2 and 4, where 2 has a child 3, the ids
    // come out as 2, 3, 4.
    for (qoWidget* child : m_Children)
        child->CollectIds(ids, true);
    if (!withSelf)
    {
        for (qoWidget* child : m_Children)
            child->m_Parent = nullptr;
        m_Children.clear();
        m_HighlightedChild = nullptr;
        m_FocusedChild = nullptr;
    }
}

// ----- geometry

void qoWidget::SetPosition(float x, float y, bool clamp, bool moveChildren)
{
    // The movement is kept apart from the place, since children hold absolute positions and have
    // to be shifted by the same amount.
    float dx = x - m_X;
    float dy = y - m_Y;
    m_X = x;
    m_Y = y;
    if (m_Parent != nullptr && clamp && IsVisible())
    {
        const qoWidget& parent = *m_Parent;
        float cx = m_X;
        float cy = m_Y;
        if (cx < parent.m_X)
            cx = parent.m_X;
        if (cy < parent.m_Y)
            cy = parent.m_Y;
        // The right and bottom edges are tested last, so they win when the widget is larger than
        // its parent. In a parent from 0 to 100, a widget 20 wide asked to go to 95 ends at 80.
        if (cx + m_Width >= parent.m_X + parent.m_Width)
            cx = parent.m_X + parent.m_Width - m_Width;
        if (cy + m_Height >= parent.m_Y + parent.m_Height)
            cy = parent.m_Y + parent.m_Height - m_Height;
        // The correction is added to the movement, so that children follow the place really taken:
        // a move from 50 to 95 that is clamped to 80 shifts them by 45 - 15 = 30.
        dx += cx - m_X;
        dy += cy - m_Y;
        m_X = cx;
        m_Y = cy;
    }
    // A widget made at run time without a pixel of its own (width or height below 1) stops here; any other
    // moves like a widget read from a file.
    if (IsNotSaved() && !ContainsRect(m_X, m_Y, m_Width, m_Height))
        return;
    Notify(Notify_Moved, 0);
    if (moveChildren)
    {
        // Runs after this widget has its new place, because a clamped child is held inside the
        // rectangle its parent has now.
        for (size_t i = 0; i < m_Children.size(); ++i)
        {
            qoWidget* child = m_Children[i];
            child->SetPosition(child->m_X + dx, child->m_Y + dy, clamp, moveChildren);
        }
    }
    // The callbacks receive the place that was asked for; the clamped one is read from the widget.
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnMove != nullptr)
        table->m_OnMove(this, x, y);
    MarkTreeChanged();
    if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnMove != nullptr)
        table->m_OnMove(this, x, y);
}

// Keeps the place and the children as they are. Both values are stored before the first notice, so
// a callback already sees the new size.
void qoWidget::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    Notify(Notify_Resized, 0);
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnSize != nullptr)
        table->m_OnSize(this, width, height);
    MarkTreeChanged();
    if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnSize != nullptr)
        table->m_OnSize(this, width, height);
}

void qoWidget::SetPositionAndUpdate(float x, float y, bool moveChildren)
{
    SetPosition(x, y, false, moveChildren);
    Refresh();
}

void qoWidget::SetRelativePosition(float x, float y, bool clamp)
{
    if (m_Parent != nullptr)
    {
        x += m_Parent->m_X;
        y += m_Parent->m_Y;
    }
    SetPosition(x, y, clamp, true);
    Refresh();
}

void qoWidget::SetSizeAndUpdate(float width, float height)
{
    SetSize(width, height);
    Refresh();
}

// With the right and bottom edges outside, two widgets that touch do not both claim the points on
// their common edge.
bool qoWidget::HitTest(float x, float y) const
{
    return x >= m_X && x < m_X + m_Width && y >= m_Y && y < m_Y + m_Height;
}

bool qoWidget::ContainsRect(float x, float y, float width, float height) const
{
    // The last pixel lies at x + width - 1: a rectangle at 90 that is 10 wide ends at 99 and fits
    // a widget from 0 to 100. A width below 1 puts that pixel left of x, which is why a widget
    // smaller than a pixel does not contain its own rectangle.
    return HitTest(x, y) && HitTest(x + width - 1.0f, y + height - 1.0f);
}

void qoWidget::Changed()
{
    Notify(Notify_Changed, 0);
    MarkTreeChanged();
}

namespace {

// One axis of the relayout: the anchors keep the distance to an edge, otherwise the centre keeps its
// relative place in the parent.
float LayoutAxis(bool low, bool high, float screen, float oldScreen, float place, float size, float current,
                 float parentPlace, float parentSize, float newParentPlace, float newParentSize)
{
    // Keeps the gap to the right or bottom edge of the screen. From 1024 to 1280, a widget at 900
    // that is 100 wide had a gap of 24, so it goes to 1280 - 24 - 100 = 1156.
    if (high && !low)
        return screen - (oldScreen - place - size) - current;
    if (low && !high)
        return place;
    // A parent without a usable size gives no ratio to divide by, so the old place is kept.
    if (parentSize <= 0.01f)
        return place;
    // Reached with both anchors or with neither. A widget at 462 that is 100 wide has its centre
    // at 512, half of a parent 1024 wide at 0; in one 1280 wide it goes to 640 - 50 = 590.
    return newParentSize * ((size / 2.0f + place - parentPlace) / parentSize) + newParentPlace - current / 2.0f;
}

} // namespace

// The records hold the rectangles from before the change, while the parent's new rectangle is read
// from the parent itself, so a parent has to be laid out before its children. The new place is
// written straight to the fields, without a move notice and without shifting the children.
void qoWidget::Relayout(float width, float height, const qoWidgetLayoutRecord& record,
                        const qoWidgetLayoutRecord* parentRecord, float oldScreenWidth, float oldScreenHeight)
{
    // A widget without a parent, or whose parent has no record, simply takes the whole new screen
    // size.
    if (m_Parent == nullptr || parentRecord == nullptr)
    {
        SetSize(width, height);
        Refresh();
        return;
    }
    const uint32_t anchors = Flag_AlignLeft | Flag_AlignTop | Flag_AlignRight | Flag_AlignBottom;
    // A widget anchored on all four sides stretches with the screen: 512 wide on a screen going
    // from 1024 to 1280 becomes 640. The test below then sees the stretched size.
    if ((m_Common.m_Flags & anchors) == anchors)
        SetSizeAndUpdate(width / oldScreenWidth * m_Width, height / oldScreenHeight * m_Height);
    if (m_Width == oldScreenWidth && m_Height == oldScreenHeight)
    {
        SetSize(width, height);
        Refresh();
        m_X = 0.0f;
        m_Y = 0.0f;
        return;
    }
    const qoWidget& parent = *m_Parent;
    m_X = LayoutAxis(HasFlag(Flag_AlignLeft), HasFlag(Flag_AlignRight), width, oldScreenWidth, record.m_X,
                     record.m_Width, m_Width, parentRecord->m_X, parentRecord->m_Width, parent.m_X, parent.m_Width);
    m_Y = LayoutAxis(HasFlag(Flag_AlignTop), HasFlag(Flag_AlignBottom), height, oldScreenHeight, record.m_Y,
                     record.m_Height, m_Height, parentRecord->m_Y, parentRecord->m_Height, parent.m_Y, parent.m_Height);
}

// ----- visibility and state

bool qoWidget::IsVisible() const
{
    // SetState picks the bit to write by the same test; the two have to agree, or a change of
    // visibility would not show here.
    const qoWidgetManager* manager = Manager();
    if (manager != nullptr && manager->IsEditorMode())
        return HasFlag(Flag_VisibleInEditor);
    return HasFlag(Flag_Visible);
}

bool qoWidget::IsVisibleInTree() const
{
    for (const qoWidget* widget = this; widget != nullptr; widget = widget->m_Parent)
        if (!widget->IsVisible())
            return false;
    return true;
}

bool qoWidget::IsEnabledInTree() const
{
    for (const qoWidget* widget = this; widget != nullptr; widget = widget->m_Parent)
        if (!widget->IsEnabled())
            return false;
    return true;
}

void qoWidget::SetVisible(bool visible)
{
    if (IsVisible() != visible)
        SetState(State_Visible, visible ? 1 : 0);
}

// Unlike SetVisible, this sends the state even when nothing changes. SetState then skips the
// event, the sound and the visibility callbacks, but still gives the state notice and the state
// callbacks.
void qoWidget::SetStateFlag(bool visible)
{
    SetState(State_Visible, visible ? 1 : 0);
}

void qoWidget::SetEnable(bool enabled)
{
    if (IsEnabled() != enabled)
        SetState(State_Enable, enabled ? 1 : 0);
    if (qoWidgetCallbacks::s_EnableHook != nullptr)
        qoWidgetCallbacks::s_EnableHook(this);
}

void qoWidget::SetVisibleAndEnable(bool on)
{
    if (IsVisible() != on)
        SetState(State_Visible, on ? 1 : 0);
    // Here the enable hook runs only on a real change, while SetEnable runs it each time.
    if (IsEnabled() != on)
    {
        SetState(State_Enable, on ? 1 : 0);
        if (qoWidgetCallbacks::s_EnableHook != nullptr)
            qoWidgetCallbacks::s_EnableHook(this);
    }
}

// Without a manager, events count as not suppressed. Callers ask again before each callback in
// SetState, so a callback that suppresses events or drops the table also silences the ones after
// it.
const qoWidgetCallbacks* qoWidget::Callbacks() const
{
    if (!m_Callbacks)
        return nullptr;
    const qoWidgetManager* manager = Manager();
    return manager != nullptr && manager->AreEventsSuppressed() ? nullptr : m_Callbacks.get();
}

const qoWidgetCallbacks* qoWidget::StaticCallbacks()
{
    const qoWidgetManager* manager = Manager();
    return manager != nullptr && manager->AreEventsSuppressed() ? nullptr : &qoWidgetCallbacks::GetStatic();
}

void qoWidget::PlaySound(int32_t sound) const
{
    const qkString& name = GetSoundName(sound);
    if (!name.IsEmpty())
        qoGetWidgetHooks().m_PlaySound(name);
}

void qoWidget::Notify(int32_t kind, int32_t argument)
{
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnNotify != nullptr)
        table->m_OnNotify(this, kind, argument);
}

// The flag is changed before anyone is told, so callbacks read the new state. The part for the
// kind comes first; the general state notice follows for every kind, including those the switch
// does not handle.
void qoWidget::SetState(int32_t kind, intptr_t a, intptr_t b, intptr_t c, intptr_t d)
{
    switch (kind)
    {
    case State_Enable: {
        SetFlag(Flag_Enabled, a != 0);
        if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnEnableChange != nullptr)
            table->m_OnEnableChange(this);
        if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnEnableChange != nullptr)
            table->m_OnEnableChange(this);
        PlaySound(IsEnabled() ? Sound_Enable : Sound_Disable);
        break;
    }
    case State_Visible: {
        // Leaves only the switch: the general notice below is still given.
        if (IsVisible() == (a != 0))
            break;
        qoWidgetManager* manager = Manager();
        SetFlag(manager != nullptr && manager->IsEditorMode() ? Flag_VisibleInEditor : Flag_Visible, a != 0);
        // Taken once, so that the event and the sound both tell of this change even if a handler
        // changes the visibility again in between.
        const bool visible = IsVisible();
        TellShownInTree(this);
        if (manager != nullptr && !manager->AreEventsSuppressed())
            manager->FireEvent(visible ? qoEVENT_VISIBLE : qoEVENT_HIDE, 0, this);
        PlaySound(visible ? Sound_Visible : Sound_Hide);
        if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnVisibilityChange != nullptr)
            table->m_OnVisibilityChange(this);
        if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnVisibilityChange)
            table->m_OnVisibilityChange(this);
        break;
    }
    case State_KeyDown:
    case State_KeyUp:
        // Each widget hands the key to its own focused child before giving its own notice, so the
        // deepest widget of the focus chain is notified first and this one last.
        if (m_FocusedChild != nullptr)
            m_FocusedChild->SetState(kind, a, b, 0, 0);
        break;
    default:
        break;
    }
    Notify(Notify_State, kind);
    if (const qoWidgetCallbacks* table = Callbacks(); table != nullptr && table->m_OnStateChange != nullptr)
        table->m_OnStateChange(this, kind, a, b, c, d);
    MarkTreeChanged();
    if (const qoWidgetCallbacks* table = StaticCallbacks(); table != nullptr && table->m_OnStateChange != nullptr)
        table->m_OnStateChange(this, kind, a, b, c, d);
}

qoWidgetCallbacks* qoWidget::CreateCallbackTable()
{
    if (!m_Callbacks)
        m_Callbacks = std::make_unique<qoWidgetCallbacks>();
    return m_Callbacks.get();
}

void qoWidget::RunDrawCallbacks()
{
    const qoWidgetCallbacks* table = Callbacks();
    if (table != nullptr && table->m_OnDraw != nullptr)
        table->m_OnDraw(this);
    if (table != nullptr && table->m_OnUserDraw != nullptr)
        table->m_OnUserDraw(this, table->m_UserData);
    const qoWidgetCallbacks* statics = StaticCallbacks();
    if (statics != nullptr && statics->m_OnDraw != nullptr)
        statics->m_OnDraw(this);
}

qoWidgetEventRecord* qoWidget::GetEventRecord(int32_t event)
{
    return event >= 0 && event < qoEVENT_COUNT ? &m_Events[event] : nullptr;
}

void qoWidget::SetEventFunction(int32_t event, qoWidgetEventRecord::Function function)
{
    if (qoWidgetEventRecord* record = GetEventRecord(event))
        record->m_Function = function;
}

// The raw text is kept beside the parsed names because the event property gives it back as it was
// written. An id out of range is ignored.
void qoWidget::SetEventScripts(int32_t event, const qkString& value)
{
    if (qoWidgetEventRecord* record = GetEventRecord(event))
    {
        record->m_RawText = value;
        record->m_Scripts.ParseTokens(value, 0);
    }
}

// ----- texts and pictures

void qoWidget::SetText(const qkUniString& text)
{
    m_Text = text;
}

// For states 1 to 3 the result may be null, so callers have to test it; only the other numbers
// lead to the normal object. MakeTextureState refuses numbers outside 0 to 3 instead.
qoGraphicObject* qoWidget::GetTextureState(int32_t state)
{
    if (state >= 1 && state <= 3)
        return m_States[state].get();
    return m_States[0].get();
}

qoGraphicObject* qoWidget::MakeTextureState(int32_t state)
{
    if (state < 0 || state > 3)
        return nullptr;
    if (!m_States[state])
        m_States[state] = std::make_unique<qoGraphicObject>(this, state);
    return m_States[state].get();
}

void qoWidget::SetTexture(const qkString& texture, int32_t state)
{
    qoGraphicObject* object = MakeTextureState(state);
    if (object == nullptr)
        return;
    qoWidgetManager* manager = Manager();
    // A name that is not found, or a manager without services, gives -1, and the state then loses
    // its picture instead of keeping the former one.
    const int32_t index =
        manager != nullptr && manager->HasServices() ? manager->GetGraphicCtrl().FindGraphic(texture.c_str()) : -1;
    object->SetGraphic(index < 0 ? qoGraphicObject::s_None : static_cast<uint32_t>(index));
    // A picture chosen before any frame shows its first one.
    if (index >= 0 && object->GetFrame() == qoGraphicObject::s_None)
        object->SetFrame(0);
}

void qoWidget::SetTextureFrame(int32_t frame, int32_t state)
{
    if (qoGraphicObject* object = MakeTextureState(state))
        object->SetFrame(static_cast<uint32_t>(frame));
}

// Swapping the normal state with a missing one would leave state 0 empty, so a new object is made
// there. The owner call then runs for all present objects, since each still carries its former
// state number.
void qoWidget::SwapGraphicObjects(int32_t first, int32_t second)
{
    if (first < 0 || first > 3 || second < 0 || second > 3)
        return;
    std::swap(m_States[first], m_States[second]);
    // The normal state always has its object, and each object knows the state it now stands for, so that only
    // the normal one resizes the widget.
    if (!m_States[0])
        m_States[0] = std::make_unique<qoGraphicObject>(this, 0);
    for (int32_t state = 0; state < 4; ++state)
        if (m_States[state])
            m_States[state]->SetOwner(this, state);
}

void qoWidget::ReleaseTextures()
{
    qoWidgetManager* manager = Manager();
    if (manager == nullptr || !manager->HasServices())
        return;
    // States without an object or without a picture have nothing to release. The objects keep
    // their graphic number here.
    for (const std::unique_ptr<qoGraphicObject>& object : m_States)
        if (object && object->HasGraphic())
            manager->GetGraphicCtrl().ReleaseTexture(object->GetGraphic());
}

void qoWidget::SetAlphaRecursive(uint8_t alpha)
{
    // The shared function takes the alpha from the top byte of a colour, so 128 is passed as
    // 0x80000000.
    qoApplyAlphaToTree(this, static_cast<uint32_t>(alpha) << 24);
}

void qoApplyAlphaToTree(qoWidget* widget, uint32_t color)
{
    if (widget == nullptr)
        return;
    widget->GetTextureState(0)->SetAlpha(static_cast<uint8_t>(color >> 24));
    for (qoWidget* child : widget->GetChildren())
        qoApplyAlphaToTree(child, color);
}

void qoWidget::SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // The flag is set whatever the alpha is, so a fully transparent colour also turns the
    // background on.
    m_States[0]->SetBackColor(red, green, blue, alpha);
    SetFlag(Flag_HasBackground, true);
}

void qoWidget::SetBorderColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    m_States[0]->SetBorderColor(red, green, blue, alpha);
    SetFlag(Flag_HasBorder, true);
}

void qoWidget::SetTextColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    m_States[0]->SetTextColor(red, green, blue, alpha);
}

void qoWidget::SetFont(int32_t index)
{
    m_States[0]->SetFont(index);
}

void qoWidget::SetTextHeight(uint32_t height)
{
    m_States[0]->SetTextHeight(height);
}

void qoWidget::SetJustification(uint32_t bits)
{
    m_States[0]->SetJustification(bits);
}

void qoWidget::SetFontByName(const qkString& name)
{
    if (name.IsEmpty())
    {
        // 0xFF stands for no font here; -1 would leave the present font in place.
        m_States[0]->SetFont(0xFF);
        return;
    }
    qoWidgetManager* manager = Manager();
    if (manager == nullptr || !manager->HasServices())
        return;
    const int32_t index = manager->GetFontBank().FindOrLoadFont(name, 256);
    // When the font cannot be found or loaded, the widget keeps the one it has.
    if (index != -1)
        m_States[0]->SetFont(index);
}

void qoWidget::SetFocus(bool on)
{
    qoWidgetManager* manager = Manager();
    if (manager == nullptr)
        return;
    // The present holder is released first, whichever widget it is, before this one takes the
    // focus.
    if (on)
        manager->SetFocus(nullptr, false);
    manager->SetFocus(this, on);
}
