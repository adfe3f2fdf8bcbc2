// plImportOperation: one operation of a pack's Main.ini, read from its section, checked, then applied.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkINI;
class qkIniEditable;
class plImportHost;

// What every operation of one import shares: the window that shows results and keeps the current file, and
// the game's data folder that every target must lie in.
struct plImportContext
{
    plImportHost* m_Host = nullptr;
    qkString m_DataFolder;
};

// The base of every kind of operation. The engine reads every section into an operation, runs every Check
// (nothing is written yet) and then every Apply. Check and Apply give -1 on success or a result code.
class plImportOperation
{
public:
    plImportOperation() = default;
    virtual ~plImportOperation() = default;
    plImportOperation(const plImportOperation&) = delete;
    plImportOperation& operator=(const plImportOperation&) = delete;

    // Takes the operation's keys from its section (a key missing there is looked for in "#DEFAULT" and the
    // included files); cannot fail. The base keeps the kind, the section's name and its Path.
    virtual void Read(int32_t kind, const qkString& section, qkINI& ini);
    virtual int32_t Check();
    // The pack folder is the pack's virtual folder ("mypack\" for mypack.pkb).
    virtual int32_t Apply(const qkString& packFolder);

    // The common check of the operations that edit an existing data file: the target made of the data folder
    // and Path must lie inside the data folder (else 1), exist (else 4) and be writable (else 3); the current
    // file names it when it fails. The confined target goes into m_Target.
    int32_t CheckTarget();

    void SetContext(plImportContext* context) { m_Context = context; }
    int32_t GetKind() const { return m_Kind; }
    const qkString& GetSection() const { return m_Section; }
    const qkString& GetPath() const { return m_Path; }
    const qkString& GetTarget() const { return m_Target; }

protected:
    // The target of Path (with one element joined when not null) inside the data folder into out; when it is
    // refused the current file names it and the result is 1, else -1.
    int32_t ConfineTarget(const qkString* element, bool allowEmpty, qkString& out);
    // The current file becomes the path (one character per byte).
    void SetCurrentFile(const qkString& path);
    // The value of the key, or the default, as qkINI::GetValue finds it.
    static qkString ReadText(qkINI& ini, const qkString& section, const char* key, const char* defaultText);
    // The common frame of the operations that edit a data file: the target confined again and loaded as an
    // editable INI (else 5), the kind's EditIni, then saved with its ".bak" (else 6); the current file names the
    // target when it fails.
    int32_t ApplyIniEdit();
    // The kind's own edit of the loaded file: -1, or a result code that stops the apply unsaved; save false
    // leaves the file untouched.
    virtual int32_t EditIni(qkIniEditable& ini, bool& save);
    // A value of Main.ini that goes into a data file: one line without control characters, '[', ']', '=' or
    // ';', so that it can add no key or section of its own; at most s_MaxValueLength characters.
    static bool IsSafeValue(const qkString& value);
    // A prototype's name: letters, digits, '_', '-' and '.', at least one and at most s_MaxValueLength.
    static bool IsPlainName(const qkString& name);
    // A number of Main.ini that goes into a data file: 0 to s_MaxNumber.
    static bool IsSafeNumber(int32_t value) { return value >= 0 && value <= s_MaxNumber; }
    // Reports a value refused by those checks; the current file names the target; 1.
    int32_t RefuseValue(const char* key, const qkString& value);

    // The part of the operation that waits for its body: reported, and the apply fails (9).
    int32_t NotYetApplied(const char* operation);

    static constexpr uint32_t s_MaxValueLength = 128;
    static constexpr int32_t s_MaxNumber = 4096;

    plImportContext* m_Context = nullptr;
    int32_t m_Kind = -1;
    qkString m_Section;
    qkString m_Path;
    qkString m_Target;
};
