// scaCarpetManager: the parameters, the dressing table, the carpet types and the editor's commands.
#include "scaCarpetManager.h"

#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "fwkGlobalSettings.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkCString.h"
#include "qkINI.h"
#include "qkString.h"
#include "scaCarpetDesc.h"
#include "scaCarpetDraw.h"
#include "scaCarpetEntity.h"
#include "scaCarpetHooks.h"
#include "scaCarpetSurface.h"
#include "simTransmitterCulture.h"
#include "wdProgramHooks.h"

#include <cctype>
#include <string>

namespace {

// The position is the index into m_Dressing and has to agree with s_CultureBase: the first two
// variants of a culture are neighbours, so base + 1 is the second, while the third variants sit at
// the end from 12. A reordered name would load one type's dressing into another.
const char* const s_DressingSections[scaCarpetManager::DRESSING_COUNT] = {
    "MOB_ALLAM_1", "MOB_ALLAM_2", "MOB_BOBO_1",   "MOB_BOBO_2",   "MOB_FRINGE_1", "MOB_FRINGE_2",
    "MOB_LOW_1",   "MOB_LOW_2",   "MOB_PREPPY_1", "MOB_PREPPY_2", "MOB_SUIT_1",   "MOB_SUIT_2",
    "MOB_ALLAM_3", "MOB_BOBO_3",  "MOB_FRINGE_3", "MOB_LOW_3",    "MOB_PREPPY_3", "MOB_SUIT_3",
};

// The first ground type of each culture, in the culture order Suits, Preppy, AllAm, LowLife, Fringe, Bobos.
const int32_t s_CultureBase[simTransmitterCulture::CultureCount] = {10, 8, 0, 6, 4, 2};

const char* const s_Category = "_Carpet";

// The name without underscores and spaces, in lower case.
std::string Folded(const char* name)
{
    // A null name gives an empty string, and "All_Am 1" becomes "allam1". The cast to unsigned
    // char is needed because std::tolower is undefined for negative characters.
    std::string out;
    for (const char* c = name; c != nullptr && *c != 0; ++c)
        if (*c != '_' && *c != ' ')
            out.push_back(char(std::tolower(static_cast<unsigned char>(*c))));
    return out;
}

// The INI file of a name of the virtual file table, loaded into ini; false when it is not there.
bool LoadVirtualIni(const char* name, qkINI& ini)
{
    // No file table, an unknown name and a failed load all come out as false, so callers need one
    // fallback.
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find(name) : nullptr;
    return path != nullptr && ini.Load(*path, false, false);
}

void StartPosingCommand()
{
    scaGetCarpetHooks().m_StartPosing(2);
}

void StopPosingCommand()
{
    scaGetCarpetHooks().m_StopPosing();
}

// The menu takes plain functions, so the manager is looked up when the command runs; without one
// the command does nothing.
void DestroyAllCommand()
{
    if (scaCarpetManager* manager = scaCarpetManager::Get())
        manager->DestroyAllSurfaceCarpets();
}

void RecalcAllCommand()
{
    if (scaCarpetManager* manager = scaCarpetManager::Get())
        manager->RecalcAll();
}

void ReloadDressingCommand()
{
    if (scaCarpetManager* manager = scaCarpetManager::Get())
        manager->ReloadDressing();
}

void ToggleFillCommand()
{
    if (scaCarpetManager* manager = scaCarpetManager::Get())
        manager->ToggleFillAlgorithm();
}

} // namespace

// Registers the commands under one category; without a debug menu, or in the world editor, nothing
// is added.
void scaCarpetManager::AddDebugCommands()
{
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu == nullptr || wdGetProgramHooks().m_IsWorldEditor())
        return;
    menu->AddCategory(s_Category);
    menu->AddCommand(s_Category, "_Carpet surf. SetPosingMode", &StartPosingCommand);
    menu->AddCommand(s_Category, "_Carpet surf. StopPosingMode", &StopPosingCommand);
    menu->AddCommand(s_Category, "_Carpet surf. Destroy all", &DestroyAllCommand);
    menu->AddCommand(s_Category, "_Carpet Recalc all", &RecalcAllCommand);
    menu->AddCommand(s_Category, "_Carpet Reload CarpetHabillage", &ReloadDressingCommand);
    menu->AddCommand(s_Category, "_Carpet toggle fill algo", &ToggleFillCommand);
}

// Fills the dressing table from the global settings, then reads the carpet parameters. When their
// file is not found the parameters keep the values they had.
void scaCarpetManager::LoadParameters()
{
    LoadDressing(nullptr);
    qkINI ini;
    if (LoadVirtualIni("CarpetParameters.ini", ini))
        m_Parameters.Load(ini);
}

// Resets each dressing and then fills it from its section. A null ini stands for the global
// settings; if those are missing too, the table is left with zero grids, no prototypes and a
// spacing of 1000.
void scaCarpetManager::LoadDressing(qkINI* ini)
{
    if (ini == nullptr)
        ini = fwkGetGlobalSettings();
    for (uint32_t k = 0; k < DRESSING_COUNT; ++k)
    {
        scaCarpetDressing& dressing = m_Dressing[k];
        // Cleared first because the INI may list fewer cells than the grid holds; without this a
        // reload would leave old tiles behind.
        for (auto& row : dressing.m_Grid)
            for (int32_t& cell : row)
                cell = 0;
        dressing.m_Prototypes.clear();
        dressing.m_Spacing = 1000.0f;
        if (ini == nullptr)
            continue;
        const char* section = s_DressingSections[k];
        for (uint32_t r = 0; r < scaCarpetDressing::GRID_SIDE; ++r)
        {
            qkString key;
            key.Sprintf("Tile%u", r);
            qkVector<int32_t> values;
            const uint32_t count = ini->GetIntList(section, key.c_str(), values);
            // Rows "Tile0" to "Tile5" may be short or long: missing cells stay 0 and surplus
            // values are ignored.
            for (uint32_t c = 0; c < count && c < scaCarpetDressing::GRID_SIDE && c < values.size(); ++c)
                dressing.m_Grid[r][c] = values[c];
        }
        // The first missing or empty key ends the list: with Proto0, Proto1 and Proto3 present,
        // two prototypes are read.
        for (uint32_t i = 0;; ++i)
        {
            qkString key;
            key.Sprintf("Proto%u", i);
            qkString name;
            if (!ini->GetValueIn(section, key.c_str(), name) || name.IsEmpty())
                break;
            // An unknown name still takes its place as null, so the position in the list stays
            // equal to the number in the key.
            dressing.m_Prototypes.push_back(proFindPrototype(name.c_str()));
        }
        dressing.m_Spacing = ini->GetFloat(section, "Spacing", 1000.0f);
    }
}

// Picks the ground type: the prototype's own if it names one, else one derived from its culture
// and level. For the first culture in the order, Suits, the base is 10, so level 1 gives 10 and
// level 2 gives 11.
int32_t scaCarpetManager::GetDressingType(const proPrototype* prototype)
{
    if (prototype == nullptr)
        return E_SCA_Carpet_AllAm_1;
    if (prototype->m_CarpetType != E_SCA_Carpet_UseCulture)
        return prototype->m_CarpetType;
    // Stays 0, the first AllAm type, when the prototype has no culture or none of them matches.
    int32_t base = 0;
    if (const simTransmitterCulture* cultures = prototype->m_TransmitterCulture)
        for (uint32_t c = 0; c < simTransmitterCulture::CultureCount; ++c)
            if (cultures->Contains(int32_t(c)))
            {
                // The first match in culture order wins when a prototype carries several.
                base = s_CultureBase[c];
                break;
            }
    // This path reaches types 0 to 11; the third variants have to be named by the prototype
    // itself.
    return prototype->m_Level >= 2 ? base + 1 : base;
}

// Case, spaces and underscores are ignored in both names. An unknown name gives the same value
// that makes GetDressingType go by culture.
int32_t scaCarpetManager::ParseCarpetType(const char* name)
{
    const std::string wanted = Folded(name);
    uint32_t count = 0;
    const scaCarpetTypeName* names = scaGetCarpetTypeNames(count);
    for (uint32_t i = 0; i < count; ++i)
        if (Folded(names[i].m_Name) == wanted)
            return names[i].m_Value;
    return E_SCA_Carpet_UseCulture;
}

// Reads the dressing table again and sets the existing surface carpets anew with their own
// descriptions.
void scaCarpetManager::ReloadDressing()
{
    qkINI ini;
    // Without the dressing file the null pointer makes LoadDressing fall back on the global
    // settings.
    LoadDressing(LoadVirtualIni("CarpetHabillage.ini", ini) ? &ini : nullptr);
    // The walkers let go of the props' anchors before they go, and take the new ones after.
    m_HiddenFromWalkers = true;
    // This refresh has to run while the flag is set and before the loop below touches the carpets.
    scaGetCarpetHooks().m_RefreshSaynetes();
    m_HiddenFromWalkers = false;
    for (scaCarpet* carpet : m_SurfaceCarpets)
    {
        // The cast relies on m_SurfaceCarpets holding nothing but surface carpets.
        scaCarpetSurface* surface = static_cast<scaCarpetSurface*>(carpet);
        // A copy, so that Set does not read from the very description it is replacing.
        const scaCarpetDesc desc = surface->GetDesc();
        surface->Set(desc);
        if (m_Draw != nullptr)
            m_Draw->AddCarpet(*surface);
    }
    scaGetCarpetHooks().m_RefreshSaynetes();
    scaGetCarpetHooks().m_RequestFurnitureUpdate();
}
