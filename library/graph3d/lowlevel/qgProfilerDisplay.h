// qgProfilerDisplay: the table of the core profiler's figures drawn over the 3-D view, and its frame check.
#pragma once

#include <cstdint>

class qkProbaseIterator;
class qkString;

// The one profiler display of the program. Draw lists the children of the iterator's node with their
// shares and times; the navigation moves the iterator through the tree; EndFrame applies the start and stop
// requests, closes the profiler's frame and reports once when a profiler scope was left open.
class qgProfilerDisplay
{
public:
    static constexpr uint32_t WHITE = 0xFFFFFFFFu;
    static constexpr uint32_t YELLOW = 0xFFFFFF00u;
    static constexpr uint32_t GREEN = 0xFF00FF00u;
    static constexpr uint32_t BACKGROUND = 0xA0404040u; // translucent dark grey

    static void Init();
    static void Shutdown();
    // Draws the report at (x, y) at depth z with the engine's debug font (nothing without it).
    static void Draw(float x, float y, int32_t z);
    static void EndFrame();

    static void GoToParent();
    static void SelectPrevious();
    static void SelectNext();
    static bool EnterSelected();
    static void RequestStart() { s_StartRequested = true; }
    static void RequestStop() { s_StopRequested = true; }

    static uint32_t GetSelected() { return s_Selected; }
    static uint32_t GetLineCount() { return s_LineCount; }
    static qkProbaseIterator* GetIterator() { return s_Iterator; }
    static uint32_t GetBackgroundColour() { return s_Background; }
    // Whether the open-scope error was reported in this run.
    static bool WasErrorReported() { return s_ErrorReported; }

private:
    static void Print(float x, float y, float depth, uint32_t colour);

    static qkProbaseIterator* s_Iterator;
    static qkString* s_Line;
    static uint32_t s_Background;
    static uint32_t s_LineCount;
    static uint32_t s_Selected;
    static bool s_ErrorReported;
    static bool s_StartRequested;
    static bool s_StopRequested;
};
