// proModuleTree: the prototype controller's module that loads and holds the tree prototypes.
#include "proModuleTree.h"

#include "pfDesktopComboBox.h"
#include "proDesignFolder.h"
#include "proModuleSituation.h"

namespace {

proModuleTree* g_proModuleTree = nullptr;

const char* const kSkippedTrees[] = {"tree.ini", nullptr};

} // namespace

proModuleTree::proModuleTree(wdControllerBase* controller) : wdModuleBase(controller) {}

proModuleTree::~proModuleTree()
{
    if (g_proModuleTree == this)
        g_proModuleTree = nullptr;
}

proModuleTree* proModuleTree::Get()
{
    return g_proModuleTree;
}

bool proModuleTree::Ignite(const char* name)
{
    wdModuleBase::Ignite("");
    g_proModuleTree = this;
    m_Manager.Ignite(name);
    // The result is dropped: a folder without design files still lets Ignite answer true.
    LoadFolder();
    return true;
}

bool proModuleTree::LoadFolder()
{
    return proLoadDesignFolder({TREE_FOLDER, true, false, kSkippedTrees, false}, m_Manager);
}

bool proModuleTree::Serialize(qkStreamIO& stream)
{
    return proSerializeModuleSituation(stream, [this](qkStreamIO& s) {
        // Runs only after the section's version is accepted, so a refused section leaves the list
        // as it was, and writing never clears it. A missing child, or one that is not a combo box,
        // makes the cast null and is skipped.
        if (s.GetMode() == qkSTREAM_MODE_READ && m_EditorWindow != nullptr)
            if (auto* list = dynamic_cast<pfDesktopComboBox*>(m_EditorWindow->FindChild(TREE_LIST_COMBO)))
                list->Clear();
        return m_Manager.SerializeSituation(s);
    });
}

bool proModuleTree::SerializeLate(qkStreamIO& stream)
{
    (void)stream;
    // Reads and writes nothing, so the stream position stays where it was.
    return true;
}
