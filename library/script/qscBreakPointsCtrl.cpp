// qscBreakPointsCtrl: breakpoint flags, the stop test, the debug tables and the debug block.
#include "qscBreakPointsCtrl.h"

#include "qkStreamIO.h"
#include "qscBlockIO.h"
#include "qscDebugHooks.h"

#include <utility>
#include <vector>

namespace {

const char* const kBlock = "debug";

// Normalized names compare exactly; two empty names are equal.
bool SameFile(const qkString& a, const qkString& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() == b.IsEmpty();
    return a.GetLength() == b.GetLength() && qkStrEqual(a.c_str(), b.c_str());
}

int32_t FindFile(const qkVString& files, const qkString& path)
{
    for (size_t i = 0; i < files.size(); ++i)
        if (SameFile(files[i], path))
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

// The hooks start as the headless ones and SetHooks never stores null, so m_Hooks is called
// without a test.
qscBreakPointsCtrl::qscBreakPointsCtrl() : m_BreakPoints(100), m_Hooks(&qscHeadlessDebugHooks::Get()) {}

// "Scripts/Main.TXT" becomes "scripts\main.txt". The path tables hold this form, so that both
// spellings name one file.
qkString qscBreakPointsCtrl::NormalizeScriptPath(const char* path)
{
    qkString normalized(path);
    normalized.MakeLower();
    for (uint32_t i = 0; i < normalized.GetLength(); ++i)
        if (normalized[i] == '/')
            normalized[i] = '\\';
    return normalized;
}

void qscBreakPointsCtrl::SetHooks(qscDebugHooks* hooks)
{
    m_Hooks = hooks != nullptr ? hooks : &qscHeadlessDebugHooks::Get();
}

uint16_t qscBreakPointsCtrl::RegisterScriptFile(const char* path)
{
    const qkString normalized = NormalizeScriptPath(path);
    const int32_t found = FindFile(m_Files, normalized);
    if (found >= 0)
        return static_cast<uint16_t>(found);
    // An index is 16 bits wide, so the table takes 65536 paths, indexes 0 to 65535. With all of
    // them taken, a new path gets 0xFFFF and is not added.
    if (m_Files.size() > 0xFFFF)
        return 0xFFFF;
    m_Files.push_back(normalized);
    return static_cast<uint16_t>(m_Files.size() - 1);
}

qscLineInfo qscBreakPointsCtrl::MakeLineInfo(int32_t line, const char* path)
{
    if (line <= 0 || line > 0xFFFF)
        return qscLineInfo();
    const uint16_t file = RegisterScriptFile(path);
    // Once the table is full, 0xFFFF can be the last entry or a refusal, so it yields a record
    // without a line.
    if (file == 0xFFFF && m_Files.size() > 0xFFFF)
        return qscLineInfo();
    return qscLineInfo(static_cast<uint16_t>(line), file);
}

const qkString& qscBreakPointsCtrl::GetFileName(const qscLineInfo& record) const
{
    static const qkString s_None;
    if (record.m_Line == 0 || record.m_File >= m_Files.size())
        return s_None;
    return m_Files[record.m_File];
}

void qscBreakPointsCtrl::FlagRecords(const qkString& file, uint16_t line, uint8_t flag)
{
    // One source line can produce several code words, so the walk goes on after a match and flags
    // each record. Names are compared, not file indexes.
    for (qscLineInfo& record : m_Lines)
        if (record.m_Line == line && SameFile(GetFileName(record), file))
            record.m_BreakPoint = flag;
}

// The set keeps the breakpoint by file and line, while the flags reach only records already in
// m_Lines. For records added later, ReapplyBreakPoints copies the set into the flags.
void qscBreakPointsCtrl::AddBreakPoint(const char* file, uint16_t line)
{
    const qkString normalized = NormalizeScriptPath(file);
    if (auto* node = m_BreakPoints.FindOrInsert(normalized))
        node->m_Value.FindOrInsert(line) = 1;
    FlagRecords(normalized, line, 1);
}

void qscBreakPointsCtrl::RemoveBreakPoint(const char* file, uint16_t line)
{
    const qkString normalized = NormalizeScriptPath(file);
    if (auto* node = m_BreakPoints.Find(normalized))
        node->m_Value.Remove(line);
    FlagRecords(normalized, line, 0);
}

bool qscBreakPointsCtrl::HasBreakPoint(const char* file, uint16_t line) const
{
    const auto* node = m_BreakPoints.Find(NormalizeScriptPath(file));
    return node != nullptr && node->m_Value.Find(line) != nullptr;
}

void qscBreakPointsCtrl::RemoveAllBreakPoints()
{
    m_BreakPoints.Clear();
    for (qscLineInfo& record : m_Lines)
        record.m_BreakPoint = 0;
}

void qscBreakPointsCtrl::ReapplyBreakPoints()
{
    // With 0 here no record with a line counts as the place of the last stop, so a breakpoint on
    // that line can stop again.
    m_LastStopLine = 0;
    for (auto& node : m_BreakPoints)
        node.m_Value.ForEach([&](uint32_t line, uint8_t&) { FlagRecords(node.m_Key, static_cast<uint16_t>(line), 1); });
}

void qscBreakPointsCtrl::SetMode(int32_t mode)
{
    // Step and continue requests count only during a stop; while code runs they change nothing.
    // Clearing m_Stopped tells CheckLine that the handler has chosen how to go on.
    if (!m_Stopped || !m_Hooks->HandlesStops())
        return;
    m_Mode = mode;
    m_Stopped = false;
}

bool qscBreakPointsCtrl::SamePlace(const qscLineInfo& record, const qkString& file) const
{
    return record.m_Line == m_LastStopLine && SameFile(file, m_CurrentFile);
}

// The result says whether the run goes on, not whether it stopped: a stop is served inside this
// call by OnBreak, and the run resumes only after that returns.
bool qscBreakPointsCtrl::CheckLine(const qscLineInfo& record)
{
    const qkString& file = GetFileName(record);
    if (record.m_Line == 0 || file.IsEmpty())
        return true;
    // After the first stop the current file follows the running code.
    if (!m_CurrentFile.IsEmpty())
        m_CurrentFile = file;
    if (!m_Hooks->HandlesStops())
        return true;
    // Several words of one line stop once; a loop that comes back to the very record of the stop stops again.
    const bool placeRule = !SamePlace(record, file) || &record == m_LastStopRecord;
    bool stop = false;
    switch (m_Mode)
    {
    case qscSTEP_RUN:
        stop = record.m_BreakPoint != 0 && placeRule;
        break;
    case qscSTEP_INSTRUCTION:
        // Neither the flag nor the function is tested here, so this mode also stops inside called
        // functions.
        stop = placeRule;
        break;
    case qscSTEP_LINE:
        stop = record.m_Line != m_LastStopLine && m_StepFunction == m_CurrentFunction;
        break;
    default:
        break;
    }
    if (stop)
    {
        // The stop is recorded before OnBreak, so that the handler can query its place and
        // SetMode, which needs m_Stopped, accepts its choice. m_LastStopRecord is an address to
        // compare with, not to read through.
        m_LastStopRecord = &record;
        m_CurrentFile = file;
        m_StepFunction = m_CurrentFunction;
        m_LastStopLine = record.m_Line;
        m_Stopped = true;
        if (!m_Hooks->OnBreak(m_CurrentFile.c_str(), record.m_Line))
            return false;
    }
    // A handler that chose a step or continued has cleared m_Stopped through SetMode; one that
    // returned true without choosing means continue.
    if (m_Stopped)
        Continue();
    return true;
}

void qscBreakPointsCtrl::TraceCall(int32_t function, bool latent)
{
    m_Hooks->OnCall(function, latent);
}

void qscBreakPointsCtrl::ReportBlockedFunction(int32_t function)
{
    qkString file;
    int32_t line = 0;
    GetFunctionPlace(function, file, line);
    m_Hooks->OnBlockedFunction(function, file.c_str(), line);
}

void qscBreakPointsCtrl::SetFunctionPlace(int32_t function, int32_t line, const char* file)
{
    qscFunctionPlace& place = m_Places.FindOrInsert(static_cast<uint32_t>(function));
    place.m_Line = line;
    place.m_File = NormalizeScriptPath(file);
}

bool qscBreakPointsCtrl::GetFunctionPlace(int32_t function, qkString& file, int32_t& line) const
{
    const qscFunctionPlace* place = m_Places.Find(static_cast<uint32_t>(function));
    file = place != nullptr ? place->m_File : qkString();
    line = place != nullptr ? place->m_Line : 0;
    return place != nullptr;
}

bool qscBreakPointsCtrl::IsFunctionBlocked(int32_t function) const
{
    const qscFunctionPlace* place = m_Places.Find(static_cast<uint32_t>(function));
    // A function without a place counts as blocked. One whose place has an empty file name does
    // not, since MarkFileFailed takes no empty names.
    return place == nullptr || FindFile(m_FailedFiles, place->m_File) >= 0;
}

void qscBreakPointsCtrl::MarkFileFailed(const char* file)
{
    const qkString normalized = NormalizeScriptPath(file);
    if (!normalized.IsEmpty() && FindFile(m_FailedFiles, normalized) < 0)
        m_FailedFiles.push_back(normalized);
}

void qscBreakPointsCtrl::UnmarkFileFailed(const char* file)
{
    const int32_t found = FindFile(m_FailedFiles, NormalizeScriptPath(file));
    if (found >= 0)
        m_FailedFiles.erase(m_FailedFiles.begin() + found);
}

bool qscBreakPointsCtrl::IsFileFailed(const char* file) const
{
    return FindFile(m_FailedFiles, NormalizeScriptPath(file)) >= 0;
}

void qscBreakPointsCtrl::AddLocalVariable(const qscLocalVariable& description)
{
    qkVector<qscLocalVariable>& list = m_Locals.FindOrInsert(static_cast<uint32_t>(description.m_Function));
    // Only an entry equal in all four fields is a duplicate, so a slot shared by two names keeps
    // both. Read relies on this to merge a block whose variables are already known.
    for (const qscLocalVariable& known : list)
        if (known.m_Function == description.m_Function && known.m_Slot == description.m_Slot &&
            known.m_Type == description.m_Type && known.m_Name.GetLength() == description.m_Name.GetLength() &&
            qkStrEqual(known.m_Name.c_str(), description.m_Name.c_str()))
            return;
    list.push_back(description);
}

const qkVector<qscLocalVariable>* qscBreakPointsCtrl::GetLocalVariables(int32_t function) const
{
    return m_Locals.Find(static_cast<uint32_t>(function));
}

void qscBreakPointsCtrl::ClearLocalVariables(int32_t function)
{
    // The emptied list stays in the table: GetLocalVariables then returns an empty list, not null.
    if (qkVector<qscLocalVariable>* list = m_Locals.Find(static_cast<uint32_t>(function)))
        list->clear();
}

void qscBreakPointsCtrl::Reset()
{
    m_LastStopLine = 0;
    // The address belongs to a record of the table emptied below, and a new record could land on
    // it. The hooks, the mode and the current file stay as they are.
    m_LastStopRecord = nullptr;
    m_BreakPoints.Clear();
    m_FailedFiles.clear();
    m_Files.clear();
    m_Lines.clear();
    m_Locals.Clear();
    m_Places.Clear();
}

bool qscBreakPointsCtrl::Serialize(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ ? Read(stream) : Write(stream);
}

bool qscBreakPointsCtrl::Write(qkStreamIO& stream) const
{
    // After the first failure ok stays false: the ForEach walks still run to their end but write
    // nothing more. The order of the five sections must match Read.
    bool ok = true;
    uint32_t count = m_Places.Size();
    ok = ok && qscSerializeU32(stream, count);
    m_Places.ForEach([&](uint32_t function, const qscFunctionPlace& place) {
        int32_t line = place.m_Line;
        ok = ok && qscSerializeU32(stream, function) && qscSerializeS32(stream, line) &&
             qscWriteString(stream, place.m_File);
    });
    count = m_Locals.Size();
    ok = ok && qscSerializeU32(stream, count);
    m_Locals.ForEach([&](uint32_t function, const qkVector<qscLocalVariable>& list) {
        uint32_t size = static_cast<uint32_t>(list.size());
        // The key heads each list, yet each variable also writes its own function index; Read
        // groups by the latter and uses the key for messages only.
        ok = ok && qscSerializeU32(stream, function) && qscSerializeU32(stream, size);
        for (const qscLocalVariable& local : list)
        {
            int32_t fields[3] = {local.m_Function, local.m_Slot, local.m_Type};
            ok = ok && qscSerializeS32(stream, fields[0]) && qscSerializeS32(stream, fields[1]) &&
                 qscSerializeS32(stream, fields[2]) && qscWriteString(stream, local.m_Name);
        }
    });
    ok = ok && const_cast<qkVString&>(m_Files).Serialize(stream);
    count = static_cast<uint32_t>(m_Lines.size());
    ok = ok && qscSerializeU32(stream, count);
    for (const qscLineInfo& record : m_Lines)
    {
        qscLineInfo copy = record;
        ok = ok && qscSerializeU16(stream, copy.m_Line) && qscSerializeU16(stream, copy.m_File) &&
             qscSerializeU8(stream, copy.m_BreakPoint);
    }
    count = m_BreakPoints.Size();
    ok = ok && qscSerializeU32(stream, count);
    for (const auto& node : m_BreakPoints)
    {
        uint32_t lines = node.m_Value.Size();
        ok = ok && qscWriteString(stream, node.m_Key) && qscSerializeU32(stream, lines);
        node.m_Value.ForEach([&](uint32_t line, uint8_t flag) {
            uint32_t wideFlag = flag;
            ok = ok && qscSerializeU32(stream, line) && qscSerializeU32(stream, wideFlag);
        });
    }
    return ok;
}

bool qscBreakPointsCtrl::Read(qkStreamIO& stream)
{
    struct Place
    {
        uint32_t m_Function = 0;
        qscFunctionPlace m_Place;
    };
    struct BreakLine
    {
        uint32_t m_Line = 0;
        uint32_t m_Flag = 0;
    };
    struct BreakFile
    {
        qkString m_Path;
        std::vector<BreakLine> m_Lines;
    };
    uint32_t count = 0;

    // A place takes at least 13 bytes: index, line and an empty file name.
    if (!qscReadCount(stream, count, 13, kBlock, "function place"))
        return false;
    // qscReadCount has bounded the count: with 1300 bytes left at most 100 places pass, so a false
    // count cannot ask for a huge table.
    std::vector<Place> places(count);
    for (Place& place : places)
        if (!qscSerializeU32(stream, place.m_Function) || !qscSerializeS32(stream, place.m_Place.m_Line) ||
            !place.m_Place.m_File.Serialize(stream))
        {
            qscReportBadBlock(kBlock, "a function place is cut short");
            return false;
        }

    if (!qscReadCount(stream, count, 8, kBlock, "local table"))
        return false;
    std::vector<qscLocalVariable> locals;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t function = 0;
        uint32_t size = 0;
        if (!qscSerializeU32(stream, function))
        {
            qscReportBadBlock(kBlock, "local table %u is cut short", i);
            return false;
        }
        // The 13 bytes of a place, less two 4-byte fields, leave 5 for an empty name; with three
        // such fields a variable takes at least 17.
        if (!qscReadCount(stream, size, 17, kBlock, "local variable"))
            return false;
        for (uint32_t j = 0; j < size; ++j)
        {
            qscLocalVariable& local = locals.emplace_back();
            if (!qscSerializeS32(stream, local.m_Function) || !qscSerializeS32(stream, local.m_Slot) ||
                !qscSerializeS32(stream, local.m_Type) || !local.m_Name.Serialize(stream))
            {
                qscReportBadBlock(kBlock, "a local variable of function %u is cut short", function);
                return false;
            }
        }
    }

    qkVString files;
    if (!files.Serialize(stream))
    {
        qscReportBadBlock(kBlock, "the script file table is damaged");
        return false;
    }
    if (files.size() > 0xFFFF)
    {
        qscReportBadBlock(kBlock, "%u script files do not fit 16-bit indexes", static_cast<uint32_t>(files.size()));
        return false;
    }

    if (!qscReadCount(stream, count, 5, kBlock, "line record"))
        return false;
    std::vector<qscLineInfo> records(count);
    for (qscLineInfo& record : records)
    {
        if (!qscSerializeU16(stream, record.m_Line) || !qscSerializeU16(stream, record.m_File) ||
            !qscSerializeU8(stream, record.m_BreakPoint))
        {
            qscReportBadBlock(kBlock, "a line record is cut short");
            return false;
        }
        // Without a line the file index means nothing, so it is set to 0 rather than checked, and
        // the mapping below skips such records.
        if (record.m_Line == 0)
            record.m_File = 0;
        else if (record.m_File >= files.size())
        {
            qscReportBadBlock(kBlock, "a line record names file %u of %u", record.m_File,
                              static_cast<uint32_t>(files.size()));
            return false;
        }
    }

    if (!qscReadCount(stream, count, 9, kBlock, "breakpoint file"))
        return false;
    std::vector<BreakFile> breakFiles(count);
    for (BreakFile& file : breakFiles)
    {
        uint32_t lines = 0;
        if (!file.m_Path.Serialize(stream) || !qscReadCount(stream, lines, 8, kBlock, "breakpoint line"))
        {
            qscReportBadBlock(kBlock, "a breakpoint file is cut short");
            return false;
        }
        file.m_Lines.resize(lines);
        for (BreakLine& line : file.m_Lines)
        {
            if (!qscSerializeU32(stream, line.m_Line) || !qscSerializeU32(stream, line.m_Flag))
            {
                qscReportBadBlock(kBlock, "a breakpoint line of %s is cut short", file.m_Path.c_str());
                return false;
            }
            if (line.m_Line > 0xFFFF || line.m_Flag > 0xFF)
            {
                qscReportBadBlock(kBlock, "breakpoint line %u with flag %u in %s", line.m_Line, line.m_Flag,
                                  file.m_Path.c_str());
                return false;
            }
        }
    }

    // The whole block was read: add it to the tables. The block's file indexes are mapped onto the table,
    // which holds each path once.
    for (Place& place : places)
    {
        qscFunctionPlace& stored = m_Places.FindOrInsert(place.m_Function);
        stored = std::move(place.m_Place);
    }
    for (const qscLocalVariable& local : locals)
        AddLocalVariable(local);
    // If the table holds only "b" at 0 and the block lists "a" and "b", then "a" is appended at 1
    // and the map is {1, 0}: a record naming file 1 ends up with 0.
    std::vector<uint16_t> fileMap;
    for (const qkString& path : files)
        fileMap.push_back(RegisterScriptFile(path.c_str()));
    for (qscLineInfo& record : records)
    {
        // The test also guards the access: a block with no files can still hold records without a
        // line, and fileMap is then empty.
        if (record.m_Line != 0)
            record.m_File = fileMap[record.m_File];
        // Records are appended in the block's order, after those already there, because
        // GetLineInfo finds them by position.
        m_Lines.push_back(record);
    }
    // Breakpoints are merged, the block's flag winning for a line in both. No line record is
    // flagged here: those just read keep the flag they came with, and the others wait for
    // ReapplyBreakPoints.
    for (const BreakFile& file : breakFiles)
        if (auto* node = m_BreakPoints.FindOrInsert(NormalizeScriptPath(file.m_Path.c_str())))
            for (const BreakLine& line : file.m_Lines)
                node->m_Value.FindOrInsert(line.m_Line) = static_cast<uint8_t>(line.m_Flag);
    return true;
}
