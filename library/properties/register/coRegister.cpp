// coRegister: registering the value types and classes in their fixed order, and starting and stopping the services.
#include "coRegister.h"

#include "MountDataFiles.h"
#include "cLinkTable.h"
#include "cVirtualTable.h"
#include "coRegisterTable.h"
#include "coToolStrings.h"
#include "fwkFrameWnd.h"
#include "mshBank.h"
#include "qgBillboardCtrl.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkProbase.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qpPropertyManager.h"
#include "sgGraphEngine.h"
#include "shdBank.h"
#include "shdFXBank.h"
#include "shdPixelShaderBank.h"
#include "sysCtrl.h"
#include "sysFRShaderBank.h"
#include "tbmTabManager.h"
#include "wdMessageCodes.h"
#include "wdWorkFolder.h"

char g_VersionText[16] = "1.01";

namespace {

// The ten categories of the game's controllers: name, preallocated nodes, nodes per chunk, node size.
struct CategoryName
{
    uint32_t m_Category;
    const char* m_Name;
};
const CategoryName s_CategoryNames[] = {
    {1, "_ENTITY"},  {2, "_ENVIRONMENT"}, {3, "_GAMEMODE"},   {4, "_GENERAL"}, {5, "_PROTOTYPE"},
    {6, "_SAYNETE"}, {7, "_SECTOR"},      {8, "_SIMULATION"}, {9, "_TERRAIN"}, {10, "_UNIT"},
};
const uint32_t s_CategoryPreallocated = 256;
const uint32_t s_CategoryNodesPerChunk = 64;
const uint32_t s_CategoryNodeSize = 64;

const char* const s_SaveFolder = "..\\save";

void RunGroup(const coGroupEntry& group)
{
    if (group.m_Register != nullptr)
        group.m_Register();
}

} // namespace

const char* coRegister::GetBuildDate()
{
    // The compiler's date already has the form "Apr  7 2006".
    return __DATE__;
}

void coRegister::NameMemoryCategories()
{
    qkMem* mem = qkMem::Get();
    for (const CategoryName& category : s_CategoryNames)
        mem->SetCategory(category.m_Category, category.m_Name, s_CategoryPreallocated, s_CategoryNodesPerChunk,
                         s_CategoryNodeSize);
}

void coRegister::RegisterClasses()
{
    qpPropertyManager::Start(true);
    qpPropertyManager* manager = qpPropertyManager::Get();
    manager->RegisterValueTypes();

    uint32_t count = 0;
    const coGroupEntry* groups = coGetEngineGroups(count);
    for (uint32_t i = 0; i < count; ++i)
        RunGroup(groups[i]);

    const coClassEntry* classes = coGetGameClasses(count);
    for (uint32_t i = 0; i < count; ++i)
        if (classes[i].m_Register != nullptr)
            manager->RegisterClass(classes[i].m_Register());

    // The log line names the module and line the version report has always carried.
    qkReportError(wdMSG_INFO, "coRegister", 265, nullptr, "[VERSION] %s - %s", g_VersionText, GetBuildDate());

    RunGroup(coGetWidgetGroup());

    // The engine starts with the banks of the libraries above it.
    qgEngineBank::AddAdoptStep([] { mshBank::GetEngineBank(); });
    qgEngineBank::AddAdoptStep([] { shdBank::GetEngineBank(); });
    qgEngineBank::AddAdoptStep([] { shdPixelShaderBank::GetEngineBank(); });
    qgEngineBank::AddAdoptStep([] { sysFRShaderBank::GetEngineBank(); });
    qgEngineBank::AddAdoptStep([] { shdFXBank::Get(); });
    // The engine makes the particle draw control; every pass of the scene graph draws the billboards and the
    // particles.
    qgEngineDx::SetParticleDrawMaker(sysCtrl::MakeForEngine);
    sgGraphEngine::AddPassSteps(qgBillboardCtrl::OpenPass, qgBillboardCtrl::ClosePass);
    sgGraphEngine::AddPassSteps(nullptr, sysCtrl::RenderPass);

    // The project's own generator stands for the C library's (whose range would break every formula that
    // divides by 32767); its seed is the start time unless a test injected one.
    qkSeedRandomAtStart();
}

bool coRegister::StartLibrary()
{
    coCreateToolStrings();
    qkMakeDirectory(qkString(s_SaveFolder));
    qkSeedRandomAtStart();

    // A table left by an earlier start is freed, not forgotten.
    cVirtualTable::Destroy();
    cLinkTable* previous = cLinkTable::Get();
    cLinkTable::Publish(nullptr);
    qkDELETE(previous);

    if (!MountDataFiles(false))
        return false;
    if (cLinkTable::Get() == nullptr)
        cLinkTable::Publish(qkNEW(0, cLinkTable));
    return true;
}

void coRegister::StopLibrary()
{
    // The frame window object goes first: its debug menu and its world must not outlive the tables below.
    fwkFrameWnd::DestroyFrameObject();
    cVirtualTable::Destroy();
    wdWorkFolder::Destroy();
    cLinkTable* links = cLinkTable::Get();
    cLinkTable::Publish(nullptr);
    qkDELETE(links);

    coFreeToolStrings();
    fwkFrameWnd::ShutdownModule();
    tbmDestroy();
    // The profiler's shutdown clears its root, so the library's own shutdown at exit finds nothing to free.
    qkProbase::Shutdown();

    qpPropertyManager::Stop();
}
