// uniModulePrototype: the unit controller's prototype module and the editor's tree of prototypes.
#include "uniModulePrototype.h"

#include "proEntityHooks.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "uniShowInfo.h"

#include <algorithm>

namespace {
uniModulePrototype* g_uniModulePrototype = nullptr;
uniModulePrototype* s_Ignited = nullptr;

// No null test is needed: this function and FilePrototype are in the hooks only between the
// constructor that sets the global pointer and the destructor that clears it.
uint32_t GetTreeParent(bool trees)
{
    return trees ? g_uniModulePrototype->GetTreesItem() : g_uniModulePrototype->GetBuildingsItem();
}

// A prototype's name filed under its parent; both parents stay sorted.
void FilePrototype(const qkString& name, uint32_t parent)
{
    uniModulePrototype& tree = *g_uniModulePrototype;
    const uint32_t item = tree.InsertItem(name, parent);
    tree.SortChildren(tree.GetTreesItem());
    tree.SortChildren(tree.GetBuildingsItem());
    tree.m_PrototypeItems.push_back(item);
}
} // namespace

// The two parents are made first, so in every instance "trees" is item 1 and "buildings" is item
// 2. Only the first living instance publishes itself and takes the hooks; a second one keeps a
// private tree.
uniModulePrototype::uniModulePrototype(wdControllerBase* controller) : wdModuleBase(controller)
{
    m_TreesItem = NewItem("trees", 0);
    m_BuildingsItem = NewItem("buildings", 0);
    if (g_uniModulePrototype == nullptr)
    {
        g_uniModulePrototype = this;
        proGetEntityHooks().m_GetPrototypeTreeParent = GetTreeParent;
        proGetEntityHooks().m_FilePrototypeInTree = FilePrototype;
    }
}

// Each pointer is cleared only if it is this instance, so destroying an unpublished module leaves
// the published tree and its hooks working.
uniModulePrototype::~uniModulePrototype()
{
    if (s_Ignited == this)
        s_Ignited = nullptr;
    if (g_uniModulePrototype == this)
    {
        g_uniModulePrototype = nullptr;
        proGetEntityHooks().m_GetPrototypeTreeParent = nullptr;
        proGetEntityHooks().m_FilePrototypeInTree = nullptr;
    }
}

uniModulePrototype* uniModulePrototype::Get()
{
    return g_uniModulePrototype;
}

uniModulePrototype* uniModulePrototype::GetIgnited()
{
    return s_Ignited;
}

bool uniModulePrototype::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    s_Ignited = this;
    return true;
}

bool uniModulePrototype::Shutdown()
{
    const bool result = wdModuleBase::Shutdown();
    if (s_Ignited == this)
        s_Ignited = nullptr;
    return result;
}

bool uniModulePrototype::Serialize(qkStreamIO& stream)
{
    bool ok = true;
    {
        // The inner scope ends the tag before the stream is asked for errors below, so that
        // whatever its destructor does is covered by the final check.
        qkSerializeTag tag(stream, 0);
        ok = tag.CheckSectionTag();
    }
    // The display is cleared on every read, even when the tag check failed.
    if (stream.GetMode() != qkSTREAM_MODE_WRITE)
        if (uniShowInfo* info = uniShowInfo::Get())
        {
            info->ClearSubject();
            info->ClearFloatingTexts();
            info->ClearLabels3D();
        }
    return ok && !stream.HasDataError();
}

uint32_t uniModulePrototype::NewItem(const char* text, uint32_t parent)
{
    Item item;
    item.m_Text = text;
    item.m_Parent = parent;
    m_Items.push_back(item);
    // The id is the size after the push, one more than the index: the first prototype gets 3 and
    // lies at m_Items[2]. Items are never removed, so ids stay valid.
    const uint32_t id = static_cast<uint32_t>(m_Items.size());
    // The parent is reached by index after the push, because growing m_Items may move its
    // elements.
    if (parent != 0)
        m_Items[parent - 1].m_Children.push_back(id);
    return id;
}

uint32_t uniModulePrototype::InsertItem(const qkString& text, uint32_t parent)
{
    if (parent == 0 || parent > m_Items.size())
        return 0;
    return NewItem(text.c_str(), parent);
}

void uniModulePrototype::SortChildren(uint32_t parent)
{
    if (parent == 0 || parent > m_Items.size())
        return;
    qkVector<uint32_t>& children = m_Items[parent - 1].m_Children;
    // Only the list of ids is reordered, never m_Items, so ids held elsewhere keep their meaning.
    // Equal texts stay in the order they were inserted.
    std::stable_sort(children.begin(), children.end(),
                     [this](uint32_t a, uint32_t b) { return m_Items[a - 1].m_Text < m_Items[b - 1].m_Text; });
}

const qkVector<uint32_t>* uniModulePrototype::GetChildren(uint32_t parent) const
{
    // The pointer leads into m_Items, so it must not be kept across an InsertItem.
    return parent != 0 && parent <= m_Items.size() ? &m_Items[parent - 1].m_Children : nullptr;
}

const qkString& uniModulePrototype::GetText(uint32_t item) const
{
    // The empty string is static because the method returns a reference, which must outlive the
    // call.
    static const qkString s_None;
    return item != 0 && item <= m_Items.size() ? m_Items[item - 1].m_Text : s_None;
}
