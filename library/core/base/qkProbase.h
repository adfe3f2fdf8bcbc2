// qkProbase: the process-wide hierarchical profiler that times labelled samples per frame.
#pragma once

#include <cstdint>

class qkProbaseIterator;
class qkProbaseNode;

// The one profiler of the process. Code opens a sample with a constant label and closes it when done;
// samples opened inside another become its children, so the profiler builds a tree of call paths. Labels
// are told apart by their address, so the same text at two places gives two nodes. Recording is off until
// Begin; while off, opening and closing a sample only test a flag. Used by the main thread only.
class qkProbase
{
public:
    typedef uint32_t (*CounterSource)();

    // Makes the root ("Root") and makes it current; called once by the library start-up.
    static void Init();
    // Stops recording, frees the whole tree and the root; called by the library shutdown.
    static void Shutdown();
    // Frees every node below the root, keeping the root; only while no sample is open.
    static void ClearTree();

    // Switches recording on: resets every figure, gives up samples left open, frame number 0, start
    // stamp now.
    static void Begin();
    // Switches recording off (the figures stay for display) and makes the root current.
    static void End();
    // While on, advances the frame number; the display calls it once a frame.
    static void NewFrame();

    // Opens a sample labelled with a constant text (nothing while off). The flag is tested here, in the
    // caller, so that a sample costs one test and one branch while the profiler is off.
    static void StartSample(const char* label)
    {
        if (s_On)
            StartSampleOn(label);
    }
    // Closes the innermost open sample (nothing while off).
    static void StopSample()
    {
        if (s_On)
            StopSampleOn();
    }

    // Milliseconds since Begin, measured afresh when the refresh flag is set (and recording is on), so
    // that the values of one table all use one root time.
    static float GetRootTime();
    // Sets the refresh flag; the display calls it before drawing each table.
    static void RefreshRootTime();

    // Installs the external counter read at the start and stop of samples (null removes it).
    static void SetCounter(CounterSource counter);
    static CounterSource GetCounter() { return s_Counter; }

    // A new iterator on the root's children (null before Init). The first one measures the time-stamp
    // counter's milliseconds per tick; samples closed before it are timed with the factor 0.
    static qkProbaseIterator* CreateIterator();
    static void DeleteIterator(qkProbaseIterator* iterator);

    static bool IsOn() { return s_On; }
    static uint32_t GetFrameNumber() { return s_FrameNumber; }
    static qkProbaseNode* GetRoot() { return s_Root; }
    static qkProbaseNode* GetCurrent() { return s_Current; }
    static double GetMsPerTick() { return s_MsPerTick; }

private:
    static void StartSampleOn(const char* label);
    static void StopSampleOn();

    static qkProbaseNode* s_Root;
    static qkProbaseNode* s_Current;
    static bool s_On;
    static uint32_t s_FrameNumber;
    static uint64_t s_StartStamp;
    static float s_RootTime;
    static bool s_Refresh;
    static double s_MsPerTick;
    static CounterSource s_Counter;
};
