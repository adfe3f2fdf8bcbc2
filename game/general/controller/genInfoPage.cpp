// genInfoPage: the info page's template, its check boxes and its two lists.
#include "genInfoPage.h"

#include "genModuleInfo.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopPanel.h"
#include "pfDesktopTemplate.h"
#include "tbmRolloutManager.h"

#include <iterator>

namespace {

// A table describes the controls of the info page; the procedure below builds them and connects
// the boxes and lists to the genModuleInfo in the dialog's user data. The size is registered
// first, and the procedure runs once the dialog exists. Most handlers fetch the module again at
// each click, so they do nothing after it has let go of the page. In the other direction the
// module writes to the controls by their ids, so captions that never change have id 0.
const pfDesktopTemplateItem s_Items[] = {
    {0, pfDesktopControlKind::Label, "Frame rate :", {4, 4, 50, 9}, pfDesktopAnchorDefault},
    {genINFO_FRAME_RATE, pfDesktopControlKind::Label, "", {56, 4, 80, 9}, pfDesktopAnchorDefault},
    {0, pfDesktopControlKind::Label, "Counts :", {4, 14, 50, 9}, pfDesktopAnchorDefault},
    {genINFO_COUNTS, pfDesktopControlKind::Label, "", {56, 14, 80, 9}, pfDesktopAnchorDefault},
    {genINFO_SHOW, pfDesktopControlKind::CheckBox, "Show info", {4, 26, 132, 10}, pfDesktopAnchorDefault},
    {genINFO_DRAW_SELECTION,
     pfDesktopControlKind::CheckBox,
     "Draw selection info",
     {4, 38, 132, 10},
     pfDesktopAnchorDefault},
    {genINFO_WIREFRAME, pfDesktopControlKind::CheckBox, "Wireframe mode", {4, 50, 132, 10}, pfDesktopAnchorDefault},
    {0, pfDesktopControlKind::Label, "Current prototype :", {4, 63, 132, 9}, pfDesktopAnchorDefault},
    {genINFO_PROTOTYPE, pfDesktopControlKind::ComboBox, "", {4, 73, 132, 12}, pfDesktopAnchorDefault},
    {0, pfDesktopControlKind::Label, "Current state :", {4, 88, 132, 9}, pfDesktopAnchorDefault},
    {genINFO_STATE, pfDesktopControlKind::ComboBox, "", {4, 98, 132, 12}, pfDesktopAnchorDefault},
    {genINFO_DISTANCE, pfDesktopControlKind::Label, "", {4, 114, 132, 9}, pfDesktopAnchorDefault},
    {genINFO_VALUES, pfDesktopControlKind::Label, "", {4, 124, 132, 9}, pfDesktopAnchorDefault},
    {genINFO_MOTION, pfDesktopControlKind::Label, "", {4, 134, 132, 9}, pfDesktopAnchorDefault},
};
// The size leaves a margin of 4 to the right of the widest rows (4 + 132 = 136 of 140) and 3 below
// the last one (134 + 9 = 143 of 146).
const pfDesktopTemplate s_Page = {genINFO_PAGE, "", 140, 146, s_Items, std::size(s_Items)};

} // namespace

void genRegisterInfoTemplate()
{
    tbmRolloutManager::RegisterDialogTemplate(genINFO_PAGE, pfDesktopDialogX(s_Page.m_Width),
                                              pfDesktopDialogY(s_Page.m_Height));
}

void genInfoPageProc(pfDesktopPanel* dialog, uint32_t templateId)
{
    if (dialog == nullptr || templateId != uint32_t(genINFO_PAGE))
        return;
    // The controls have to exist before the FindChild calls below. They are made even when no
    // module is attached, which leaves a page without handlers.
    pfDesktopFillTemplate(*dialog, s_Page);
    // The cast is unchecked: the user data has to be the genModuleInfo pointer that the module's
    // Ignite passes to AddRollout.
    auto* module = static_cast<genModuleInfo*>(dialog->GetUserData());
    if (module == nullptr)
        return;
    // This must come before the Enable call at the end, which finds the controls through the
    // module's page.
    module->SetPage(dialog);
    // The controls reach the module through the page's user data, which the module clears when it goes.
    auto moduleOf = [dialog]() { return static_cast<genModuleInfo*>(dialog->GetUserData()); };
    if (auto* show = dynamic_cast<pfDesktopCheckBox*>(dialog->FindChild(genINFO_SHOW)))
    {
        // The box is unchecked before its handler is attached, so setting it here cannot call the
        // handler.
        show->SetChecked(false);
        show->SetClickHandler([moduleOf](pfDesktopCheckBox&, bool checked) {
            if (genModuleInfo* owner = moduleOf())
                owner->Enable(checked);
        });
    }
    if (auto* boxes = dynamic_cast<pfDesktopCheckBox*>(dialog->FindChild(genINFO_DRAW_SELECTION)))
        boxes->SetClickHandler([moduleOf](pfDesktopCheckBox&, bool checked) {
            if (genModuleInfo* owner = moduleOf())
                owner->SetShowBoxes(checked);
        });
    // The wireframe switch is a static function, so this handler needs no module.
    if (auto* wireframe = dynamic_cast<pfDesktopCheckBox*>(dialog->FindChild(genINFO_WIREFRAME)))
        wireframe->SetClickHandler([](pfDesktopCheckBox&, bool checked) { genModuleInfo::SetWireframe(checked); });
    if (auto* prototypes = dynamic_cast<pfDesktopComboBox*>(dialog->FindChild(genINFO_PROTOTYPE)))
        prototypes->SetSelectionHandler([moduleOf](pfDesktopComboBox&, int32_t selection) {
            if (genModuleInfo* owner = moduleOf())
                owner->SelectPrototype(selection);
        });
    if (auto* states = dynamic_cast<pfDesktopComboBox*>(dialog->FindChild(genINFO_STATE)))
        states->SetSelectionHandler([moduleOf](pfDesktopComboBox&, int32_t selection) {
            if (genModuleInfo* owner = moduleOf())
                owner->SelectState(selection);
        });
    pfDesktopWindow* window = dialog;
    // The module is captured directly, which holds because DetachPage removes this handler before
    // the module goes. The comparison keeps a module that has been given another page from losing
    // it.
    dialog->SetDestroyHandler([module, window]() {
        if (static_cast<pfDesktopWindow*>(module->GetPage()) == window)
            module->SetPage(nullptr);
    });
    // The display starts switched off, in step with the unchecked box.
    module->Enable(false);
}
