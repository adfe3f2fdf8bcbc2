// plImporter: mounting the pack, reading Main.ini into operations, the checks and the applies.
#include "plImporter.h"

#include "plCopyFilesOp.h"
#include "plCulturesOp.h"
#include "plCustomGraphicsOp.h"
#include "plImportHost.h"
#include "plImportOp.h"
#include "plLargeBuildingsOp.h"
#include "plLaunchBatOp.h"
#include "plOverlayOp.h"
#include "plTreeRootOp.h"
#include "qkEnum.h"
#include "qkFileZipDirTable.h"
#include "qkINI.h"
#include "qkIsContainedName.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkUniString.h"

namespace {

// The pack folder of the import that loads its Main.ini: the includes it names are read from it alone.
qkString s_IncludeFolder;

// An include is a file of the pack below its folder; any other name resolves to nothing, which fails the
// load (never a file of the disk beside the pack).
void ResolvePackInclude(const qkString& includeName, qkString& outPath)
{
    // Cleared first, so that each refusal below leaves the empty path that means "not resolved".
    outPath.Assign("");
    const qkFileZipDirTable* table = qkGetZipDirTable();
    if (table == nullptr || !qkIsContainedName(includeName.c_str()))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "plImporter: the include <%s> lies outside the pack", includeName.c_str());
        return;
    }
    // For the pack folder "mypack\" the include "more.ini" is looked up as "mypack\more.ini",
    // normalized in the same way as the path of Main.ini.
    qkString path = s_IncludeFolder;
    path.Append(includeName);
    qkNormalizeFull(path);
    if (table->Find(path) == nullptr)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "plImporter: the include <%s> is not in the pack", includeName.c_str());
        return;
    }
    outPath = path;
}

} // namespace

// The host is kept by reference and by pointer, so it must outlive the importer.
plImporter::plImporter(plImportHost& host) : m_Host(host)
{
    m_Context.m_Host = &host;
}

// The operations go before the table. The destructor is defined here because the header only
// declares qkFileZipDirTable, and the unique_ptr needs the full type to delete it.
plImporter::~plImporter()
{
    m_Operations.clear();
    m_Table.reset();
}

// The names carry no prefix, so "Overlay" gives 7.
int32_t plImporter::TypeFromName(const qkString& name)
{
    const qkEnum* kinds = qkEnumOf<plImportOp>();
    if (kinds == nullptr)
        return plImportOp_None;
    const auto found = kinds->GetNames().find(name);
    if (found == kinds->GetNames().end())
        return plImportOp_None;
    const int32_t kind = static_cast<int32_t>(found->second);
    // "None" is in the name table too, with -1, and ends up refused just like an unknown text.
    return kind >= 0 && kind < plImportOp_Count ? kind : plImportOp_None;
}

// The caller owns the new object. A kind added to the enum needs a case here as well, or its
// sections are refused as having an unknown Type.
plImportOperation* plImporter::CreateOperation(int32_t kind)
{
    switch (kind)
    {
    // These five kinds share one class, which is told the kind through Read.
    case plImportOp_BuildingGraph:
    case plImportOp_CustomizeGraph:
    case plImportOp_IconGraph:
    case plImportOp_BuildingXml:
    case plImportOp_CustomizeXml:
        return new plCopyFilesOp;
    case plImportOp_CG:
        return new plCustomGraphicsOp;
    case plImportOp_TreeRoot:
        return new plTreeRootOp;
    case plImportOp_Overlay:
        return new plOverlayOp;
    case plImportOp_LaunchBat:
        return new plLaunchBatOp;
    case plImportOp_LargeBuildings:
        return new plLargeBuildingsOp;
    case plImportOp_Cultures:
        return new plCulturesOp;
    default:
        return nullptr;
    }
}

int32_t plImporter::Import(const qkUniString& packPath)
{
    // The earlier import's operations and table go first: its pack is no longer readable.
    m_Operations.clear();
    m_Table.reset();
    m_Host.GetCurrentFile() = packPath;

    qkUniString wideName;
    qkGetFileNameW(wideName, packPath);
    const qkString packName = qkToNarrow(wideName);
    qkString title;
    qkGetFileTitle(title, packName);

    m_Table = std::make_unique<qkFileZipDirTable>();
    // The lookup order and the limits are set before the archive is added, so they are in place
    // when the pack is read.
    m_Table->SetDiskFirst(false);
    m_Table->SetLimits(s_MaxEntries, s_MaxInflatedBytes);
    if (packName.IsEmpty() || !m_Table->AddArchive(packName.c_str()))
        return plResult_CantRegisterPack;

    // For "mypack.pkb" this is "mypack\". Only the path of Main.ini is normalized; Apply receives
    // the folder as built here.
    qkString packFolder = title;
    packFolder.Append("\\");
    qkString mainIni = packFolder;
    mainIni.Append("Main.ini");
    qkNormalizeFull(mainIni);

    // Main.ini comes from the pack, never from the disk beside it, and is small.
    const qkFileZipDirTable::Entry* entry = m_Table->Find(mainIni);
    // Exactly 65536 bytes still pass.
    if (entry == nullptr || entry->m_Info.m_UncompressedSize > s_MaxMainIniBytes)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "plImporter: %s has no Main.ini of at most %u bytes", packName.c_str(),
                 s_MaxMainIniBytes);
        return plResult_CorruptedPack;
    }
    qkINI ini;
    // The resolver is a plain function with no access to the importer, so it gets the folder
    // through this variable, which is set only for the length of the load. Two loads therefore
    // can't overlap.
    s_IncludeFolder = packFolder;
    const bool loaded = ini.LoadWithResolver(mainIni, ResolvePackInclude, true);
    s_IncludeFolder.Assign("");
    // Directive sections count towards the limit too: 256 pass, 257 don't.
    if (!loaded || ini.GetSectionCount() > s_MaxSections)
        return plResult_CorruptedPack;

    const int32_t read = ReadOperations(ini);
    if (read != plResult_Success)
    {
        // Sections before the refused one have already become operations; they are dropped so that
        // no half-read pack remains.
        m_Operations.clear();
        return read;
    }

    for (const auto& operation : m_Operations)
    {
        const int32_t checked = operation->Check();
        if (checked == plResult_Success)
            continue;
        // An existing file is a question rather than a failure: Cancel ends the import with 9, any
        // other answer goes on to the next check. Other codes are returned at once without being
        // shown here.
        if (checked == plResult_FileAlreadyExists)
        {
            if (m_Host.ShowResult(checked) == plAnswer_Cancel)
                return plResult_Failed;
            continue;
        }
        return checked;
    }

    int32_t result = plResult_Success;
    for (const auto& operation : m_Operations)
    {
        // A failed apply doesn't stop the later ones, and nothing already applied is undone. If
        // the second of three gives 6, the host shows 6, the third still runs and the import
        // returns 9.
        const int32_t applied = operation->Apply(packFolder);
        if (applied != plResult_Success)
        {
            m_Host.ShowResult(applied);
            result = plResult_Failed;
        }
    }
    return result;
}

int32_t plImporter::ReadOperations(qkINI& ini)
{
    for (uint32_t i = 0; i < ini.GetSectionCount(); ++i)
    {
        const qkString section = ini.GetSectionName(i);
        // "#DEFAULT", "#INCLUDE" and the other directive sections describe no operation.
        if (ini.IsDirectiveSection(section.c_str()))
            continue;
        if (!ini.GetValue(section.c_str(), "Type", ""))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "plImporter: the section [%s] of Main.ini has no Type", section.c_str());
            return plResult_CorruptedPack;
        }
        const qkString type = ini.GetCurrentValue();
        const int32_t kind = TypeFromName(type);
        // The factory is asked only for known kinds, and while one is set it replaces
        // CreateOperation entirely.
        plImportOperation* made =
            kind == plImportOp_None ? nullptr : (m_Factory ? m_Factory(kind) : CreateOperation(kind));
        if (made == nullptr)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "plImporter: the section [%s] of Main.ini has the unknown Type <%s>",
                     section.c_str(), type.c_str());
            return plResult_CorruptedPack;
        }
        // Owned from here on, so the operation is freed if a later step throws.
        std::unique_ptr<plImportOperation> operation(made);
        // The context is a member of this importer, so an operation must not outlive it.
        operation->SetContext(&m_Context);
        operation->Read(kind, section, ini);
        // The order of the sections becomes the order of the checks and applies.
        m_Operations.push_back(std::move(operation));
    }
    return plResult_Success;
}
