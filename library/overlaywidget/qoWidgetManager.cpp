// qoWidgetManager: the widgets' registry and names, deletions, the frame's process, events and the animations.
#include "qoWidgetManager.h"

#include "lcDataHandlerL.h"
#include "qkClock.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkVString.h"
#include "qoDelayedScriptCalls.h"
#include "qoGraphicCtrl.h"
#include "qoInterpolationManager.h"
#include "qoResizableObject.h"
#include "qoWidget.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetLayoutRecord.h"
#include "qscScriptRunner.h"

#include <cmath>

// Keeps the overlay's widgets registered, named and alive, and runs their per-frame work.
// AddWidget gives a widget its id, tree place and name entry; DeleteWidget and ReplaceWidget only
// detach and queue, and Process later destroys what they queued, so pointers held by running event
// code stay valid until then. ForgetWidget is the one place where the manager drops its references
// to a widget, and the destruction paths rely on it. Process must run its steps in order:
// deletions, highlight and focus, hit test, then hover events. SetScreenSize records the old
// layout before it relays out the tree.
qoWidget* CurrentEventWidget = nullptr;

namespace {

// The manager's memory category ("Overlay").
constexpr uint32_t s_MemCategory = 29;

// The instance behind Get. A newer manager takes the slot over, and a destructor empties it only
// while it still points to itself.
qoWidgetManager* s_Manager = nullptr;

} // namespace

qoWidgetManager::qoWidgetManager()
{
    // Set before Init, because the ROOT widget made there may already reach the manager through
    // Get.
    s_Manager = this;
    Shutdown();
    Init(1024.0f, 768.0f);
}

qoWidgetManager::~qoWidgetManager()
{
    // Lifts DeleteWidget's refusal to delete the root while the manager is going down.
    m_ShuttingDown = true;
    // The services go before the widgets here, so code reached from the widgets' destruction has
    // to cope with null services; DestroyWidget and ForgetWidget test m_Interpolations for this
    // reason.
    Shutdown();
    Clear();
    if (s_Manager == this)
        s_Manager = nullptr;
}

qoWidgetManager* qoWidgetManager::Get()
{
    return s_Manager;
}

bool qoWidgetManager::Init(float width, float height)
{
    // Services that already exist survive a second Init; the widgets do not. Clear also nulls
    // m_Root, which the new root needs in order to be added without a parent.
    if (!m_Registry.empty() || !m_Replaced.empty())
        Clear();
    if (!m_Graphics)
        m_Graphics = std::make_unique<qoGraphicCtrl>();
    if (!m_Texts)
        m_Texts = std::make_unique<lcDataHandlerL>();
    if (!m_Fonts)
        m_Fonts = std::make_unique<qoWidgetFontBank>();
    if (!m_Interpolations)
        m_Interpolations = std::make_unique<qoInterpolationManager>();
    qoWidget* root = qkNEW(s_MemCategory, qoWidget);
    // m_Root is still null at this call, so AddWidget finds no parent and the root ends up at the
    // top. Assigning m_Root first would make the root a child of itself.
    m_RootId = AddWidget(root, nullptr);
    m_Root = root;
    // Named after registration, so that the rename goes through SetNameEntry and "ROOT" can be
    // found by name.
    root->SetName("ROOT");
    m_ReferenceWidth = m_ScreenWidth = width;
    m_ReferenceHeight = m_ScreenHeight = height;
    root->SetRelativePosition(0.0f, 0.0f, true);
    root->SetSizeAndUpdate(width, height);
    root->SetZPriority(1.0f);
    root->SetVisibleAndEnable(true);
    root->SetNotSaved(true);
    root->SetHighlight(true);
    root->SetFocused(true);
    return true;
}

void qoWidgetManager::Shutdown()
{
    m_RootId = -1;
    m_Mouse = qoMouseState();
    m_FocusActive = false;
    m_Hints = true;
    m_TreeChanged = false;
    m_DeletionPending = false;
    m_FrameTime = 0.0f;
    m_HasProcessed = false;
    m_RepeatTimer = 0;
    m_RepeatPeriod = 100;
    for (int32_t& entry : m_ButtonMap)
        entry = 0;
    // Physical button 2 becomes logical 1 and the other entries are 0, the same values as the
    // member's initialiser.
    m_ButtonMap[2] = 1;
    // Made from the graphic controller, so it is released before the controller is.
    m_HintFrame.reset();
    m_Interpolations.reset();
    m_Fonts.reset();
    m_Texts.reset();
    m_Graphics.reset();
    m_Names.Clear();
}

bool qoWidgetManager::LoadGraphicFile(const qkString& path)
{
    return m_Graphics && m_Graphics->Load(path);
}

void qoWidgetManager::MakeHintFrame()
{
    // Dropped first, so that without a graphic controller the result is null rather than a stale
    // frame.
    m_HintFrame.reset();
    if (m_Graphics)
        m_HintFrame = std::make_unique<qoResizableObject>(*m_Graphics);
}

void qoWidgetManager::Clear()
{
    // Every widget is destroyed from the highest id down; ForgetWidget takes each out of the registry.
    qkVector<qoWidget*> widgets;
    // Copied to a list because each destruction erases from the registry, which would invalidate
    // an iterator walking it.
    for (auto it = m_Registry.rbegin(); it != m_Registry.rend(); ++it)
        widgets.push_back(it->second);
    // Replaced widgets left the registry in ReplaceWidget and are reachable only through this
    // list.
    for (qoWidget* widget : m_Replaced)
        widgets.push_back(widget);
    m_Replaced.clear();
    m_DeletionQueue.clear();
    // With no root, ForgetWidget skips its search of the tree, which is being torn down.
    m_Root = nullptr;
    for (qoWidget* widget : widgets)
        DestroyWidget(widget);
    m_Registry.clear();
    m_Names.Clear();
    // The serial is not reset, so ids differ from those before. After three widgets and a Clear,
    // the next id has serial 4 and count 1: 4 x 65536 + 1 = 262145.
    m_Count = 0;
    m_Hovered = m_PreviousHovered = nullptr;
    m_Drag = DragRecord();
}

void qoWidgetManager::DestroyWidget(qoWidget* widget)
{
    // Done while the widget is still whole, so that no interpolation can write to it during or
    // after its destruction.
    if (m_Interpolations)
        m_Interpolations->RemoveWidget(widget);
    qkDELETE(widget);
}

int32_t qoWidgetManager::NextId()
{
    // Ids are serial x 65536 + count in unsigned 32 bits; -1 and an id still in use are never given, so that
    // a long session of list refills cannot hand out the failure value or a live widget's id.
    for (uint32_t tries = 0; tries < 0x10000u; ++tries)
    {
        ++m_Serial;
        ++m_Count;
        // The first two ids are 65537 (1, 1) and 131074 (2, 2). The serial wraps at 16 bits while
        // the count goes on, so the sum can meet an id in use or 0xFFFFFFFF, which is reached when
        // both are 65535; the loop then tries the next pair.
        const uint32_t id = static_cast<uint32_t>(m_Serial) * 65536u + m_Count;
        if (id != 0xFFFFFFFFu && m_Registry.find(id) == m_Registry.end())
            return static_cast<int32_t>(id);
    }
    return -1;
}

// On -1 nothing has been registered or linked, so the widget still belongs to the caller.
int32_t qoWidgetManager::AddWidget(qoWidget* widget, qoWidget* parent)
{
    if (widget == nullptr)
        return -1;
    if (parent == nullptr)
        parent = m_Root;
    const int32_t id = NextId();
    if (id == -1)
        return -1;
    m_Registry[static_cast<uint32_t>(id)] = widget;
    widget->SetId(id);
    if (parent != nullptr)
    {
        parent->AddChild(widget);
        // Each level lies 0.001 below its parent: root 1.0, its child 0.999, a grandchild 0.998.
        // Siblings start out equal.
        widget->SetZPriority(parent->GetZPriority() - 0.001f);
        if (const qoGraphicObject* from = parent->GetTextureState(0))
        {
            // A child writes in its parent's style until its own keys say otherwise.
            qoGraphicObject* to = widget->GetTextureState(0);
            // The colour is copied unconditionally; font, height and justification only where the
            // parent has them set, so an unset one stays unset in the child.
            to->SetTextColorValue(from->GetTextColor());
            if (from->HasFont())
                to->SetFont(static_cast<int32_t>(from->GetFont()));
            if (from->HasTextHeight())
                to->SetTextHeight(from->GetTextHeight());
            if (from->HasJustification())
                to->SetJustification(from->GetJustification());
        }
    }
    // A name already in the table is redirected to this widget; the earlier holder stays
    // registered by id.
    if (auto* node = m_Names.FindOrInsert(widget->GetName()))
        node->m_Value = widget;
    return id;
}

qoWidget* qoWidgetManager::GetWidgetById(int32_t id) const
{
    // Ids with a serial of 32768 or more are negative as int32_t; the cast gives back the unsigned
    // key. -1 becomes 0xFFFFFFFF, which NextId never gives, so it finds nothing.
    const auto it = m_Registry.find(static_cast<uint32_t>(id));
    return it != m_Registry.end() ? it->second : nullptr;
}

qoWidget* qoWidgetManager::FindWidget(const qkString& name, bool) const
{
    const auto* node = m_Names.Find(name);
    return node != nullptr ? node->m_Value : nullptr;
}

void qoWidgetManager::GetTopLevelNames(qkVString& names) const
{
    names.clear();
    if (m_Root == nullptr)
        return;
    if (!m_Root->GetName().IsEmpty())
        names.push_back(m_Root->GetName());
    for (const qoWidget* child : m_Root->GetChildren())
        if (child != nullptr && !child->GetName().IsEmpty())
            names.push_back(child->GetName());
}

void qoWidgetManager::SetNameEntry(qoWidget* widget, const qkString& oldName, const qkString& newName)
{
    // The old entry may belong to another widget of the same name. If A and then B register as
    // "x", renaming A must leave "x" pointing to B.
    if (const auto* node = m_Names.Find(oldName); node != nullptr && node->m_Value == widget)
        m_Names.Remove(oldName);
    if (auto* node = m_Names.FindOrInsert(newName))
        node->m_Value = widget;
}

// Reads the widget's name and id, so both must still be valid. A second call for the same widget
// is harmless, since each reference is cleared only if it still points to this widget.
void qoWidgetManager::ForgetWidget(qoWidget* widget)
{
    if (widget == nullptr)
        return;
    if (s_ForgetListener != nullptr)
        s_ForgetListener(widget);
    if (m_Interpolations)
        m_Interpolations->RemoveWidget(widget);
    if (CurrentEventWidget == widget)
        CurrentEventWidget = nullptr;
    if (m_Hovered == widget)
        m_Hovered = nullptr;
    if (m_PreviousHovered == widget)
        m_PreviousHovered = nullptr;
    if (m_Drag.m_Origin == widget)
        m_Drag.m_Origin = nullptr;
    if (m_Drag.m_Dragged == widget)
        m_Drag.m_Dragged = nullptr;
    if (m_Drag.m_Target == widget)
        m_Drag.m_Target = nullptr;
    if (m_Root == widget)
        m_Root = nullptr;
    else if (m_Root != nullptr)
        m_Root->ForgetChild(widget);
    // Compared by pointer because a replacement of the same name may own the entry by now.
    if (const auto* node = m_Names.Find(widget->GetName()); node != nullptr && node->m_Value == widget)
        m_Names.Remove(widget->GetName());
    const auto it = m_Registry.find(static_cast<uint32_t>(widget->GetId()));
    // The id alone is not enough: after ReplaceWidget it can belong to the successor, whose entry
    // must stay.
    if (it != m_Registry.end() && it->second == widget)
    {
        m_Registry.erase(it);
        return;
    }
    // A widget whose id was reset while registered is looked for by its address.
    for (auto entry = m_Registry.begin(); entry != m_Registry.end(); ++entry)
    {
        if (entry->second == widget)
        {
            m_Registry.erase(entry);
            return;
        }
    }
}

void qoWidgetManager::DeleteWidget(qoWidget* widget)
{
    // The root is refused in normal running, since the tree, the focus and the hit test all start
    // from it.
    if (widget == nullptr || (widget == m_Root && !m_ShuttingDown))
        return;
    if (qoWidget* parent = widget->GetParent())
    {
        // Highlight and focus are cleared through the parent while the widget is still linked to
        // it; RemoveChild then cuts the link.
        parent->ClearHighlight();
        parent->ClearFocus();
        parent->RemoveChild(widget);
    }
    else
    {
        widget->ClearHighlight();
        widget->ClearFocus();
    }
    // The keyboard focus goes straight from the root to its holder at any depth: a holder inside the deleted
    // subtree loses it too.
    if (m_Root != nullptr && m_Root->GetFocusedChild() != nullptr && m_Root->GetFocusedChild()->IsInSubtreeOf(widget))
        m_Root->SetFocusedChild(nullptr, false);
    if (m_Root != nullptr && m_Root->GetHighlightedChild() != nullptr &&
        m_Root->GetHighlightedChild()->IsInSubtreeOf(widget))
        m_Root->SetHighlightedChild(nullptr, false);
    // Ids are queued rather than pointers, so a widget destroyed before the next Process is simply
    // not found there.
    widget->CollectIds(m_DeletionQueue, true);
    // Otherwise SetFocus would take the focus as still held and return before giving it to a new
    // widget.
    m_FocusActive = false;
    m_TreeChanged = true;
}

void qoWidgetManager::ProcessDeletions()
{
    // Cleared before the destructors run, so that a replacement made by one of them can set it
    // again for the next frame.
    m_DeletionPending = false;
    // The queue is taken first: a destructor may queue more, which wait for the next frame.
    qkVector<int32_t> queue;
    queue.swap(m_DeletionQueue);
    for (size_t i = queue.size(); i > 0; --i)
    {
        qoWidget* widget = GetWidgetById(queue[i - 1]);
        // An id queued twice, or a widget replaced since, is gone already.
        if (widget == nullptr)
            continue;
        ForgetWidget(widget);
        DestroyWidget(widget);
    }
    qkVector<qoWidget*> replaced;
    // Taken after the loop above, so widgets replaced during those destructions are destroyed in
    // this same pass.
    replaced.swap(m_Replaced);
    for (qoWidget* widget : replaced)
        DestroyWidget(widget);
}

void qoWidgetManager::ReplaceWidget(qoWidget* oldWidget, qoWidget* newWidget)
{
    if (oldWidget == nullptr || newWidget == nullptr || oldWidget == newWidget || oldWidget == m_Root)
        return;
    // A widget cannot take a place below itself: the tree would close into a ring.
    if (oldWidget->GetParent() != nullptr && oldWidget->GetParent()->IsInSubtreeOf(newWidget))
        return;
    if (qoWidget* parent = oldWidget->GetParent())
        parent->ReplaceChild(oldWidget, newWidget);
    // The new widget gives up its own id first, or it would be registered twice. With old id
    // 131074 and new id 196611, the result is 131074 for the new widget and no entry for 196611.
    const auto newEntry = m_Registry.find(static_cast<uint32_t>(newWidget->GetId()));
    if (newEntry != m_Registry.end() && newEntry->second == newWidget)
        m_Registry.erase(newEntry);
    const int32_t id = oldWidget->GetId();
    // Must come before the id is handed over: it finds the old widget's entry by that id, and
    // removes its name before the new widget's name is entered below.
    ForgetWidget(oldWidget);
    newWidget->SetId(id);
    if (id != -1)
        m_Registry[static_cast<uint32_t>(id)] = newWidget;
    if (auto* node = m_Names.FindOrInsert(newWidget->GetName()))
        node->m_Value = newWidget;
    // The old widget is destroyed at the next Process rather than at once: the caller may be one of its own
    // callbacks, or a walk over its parent's children may still hold it.
    oldWidget->SetId(-1);
    m_Replaced.push_back(oldWidget);
    m_DeletionPending = true;
    m_TreeChanged = true;
}

void qoWidgetManager::Process()
{
    qkClock* clock = m_Clock != nullptr ? m_Clock : qkGlobals::GetClock();
    const uint64_t now = clock != nullptr ? clock->GetTime() : 0;
    // The first frame gets 0, since there is no earlier time to subtract and the raw clock value
    // would be a huge step.
    m_FrameTime = m_HasProcessed ? static_cast<float>(now - m_LastProcess) : 0.0f;
    m_LastProcess = now;
    m_HasProcessed = true;
    // Before the highlight, focus and hit test, so that none of them meets a widget due for
    // destruction. The root is tested only afterwards.
    ProcessDeletions();
    if (m_Root == nullptr)
        return;
    m_Root->UpdateHighlightAndFocus(true, true);
    // While a widget is dragged it is hidden for the hit test, so that the widget under it is found.
    qoWidget* dragged = m_Drag.m_State == Drag_Dragging ? m_Drag.m_Dragged : nullptr;
    if (dragged != nullptr)
        dragged->SetStateFlag(false);
    m_Root->PickUnderCursor();
    // Compared again because ForgetWidget nulls the record's pointer if the dragged widget was
    // destroyed meanwhile.
    if (dragged != nullptr && m_Drag.m_Dragged == dragged)
        dragged->SetStateFlag(true);
    // A change from no widget fires neither event. While events are suppressed the change is still
    // stored below, so it is not reported late.
    if (m_Hovered != m_PreviousHovered && m_PreviousHovered != nullptr && !m_EventsSuppressed)
    {
        qoWidget* hovered = m_Hovered;
        FireEvent(qoEVENT_MOUSELEAVE, 0, m_PreviousHovered);
        // The MOUSELEAVE handler may have changed the hovered widget or had it forgotten;
        // MOUSEENTER fires only if it is still the same one.
        if (hovered != nullptr && hovered == m_Hovered)
            FireEvent(qoEVENT_MOUSEENTER, 0, hovered);
    }
    m_PreviousHovered = m_Hovered;
}

void qoWidgetManager::FireEvent(int32_t event, int32_t parameter, qoWidget* widget)
{
    if (widget == nullptr)
        widget = m_Hovered;
    qoWidgetEventRecord* record = widget != nullptr ? widget->GetEventRecord(event) : nullptr;
    if (record == nullptr)
        return;
    qoWidgetEventMessage message;
    const bool key = event == qoEVENT_KEYDOWN || event == qoEVENT_KEYUP;
    // Key events carry 8, one past the physical buttons 0 to 7. For mouse events the physical
    // number is translated: with the default map 2 arrives as 1, and a number outside the map as
    // -1.
    message.m_Button = key ? 8 : GetButtonMapping(parameter);
    // A pointer to the live state, so a handler sees changes made while the event runs.
    message.m_Mouse = &m_Mouse;
    message.m_Event = event;
    message.m_Key = key ? parameter : 0;
    // The function is read before the scripts run: they may change the record.
    const qoWidgetEventRecord::Function function = record->m_Function;
    if (!record->m_Scripts.empty() && !m_ScriptsOff)
        qoWidget::RunEventScripts(widget, message);
    // The widget pointer still holds if a script deleted the widget, since DeleteWidget leaves the
    // destruction to Process.
    if (function != nullptr)
        function(widget, message);
}

void qoWidgetManager::RunEventFunction(qoWidget* widget, int32_t function)
{
    // Set even without a script runner and not restored afterwards, so after nested calls it names
    // the widget of the innermost one.
    CurrentEventWidget = widget;
    if (qscScriptRunner* runner = qscScriptRunner::Get())
        runner->ExecFunction(function);
}

void qoWidgetManager::UpdateAnimations(float realTime, float gameTime)
{
    if (qoDelayedScriptCalls* calls = qoDelayedScriptCalls::Get())
        calls->Update(realTime);
    if (m_Interpolations)
        m_Interpolations->Update(realTime, gameTime);
}

void qoWidgetManager::RecordLayout(const qoWidget* widget, qoWidgetLayoutRecord& record) const
{
    record.m_Width = widget->GetWidth();
    record.m_Height = widget->GetHeight();
    record.m_X = widget->GetX();
    record.m_Y = widget->GetY();
    // Sized before the recursion, so the references handed to the children's records stay valid.
    // Record i belongs to child i by position alone.
    record.m_Children.resize(widget->GetChildren().size());
    for (size_t i = 0; i < widget->GetChildren().size(); ++i)
        RecordLayout(widget->GetChildren()[i], record.m_Children[i]);
}

void qoWidgetManager::RelayoutTree(qoWidget* widget, const qoWidgetLayoutRecord& record,
                                   const qoWidgetLayoutRecord* parentRecord, float width, float height, float oldWidth,
                                   float oldHeight)
{
    // The parent is laid out before its children.
    widget->Relayout(width, height, record, parentRecord, oldWidth, oldHeight);
    // Layout callbacks may change the tree; only the children still matching their records are laid out.
    const size_t count = std::min(widget->GetChildren().size(), record.m_Children.size());
    // The live size is tested again on each turn because a child's layout may shrink the list.
    // With three records and four children, the added fourth is left as it is.
    for (size_t i = 0; i < count && i < widget->GetChildren().size(); ++i)
        RelayoutTree(widget->GetChildren()[i], record.m_Children[i], &record, width, height, oldWidth, oldHeight);
}

void qoWidgetManager::SetScreenSize(float width, float height, bool force)
{
    // The relayout divides by the sizes: a size that is not a finite number above 0 is refused.
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height))
        return;
    if (!force && width == m_ScreenWidth && height == m_ScreenHeight)
        return;
    if (m_Root != nullptr)
    {
        qoWidgetLayoutRecord root;
        RecordLayout(m_Root, root);
        // The root's record holds the former screen size.
        root.m_Width = m_ScreenWidth;
        root.m_Height = m_ScreenHeight;
        // With no former size the new one stands in, which makes the ratio 1 and avoids a division
        // by 0. From 1024 to 1280 the ratio is 1.25.
        const float oldWidth = m_ScreenWidth > 0.0f ? m_ScreenWidth : width;
        const float oldHeight = m_ScreenHeight > 0.0f ? m_ScreenHeight : height;
        RelayoutTree(m_Root, root, nullptr, width, height, oldWidth, oldHeight);
    }
    // Stored after the relayout, so GetScreenWidth and GetScreenHeight still give the former size
    // to code running during it.
    m_ReferenceWidth = m_ScreenWidth = width;
    m_ReferenceHeight = m_ScreenHeight = height;
}

void qoWidgetManager::SetButtonMapping(int32_t physical, int32_t logical)
{
    // A physical number outside 0 to 7 is ignored; the logical value is stored unchecked.
    if (physical >= 0 && physical < 8)
        m_ButtonMap[physical] = logical;
}

int32_t qoWidgetManager::GetButtonMapping(int32_t physical) const
{
    return physical >= 0 && physical < 8 ? m_ButtonMap[physical] : -1;
}

int32_t qoWidgetManager::LogicalButton(int32_t physical) const
{
    // Expects 0 to 7, unlike GetButtonMapping, which answers -1 for other numbers.
    return m_ButtonMap[physical];
}

qoWidget* qoWidgetManager::GetFocusedWidget() const
{
    qoWidget* widget = m_Root;
    // Follows the links to the end, whether the root points straight at a deep widget, as SetFocus
    // makes it, or the chain goes level by level. Null only without a root.
    while (widget != nullptr && widget->GetFocusedChild() != nullptr)
        widget = widget->GetFocusedChild();
    return widget;
}

void qoWidgetManager::SetFocus(qoWidget* widget, bool on)
{
    if (widget == nullptr)
    {
        widget = GetFocusedWidget();
        // The root stands for "nothing focused", so it is not put into edit mode.
        if (widget == m_Root)
            widget = nullptr;
    }
    // Done before the early return below, so edit mode follows the value even when the focus state
    // itself does not change.
    if (widget != nullptr && widget->IsEditMode() != on)
        widget->SetEditMode(on);
    if (on == m_FocusActive || m_Root == nullptr)
        return;
    if (on)
        m_Root->SetFocusedChild(widget, true);
    else
        m_Root->ClearFocus();
    m_FocusActive = on;
}
