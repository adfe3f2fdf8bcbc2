// plImportOperation: one operation of a pack's Main.ini, read from its section, checked, then applied.
#pragma once

#include "qkString.h"

#include <cstdint>

class qkINI;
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
    // The part of the operation that waits for its body: reported, and the apply fails (9).
    int32_t NotYetApplied(const char* operation);

    plImportContext* m_Context = nullptr;
    int32_t m_Kind = -1;
    qkString m_Section;
    qkString m_Path;
    qkString m_Target;
};
