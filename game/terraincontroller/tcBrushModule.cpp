// tcBrushModule: the brushes' names, creation, settings and forest sets, selection and sizes.
#include "tcBrushModule.h"

#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "fwkGlobalSettings.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkReportError.h"
#include "tcBrushHooks.h"
#include "tcForestBrush.h"
#include "tcGroundBrushes.h"
#include "tcHeightBrush.h"
#include "tcTerrainController.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"

#include <algorithm>
#include <cmath>

namespace {

// Owns the brushes, one per id, and keeps them in step with the settings and the current forest
// set. Ignite opens the set's file and creates the brushes; Reload reads new keys into the
// existing objects, so pointers to them stay valid, whereas CreateBrushes and Shutdown delete
// them. Ids 27 to 50 are forest brushes and read the set's file, the others the main settings. The
// selection, the painting flags and the tree ghost are shared state, which StopBrush resets.
const char* const s_ReloadCategory = "Reloading InitFile";
const char* const s_ForestSets = "BRUSH_FOREST_SETS";

// The menu takes a plain function, so the module is looked up at each call, and nothing happens
// while there is none. Passing true goes back to the settings' default set, replacing one chosen
// through SetForestSet.
void ReloadCommand()
{
    if (tcTerrainController* terrain = tcTerrainController::Get())
        if (tcBrushModule* brushes = terrain->GetBrushModule())
            brushes->Reload(true);
}

// The file of the forest set's key in the settings, looked up in the virtual file table; a missing one is
// reported and gives an empty file.
void LoadForestSet(qkINI& settings, int32_t set, qkString& fileName, qkINI& out)
{
    qkString key;
    key.Sprintf("Set%d", set);
    settings.GetValue(s_ForestSets, key.c_str(), "");
    fileName = settings.GetCurrentValue();
    // Cleared before anything can fail, so no keys of the former set survive an early return.
    out.Clear();
    // Settings that name no set at all have nothing to open.
    if (fileName.IsEmpty())
        return;
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(fileName) : nullptr;
    if (path == nullptr || !out.Load(*path, false, false))
    {
        // A failed load may have left something behind, so the result is emptied again.
        out.Clear();
        qkREPORT(wdMSG_ERROR, "Can't open file <%s>", fileName.c_str());
    }
}

} // namespace

tcBrushModule::tcBrushModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    for (P3f& p : m_Circle)
        p = P3f(0.0f, 0.0f, 0.0f);
    for (P3f& p : m_Marker)
        p = P3f(0.0f, 0.0f, 0.0f);
}

tcBrushModule::~tcBrushModule()
{
    // After Shutdown the list is empty and the set's file pointer null, so nothing is deleted
    // twice; without a Shutdown the brushes are freed here.
    for (tcBrush*& brush : m_Brushes)
    {
        delete brush;
        brush = nullptr;
    }
    delete m_ForestSetIni;
    delete m_PresetsFile;
}

// Gives the settings section of an id. Numbered sections count from 1 within their run: id 7 gives
// "BRUSH_HEIGHT_VALLEY1" and id 27 "BRUSH_FOREST1". An id outside the runs leaves the name empty.
// The runs must agree with the limits in GetBrushKind.
void tcBrushModule::GetBrushName(int32_t id, qkString& out)
{
    out = "";
    if (id >= 0 && id <= 6)
        out.Sprintf("BRUSH_HEIGHT_HILL%d", id + 1);
    else if (id >= 7 && id <= 10)
        out.Sprintf("BRUSH_HEIGHT_VALLEY%d", id - 6);
    else if (id >= 11 && id <= 16)
        out.Sprintf("BRUSH_HEIGHT_LEVEL%d", id - 10);
    else if (id >= 17 && id <= 20)
    {
        static const char* const names[] = {"BRUSH_HEIGHT_SWAMP", "BRUSH_HEIGHT_MOUNTAINS", "BRUSH_HEIGHT_HILLS",
                                            "BRUSH_HEIGHT_MEADOWS"};
        out = names[id - 17];
    }
    else if (id >= 21 && id <= 26)
    {
        static const char* const names[] = {"BRUSH_SOIL_TYPE_DRY",  "BRUSH_SOIL_TYPE_POOR",  "BRUSH_SOIL_TYPE_RICH",
                                            "BRUSH_SOIL_TYPE_ROCK", "BRUSH_SOIL_TYPE_RIVER", "BRUSH_SOIL_TYPE_SWAMP"};
        out = names[id - 21];
    }
    else if (id >= 27 && id <= 36)
        out.Sprintf("BRUSH_FOREST%d", id - 26);
    else if (id >= 37 && id <= 40)
        out.Sprintf("BRUSH_VEGETATION%d", id - 36);
    else if (id >= 41 && id <= 50)
        out.Sprintf("BRUSH_ROCK%d", id - 40);
    else if (id >= 51 && id <= 54)
        out.Sprintf("BRUSH_TOOL%d", id - 50);
    else if (id == 55)
        out = "BRUSH_TEXTURE";
    else if (id == 56)
        out = "BRUSH_CLEARFOREST";
    else if (id == 57)
        out = "BRUSH_PASSAGE_NO";
    else if (id == 58)
        out = "BRUSH_PASSAGE_YES";
}

// Each test gives only the upper limit of a run and relies on the earlier ones having returned, so
// their order matters. Id 27 passes the limits 20 and 26 and stops at 50 as a forest brush.
int32_t tcBrushModule::GetBrushKind(int32_t id)
{
    if (id < 0 || id >= BRUSH_COUNT)
        return -1;
    if (id <= 20)
        return tcBrush::KIND_HEIGHT;
    if (id <= 26)
        return tcBrush::KIND_SOIL;
    if (id <= 50)
        return tcBrush::KIND_FOREST;
    if (id <= 54)
        return tcBrush::KIND_TOOL;
    if (id == 55)
        return tcBrush::KIND_TEXTURE;
    if (id == 56)
        return tcBrush::KIND_CLEAR_FOREST;
    return tcBrush::KIND_PASSAGE;
}

bool tcBrushModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    m_SizeFactor = SIZE_FACTOR;
    qkINI empty;
    qkINI* global = fwkGetGlobalSettings();
    // Without global settings an empty file stands in, so every key takes its default.
    qkINI& settings = global != nullptr ? *global : empty;
    m_ForestSet = settings.GetInt(s_ForestSets, "DefaultSet", 0);
    if (m_ForestSetIni == nullptr)
        m_ForestSetIni = new qkINI;
    // Has to come before CreateBrushes, which loads the forest brushes from this file.
    LoadForestSet(settings, m_ForestSet, m_ForestSetFile, *m_ForestSetIni);
    CreateBrushes(settings, *m_ForestSetIni);
    RegisterActions();
    if (!wdGetProgramHooks().m_IsWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddCategory(s_ReloadCategory);
            menu->AddCommand(s_ReloadCategory, "Reload RUREzuvu.ini", &ReloadCommand);
        }
    LoadPresets();
    return true;
}

void tcBrushModule::CreateBrushes(qkINI& settings, qkINI& forestSet)
{
    for (tcBrush*& brush : m_Brushes)
        delete brush;
    m_Brushes.assign(BRUSH_COUNT, nullptr);
    // The selected brush has just been deleted, so the pointer must not outlive it.
    m_Current = nullptr;
    for (int32_t id = 0; id < BRUSH_COUNT; ++id)
    {
        tcBrush* brush = nullptr;
        qkINI* source = &settings;
        switch (GetBrushKind(id))
        {
        case tcBrush::KIND_HEIGHT:
            brush = new tcHeightBrush(this);
            break;
        case tcBrush::KIND_SOIL:
            brush = new tcSoilBrush(this);
            break;
        case tcBrush::KIND_FOREST:
            brush = new tcForestBrush(this);
            // Only Load is called on the brushes here; LoadTrees is left to Reload and
            // ReloadForestSets.
            source = &forestSet;
            break;
        case tcBrush::KIND_TOOL:
            brush = new tcToolBrush(this);
            break;
        case tcBrush::KIND_TEXTURE:
            brush = new tcTextureBrush(this);
            break;
        case tcBrush::KIND_CLEAR_FOREST:
            brush = new tcClearForestBrush(this);
            break;
        default:
            brush = new tcPassageBrush(this);
            break;
        }
        m_Brushes[size_t(id)] = brush;
        brush->Load(id, *source);
    }
}

bool tcBrushModule::Shutdown()
{
    // Must come first: it removes the ghost and drops the selection while the brushes still exist.
    StopBrush();
    for (tcBrush*& brush : m_Brushes)
    {
        delete brush;
        brush = nullptr;
    }
    // An empty list makes Reload and ReloadForestSets return at once and GetBrush answer null.
    m_Brushes.clear();
    SavePresets();
    delete m_ForestSetIni;
    m_ForestSetIni = nullptr;
    return wdModuleBase::Shutdown();
}

void tcBrushModule::Reload(bool readDefaultSet)
{
    // Before creation and after Shutdown there are no brushes to load into.
    if (m_Brushes.size() != size_t(BRUSH_COUNT))
        return;
    qkINI settings;
    // The file is read afresh instead of using the global settings, so edits made while the
    // program runs are picked up.
    settings.Load(cVirtualTable::PathOrName("RUREzuvu.ini"), false, false);
    for (int32_t id = 0; id <= 26; ++id)
    {
        // Data of the former load is dropped first, as the same brush object is loaded again.
        m_Brushes[size_t(id)]->ClearData();
        m_Brushes[size_t(id)]->Load(id, settings);
    }
    // SetForestSet passes false, as the default would overwrite the set it has just stored.
    if (readDefaultSet)
        m_ForestSet = settings.GetInt(s_ForestSets, "DefaultSet", 0);
    if (m_ForestSetIni == nullptr)
        m_ForestSetIni = new qkINI;
    LoadForestSet(settings, m_ForestSet, m_ForestSetFile, *m_ForestSetIni);
    tcGetBrushHooks().m_SetForestSet(m_ForestSet);
    // These ids wait until the set's file is open, because 27 to 50 read from it; from 51 on the
    // main settings serve again.
    for (int32_t id = 27; id < BRUSH_COUNT; ++id)
    {
        m_Brushes[size_t(id)]->ClearData();
        m_Brushes[size_t(id)]->Load(id, id <= 50 ? *m_ForestSetIni : settings);
    }
    for (int32_t id = 27; id <= 50; ++id)
        static_cast<tcForestBrush*>(m_Brushes[size_t(id)])->LoadTrees(*m_ForestSetIni);
}

// Refreshes only the trees of the forest brushes. Unlike Reload, it takes the file name from the
// global settings, keeps the current set number and does not read the brushes' other keys again.
void tcBrushModule::ReloadForestSets()
{
    if (m_Brushes.size() != size_t(BRUSH_COUNT))
        return;
    qkINI empty;
    qkINI* global = fwkGetGlobalSettings();
    if (m_ForestSetIni == nullptr)
        m_ForestSetIni = new qkINI;
    LoadForestSet(global != nullptr ? *global : empty, m_ForestSet, m_ForestSetFile, *m_ForestSetIni);
    // The prototype controller learns the set read at start here, once the prototypes exist: until a reload or a
    // situation names one, its trees would have no composite map.
    tcGetBrushHooks().m_SetForestSet(m_ForestSet);
    for (int32_t id = 27; id <= 50; ++id)
    {
        tcForestBrush* brush = static_cast<tcForestBrush*>(m_Brushes[size_t(id)]);
        brush->ClearData();
        brush->LoadTrees(*m_ForestSetIni);
    }
}

void tcBrushModule::SetForestSet(int32_t set)
{
    // Stored before the reload, which reads the number from here. While no brushes exist, storing
    // it is all that happens.
    m_ForestSet = set;
    Reload(false);
}

tcBrush* tcBrushModule::GetBrush(int32_t id) const
{
    return id >= 0 && size_t(id) < m_Brushes.size() ? m_Brushes[size_t(id)] : nullptr;
}

// An unknown id clears the selection and returns null. Otherwise the brush is laid out at the
// origin, so it has a footprint and a current size before the cursor first moves.
tcBrush* tcBrushModule::SelectBrush(int32_t id)
{
    m_Current = GetBrush(id);
    if (m_Current != nullptr)
        m_Current->ApplyOnce();
    return m_Current;
}

void tcBrushModule::StopBrush()
{
    m_Current = nullptr;
    m_Active = false;
    m_Painting = false;
    // Index -1 asks for the ghost's removal; the flag spares the call when none is shown.
    if (m_GhostShown)
        tcGetBrushHooks().m_ShowGhost(-1, m_PickPoint);
    m_GhostShown = false;
}

float tcBrushModule::GetSize() const
{
    return m_Current != nullptr ? m_Current->GetSize() : 0.0f;
}

void tcBrushModule::SetSize(float size)
{
    // The limits are applied here too, because the brush's SetSize is virtual and an override need
    // not clamp.
    if (m_Current != nullptr)
        m_Current->SetSize(std::isfinite(size) ? std::min(std::max(size, tcBrush::MIN_SIZE), tcBrush::MAX_SIZE)
                                               : tcBrush::DEFAULT_SIZE);
}

bool tcBrushModule::IsForestKind(const tcBrush* brush)
{
    return brush != nullptr && brush->GetKind() == tcBrush::KIND_FOREST;
}

void tcBrushModule::SetPreview(bool preview)
{
    // Asking for the present state does nothing, not even refresh the ghost, which is why the tree
    // selection methods clear the flag before calling this.
    if (preview == m_Preview)
        return;
    m_Preview = preview;
    // The flag is kept for every brush, but only forest brushes have a ghost to show or remove.
    if (!IsForestKind(m_Current))
        return;
    tcBrushHooks& hooks = tcGetBrushHooks();
    if (!preview)
    {
        if (m_GhostShown)
            hooks.m_ShowGhost(-1, m_PickPoint);
        m_GhostShown = false;
        return;
    }
    // With no prototype selected the preview is on but no ghost appears.
    if (const tcBrushTreeKind* kind = static_cast<tcForestBrush*>(m_Current)->GetSelectedPrototype())
    {
        hooks.m_ShowGhost(kind->m_Index, m_PickPoint);
        m_GhostShown = true;
    }
}

void tcBrushModule::NextTreePrototype()
{
    if (!m_Active || !IsForestKind(m_Current))
        return;
    static_cast<tcForestBrush*>(m_Current)->SelectNext();
    if (m_Preview)
    {
        // Cleared by hand so that SetPreview(true) below sees a change and shows the newly
        // selected tree. If the preview was off, that call turns it on.
        m_Preview = false;
        if (m_GhostShown)
            tcGetBrushHooks().m_ShowGhost(-1, m_PickPoint);
        m_GhostShown = false;
    }
    SetPreview(true);
}

void tcBrushModule::PreviousTreePrototype()
{
    if (!m_Active || !IsForestKind(m_Current))
        return;
    static_cast<tcForestBrush*>(m_Current)->SelectPrevious();
    if (m_Preview)
    {
        // As in NextTreePrototype, the flag must be false or the ghost of the former tree would
        // stay.
        m_Preview = false;
        if (m_GhostShown)
            tcGetBrushHooks().m_ShowGhost(-1, m_PickPoint);
        m_GhostShown = false;
    }
    SetPreview(true);
}

tcBrush* tcBrushModule::FindBrushByName(const qkString& name, int32_t group) const
{
    // Group 0 searches the height brushes, 0 to 20, and group 1 the soil brushes, 21 to 26. Any
    // other group keeps this empty range, so the loop does not run and the result is null. Of
    // equal names the lowest id wins.
    int32_t first = 0, last = -1;
    if (group == 0)
        last = 20;
    else if (group == 1)
    {
        first = 21;
        last = 26;
    }
    for (int32_t id = first; id <= last; ++id)
    {
        tcBrush* brush = GetBrush(id);
        if (brush != nullptr && brush->GetName() == name)
            return brush;
    }
    return nullptr;
}
