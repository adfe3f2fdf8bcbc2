// Tests of the widget manager's registry and frame: ids and names, deferred deletion and replacement, the
// events of a frame (enter, leave, drag and drop, keys), the hint box and the relayout of a new screen size.
#include "qkClock.h"
#include "qkMem.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Events;

// A clock the test advances by hand.
class StepClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

class qoWidgetManagerFrameTest : public testing::Test
{
protected:
    qoWidgetManagerFrameTest() { s_Events.clear(); }

    qoWidget* Add(const char* name, float x, float y, float width, float height, qoWidget* parent = nullptr)
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        widget->SetPositionAndUpdate(x, y);
        widget->SetSizeAndUpdate(width, height);
        m_Manager.AddWidget(widget, parent);
        return widget;
    }
    // Every event but UPDATE and MOUSEMOVE writes the widget's name and the event down.
    static void Listen(qoWidget* widget)
    {
        for (int32_t event = 0; event < qoEVENT_COUNT; ++event)
            if (event != qoEVENT_UPDATE && event != qoEVENT_MOUSEMOVE)
                widget->SetEventFunction(event, [](qoWidget* w, const qoWidgetEventMessage& message) {
                    std::string line =
                        std::string(w->GetName().c_str()) + " " + qoWidgetEventRecord::GetEventName(message.m_Event);
                    if (message.m_Key != 0)
                        line += " " + std::to_string(message.m_Key & 0xFFFF);
                    s_Events.push_back(line);
                });
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(s_Events);
        return taken;
    }
    void Frame(int32_t x, int32_t y)
    {
        m_Manager.OnMouseMove(x, y);
        m_Manager.Process();
    }

    qoWidgetManager m_Manager;
};

using Lines = std::vector<std::string>;

TEST_F(qoWidgetManagerFrameTest, IdsStartAtTheRootAndAnUnknownIdFindsNothing)
{
    EXPECT_EQ(m_Manager.GetRoot()->GetId(), 65537);
    EXPECT_EQ(m_Manager.GetRootId(), 65537);
    EXPECT_EQ(m_Manager.GetRoot()->GetName(), "ROOT");
    qoWidget* first = Add("FIRST", 0, 0, 1, 1);
    EXPECT_EQ(first->GetId(), 2 * 65536 + 2);
    EXPECT_EQ(m_Manager.GetWidgetById(first->GetId()), first);
    const int32_t id = first->GetId();
    m_Manager.DeleteWidget(first);
    EXPECT_EQ(m_Manager.GetWidgetById(id), first); // until the next Process
    m_Manager.Process();
    for (const int32_t unknown : {id, -1, 0, 12345, 65537 + 1})
        EXPECT_EQ(m_Manager.GetWidgetById(unknown), nullptr) << unknown;
    EXPECT_EQ(m_Manager.AddWidget(nullptr), -1);
}

// A manager whose id counters a test may move on, as a long session of list refills would.
class LongSessionManager : public qoWidgetManager
{
public:
    void Advance(uint16_t serial, uint32_t count)
    {
        m_Serial = serial;
        m_Count = count;
    }
};

TEST(qoWidgetManagerIds, NeverRepeatALiveOneNorGiveMinusOneThroughLongRefills)
{
    LongSessionManager manager;
    std::set<int32_t> live{manager.GetRootId()};
    auto add = [&manager] {
        qoWidget* widget = qkNEW(0, qoWidget);
        manager.AddWidget(widget);
        return widget;
    };
    // Past the 65,534th widget the serial and count would give -1 (0xFFFF x 65536 + 0xFFFF).
    manager.Advance(0xFFFE, 0xFFFE);
    qoWidget* next = add();
    EXPECT_NE(next->GetId(), -1);
    // -1 is skipped: the serial wraps to 0 and the count reaches 65,536.
    EXPECT_EQ(uint32_t(next->GetId()), 0x10000u);
    live.insert(next->GetId());
    // An id still in use is skipped: the counters wrapped onto a live widget's id.
    qoWidget* kept = add();
    live.insert(kept->GetId());
    const uint32_t keptId = uint32_t(kept->GetId());
    manager.Advance(uint16_t((keptId >> 16) - 1), (keptId & 0xFFFFu) - 1);
    qoWidget* clash = add();
    EXPECT_EQ(live.count(clash->GetId()), 0u);
    EXPECT_EQ(manager.GetWidgetById(kept->GetId()), kept);
    EXPECT_EQ(manager.GetWidgetById(clash->GetId()), clash);
    // A run of plain refills never hands out -1 nor a live id.
    for (int i = 0; i < 300; ++i)
    {
        qoWidget* line = add();
        ASSERT_NE(line->GetId(), -1) << i;
        ASSERT_EQ(live.count(line->GetId()), 0u) << i;
        manager.DeleteWidget(line);
        manager.Process();
    }
    EXPECT_EQ(manager.GetWidgetCount(), 4u);
}

TEST_F(qoWidgetManagerFrameTest, NamesAreCaseSensitiveAndTheLaterWidgetWins)
{
    qoWidget* first = Add("Panel", 0, 0, 1, 1);
    qoWidget* second = Add("Panel", 0, 0, 1, 1);
    const struct
    {
        const char* m_Name;
        qoWidget* m_Found;
    } cases[] = {{"Panel", second}, {"PANEL", nullptr}, {"panel", nullptr}, {"Pane", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(m_Manager.FindWidget(c.m_Name), c.m_Found) << c.m_Name;
    // Deleting the earlier widget leaves the later one's entry alone.
    m_Manager.DeleteWidget(first);
    m_Manager.Process();
    EXPECT_EQ(m_Manager.FindWidget("Panel"), second);
    second->SetName("Renamed");
    EXPECT_EQ(m_Manager.FindWidget("Panel"), nullptr);
    EXPECT_EQ(m_Manager.FindWidget("Renamed"), second);
}

TEST_F(qoWidgetManagerFrameTest, ACallbackMayDeleteItsOwnWidgetAndItsParent)
{
    qoWidget* panel = Add("PANEL", 0, 0, 100, 100);
    qoWidget* button = Add("BUTTON", 0, 0, 50, 50, panel);
    Listen(button);
    button->CreateCallbackTable()->m_OnButtonDown = [](qoWidget* w, int32_t, const qoMouseState*) {
        qoWidget* parent = w->GetParent();
        qoWidgetManager::Get()->DeleteWidget(w);
        qoWidgetManager::Get()->DeleteWidget(parent);
        return false;
    };
    Frame(10, 10);
    EXPECT_EQ(m_Manager.GetHoveredWidget(), button);
    m_Manager.OnButtonDown(0);
    // The button still got its event and the press went on to the (now detached) parent without harm.
    EXPECT_EQ(Take(), (Lines{"BUTTON LBUTTONDOWN"}));
    m_Manager.OnButtonUp(0);
    EXPECT_EQ(Take(), (Lines{"BUTTON LBUTTONUP"})); // still alive until the Process
    m_Manager.Process();
    EXPECT_EQ(m_Manager.FindWidget("BUTTON"), nullptr);
    EXPECT_EQ(m_Manager.FindWidget("PANEL"), nullptr);
    EXPECT_EQ(m_Manager.GetHoveredWidget(), m_Manager.GetRoot());
    EXPECT_EQ(m_Manager.GetPreviousHoveredWidget(), m_Manager.GetRoot());
    // No MOUSEENTER after the hovered widget went: the root became hovered silently.
    EXPECT_TRUE(Take().empty());
}

TEST_F(qoWidgetManagerFrameTest, DeletingTheSubtreeOfAFocusedEditLineFreesTheRootsChain)
{
    // The root's focused child is the edit line itself, two levels down.
    qoWidget* panel = Add("PANEL", 0, 0, 100, 100);
    qoWidget* group = Add("GROUP", 0, 0, 100, 100, panel);
    qoWidget* edit = Add("EDIT", 0, 0, 50, 50, group);
    edit->SetFocus(true);
    ASSERT_EQ(m_Manager.GetRoot()->GetFocusedChild(), edit);
    m_Manager.DeleteWidget(group);
    EXPECT_EQ(m_Manager.GetRoot()->GetFocusedChild(), nullptr);
    EXPECT_FALSE(m_Manager.IsFocusActive());
    m_Manager.Process();
    m_Manager.OnKeyDown(65);
    m_Manager.OnChar('a');
    Frame(10, 10);
    EXPECT_EQ(m_Manager.GetHoveredWidget(), panel);
    // A widget cannot replace one that lies below it.
    qoWidget* inner = Add("INNER", 0, 0, 10, 10, panel);
    m_Manager.ReplaceWidget(inner, panel);
    EXPECT_EQ(inner->GetParent(), panel);
    EXPECT_EQ(m_Manager.FindWidget("INNER"), inner);
}

TEST_F(qoWidgetManagerFrameTest, AReplacedWidgetHandsOverItsPlaceAndIdAndGoesAtTheNextProcess)
{
    qoWidget* panel = Add("PANEL", 0, 0, 100, 100);
    qoWidget* a = Add("A", 0, 0, 1, 1, panel);
    qoWidget* b = Add("B", 0, 0, 1, 1, panel);
    qoWidget* fresh = Add("FRESH", 0, 0, 1, 1);
    const int32_t id = a->GetId();
    const int32_t freshId = fresh->GetId();
    m_Manager.ReplaceWidget(a, fresh);
    EXPECT_EQ(fresh->GetId(), id);
    EXPECT_EQ(m_Manager.GetWidgetById(id), fresh);
    EXPECT_EQ(m_Manager.GetWidgetById(freshId), nullptr);
    EXPECT_EQ(m_Manager.FindWidget("A"), nullptr);
    EXPECT_EQ(m_Manager.FindWidget("FRESH"), fresh);
    ASSERT_EQ(panel->GetChildren().size(), 2u);
    EXPECT_EQ(panel->GetChildren()[0], fresh);
    EXPECT_EQ(panel->GetChildren()[1], b);
    EXPECT_EQ(fresh->GetParent(), panel);
    EXPECT_TRUE(m_Manager.IsDeletionPending());
    m_Manager.Process();
    EXPECT_FALSE(m_Manager.IsDeletionPending());
    EXPECT_EQ(m_Manager.GetWidgetCount(), 4u); // root, panel, fresh and b
}

TEST_F(qoWidgetManagerFrameTest, EnterAndLeaveFollowTheHoveredWidgetButNotOnTheFirstFrame)
{
    qoWidget* left = Add("LEFT", 0, 0, 50, 50);
    qoWidget* right = Add("RIGHT", 60, 0, 50, 50);
    Listen(left);
    Listen(right);
    Frame(10, 10);
    EXPECT_TRUE(Take().empty());
    Frame(70, 10);
    EXPECT_EQ(Take(), (Lines{"LEFT MOUSELEAVE", "RIGHT MOUSEENTER"}));
    Frame(70, 12);
    EXPECT_TRUE(Take().empty());
    Frame(300, 300);
    EXPECT_EQ(Take(), (Lines{"RIGHT MOUSELEAVE"}));
    // The frame time comes from the clock given.
    StepClock clock;
    m_Manager.SetClock(&clock);
    m_Manager.Process();
    clock.m_Now += 16;
    m_Manager.Process();
    EXPECT_FLOAT_EQ(m_Manager.GetFrameTime(), 16.0f);
    m_Manager.SetClock(nullptr);
}

TEST_F(qoWidgetManagerFrameTest, ADraggedWidgetIsHiddenForTheHitTestSoTheOneUnderItTakesTheDrop)
{
    qoWidget* target = Add("TARGET", 0, 0, 100, 100);
    qoWidget* item = Add("ITEM", 10, 10, 20, 20);
    item->SetFlag(qoWidget::Flag_Draggable, true);
    Listen(target);
    Listen(item);
    Frame(15, 15);
    EXPECT_EQ(m_Manager.GetHoveredWidget(), item);
    m_Manager.OnButtonDown(0);
    EXPECT_EQ(Take(), (Lines{"ITEM LBUTTONDOWN"}));
    Frame(16, 16);
    EXPECT_EQ(m_Manager.GetDragRecord().m_State, qoWidgetManager::Drag_Dragging);
    EXPECT_EQ(m_Manager.GetDragRecord().m_Dragged, item);
    EXPECT_EQ(m_Manager.GetHoveredWidget(), target);
    EXPECT_TRUE(item->IsVisible());
    // Hidden and shown again during the hit test: a real change of visibility each frame.
    EXPECT_EQ(Take(), (Lines{"ITEM HIDE", "ITEM VISIBLE", "ITEM MOUSELEAVE", "TARGET MOUSEENTER"}));
    m_Manager.OnButtonUp(0);
    EXPECT_EQ(m_Manager.GetDragRecord().m_State, qoWidgetManager::Drag_None);
    EXPECT_EQ(Take(), (Lines{"TARGET LBUTTONUP"}));
}

TEST_F(qoWidgetManagerFrameTest, TheDragCallbackMayRefuseAndSeesTheDrop)
{
    static std::vector<int32_t> s_States;
    static bool s_Accept = false;
    s_States.clear();
    qoWidget* item = Add("ITEM", 10, 10, 20, 20);
    item->SetFlag(qoWidget::Flag_Draggable, true);
    m_Manager.SetDragCallback([] {
        s_States.push_back(qoWidgetManager::Get()->GetDragRecord().m_State);
        return s_Accept;
    });
    Frame(15, 15);
    m_Manager.OnButtonDown(0);
    Frame(16, 16);
    Frame(17, 17);
    EXPECT_EQ(s_States, (std::vector<int32_t>{1, 1}));
    m_Manager.OnButtonUp(0);
    s_Accept = true;
    s_States.clear();
    m_Manager.OnButtonDown(0);
    Frame(18, 18);
    m_Manager.OnButtonUp(0);
    EXPECT_EQ(s_States, (std::vector<int32_t>{1, 2, 3}));
    m_Manager.SetDragCallback(nullptr);
}

TEST_F(qoWidgetManagerFrameTest, AKeyFiresOnTheHoveredWidgetWhileAnEditLineTypes)
{
    qoWidget* hovered = Add("HOVERED", 0, 0, 50, 50);
    qoWidget* edit = Add("EDIT", 100, 0, 50, 50);
    edit->SetTypeId(qoWidget::Type_Edit);
    Listen(hovered);
    Listen(edit);
    edit->CreateCallbackTable()->m_OnStateChange = [](qoWidget* w, int32_t kind, intptr_t a, intptr_t, intptr_t,
                                                      intptr_t) {
        if (kind == qoWidget::State_KeyDown)
            s_Events.push_back(std::string(w->GetName().c_str()) + " state " + std::to_string(a & 0xFFFF));
    };
    edit->SetFocus(true);
    Frame(10, 10);
    Take();
    m_Manager.OnKeyDown(65);
    EXPECT_EQ(Take(), (Lines{"HOVERED KEYDOWN 65", "EDIT state 65"}));
    EXPECT_EQ(m_Manager.GetFocusedWidget(), edit);
    m_Manager.OnKeyUp(65);
    EXPECT_EQ(Take(), (Lines{"HOVERED KEYUP 65"}));
}

TEST_F(qoWidgetManagerFrameTest, TheHintOpensAboveTheCursorAtTheBottomAndEndsAtTheRightEdge)
{
    const qoWidgetManager::Box screen{0, 0, 1024, 768};
    const struct
    {
        int32_t m_X, m_Y;
        float m_Width, m_Height;
        float m_BoxX, m_BoxY;
    } cases[] = {
        {100, 100, 90, 10, 100, 122},     // below the cursor
        {100, 750, 90, 10, 100, 730},     // near the bottom: above it
        {1000, 100, 90, 10, 924, 122},    // near the right edge: pushed left to end at it
        {1000, 760, 90, 10, 924, 740},    // both
        {10, 10, 2000, 1000, -986, -242}, // larger than the screen: ends at the right and bottom edges
    };
    for (const auto& c : cases)
    {
        m_Manager.OnMouseMove(c.m_X, c.m_Y);
        const qoWidgetManager::Box box = m_Manager.PlaceHint(c.m_Width, c.m_Height, screen);
        EXPECT_FLOAT_EQ(box.m_X, c.m_BoxX) << c.m_X << "," << c.m_Y;
        EXPECT_FLOAT_EQ(box.m_Y, c.m_BoxY) << c.m_X << "," << c.m_Y;
        EXPECT_FLOAT_EQ(box.m_Width, c.m_Width + 10);
    }
    // Render places the hovered widget's hint only while a measure (a loaded font) is there.
    qoWidget* widget = Add("W", 0, 0, 100, 100);
    widget->SetHint(u"hint");
    Frame(20, 20);
    m_Manager.Render();
    EXPECT_EQ(m_Manager.GetLastHintBox().m_Width, 0.0f);
    m_Manager.SetHintMeasure([](const qkUniString& text, float& width, float& height) {
        width = 8.0f * float(text.GetLength());
        height = 12.0f;
        return true;
    });
    m_Manager.Render();
    EXPECT_FLOAT_EQ(m_Manager.GetLastHintBox().m_Width, 42.0f);
    EXPECT_FLOAT_EQ(m_Manager.GetLastHintBox().m_Y, 42.0f);
    m_Manager.SetHintMeasure(nullptr);
}

TEST_F(qoWidgetManagerFrameTest, ANewScreenSizeReLaysTheTreeOutFromItsAnchors)
{
    // Made at 1024 x 768.
    qoWidget* full = Add("FULL", 0, 0, 1024, 768);
    qoWidget* right = Add("RIGHT", 900, 10, 100, 50);
    right->SetFlag(qoWidget::Flag_AlignRight, true);
    qoWidget* bottomLeft = Add("BOTTOMLEFT", 20, 700, 100, 50);
    bottomLeft->SetFlag(qoWidget::Flag_AlignLeft | qoWidget::Flag_AlignBottom, true);
    qoWidget* centred = Add("CENTRED", 412, 334, 200, 100);
    qoWidget* scaled = Add("SCALED", 0, 0, 512, 384);
    scaled->SetFlag(qoWidget::Flag_AlignLeft | qoWidget::Flag_AlignTop | qoWidget::Flag_AlignRight |
                        qoWidget::Flag_AlignBottom,
                    true);
    qoWidget* inner = Add("INNER", 412, 334, 200, 100, full);

    const struct
    {
        float m_Width, m_Height;
    } sizes[] = {{1280, 1024}, {800, 600}};
    for (const auto& size : sizes)
    {
        const float oldWidth = m_Manager.GetScreenWidth();
        const float oldHeight = m_Manager.GetScreenHeight();
        const float rightX = right->GetX();
        const float bottomY = bottomLeft->GetY();
        m_Manager.SetScreenSize(size.m_Width, size.m_Height, false);
        const float w = size.m_Width;
        const float h = size.m_Height;
        EXPECT_FLOAT_EQ(m_Manager.GetRoot()->GetWidth(), w);
        EXPECT_FLOAT_EQ(full->GetWidth(), w);
        EXPECT_FLOAT_EQ(full->GetHeight(), h);
        EXPECT_FLOAT_EQ(full->GetX(), 0.0f);
        // The right anchor keeps the distance to the right edge; the left and bottom anchors theirs.
        EXPECT_FLOAT_EQ(right->GetX(), w - (oldWidth - rightX - 100) - 100) << w;
        EXPECT_FLOAT_EQ(bottomLeft->GetX(), 20.0f);
        EXPECT_FLOAT_EQ(bottomLeft->GetY(), h - (oldHeight - bottomY - 50) - 50) << h;
        // Without anchors the centre keeps its place; with all four the widget scales.
        EXPECT_FLOAT_EQ(centred->GetX() + 100, w / 2) << w;
        EXPECT_FLOAT_EQ(centred->GetY() + 50, h / 2) << h;
        EXPECT_FLOAT_EQ(inner->GetX() + 100, w / 2) << w;
        EXPECT_FLOAT_EQ(scaled->GetWidth(), w / 2) << w;
        EXPECT_FLOAT_EQ(scaled->GetHeight(), h / 2) << h;
    }
    // The same size without force does nothing; with force the layout stays where it is.
    centred->SetPositionAndUpdate(0, 0);
    m_Manager.SetScreenSize(800, 600, false);
    EXPECT_FLOAT_EQ(centred->GetX(), 0.0f);
    m_Manager.SetScreenSize(800, 600, true);
    EXPECT_FLOAT_EQ(centred->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(full->GetWidth(), 800.0f);
    // A size of 0 or not a number is refused (the relayout divides by it).
    for (const float bad : {0.0f, -5.0f, NAN, INFINITY})
    {
        m_Manager.SetScreenSize(bad, 600, true);
        m_Manager.SetScreenSize(800, bad, true);
        EXPECT_FLOAT_EQ(m_Manager.GetScreenWidth(), 800.0f);
        EXPECT_FLOAT_EQ(m_Manager.GetScreenHeight(), 600.0f);
        EXPECT_TRUE(std::isfinite(scaled->GetWidth()));
    }
}

} // namespace
