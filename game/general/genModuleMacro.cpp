// genModuleMacro: the categories and commands, the recorded pieces, the recording's life and the macro file.
#include "genModuleMacro.h"

#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "qkFileSystem.h"
#include "qkReportError.h"
#include "qkVString.h"
#include "qscRuntime.h"

#include <cmath>
#include <set>

namespace {

// Records player actions as lines of a script function body, then wraps that body in a function,
// writes it to the macro file and compiles it. BeginRecording opens a recording, and Process, run
// each frame, measures its length, fires the periodic commands and closes it at the limit. The
// recording callbacks append to one shared body, and each takes its timing from the last action
// before moving that mark to now. The same Process also watches a pending macro call and steps the
// replayed camera move. The instance pointer, editor callback, file path and set of reported
// failures are shared by the whole program.
genModuleMacro* s_Macro = nullptr;
genModuleMacro::CloseEditor s_CloseEditor = nullptr;
qkString s_MacroPath(genModuleMacro::MACRO_FILE);
// The macro files whose compile failed and was reported: each is reported once in the program's life.
std::set<qkString> s_ReportedFailures;

// The cast to long long matches the %lld format on platforms where int64_t is a different type.
qkString IntegerText(int64_t value)
{
    qkString text;
    text.Sprintf("%lld", static_cast<long long>(value));
    return text;
}

// A coordinate as the macro writes it: its integer part, then ".0".
qkString CoordinateText(float value)
{
    qkString text;
    // Truncation goes toward zero: 12.9 gives "12.0" and -12.7 gives "-12.0". Infinity and NaN
    // become 0, since converting them to an integer is undefined.
    const double whole = std::isfinite(value) ? std::trunc(double(value)) : 0.0;
    text.Sprintf("%lld.0", static_cast<long long>(whole));
    return text;
}

} // namespace

// The module made last becomes the program's instance.
genModuleMacro::genModuleMacro(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Macro = this;
}

genModuleMacro::~genModuleMacro()
{
    // An older module destroyed after a newer one was made must not clear the newer one's
    // registration.
    if (s_Macro == this)
        s_Macro = nullptr;
}

genModuleMacro* genModuleMacro::GetInstance()
{
    return s_Macro;
}

void genModuleMacro::SetCloseEditor(CloseEditor close)
{
    s_CloseEditor = close;
}

void genModuleMacro::SetMacroPath(const qkString& path)
{
    // An empty path brings back the default file.
    s_MacroPath = path.IsEmpty() ? qkString(MACRO_FILE) : path;
}

const qkString& genModuleMacro::GetMacroPath()
{
    return s_MacroPath;
}

bool genModuleMacro::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    AddCategory("standard");
    AddCategory("instance");
    AddCommand("Camera's Interpolated Directions", RecordCameraDirections, this, DEFAULT_PERIOD, true);
    AddCommand("Message to player", RecordMessageToPlayer, this, DEFAULT_PERIOD, false);
    AddCommand("Play a sound", RecordPlaySound, this, DEFAULT_PERIOD, false);
    AddCommand("Change background Color", RecordBackgroundColor, this, DEFAULT_PERIOD, false);
    // This command has no callback, so it is listed but RunCommand returns false for it.
    AddCommand("Make instance way point", nullptr, this, DEFAULT_PERIOD, false);
    m_Idle = true;
    return true;
}

bool genModuleMacro::Shutdown()
{
    Reset();
    return wdModuleBase::Shutdown();
}

void genModuleMacro::Reset()
{
    // A running recording is finished and written here, which also covers Shutdown, since that
    // goes through Reset.
    Clear(false);
}

void genModuleMacro::Restart()
{
    Clear(true);
}

void genModuleMacro::Clear(bool idle)
{
    // This has to come before the fields are emptied, because EndRecording writes the name and
    // body that are cleared below. The commands, categories and last run times are kept.
    if (m_Recording)
        EndRecording();
    m_Idle = idle;
    m_Elapsed = 0;
    m_Limit = DEFAULT_LIMIT;
    m_Start = 0;
    m_SpeedFactor = 0.2f;
    m_Recording = false;
    m_Suspended = false;
    m_MacroName = qkString();
    m_PendingCall = -1;
    m_Body = qkString();
    m_Move = CameraMove();
}

void genModuleMacro::EndRecording()
{
    // The name and body stay in place after the end, until Clear or the next BeginRecording
    // replaces them. The editor is closed even when nothing was written.
    m_Recording = false;
    if (!m_MacroName.IsEmpty() && !m_Body.IsEmpty())
        WriteMacro(m_MacroName, m_Body);
    if (s_CloseEditor != nullptr)
        s_CloseEditor();
}

// Without a chrono module the time is 0. Callers therefore compare before they subtract, as an
// unsigned difference would otherwise wrap to a huge value.
uint64_t genModuleMacro::Now() const
{
    genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? static_cast<uint64_t>(chrono->GetApplicationTime()) : 0;
}

void genModuleMacro::Process()
{
    if (m_Recording)
    {
        const uint64_t now = Now();
        m_Elapsed = now >= m_Start ? now - m_Start : 0;
        // The limit is tested before the commands run, so nothing periodic is recorded in the
        // frame that ends the recording. The elapsed time is clamped to report exactly the limit,
        // even after a long frame.
        if (m_Elapsed >= m_Limit)
        {
            m_Elapsed = m_Limit;
            EndRecording();
            m_Idle = true;
        }
        else
        {
            for (uint32_t i = 0; i < m_CommandNames.size(); ++i)
            {
                const genMacroCommand& command = m_Commands[m_CommandNames[i]];
                if (!command.m_Periodic || !IsCommandDue(i, now))
                    continue;
                // The run time is stored even when the callback records nothing. It is set to now
                // and not to the previous run plus the period, so a late frame does not cause
                // catch-up runs.
                m_LastRuns[i] = now;
                // Periodic runs get an empty argument list, so a command that needs arguments,
                // such as the sound one, would record nothing here.
                if (command.m_Callback != nullptr)
                    command.m_Callback(command.m_User, qkVString());
            }
        }
    }
    // This part and the camera step below run whether or not a recording is active. Without a
    // runtime the call counts as over, so the module cannot stay busy for ever.
    if (m_PendingCall >= 0)
    {
        qscRuntime* runtime = qscGetRuntime();
        if (runtime == nullptr || !runtime->m_Runner.IsLatentRunning(m_PendingCall))
        {
            m_PendingCall = -1;
            m_Idle = true;
        }
    }
    if (m_Move.m_Active)
        StepCameraMove(Now());
}

void genModuleMacro::StartCameraMove(const P3f& eye, const P3f& target, int64_t milliseconds)
{
    genCameraModule* cameras = genCameraModule::Get();
    const genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    // Without a current camera nothing changes, and a move already under way is kept.
    if (camera == nullptr)
        return;
    m_Move.m_Active = true;
    m_Move.m_Start = Now();
    m_Move.m_Length = milliseconds > 0 ? uint64_t(milliseconds) : 0;
    m_Move.m_FromEye = camera->GetPosition();
    m_Move.m_FromTarget = camera->GetTarget();
    m_Move.m_ToEye = eye;
    m_Move.m_ToTarget = target;
    // The first step is taken at once. With a length of 0 it already puts the camera at its
    // destination and ends the move; otherwise it sets the starting place.
    StepCameraMove(m_Move.m_Start);
}

void genModuleMacro::StepCameraMove(uint64_t now)
{
    genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
    {
        m_Move.m_Active = false;
        return;
    }
    const uint64_t since = now >= m_Move.m_Start ? now - m_Move.m_Start : 0;
    // A length of 0 is over at once, so the division below never has a zero divisor. Example: 200
    // ms into a move of 800 ms gives 0.25, and an eye going from x 10 to x 30 stands at 15.
    const bool over = since >= m_Move.m_Length;
    const float part = over ? 1.0f : float(double(since) / double(m_Move.m_Length));
    camera->SetPosition(m_Move.m_FromEye + (m_Move.m_ToEye - m_Move.m_FromEye) * part, true);
    camera->SetTarget(m_Move.m_FromTarget + (m_Move.m_ToTarget - m_Move.m_FromTarget) * part, true);
    if (over)
        m_Move.m_Active = false;
}

void genModuleMacro::Pause(bool on)
{
    if (on && m_Recording)
    {
        m_Suspended = true;
        // Suspended and recording are never both set here. While suspended, Process skips the
        // recording part and Records is false, so no piece is added.
        m_Recording = false;
    }
    else if (!on && m_Suspended)
    {
        m_Suspended = false;
        const uint64_t now = Now();
        // The start is moved so that the elapsed time continues from its last value: with 6000 ms
        // elapsed and a resume at 20000, the start becomes 14000.
        m_Start = now >= m_Elapsed ? now - m_Elapsed : 0;
        m_Recording = true;
    }
}

// Starting again during a recording drops the earlier body without writing it. SetLimit must be
// called after this, because the limit goes back to the default.
void genModuleMacro::BeginRecording(const qkString& name)
{
    m_MacroName = name;
    m_Body = qkString();
    m_Limit = DEFAULT_LIMIT;
    m_Elapsed = 0;
    m_Start = m_LastAction = Now();
    // Counting the periods from the start puts the first camera sample one full period into the
    // recording, not in its first frame.
    for (uint64_t& lastRun : m_LastRuns)
        lastRun = m_Start;
    m_Suspended = false;
    m_Recording = true;
    m_Idle = false;
}

void genModuleMacro::SetPendingCall(int32_t latentId)
{
    m_PendingCall = latentId;
    // A negative id only forgets the pending call and leaves the idle state as it was.
    if (latentId >= 0)
        m_Idle = false;
}

void genModuleMacro::AddCategory(const qkString& name)
{
    // Adding a known category again changes nothing, so one that was disabled stays disabled.
    if (m_Categories.emplace(name, true).second)
        m_CategoryNames.push_back(name);
}

bool genModuleMacro::IsCategoryEnabled(const qkString& name) const
{
    const auto found = m_Categories.find(name);
    return found != m_Categories.end() && found->second;
}

void genModuleMacro::EnableCategory(const qkString& name, bool enabled)
{
    const auto found = m_Categories.find(name);
    if (found != m_Categories.end())
        found->second = enabled;
}

void genModuleMacro::AddCommand(const qkString& name, genMacroCommand::Callback callback, void* user, uint64_t period,
                                bool periodic)
{
    genMacroCommand command;
    command.m_Name = name;
    command.m_Callback = callback;
    command.m_User = user;
    command.m_Period = period;
    command.m_Periodic = periodic;
    // The first registration of a name wins. Returning here keeps the name list and the run times
    // the same length, which matters because Process and IsCommandDue use one index for both.
    if (!m_Commands.emplace(name, command).second)
        return;
    m_CommandNames.push_back(name);
    m_LastRuns.push_back(0);
}

const genMacroCommand* genModuleMacro::FindCommand(const qkString& name) const
{
    const auto found = m_Commands.find(name);
    return found != m_Commands.end() ? &found->second : nullptr;
}

bool genModuleMacro::RunCommand(const qkString& name, const qkVString& arguments)
{
    const genMacroCommand* command = FindCommand(name);
    if (command == nullptr || command->m_Callback == nullptr)
        return false;
    command->m_Callback(command->m_User, arguments);
    return true;
}

bool genModuleMacro::IsCommandDue(uint32_t index, uint64_t now) const
{
    if (index >= m_CommandNames.size())
        return false;
    const genMacroCommand& command = m_Commands.at(m_CommandNames[index]);
    // The first test keeps the unsigned subtraction from wrapping. With a last run at 8000 and a
    // period of 4000, the command is due at 12000 but not at 11999.
    return now >= m_LastRuns[index] && now - m_LastRuns[index] >= command.m_Period;
}

bool genModuleMacro::Records() const
{
    // Only the "standard" category is asked. Turning it off stops the pieces, while the
    // recording's time and limit run on.
    return m_Recording && IsCategoryEnabled("standard");
}

int64_t genModuleMacro::ScaledSinceLastAction() const
{
    const uint64_t now = Now();
    const uint64_t since = now >= m_LastAction ? now - m_LastAction : 0;
    // The fraction is cut off: 4000 ms at a factor of 0.2 gives 800.
    return static_cast<int64_t>(double(since) * double(m_SpeedFactor));
}

// Does not move the last action. A caller appends the wait, then its piece, then calls MarkAction;
// marking first would make the wait about 0.
void genModuleMacro::AppendWait()
{
    if (!Records())
        return;
    m_Body.Append("\n    SleepLatentNbMilliSec(");
    m_Body.Append(IntegerText(ScaledSinceLastAction()));
    m_Body.Append(");");
}

void genModuleMacro::MarkAction()
{
    m_LastAction = Now();
}

// Adds neither a wait nor a mark; the caller does both around it.
void genModuleMacro::AppendStatement(const qkString& text)
{
    if (!Records())
        return;
    m_Body.Append("\n    ");
    m_Body.Append(text);
    m_Body.Append(";");
}

qkString genModuleMacro::EscapeText(const qkString& text)
{
    qkString escaped;
    escaped.Reserve(text.GetLength() + 8);
    for (uint32_t i = 0; i < text.GetLength(); ++i)
    {
        const char c = text[i];
        // The backslash must be escaped too, or one at the end of the text would swallow the
        // closing quote. Example: a"b\c becomes a\"b\\c.
        if (c == '"' || c == '\\')
            escaped.AppendChar('\\');
        escaped.AppendChar(c);
    }
    return escaped;
}

void genModuleMacro::AppendInstruction(const qkString& line)
{
    if (!Records())
        return;
    m_Body.Append("\n    ExecInstruction(\"");
    m_Body.Append(EscapeText(line));
    m_Body.Append("\");");
}

void genModuleMacro::RecordCameraDirections(void* user, const qkVString&)
{
    auto* macro = static_cast<genModuleMacro*>(user);
    genCameraModule* cameras = genCameraModule::Get();
    genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (macro == nullptr || camera == nullptr || !macro->Records())
        return;
    const auto& eye = camera->GetPosition();
    const auto& target = camera->GetTarget();
    qkString& body = macro->m_Body;
    body.Append("\n    SetCurCameraDirectionNbMilliSec(");
    // The scaled time is the call's own first argument, so no separate wait is appended.
    body.Append(IntegerText(macro->ScaledSinceLastAction()));
    for (float value : {eye.x, eye.y, eye.z, target.x, target.y, target.z})
    {
        body.Append(", ");
        body.Append(CoordinateText(value));
    }
    body.Append(");");
    macro->MarkAction();
}

void genModuleMacro::RecordMessageToPlayer(void* user, const qkVString& arguments)
{
    auto* macro = static_cast<genModuleMacro*>(user);
    if (macro == nullptr || !macro->Records())
        return;
    qkString words;
    for (uint32_t i = 0; i < uint32_t(arguments.size()); ++i)
    {
        words.Append(arguments[i]);
        // Each word is followed by a space, the last one included: "hello" and "world" are
        // recorded as "hello world " with a trailing space.
        words.AppendChar(' ');
    }
    macro->AppendWait();
    macro->m_Body.Append("\n    MsgPlayer(\"");
    macro->m_Body.Append(EscapeText(words));
    macro->m_Body.Append("\");");
    macro->MarkAction();
}

void genModuleMacro::RecordPlaySound(void* user, const qkVString& arguments)
{
    auto* macro = static_cast<genModuleMacro*>(user);
    // Only the first argument is used; without one nothing is recorded and the last action stays
    // put.
    if (macro == nullptr || !macro->Records() || uint32_t(arguments.size()) == 0)
        return;
    macro->AppendWait();
    macro->m_Body.Append("\n    PlaySound(\"");
    macro->m_Body.Append(EscapeText(arguments[0]));
    macro->m_Body.Append("\");");
    macro->MarkAction();
}

void genModuleMacro::RecordBackgroundColor(void* user, const qkVString& arguments)
{
    auto* macro = static_cast<genModuleMacro*>(user);
    if (macro == nullptr || !macro->Records() || uint32_t(arguments.size()) < 3)
        return;
    int32_t rgb[3] = {};
    for (uint32_t i = 0; i < 3; ++i)
    {
        uint32_t position = 0;
        // A component that does not parse is recorded as 0 and does not cancel the command. Values
        // are not limited to a range, and arguments after the third are ignored.
        if (!arguments[i].qkParseNextInt(rgb[i], position))
            rgb[i] = 0;
    }
    qkString piece;
    piece.Sprintf("\n    sgSetBackgroundColor(%d, %d, %d);", rgb[0], rgb[1], rgb[2]);
    macro->AppendWait();
    macro->m_Body.Append(piece);
    macro->MarkAction();
}

bool genModuleMacro::WriteMacro(const qkString& name, const qkString& body)
{
    qkString text("\n\ns32 ");
    text.Append(name);
    text.Append("()\n{\n    ");
    text.Append(body);
    text.Append(";\n}\n");
    if (!text.WriteToTextFile(s_MacroPath.c_str()))
    {
        qkREPORT(qkERR_FILE_WRITE, "The macro file \"%s\" could not be written", s_MacroPath.c_str());
        return false;
    }
    // A new text deserves its own report should it fail.
    s_ReportedFailures.erase(s_MacroPath);
    return CompileFile(s_MacroPath);
}

bool genModuleMacro::CompileMacroScript()
{
    // A missing file is a normal state and is not reported.
    if (!qkFileExists(s_MacroPath, false))
        return false;
    return CompileFile(s_MacroPath);
}

bool genModuleMacro::CompileFile(const qkString& path)
{
    qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr)
        return false;
    if (runtime->m_Compiler.Compile(path.c_str()))
        return true;
    // The insert succeeds only for a path not yet in the set, which limits the report to once
    // until WriteMacro removes the path.
    if (s_ReportedFailures.insert(path).second)
        qkREPORT(qkERR_WARNING, "The macro file \"%s\" does not compile", path.c_str());
    return false;
}
