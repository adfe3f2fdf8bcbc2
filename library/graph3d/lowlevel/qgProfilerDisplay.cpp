// qgProfilerDisplay: the table of the core profiler's figures drawn over the 3-D view, and its frame check.
#include "qgProfilerDisplay.h"

#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkProbase.h"
#include "qkProbaseIterator.h"
#include "qkProbaseNode.h"
#include "qkReportError.h"
#include "qkString.h"

#include <strings.h>

// Keeps one iterator over the profiler's tree and prints the node it stands on as a table with a
// row for each child. The state is static and shared: Init has to run first, and Draw does nothing
// until it has. Draw leaves its number of rows in s_LineCount, which sizes the next background and
// bounds the selection that SelectPrevious and SelectNext move. GoToParent and EnterSelected
// change which node the next Draw lists. EndFrame is independent of the drawing and drives the
// profiler itself at the frame boundary.
qkProbaseIterator* qgProfilerDisplay::s_Iterator = nullptr;
qkString* qgProfilerDisplay::s_Line = nullptr;
uint32_t qgProfilerDisplay::s_Background = 0;
uint32_t qgProfilerDisplay::s_LineCount = 0;
uint32_t qgProfilerDisplay::s_Selected = 0;
bool qgProfilerDisplay::s_ErrorReported = false;
bool qgProfilerDisplay::s_StartRequested = false;
bool qgProfilerDisplay::s_StopRequested = false;

void qgProfilerDisplay::Init()
{
    // Frees what an earlier Init made, so that calling Init again does not leak; on the first call
    // both pointers are null.
    Shutdown();
    s_Iterator = qkProbase::CreateIterator();
    s_Line = new qkString;
    s_Line->Reserve(512);
    s_Background = BACKGROUND;
    s_LineCount = 0;
    s_Selected = 0;
}

void qgProfilerDisplay::Shutdown()
{
    delete s_Line;
    s_Line = nullptr;
    if (s_Iterator != nullptr)
        qkProbase::DeleteIterator(s_Iterator);
    s_Iterator = nullptr;
}

// Draws whatever s_Line holds at the moment, so a caller formats its row just before.
void qgProfilerDisplay::Print(float x, float y, float depth, uint32_t colour)
{
    qgEngineDx* engine = qgEngineDx::Get();
    qgFontDx* font = engine != nullptr ? engine->GetDebugFont() : nullptr;
    if (font != nullptr)
        font->DrawTxt(x, y, depth, colour, s_Line->c_str(), 0);
}

void qgProfilerDisplay::Draw(float x, float y, int32_t z)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (s_Iterator == nullptr || s_Line == nullptr || engine == nullptr)
        return;
    const float depth = float(z);
    qkProbase::RefreshRootTime();
    // The rows are not counted yet, so the box uses the count of the previous Draw, and the first
    // Draw has none. For 5 rows it is 120 high, from y - 5 to y + 115, with the Total row at y +
    // 100.
    if (s_LineCount != 0)
        engine->DrawRect(int32_t(x - 10.0f), int32_t(y - 5.0f), 700, int32_t(s_LineCount * 10 + 70), s_Background,
                         depth);

    qkProbaseNode* parent = s_Iterator->GetParent();
    const char* parentName = parent != nullptr ? parent->GetLabel() : "";
    s_Line->Sprintf(qkProbase::IsOn() ? "  RUNNING  Parent: %-40.40s" : "  STOPPED  Parent: %-40.40s", parentName);
    Print(x, y, depth, WHITE);
    s_Line->Sprintf("  Name                                      %%rel par  %%absolute    ms/fr     max/fr    min/fr"
                    "   calls/fr  prims/fr");
    Print(x, y + 15.0f, depth, WHITE);

    uint32_t lines = 0;
    float sumParent = 0.0f;
    float sumRoot = 0.0f;
    float sumMs = 0.0f;
    for (s_Iterator->First(); !s_Iterator->IsEnd(); s_Iterator->Next(), ++lines)
    {
        const qkProbaseNode* child = s_Iterator->GetCurrentChild();
        const float ofParent = s_Iterator->GetChildPercentOfParent();
        const float ofRoot = s_Iterator->GetChildPercentOfRoot();
        const float ms = s_Iterator->GetChildTimePerFrame();
        const uint32_t counter = s_Iterator->GetCounterPerFrame();
        // The label is padded and cut to 40 characters so that the figures stay in their columns.
        // A counter holding the went-back marker is shown as 0.
        s_Line->Sprintf("%c %-40.40s  %6.2f %%   %6.2f %%  %6.2f ms %6.2f ms %6.2f ms %6d    %6d",
                        s_Iterator->HasChildren() ? '+' : ' ', child->GetLabel(), double(ofParent), double(ofRoot),
                        double(ms), double(child->GetMaxPerFrame()), double(child->GetMinPerFrame()),
                        int(s_Iterator->GetCallsPerFrame()),
                        counter == qkProbaseNode::s_CounterWentBack ? 0 : int(counter));
        Print(x, y + 30.0f + 10.0f * float(lines), depth, lines == s_Selected ? YELLOW : WHITE);
        sumParent += ofParent;
        sumRoot += ofRoot;
        sumMs += ms;
    }

    const float parentOfRoot = s_Iterator->GetParentPercentOfRoot();
    const float parentMs = s_Iterator->GetParentTimePerFrame();
    // What the children leave over: if they take 60 % and 25 % of a parent that is 40 % of the
    // root, the row shows 15 % and 40 - 34 = 6 %.
    s_Line->Sprintf("  %-40.40s  %6.2f %%   %6.2f %%  %6.2f ms", "Unknown", double(100.0f - sumParent),
                    double(parentOfRoot - sumRoot), double(parentMs - sumMs));
    Print(x, y + 35.0f + 10.0f * float(lines), depth, WHITE);
    s_Line->Sprintf("  %-40.40s  %6.2f %%   %6.2f %%  %6.2f ms", "Total", 100.0, double(parentOfRoot),
                    double(parentMs));
    Print(x, y + 50.0f + 10.0f * float(lines), depth, GREEN);
    s_LineCount = lines;
}

void qgProfilerDisplay::EndFrame()
{
    // A start and a stop requested in the same frame are applied in this order, so the stop comes
    // last.
    if (s_StartRequested)
    {
        qkProbase::Begin();
        s_StartRequested = false;
    }
    if (s_StopRequested)
    {
        qkProbase::End();
        s_StopRequested = false;
    }
    qkProbase::NewFrame();
    const qkProbaseNode* current = qkProbase::GetCurrent();
    if (current == nullptr || s_ErrorReported)
        return;
    const char* name = current->GetLabel() != nullptr ? current->GetLabel() : "";
    // At the frame boundary the current node should be the root; another name, or a node with a
    // parent, means a scope is still open.
    if (strcasecmp(name, "Root") != 0 || current->GetParent() != nullptr)
    {
        qkREPORT(qkERR_FAILED, "Profiler error: check the PROFILE_APP_START/PROFILE_APP_STOP pairs (in %s)", name);
        s_ErrorReported = true;
    }
}

void qgProfilerDisplay::GoToParent()
{
    if (s_Iterator != nullptr)
        s_Iterator->EnterParent();
}

void qgProfilerDisplay::SelectPrevious()
{
    // Without rows the unsigned s_LineCount - 1 below would wrap to a huge index.
    if (s_LineCount == 0)
        return;
    s_Selected = s_Selected == 0 ? s_LineCount - 1 : s_Selected - 1;
}

void qgProfilerDisplay::SelectNext()
{
    // Guards the remainder below against division by zero.
    if (s_LineCount == 0)
        return;
    s_Selected = (s_Selected + 1) % s_LineCount;
}

bool qgProfilerDisplay::EnterSelected()
{
    if (s_Iterator == nullptr || !s_Iterator->EnterChild(s_Selected))
        return false;
    // The next Draw lists another node's children, so the selection starts at the top; a failed
    // entry leaves it where it was.
    s_Selected = 0;
    return true;
}
