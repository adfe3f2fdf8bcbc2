// genScenarioPage: the scenario page's controls, its file dialogs and lists, and the snapshot preview window.
#include "genScenarioPage.h"

#include "genModuleScenario.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopRadioButton.h"
#include "pfDesktopTemplate.h"
#include "pfDesktopWorkArea.h"
#include "tbmRolloutManager.h"
#include "tbmTabManager.h"

#include <string>
#include <vector>

namespace {

// The page, in dialog units.
const pfDesktopTemplateItem s_PageItems[] = {
    {genSCENARIO_SCRIPT, pfDesktopControlKind::RadioButton, "Script", {4, 4, 60, 10}, pfDesktopAnchorDefault},
    {genSCENARIO_LOCALISATION,
     pfDesktopControlKind::RadioButton,
     "Localisation",
     {70, 4, 66, 10},
     pfDesktopAnchorDefault},
    {genSCENARIO_LIST, pfDesktopControlKind::MultipleListBox, "", {4, 18, 132, 60}, pfDesktopAnchorDefault},
    {genSCENARIO_ADD_FILE, pfDesktopControlKind::PushButton, "Add File", {4, 82, 64, 12}, pfDesktopAnchorDefault},
    {genSCENARIO_REMOVE_FILE,
     pfDesktopControlKind::PushButton,
     "Remove File",
     {72, 82, 64, 12},
     pfDesktopAnchorDefault},
    {genSCENARIO_RESET, pfDesktopControlKind::PushButton, "Reset", {4, 98, 64, 12}, pfDesktopAnchorDefault},
    {genSCENARIO_INSERT_SCREEN,
     pfDesktopControlKind::CheckBox,
     "Insert screen",
     {72, 99, 64, 10},
     pfDesktopAnchorDefault},
    {genSCENARIO_MAKE_SCREEN,
     pfDesktopControlKind::PushButton,
     "Make screen",
     {4, 114, 64, 12},
     pfDesktopAnchorDefault},
    {genSCENARIO_LOAD_SCREEN,
     pfDesktopControlKind::PushButton,
     "Load screen",
     {72, 114, 64, 12},
     pfDesktopAnchorDefault},
    {genSCENARIO_SHOW_PREVIEW, pfDesktopControlKind::PushButton, "Preview", {4, 130, 64, 12}, pfDesktopAnchorDefault},
    {genSCENARIO_PACK, pfDesktopControlKind::PushButton, "Pack to scenario", {72, 130, 64, 12}, pfDesktopAnchorDefault},
};
// The same record gives the size registered with the roll-out manager and the controls that fill
// the page, so a changed layout needs its width and height changed here.
const pfDesktopTemplate s_Page = {genSCENARIO_PAGE, "", 140, 146, s_PageItems, std::size(s_PageItems)};

// The preview's picture fills its client area above the button (pixels, not units: the picture is 320 x 240).
constexpr int32_t PREVIEW_WIDTH = 320;
// The picture's 240 rows and 24 for the button: it starts 2 below the picture, is 20 high and
// leaves 2 under it.
constexpr int32_t PREVIEW_HEIGHT = 264;

// The preview on show, or null. It is set only by genShowScenarioPreview, after both pointers here
// have been emptied.
pfDesktopFrame* s_Preview = nullptr;
// A preview closed from its own button goes at the next show or close, once its handlers have returned.
pfDesktopFrame* s_Discarded = nullptr;

// Climbs from the control itself through its parents to the page and takes the module from the
// page's user data. The cast from the user data is unchecked, so a page may carry nothing there
// but a genModuleScenario or null.
genModuleScenario* ModuleOf(pfDesktopWindow* control)
{
    for (pfDesktopWindow* window = control; window != nullptr; window = window->GetParent())
        if (window->GetId() == genSCENARIO_PAGE)
            if (auto* page = dynamic_cast<pfDesktopPanel*>(window))
                return static_cast<genModuleScenario*>(page->GetUserData());
    return nullptr;
}

// The same climb for the panel itself; it ends at the first window with the page's id, and gives
// null if that is no panel.
pfDesktopPanel* PageOf(pfDesktopWindow* control)
{
    for (pfDesktopWindow* window = control; window != nullptr; window = window->GetParent())
        if (window->GetId() == genSCENARIO_PAGE)
            return dynamic_cast<pfDesktopPanel*>(window);
    return nullptr;
}

// One null answers for a missing page, a missing child and a child of another kind, so callers
// test a single pointer.
template <class T> T* Control(pfDesktopPanel* page, int32_t id)
{
    return page != nullptr ? dynamic_cast<T*>(page->FindChild(id)) : nullptr;
}

void Discard()
{
    // Deletes at once, so it must not run from a handler of the discarded window. Without one it
    // does nothing.
    delete s_Discarded;
    s_Discarded = nullptr;
}

// One file dialog: true with the chosen path.
bool ChooseFile(const char* title, const char* folder, const char* description, const char* pattern, bool save,
                std::string& path)
{
    pfDesktopFileRequest request;
    request.m_Title = title;
    request.m_Folder = folder;
    request.m_Filters.push_back({description, pattern});
    request.m_Save = save;
    // A file to open must exist, while one to save may be new. The caller's path is written only
    // when the result is true.
    request.m_MustExist = !save;
    if (tbmTabManager* tabs = tbmTabManager::Get())
        request.m_Owner = tabs->GetFrame();
    std::vector<std::string> paths;
    if (!pfDesktopFileDialog::Show(request, paths) || paths.empty())
        return false;
    path = paths.front();
    return true;
}

void AddFile(pfDesktopPanel* page, genModuleScenario& module)
{
    std::string path;
    bool chosen = false;
    if (module.GetCategory() == genModuleScenario::CATEGORY_SCRIPT)
        chosen = ChooseFile("Script Files", "..\\users\\scripts", "Script Files", "*.scp", false, path);
    else if (module.GetCategory() == genModuleScenario::CATEGORY_LOCALISATION)
        chosen =
            ChooseFile("Localisation Files", "..\\users\\localisation", "Localisation Files", "*.ini", false, path);
    else
        chosen = ChooseFile("", "", "", "*.*", false, path);
    // The line is added only when the module took the file, and its text comes from the module's
    // last entry, not from the chosen path. RemoveFiles later hands that same text back to the
    // module.
    if (chosen && module.AddFile(qkString(path.c_str()), module.GetCategory()))
        if (auto* list = Control<pfDesktopListBox>(page, genSCENARIO_LIST))
            list->AddString(module.GetFiles().back().m_FileName.c_str());
}

void RemoveFiles(pfDesktopPanel* page, genModuleScenario& module)
{
    // The list box is not changed during the loop, so the selected line numbers stay right; the
    // refill comes once all the files are removed.
    if (auto* list = Control<pfDesktopListBox>(page, genSCENARIO_LIST))
        for (int32_t line : list->GetSelections())
            module.RemoveFile(qkString(list->GetString(size_t(line)).c_str()), module.GetCategory());
    genRefillScenarioList(page, module);
}

void Pack(pfDesktopPanel* page, genModuleScenario& module)
{
    std::string path;
    if (!ChooseFile("", "..\\scenarios", "", "*.vhs", false, path))
        return;
    const auto* insert = Control<pfDesktopCheckBox>(page, genSCENARIO_INSERT_SCREEN);
    // Without the check box the scenario is packed as if it were not checked.
    module.PackScenario(qkString(path.c_str()), insert != nullptr && insert->IsChecked());
}

void LoadScreen(genModuleScenario& module)
{
    std::string path;
    if (ChooseFile("", "..\\ScreenShot", "", "*.bmp;", false, path))
        module.MakeSnapshotFrom(path.c_str());
}

template <class T, class F> void Bind(pfDesktopPanel* page, int32_t id, F action)
{
    // A missing button is passed over. The handler looks up page and module at the click, not now,
    // and a click does nothing when the page has no module.
    if (auto* button = Control<pfDesktopPushButton>(page, id))
        button->SetClickHandler([action](pfDesktopPushButton& clicked) {
            pfDesktopPanel* owner = PageOf(&clicked);
            if (genModuleScenario* module = ModuleOf(&clicked))
                action(owner, *module);
        });
}

} // namespace

void genRegisterScenarioTemplates()
{
    tbmRolloutManager::RegisterDialogTemplate(genSCENARIO_PAGE, pfDesktopDialogX(s_Page.m_Width),
                                              pfDesktopDialogY(s_Page.m_Height));
}

void genScenarioPageProc(pfDesktopPanel* dialog, uint32_t templateId)
{
    if (dialog == nullptr || templateId != uint32_t(genSCENARIO_PAGE))
        return;
    // The controls must exist before anything below: Control finds them by id, and on an unfilled
    // page every handler would silently go unbound.
    pfDesktopFillTemplate(*dialog, s_Page);
    if (auto* module = static_cast<genModuleScenario*>(dialog->GetUserData()))
        module->SetPage(dialog);
    for (int32_t id : {int32_t(genSCENARIO_SCRIPT), int32_t(genSCENARIO_LOCALISATION)})
        if (auto* radio = Control<pfDesktopRadioButton>(dialog, id))
            radio->SetClickHandler([id](pfDesktopRadioButton& clicked) {
                if (genModuleScenario* module = ModuleOf(&clicked))
                {
                    // The category is set before the refill, which lists only the files of the
                    // module's current category.
                    module->SetCategory(id == genSCENARIO_SCRIPT ? genModuleScenario::CATEGORY_SCRIPT
                                                                 : genModuleScenario::CATEGORY_LOCALISATION);
                    genRefillScenarioList(PageOf(&clicked), *module);
                }
            });
    Bind<pfDesktopPushButton>(dialog, genSCENARIO_ADD_FILE, AddFile);
    Bind<pfDesktopPushButton>(dialog, genSCENARIO_REMOVE_FILE, RemoveFiles);
    Bind<pfDesktopPushButton>(dialog, genSCENARIO_PACK, Pack);
    Bind<pfDesktopPushButton>(dialog, genSCENARIO_SHOW_PREVIEW,
                              [](pfDesktopPanel*, genModuleScenario& module) { genShowScenarioPreview(module); });
    Bind<pfDesktopPushButton>(dialog, genSCENARIO_LOAD_SCREEN,
                              [](pfDesktopPanel*, genModuleScenario& module) { LoadScreen(module); });
    Bind<pfDesktopPushButton>(dialog, genSCENARIO_MAKE_SCREEN,
                              [](pfDesktopPanel*, genModuleScenario& module) { module.RequestSnapshot(); });
    Bind<pfDesktopPushButton>(dialog, genSCENARIO_RESET, [](pfDesktopPanel* page, genModuleScenario& module) {
        module.ClearFiles();
        genRefillScenarioList(page, module);
    });
    // The page goes with its roll-out; the module then has none (the window is no panel any more then).
    auto* owner = static_cast<genModuleScenario*>(dialog->GetUserData());
    pfDesktopWindow* window = dialog;
    // Module and window are captured now because the panel part is gone when the handler runs. The
    // comparison keeps an old page from clearing a newer one the module has been given since. The
    // module is held by a bare pointer, so it has to outlive the page.
    dialog->SetDestroyHandler([owner, window]() {
        if (owner != nullptr && static_cast<pfDesktopWindow*>(owner->GetPage()) == window)
            owner->SetPage(nullptr);
    });
}

void genCheckScenarioCategory(pfDesktopPanel* page, int32_t category)
{
    auto* module = page != nullptr ? static_cast<genModuleScenario*>(page->GetUserData()) : nullptr;
    if (module == nullptr)
        return;
    // Each radio button is set from the comparison, so a category other than these two leaves both
    // unchecked.
    if (auto* script = Control<pfDesktopRadioButton>(page, genSCENARIO_SCRIPT))
        script->SetChecked(category == genModuleScenario::CATEGORY_SCRIPT);
    if (auto* localisation = Control<pfDesktopRadioButton>(page, genSCENARIO_LOCALISATION))
        localisation->SetChecked(category == genModuleScenario::CATEGORY_LOCALISATION);
    module->SetCategory(category);
    genRefillScenarioList(page, *module);
}

void genRefillScenarioList(pfDesktopPanel* page, const genModuleScenario& module)
{
    auto* list = Control<pfDesktopListBox>(page, genSCENARIO_LIST);
    if (list == nullptr)
        return;
    list->ResetContent();
    for (const genModuleScenario::FileEntry& entry : module.GetFiles())
        if (entry.m_Category == module.GetCategory())
            list->AddString(entry.m_FileName.c_str());
}

pfDesktopFrame* genShowScenarioPreview(const genModuleScenario& module)
{
    // The earlier window goes even when the module has no preview to show, and one waiting to be
    // discarded is freed here as well.
    genCloseScenarioPreview();
    if (!module.HasPreview())
        return nullptr;
    pfDesktopFrame* owner = tbmTabManager::Get() != nullptr ? tbmTabManager::Get()->GetFrame() : nullptr;
    s_Preview = new pfDesktopFrame(owner, genSCENARIO_PREVIEW);
    s_Preview->SetText("Snap");
    // Starts at the preview's own size, so if the call leaves it unchanged the window lands at 0,
    // 0. A work area of 1920 x 1040 at 0, 0 puts it at 800, 388.
    pfDesktopRect area{0, 0, PREVIEW_WIDTH, PREVIEW_HEIGHT};
    pfDesktopGetWorkArea(area);
    s_Preview->Move(area.m_X + (area.m_Width - PREVIEW_WIDTH) / 2, area.m_Y + (area.m_Height - PREVIEW_HEIGHT) / 2,
                    PREVIEW_WIDTH, PREVIEW_HEIGHT);
    auto* picture = new pfDesktopPicture(s_Preview, genSCENARIO_PREVIEW_PICTURE);
    picture->Move(0, 0, genModuleScenario::SNAPSHOT_WIDTH, genModuleScenario::SNAPSHOT_HEIGHT);
    picture->SetPixels(module.GetPreviewWidth(), module.GetPreviewHeight(), module.GetPreview());
    auto* close = new pfDesktopPushButton(s_Preview, genSCENARIO_PREVIEW_CLOSE);
    close->SetText("Close");
    // The button spans 250 to 316 of the 320 pixels, which leaves 4 at the right edge.
    close->Move(PREVIEW_WIDTH - 70, genModuleScenario::SNAPSHOT_HEIGHT + 2, 66, 20);
    // Deleting the frame here would destroy the button whose handler is still running, so the
    // frame is only hidden and handed over. s_Discarded is empty at this point, as showing a
    // preview frees it first; nothing is overwritten.
    close->SetClickHandler([](pfDesktopPushButton&) {
        if (s_Preview == nullptr)
            return;
        s_Preview->Show(false);
        s_Discarded = s_Preview;
        s_Preview = nullptr;
    });
    // The frame's own close takes the same way out, and the null test makes a second close do
    // nothing.
    s_Preview->SetCloseHandler([](pfDesktopFrame&) {
        if (s_Preview == nullptr)
            return;
        s_Preview->Show(false);
        s_Discarded = s_Preview;
        s_Preview = nullptr;
    });
    s_Preview->Show(true);
    return s_Preview;
}

pfDesktopFrame* genGetScenarioPreview()
{
    // Null as soon as the user closes the window, though the hidden frame lives on until it is
    // discarded.
    return s_Preview;
}

void genCloseScenarioPreview()
{
    // Frees both windows at once, so it must not be called from the preview's own handlers, and a
    // pointer got from genShowScenarioPreview is dead afterwards. Calling it with no window does
    // nothing.
    Discard();
    delete s_Preview;
    s_Preview = nullptr;
}
