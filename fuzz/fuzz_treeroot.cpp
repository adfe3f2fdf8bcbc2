// Fuzz target of the construction panel's files: the input up to its first zero byte becomes tree_root.ini, the
// rest ConstructionPanel.ini; the panel builds its tree into a widget manager of its own, runs an availability
// pass, presses its first 64 nodes and goes. No node lies deeper than 3, a node makes at most 4 widgets (its button,
// the button's two overlays, its sub-panel), and no node has more than 256 children.
#include "FuzzHarness.h"
#include "gmoConstructionPanel.h"
#include "gmoLeaf.h"
#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

void Check(bool sound)
{
    if (!sound)
        std::abort();
}

size_t CountWidgets(const qoWidget* widget)
{
    size_t count = 1;
    for (const qoWidget* child : widget->GetChildren())
        count += CountWidgets(child);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::filesystem::path s_Folder;
    if (s_Folder.empty())
    {
        qkErrorManager::Get()->SetDefaultHandler([](const qkErrorInfo&) { return true; });
        qoRegisterWidgetCreators();
        s_Folder = FuzzProcessFolder("fuzz_treeroot");
    }
    const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t split = zero != nullptr ? size_t(zero - data) : size;
    const std::filesystem::path treePath = s_Folder / "tree_root.ini",
                                templatePath = s_Folder / "ConstructionPanel.ini";
    std::ofstream(treePath, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(split));
    const size_t rest = split < size ? size - split - 1 : 0;
    std::ofstream(templatePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + size - rest), std::streamsize(rest));

    qoWidgetManager widgets;
    widgets.SetScreenSize(1024, 768, true);
    const size_t before = CountWidgets(widgets.GetRoot());
    {
        qkIniEditable templates;
        const bool loaded = templates.Load(qkString(templatePath.c_str()), true, false);
        qkINI tree;
        gmoConstructionPanel panel;
        if (tree.Load(qkString(treePath.c_str()), true, true))
            panel.LoadTree(tree, loaded ? &templates : nullptr);
        size_t nodes = 0;
        std::function<void(const gmoLeaf*)> visit = [&](const gmoLeaf* node) {
            ++nodes;
            Check(node->m_Depth <= gmoConstructionPanel::MaxDepth);
            Check(node->m_Children.size() <= gmoConstructionPanel::MaxChildren);
            for (const gmoLeaf* child : node->m_Children)
            {
                Check(child->m_Parent == node && child->m_Depth == node->m_Depth + 1);
                visit(child);
            }
        };
        for (const gmoLeaf* root : panel.GetRoots())
            visit(root);
        Check(CountWidgets(widgets.GetRoot()) - before <= 4 * nodes + 1);
        panel.UpdateAvailability();
        // The first 64 nodes are pressed: each press runs an availability pass over the whole tree.
        size_t pressed = 0;
        std::function<void(gmoLeaf*)> press = [&](gmoLeaf* node) {
            if (++pressed > 64)
                return;
            panel.PressNode(node, 0);
            for (gmoLeaf* child : node->m_Children)
                press(child);
        };
        for (gmoLeaf* root : panel.GetRoots())
            press(root);
        panel.HideSubPanels();
    }
    return 0;
}
