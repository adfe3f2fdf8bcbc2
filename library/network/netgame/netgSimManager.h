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
    // While it waits for a dispatch, a client says its frame again this often (milliseconds of the session's
    // clock).
    static constexpr uint64_t WAITING_KEEP_ALIVE_MS = 250;

    // Start with the controller's Init; shutdown turns the multiplayer switch off.
    static void Start();
    static void Shutdown();

    // The command manager's send function: one command record (or the keep-alive) to the server.
    static void SendCommands(const void* bytes, uint32_t size);
    // One step of frame F (the city's tick counter), called while the simulation runs.
    static void FrameStep(int32_t frame);
    // Runs the received dispatches of frame A; true when some ran, and for any negative frame or frame before the
    // first one stepped since the reset (a game that begins at tick T runs its first commands at T + 2).
    static bool ExecFrame(int32_t frame);
    // The client's start of a frame: its check block to the server.
    static void StartNewFrame();
    // Frame state back to its start; the hosting session's check starts again at frame 0.
    static void ResetFrames();

    // The game's simulation runs the frame's dispatch just before its next step rather than in the frame step,
    // so that on every machine nothing else runs between the commands and the step (the frame's other work sees
    // the same city on every machine, however late the dispatch came). Kept across resets; off by default.
    static void SetExecutesBeforeStep(bool on);
    // In that mode, the simulation's question before the step that follows frame F: runs F − 2's dispatch when it
    // may (as the frame step would), and whether it has run; false for a frame other than the current one.
    static bool ExecuteBeforeStep(int32_t frame);

    static int32_t GetCurrentFrame();
    // Whether the current frame's commands have run.
    static bool IsExecuted();
    static int32_t GetLastSentFrame();
};
