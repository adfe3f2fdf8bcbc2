// netgSimManager: the client's lock-step frame step: the commands of frame F go to the server tagged F and run
// on every machine at frame F + 2; the hosting machine dispatches frame F once frame F + 1 has begun.
#pragma once

#include <cstdint>
#include <vector>

// The state is held in statics, as there is one frame loop per program.
class netgSimManager
{
public:
    static constexpr uint32_t MAX_BUFFER = 1500;
    // A client that sent nothing for this many frames sends the keep-alive.
    static constexpr int32_t KEEP_ALIVE_FRAMES = 2;
    static constexpr uint32_t DUMP_STEPS = 500;

    // Start with the controller's Init; shutdown turns the multiplayer switch off.
    static void Start();
    static void Shutdown();

    // The command manager's send function: one command record (or the keep-alive) to the server.
    static void SendCommands(const void* bytes, uint32_t size);
    // One step of frame F (the city's tick counter), called while the simulation runs.
    static void FrameStep(int32_t frame);
    // Runs the received dispatches of frame A; true when some ran, and for any negative frame.
    static bool ExecFrame(int32_t frame);
    // The client's start of a frame: its check block to the server.
    static void StartNewFrame();
    // Frame state back to its start; the hosting session's check starts again at frame 0.
    static void ResetFrames();

    static int32_t GetCurrentFrame();
    // Whether the current frame's commands have run.
    static bool IsExecuted();
    static int32_t GetLastSentFrame();
};
