// genModuleMacro: the macro module: records console lines, camera moves, messages, sounds and colours as a script.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <map>
#include <vector>

class qkVString;

// One command the macro can record: its callback with user data and, when periodic, the milliseconds between two
// runs during a recording.
struct genMacroCommand
{
    using Callback = void (*)(void* user, const qkVString& arguments);

    qkString m_Name;
    Callback m_Callback = nullptr;
    void* m_User = nullptr;
    uint64_t m_Period = 4000;
    bool m_Periodic = false;
};

// The fifth module of the general controller. While a recording runs, every piece it records goes into a script
// function body, each one after a wait reproducing the real time since the previous action, all times scaled by
// the speed factor (0.2: a macro replays five times faster). The console adds its accepted lines; the periodic
// camera command samples the current camera every four seconds. A recording ends by itself after its length
// limit (100 s) or at Reset; it is then written to the macro file as a function and compiled, so that it can be
// run like any other script function. At start the module compiles the macro file an earlier run left. Recorded
// quotes and backslashes are escaped, so a typed line can never break the file.
class genModuleMacro : public wdModuleBase
{
public:
    static constexpr const char* MACRO_FILE = "../Data/General/Script/Console/Macro.scp";
    enum : uint64_t
    {
        DEFAULT_LIMIT = 100000,
        DEFAULT_PERIOD = 4000,
    };

    explicit genModuleMacro(wdControllerBase* controller);
    ~genModuleMacro() override;

    // The program's macro module, or null.
    static genModuleMacro* GetInstance();

    const char* GetName() override { return "genModuleMacro"; }
    // Registers the two categories and the five commands, all enabled; idle afterwards.
    bool Ignite(const char* name) override;
    // Reset, then the base's.
    bool Shutdown() override;
    // Ends a running recording (written when it has a name and a body, the script editor closed), then back to
    // the starting values with idle off; Restart does the same and leaves idle on.
    void Reset() override;
    void Restart() override;
    // The recording's length limit, its periodic commands, and the end of a pending macro call.
    void Process() override;
    // On: a running recording is suspended. Off: a suspended one goes on, the pause not counted.
    void Pause(bool on) override;
    // No situation block: the base's Serialize, which says so.

    // Compiles the macro file when it exists (after every controller is ignited); false when it is absent or
    // fails. A failing file is reported once per program.
    bool CompileMacroScript();
    // Writes "s32 name() { body; }" into the macro file and compiles it; false, reported, when either fails.
    bool WriteMacro(const qkString& name, const qkString& body);

    void AddCategory(const qkString& name);
    // False for a name that is not in the table.
    bool IsCategoryEnabled(const qkString& name) const;
    void EnableCategory(const qkString& name, bool enabled);
    void AddCommand(const qkString& name, genMacroCommand::Callback callback, void* user, uint64_t period,
                    bool periodic);
    // Runs a command's callback with the arguments (false for an unknown name or a command without one).
    bool RunCommand(const qkString& name, const qkVString& arguments);
    // Whether the command's period has passed since its last run, at the time now.
    bool IsCommandDue(uint32_t index, uint64_t now) const;
    uint32_t GetCommandCount() const { return uint32_t(m_CommandNames.size()); }
    const genMacroCommand* FindCommand(const qkString& name) const;

    // Starts a recording of the named function from now, with the default length limit. Nothing in the game
    // starts one: the tools and tests that record call it.
    void BeginRecording(const qkString& name);
    bool IsRecording() const { return m_Recording; }
    bool IsSuspended() const { return m_Suspended; }
    bool IsIdle() const { return m_Idle; }
    uint64_t GetElapsed() const { return m_Elapsed; }
    uint64_t GetLimit() const { return m_Limit; }
    void SetLimit(uint64_t milliseconds) { m_Limit = milliseconds; }
    float GetSpeedFactor() const { return m_SpeedFactor; }
    const qkString& GetMacroName() const { return m_MacroName; }
    // The body recorded so far; the console appends its own pieces to it.
    qkString& GetBody() { return m_Body; }

    // The pieces: a wait for the scaled time since the last action, and the last action becoming now.
    void AppendWait();
    void MarkAction();
    // Appends "\n    " + text + ";" (a console command line).
    void AppendStatement(const qkString& text);
    // Appends "\n    ExecInstruction(\"line\");" with the line's quotes and backslashes escaped.
    void AppendInstruction(const qkString& line);
    // The text with every quote and backslash escaped for a script string.
    static qkString EscapeText(const qkString& text);

    // The recorded commands (user data: the module).
    static void RecordCameraDirections(void* user, const qkVString& arguments);
    static void RecordMessageToPlayer(void* user, const qkVString& arguments);
    static void RecordPlaySound(void* user, const qkVString& arguments);
    static void RecordBackgroundColor(void* user, const qkVString& arguments);

    // A script call running the macro (a latent id of the runner): idle again once the runner no longer runs it.
    void SetPendingCall(int32_t latentId);
    int32_t GetPendingCall() const { return m_PendingCall; }

    // The replay of a recorded camera piece: the current camera goes from where it stands to the eye and target
    // in the milliseconds, a step each frame (Process); at once for none. A later move replaces the one under way.
    void StartCameraMove(const P3f& eye, const P3f& target, int64_t milliseconds);
    bool IsCameraMoving() const { return m_Move.m_Active; }

    // What closes the script editor's window at the end of a recording (the general controller gives it).
    using CloseEditor = void (*)();
    static void SetCloseEditor(CloseEditor close);
    // The macro file (tests and tools write elsewhere); the default is MACRO_FILE.
    static void SetMacroPath(const qkString& path);
    static const qkString& GetMacroPath();

private:
    uint64_t Now() const;
    // The scaled milliseconds since the last action.
    int64_t ScaledSinceLastAction() const;
    bool Records() const;
    void EndRecording();
    void Clear(bool idle);
    bool CompileFile(const qkString& path);
    // The camera of the move under way at the time: between its two places, at the end once the time is over.
    void StepCameraMove(uint64_t now);

    struct CameraMove
    {
        bool m_Active = false;
        uint64_t m_Start = 0;
        uint64_t m_Length = 0;
        P3f m_FromEye;
        P3f m_FromTarget;
        P3f m_ToEye;
        P3f m_ToTarget;
    };

    float m_SpeedFactor = 0.2f;
    uint64_t m_Elapsed = 0;
    uint64_t m_Limit = DEFAULT_LIMIT;
    uint64_t m_Start = 0;
    bool m_Suspended = false;
    bool m_Recording = false;
    qkString m_Body;
    qkString m_MacroName;
    uint64_t m_LastAction = 0;
    int32_t m_PendingCall = -1;
    bool m_Idle = false;
    std::map<qkString, genMacroCommand> m_Commands;
    std::vector<qkString> m_CommandNames;
    std::vector<uint64_t> m_LastRuns;
    std::map<qkString, bool> m_Categories;
    std::vector<qkString> m_CategoryNames;
    CameraMove m_Move;
};
