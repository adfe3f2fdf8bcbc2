// plImporter: the building-pack import engine: mounts a pack, reads its Main.ini into operations, checks, applies.
#pragma once

#include "plImportOperation.h"
#include "qkString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class plImportHost;
class qkFileZipDirTable;
class qkUniString;

// One engine lives for the program's life. Each import replaces the library's mounted archive table with a
// table of the pack alone (kept, with the pack open, until the next import or the engine's end), reads the
// pack's Main.ini from that table only, makes one operation per section, runs every check and then every
// apply. The pack is named by its file name alone, relative to the working folder, which the caller has made
// the pack's folder; every target lies in the game's data folder, wherever the pack lies.
class plImporter
{
public:
    // What a pack may hold to be imported at all.
    static constexpr uint32_t s_MaxEntries = 10000;
    static constexpr uint64_t s_MaxInflatedBytes = uint64_t(1) << 30;
    static constexpr uint32_t s_MaxMainIniBytes = 64 * 1024;
    static constexpr uint32_t s_MaxSections = 256;

    // Makes the operation of a kind; null refuses the section.
    using OperationFactory = std::function<plImportOperation*(int32_t kind)>;

    explicit plImporter(plImportHost& host);
    ~plImporter();
    plImporter(const plImporter&) = delete;
    plImporter& operator=(const plImporter&) = delete;

    // The pack's path (its folder the working folder); the result code of the whole import.
    int32_t Import(const qkUniString& packPath);
    // The kind whose name equals the text without regard to case; -1 when none does.
    static int32_t TypeFromName(const qkString& name);
    // The operation class of each kind of the table; null for None and unknown kinds.
    static plImportOperation* CreateOperation(int32_t kind);

    // The game's data folder, as the disk names it; every target must lie in it.
    void SetDataFolder(const qkString& folder) { m_Context.m_DataFolder = folder; }
    const qkString& GetDataFolder() const { return m_Context.m_DataFolder; }
    // Tests put operations of their own in the kinds' place (an empty factory restores the table).
    void SetOperationFactory(OperationFactory factory) { m_Factory = std::move(factory); }

    const qkFileZipDirTable* GetTable() const { return m_Table.get(); }
    size_t GetOperationCount() const { return m_Operations.size(); }
    plImportOperation* GetOperation(size_t index) const
    {
        return index < m_Operations.size() ? m_Operations[index].get() : nullptr;
    }

private:
    int32_t ReadOperations(qkINI& ini);

    plImportHost& m_Host;
    plImportContext m_Context;
    OperationFactory m_Factory;
    std::unique_ptr<qkFileZipDirTable> m_Table;
    std::vector<std::unique_ptr<plImportOperation>> m_Operations;
};
