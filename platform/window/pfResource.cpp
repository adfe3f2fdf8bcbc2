// pfResource: the registry of the program's resources and their loaders.
#include "pfResource.h"

#include "pfMenu.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

#include <map>
#include <string>
#include <vector>

using namespace pfWindowInternal;

namespace {

// Copies resource templates into maps keyed by number at registration, and builds menus and
// accelerator tables from those copies at each load. Icons and cursors load as handles that merely
// encode their number, so nothing is allocated for them. Registration checks the nesting of a menu
// template, and pfLoadMenu relies on that check when it rebuilds the tree.
struct MenuLine
{
    uint32_t m_Depth;
    uint32_t m_Flags;
    uint32_t m_Command;
    std::string m_Text;
};

struct Resources
{
    std::map<uint32_t, std::vector<MenuLine>> m_Menus;
    std::map<uint32_t, std::vector<pfAccel>> m_Accels;
    std::map<uint32_t, std::string> m_Icons;
    std::map<uint32_t, std::string> m_Cursors;
};

Resources& GetResources()
{
    // Created at the first call and never deleted, so it can be used during static initialisation
    // and still at program exit.
    static Resources* s_Resources = new Resources();
    return *s_Resources;
}

// Icon and cursor handles carry their resource number; the standard ones are their own numbers plus a bit
// that no program number has.
constexpr uintptr_t kStandard = uintptr_t(1) << 40;

} // namespace

bool pfRegisterMenuResource(uint32_t id, const pfMenuTemplateItem* items, uint32_t count)
{
    // A null pointer with count 0 is accepted and registers an empty menu.
    if (items == nullptr && count != 0)
        return false;
    std::vector<MenuLine> lines;
    uint32_t depth = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // A line may go at most one level deeper than the popup before it.
        if (items[i].m_Depth > depth)
            return false;
        // The deepest level the next line may use. After a popup at depth 0 it is 1; after a plain
        // item at depth 1 it stays 1, so the next line may be at 1 or 0.
        depth = items[i].m_Depth + ((items[i].m_Flags & pfMF_POPUP) != 0 ? 1 : 0);
        lines.push_back({items[i].m_Depth, items[i].m_Flags, items[i].m_Command,
                         items[i].m_Text != nullptr ? items[i].m_Text : ""});
    }
    // Stored after every line has passed, so a rejected template leaves an earlier one under this
    // number untouched.
    GetResources().m_Menus[id] = std::move(lines);
    return true;
}

bool pfRegisterAcceleratorResource(uint32_t id, const pfAccel* entries, uint32_t count)
{
    if (entries == nullptr || count == 0)
        return false;
    GetResources().m_Accels[id] = std::vector<pfAccel>(entries, entries + count);
    return true;
}

bool pfRegisterIconResource(uint32_t id, const char* imagePath)
{
    GetResources().m_Icons[id] = imagePath != nullptr ? imagePath : "";
    return true;
}

bool pfRegisterCursorResource(uint32_t id, const char* imagePath)
{
    GetResources().m_Cursors[id] = imagePath != nullptr ? imagePath : "";
    return true;
}

void pfClearResources()
{
    GetResources() = Resources();
}

pfMenu pfLoadMenu(pfInstance, uint32_t id)
{
    auto found = GetResources().m_Menus.find(id);
    if (found == GetResources().m_Menus.end())
    {
        SetError(pfERROR_RESOURCE_MISSING);
        return nullptr;
    }
    pfMenu bar = pfCreateMenu();
    // The menu each depth's items go into.
    std::vector<pfMenu> open{bar};
    for (const MenuLine& line : found->second)
    {
        // Closes popups deeper than this line. For depths 0 (popup), 1, 1 (popup), 2, 0 the list
        // holds 2, 2, 3, 3 and then 1 menus. It never grows here, because registration lets depth
        // rise only after a popup, so the parent is always a menu put in earlier.
        open.resize(line.m_Depth + 1);
        pfMenu parent = open[line.m_Depth];
        if ((line.m_Flags & pfMF_POPUP) != 0)
        {
            pfMenu popup = pfCreatePopupMenu();
            // The popup is attached while still empty; later lines fill it through the same
            // handle.
            pfAppendMenu(parent, line.m_Flags, reinterpret_cast<uintptr_t>(popup), line.m_Text.c_str());
            open.push_back(popup);
        }
        else
            pfAppendMenu(parent, line.m_Flags, line.m_Command, line.m_Text.c_str());
    }
    return bar;
}

pfAccelTable pfLoadAccelerators(pfInstance, uint32_t id)
{
    auto found = GetResources().m_Accels.find(id);
    if (found == GetResources().m_Accels.end())
    {
        SetError(pfERROR_RESOURCE_MISSING);
        return nullptr;
    }
    return pfCreateAcceleratorTable(found->second.data(), static_cast<uint32_t>(found->second.size()));
}

pfIcon pfLoadIcon(pfInstance instance, uint32_t id)
{
    // A null instance with another number falls through to the registered icons.
    if (instance == nullptr && id == pfIDI_APPLICATION)
        return HandleOf<pfIcon>(kStandard | id);
    if (GetResources().m_Icons.count(id) == 0)
    {
        SetError(pfERROR_RESOURCE_MISSING);
        return nullptr;
    }
    return HandleOf<pfIcon>(id);
}

pfCursor pfLoadCursor(pfInstance instance, uint32_t id)
{
    if (instance == nullptr && id == pfIDC_ARROW)
        return HandleOf<pfCursor>(kStandard | id);
    if (GetResources().m_Cursors.count(id) == 0)
    {
        SetError(pfERROR_RESOURCE_MISSING);
        return nullptr;
    }
    return HandleOf<pfCursor>(id);
}

uint32_t pfGetIconResourceId(pfIcon icon)
{
    // The mask drops the kStandard bit, so the standard icon gives pfIDI_APPLICATION.
    return static_cast<uint32_t>(IdOf(icon) & 0xFFFFFFFFu);
}

pfBrush pfGetBlackBrush()
{
    return HandleOf<pfBrush>(1);
}
