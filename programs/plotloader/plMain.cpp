// plMain: the importer's settings, texts, window, import and result messages.
#include "plMain.h"

#include "FormatErrorMessage.h"
#include "lcDataHandlerL.h"
#include "pfDesktopApp.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "pfDiskPath.h"
#include "pfLastError.h"
#include "pfMessageBox.h"
#include "pfWideName.h"
#include "plImportOp.h"
#include "qkINI.h"
#include "qkPath.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Builds the importer's window from an INI file and a localisation file, runs imports from it and
// turns their result codes into message boxes. The constructor only gathers settings, in a fixed
// order: the language decides which text file is loaded, and CreateControls then needs the texts,
// the place and the picture name. ChooseFile and OnImport share nothing but the path field: one
// writes it, the other reads it back and passes it to m_Importer. ShowResult looks its message up
// in the table below, where code 2 alone offers Cancel. Exit marks the object done and asks the
// application to quit.
const plMain::ResultMessage s_ResultMessages[] = {
    {-1, "&TEXT_IMPORTSUCCESSCAPTION", "&TEXT_IMPORTSUCCESS", false, false, false},
    {0, "&TEXT_IMPORTERRORCAPTION", "&TEXT_IMPORTCANTREGISTERPAK", false, true, false},
    {1, "&TEXT_IMPORTERRORCAPTION", "&TEXT_IMPORTCORRUPTEDPAK", false, true, false},
    {2, "&TEXT_IMPORTWARNINGCAPTION", "&TEXT_IMPORTFILEALREADYEXISTS", true, false, true},
    {3, "&TEXT_IMPORTERRORCAPTION", "&TEXT_IMPORTCANTWRITEFILE", false, true, true},
    {4, "&TEXT_IMPORTERRORCAPTION", "&TEXT_IMPORTNECESSARYFILENOTFOUND", false, true, true},
    {5, "&TEXT_IMPORTERRORCAPTION", "&TEXT_IMPORTCANTOPENFILE", false, true, true},
    {6, "&TEXT_IMPORTERRORCAPTION", "&TEXT_IMPORTCANTWRITEFILE", false, true, true},
    {7, "&TEXT_IMPORTERRORCAPTION", "&TEXT_IMPORTCANTFINDINISECTION", false, true, true},
    {8, "&TEXT_IMPORTERRORCAPTION", "&TEXT_IMPORTCANTLAUNCHBAT", false, true, true},
    {9, "&TEXT_IMPORTERRORCAPTION", "&TEXT_IMPORTFAILED", false, true, false},
};

// The largest path the path field gives the import.
constexpr size_t s_MaxPathCharacters = 2048;

// The value of a key of the settings, or the default.
qkString ConfigText(qkINI& ini, const char* section, const char* key, const char* defaultText)
{
    // The answer is read back from the INI object's current value, so these two calls belong
    // together; returning a qkString by value keeps it apart from later reads.
    ini.GetValue(section, key, defaultText);
    return ini.GetCurrentValue();
}

// A name below the start folder, as the disk names it.
qkString Below(const qkString& folder, const qkString& name)
{
    // An empty or rooted name comes back as it is, and the emptiness test must precede name[0].
    // Otherwise the two are joined without resolving "..": "/games/bin" and "../DATA" give
    // "/games/bin/../DATA".
    if (folder.IsEmpty() || name.IsEmpty() || name[0] == '/' || name[0] == '\\')
        return name;
    qkString path = folder;
    path.Append("/");
    path.Append(name);
    return path;
}

} // namespace

const plMain::ResultMessage* plMain::GetResultMessage(int32_t code)
{
    // Rows are found by their code, not by position, because the codes start at -1: code -1 is row
    // 0 and code 9 is row 10.
    for (const ResultMessage& message : s_ResultMessages)
        if (message.m_Code == code)
            return &message;
    return nullptr;
}

void plMain::Centre(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    // A 520 x 390 window on a 1024 x 768 screen lands at 252, 189. A window larger than the screen
    // gets a negative place.
    x = (screenWidth - width) / 2;
    y = (screenHeight - height) / 2;
}

// m_Importer receives this object as its host before m_CurrentFile and the members declared after
// it are constructed, so its constructor must not call back into the host.
plMain::plMain(const qkString& startFolder, int32_t screenWidth, int32_t screenHeight)
    : m_StartFolder(startFolder), m_Texts(std::make_unique<lcDataHandlerL>()), m_Config(std::make_unique<qkINI>()),
      m_Importer(*this)
{
    // Wherever a pack lies, it is installed into the game's data folder beside the program's folder.
    m_Importer.SetDataFolder(Below(m_StartFolder, "../DATA"));
    // The settings lie in the data folder beside the program folder, which the data speak as "Data".
    m_Config->Load(Below(m_StartFolder, "../Data/Config/Plotloader.ini"), false, true);

    // The language: a key of a section of another INI file; "eng" when that file does not give one.
    const qkString languageFile = ConfigText(*m_Config, "INIT", "APP_LANGUAGE_FILE", "");
    const qkString languageSection = ConfigText(*m_Config, "INIT", "APP_LANGUAGE_SECTION", "");
    const qkString languageField = ConfigText(*m_Config, "INIT", "APP_LANGUAGE_FIELD", "");
    m_Language = "eng";
    if (!languageFile.IsEmpty())
    {
        // The tests run in this order so that the current value is read only after the file loaded
        // and the key was fetched; an empty value also leaves "eng" in place.
        qkINI languages;
        if (languages.Load(Below(m_StartFolder, languageFile), false, true) &&
            languages.GetValue(languageSection.c_str(), languageField.c_str(), "eng") &&
            !languages.GetCurrentValue().IsEmpty())
            m_Language = languages.GetCurrentValue();
    }
    // LOC_TRANSLATE is a prefix, not a whole name: "../Data/Loc/" with the language "eng" becomes
    // "../Data/Loc/eng.loc".
    m_LocalisationFile = ConfigText(*m_Config, "INIT", "LOC_TRANSLATE", "");
    m_LocalisationFile.Append(m_Language);
    m_LocalisationFile.Append(".loc");
    // A missing file leaves every key without text.
    m_Texts->LoadFile(Below(m_StartFolder, m_LocalisationFile).c_str());

    m_Width = m_Config->GetInt("INIT", "WIDTH", 520);
    m_Height = m_Config->GetInt("INIT", "HEIGHT", 390);
    Centre(screenWidth, screenHeight, m_Width, m_Height, m_X, m_Y);
    m_BackImage = ConfigText(*m_Config, "BITMAPS", "BACK_IMAGE", "");
}

plMain::~plMain()
{
    // The window's handlers capture this object, so the window goes while the other members still
    // exist. m_Dialog and m_Picture are plain pointers and must not be used afterwards.
    m_Window.reset();
}

std::string plMain::Text(const char* key) const
{
    if (key == nullptr)
        return std::string();
    // The keys name their texts as references do ("&APP_TITLE"); the files list them without the '&'.
    const qkUniString& text = m_Texts->GetText(key[0] == '&' ? key + 1 : key);
    return text.IsEmpty() ? std::string() : pfWideToUtf8(text.c_str());
}

bool plMain::CreateControls()
{
    m_Window = std::make_unique<pfDesktopFrame>();
    m_Window->SetText(Text("&APP_TITLE"));
    m_Window->Move(m_X, m_Y, m_Width, m_Height);
    m_Window->SetCloseHandler([this](pfDesktopFrame&) { Exit(); });

    // The picture is made and loaded before the dialog because its width gives the dialog's left
    // edge. A failed load is reported, but the window is still built.
    m_Picture = new pfDesktopPicture(m_Window.get(), 0);
    m_Picture->Move(0, 0, 0, 0);
    if (!m_Picture->LoadFile(Below(m_StartFolder, m_BackImage).c_str()))
    {
        // FormatErrorMessage takes no code, so the cause has to be in the last error beforehand; a
        // failure that set none is reported as a missing file.
        if (pfGetLastError() == 0)
            pfSetLastError(ENOENT);
        FormatErrorMessage();
    }

    // Without the picture the dialog stands at the window's left edge.
    m_Dialog = new pfDesktopPanel(m_Window.get(), IDD_IMPORT);
    m_Dialog->Move(m_Picture->GetPictureWidth(), 0, DialogX(313), DialogY(363));
    m_Dialog->SetKeyHandler([this](pfDesktopWindow&, const pfDesktopKey& key) {
        if (key.m_Kind != pfDesktopKeyKind::Down || key.m_Code != pfDK_ESCAPE)
            return false;
        Exit();
        return true;
    });
    // Positions and sizes are given in dialog units, and each is rounded down on its own: the
    // frame at 7, 7 with size 279 x 143 becomes 10, 11 with size 418 x 232 in pixels.
    auto place = [](pfDesktopWindow* control, int32_t x, int32_t y, int32_t width, int32_t height) {
        control->Move(DialogX(x), DialogY(y), DialogX(width), DialogY(height));
    };
    place(new pfDesktopGroupBox(m_Dialog, IDC_FRAME), 7, 7, 279, 143);
    place(new pfDesktopLabel(m_Dialog, IDC_CHOOSETEXT), 14, 34, 261, 22);
    place(new pfDesktopEditBox(m_Dialog, IDC_PATH), 14, 60, 231, 14);
    const struct
    {
        int32_t m_Id;
        int32_t m_X;
        int32_t m_Y;
        int32_t m_Width;
    } buttons[] = {
        {IDC_CHOOSEFILE, 249, 60, 26}, {IDC_IMPORT, 225, 87, 50}, {IDC_ABOUT, 21, 165, 50}, {IDC_EXIT, 225, 165, 50}};
    for (const auto& row : buttons)
    {
        auto* button = new pfDesktopPushButton(m_Dialog, row.m_Id);
        place(button, row.m_X, row.m_Y, row.m_Width, 14);
        // The identifier is captured by value: the handler outlives this function, while row
        // refers to a local table that ends with it.
        button->SetClickHandler([this, id = row.m_Id](pfDesktopPushButton&) {
            if (id == IDC_CHOOSEFILE)
                ChooseFile();
            else if (id == IDC_IMPORT)
                OnImport();
            else if (id == IDC_ABOUT)
                ShowAbout();
            else
                Exit();
        });
    }
    // The texts are set through FindChild, so the controls must exist by now; doing it before Show
    // keeps the window from appearing without them.
    SetDialogTexts();
    m_Window->Show(true);
    return true;
}

void plMain::SetDialogTexts()
{
    const struct
    {
        int32_t m_Id;
        const char* m_Key;
        const char* m_Default;
    } texts[] = {
        {IDC_FRAME, "&TEXT_FRAME", "Building Import"},
        {IDC_CHOOSETEXT, "&TEXT_CHOOSEIMPORTFILE", "Import building file :"},
        {IDC_CHOOSEFILE, "&TEXT_BUTCHOOSEFILE", "..."},
        {IDC_IMPORT, "&TEXT_BUTINSTALL", "Import"},
        {IDC_ABOUT, "&TEXT_BUTABOUT", "About"},
        {IDC_EXIT, "&TEXT_BUTEXIT", "Exit"},
    };
    // A control that is not found is skipped. The path field is not in the table, so this never
    // overwrites a chosen path.
    for (const auto& row : texts)
        if (pfDesktopWindow* control = m_Dialog->FindChild(row.m_Id))
        {
            // The dialog's own text stands until the localised one replaces it; a key without text leaves the
            // control empty, as the localisation says.
            control->SetText(row.m_Default);
            control->SetText(Text(row.m_Key));
        }
}

void plMain::ChooseFile()
{
    pfDesktopFileRequest request;
    request.m_Title = Text("&TEXT_CHOOSEBOXTITLE");
    request.m_Filters.push_back({"Building Import File (.pkb)", "*.pkb"});
    request.m_Folder = ".";
    request.m_FileName = "*.pkb";
    request.m_Owner = m_Window.get();
    std::vector<std::string> paths;
    // A cancelled dialog leaves the path field as it was. After a choice only the first path is
    // used, and the import still waits for OnImport.
    if (!pfDesktopFileDialog::Show(request, paths) || paths.empty())
        return;
    if (pfDesktopWindow* field = m_Dialog != nullptr ? m_Dialog->FindChild(IDC_PATH) : nullptr)
        field->SetText(paths.front());
}

void plMain::OnImport()
{
    pfDesktopWindow* field = m_Dialog != nullptr ? m_Dialog->FindChild(IDC_PATH) : nullptr;
    if (field == nullptr)
        return;
    std::string path = field->GetText();
    // The limit counts bytes of the UTF-8 text, and the check below then applies to the shortened
    // path.
    if (path.size() > s_MaxPathCharacters)
        path.resize(s_MaxPathCharacters);
    // A relative path is taken from the working folder, the program's folder at this moment.
    struct stat info;
    if (path.empty() || stat(pfDiskPath(path.c_str()).c_str(), &info) != 0)
        return;
    qkUniString widePath;
    widePath.Assign(pfUtf8ToWide(path.c_str()).c_str());
    qkUniString folder;
    qkGetFolderW(folder, widePath);
    // The working folder belongs to the whole process. It is the pack's folder only while Import
    // runs and is set back whatever the result, since the file dialog's "." and relative paths in
    // the field depend on it.
    qkChangeDirW(folder);
    const int32_t result = m_Importer.Import(widePath);
    qkChangeDir(m_StartFolder);
    ShowResult(result);
}

int32_t plMain::ShowResult(int32_t code)
{
    // A code without a row is shown as plResult_Failed, so the table must keep a row for that one:
    // the pointer is used below without another test.
    const ResultMessage* message = GetResultMessage(code);
    if (message == nullptr)
        message = GetResultMessage(plResult_Failed);
    std::string text = Text(message->m_TextKey);
    if (message->m_WithFile)
        text = "<" + pfWideToUtf8(m_CurrentFile.IsEmpty() ? u"" : m_CurrentFile.c_str()) + ">\n\n" + text;
    // m_OkCancel is tested before m_Error: code 2 gets the warning icon, code 3 the error icon and
    // code -1 the information icon.
    const pfMessageBoxIcon icon = message->m_OkCancel ? pfMessageBoxIcon::Warning
                                  : message->m_Error  ? pfMessageBoxIcon::Error
                                                      : pfMessageBoxIcon::Information;
    const pfMessageBoxAnswer answer =
        pfMessageBox(Text(message->m_CaptionKey).c_str(), text.c_str(),
                     message->m_OkCancel ? pfMessageBoxButtons::OkCancel : pfMessageBoxButtons::Ok, icon);
    // Every answer but Cancel counts as OK.
    return answer == pfMessageBoxAnswer::Cancel ? plAnswer_Cancel : plAnswer_Ok;
}

void plMain::ShowAbout()
{
    pfDesktopFrame about(m_Window.get(), IDD_ABOUT);
    about.SetText(Text("&TEXT_ABOUTBOXFILE"));
    // The box is placed relative to the main window's starting place: 20 units are 30 pixels
    // across and 32 down, so a window at 252, 189 puts it at 282, 221, with a size of 321 x 126.
    about.Move(m_X + DialogX(20), m_Y + DialogY(20), DialogX(214), DialogY(78));
    auto* ok = new pfDesktopPushButton(&about, IDC_ABOUTOK);
    ok->SetText("OK");
    ok->Move(DialogX(157), DialogY(7), DialogX(50), DialogY(14));
    auto* version = new pfDesktopLabel(&about, 0);
    version->SetText("Plot Loader Version 1.0");
    version->Move(DialogX(60), DialogY(29), DialogX(140), DialogY(10));
    auto* notice = new pfDesktopLabel(&about, 0);
    notice->SetText("Copyright (C) Quellbrook Games");
    notice->Move(DialogX(60), DialogY(49), DialogX(140), DialogY(10));
    // The handlers may hold this local by reference because the nested loop runs inside this
    // function. The flag tells a real close from a loop that returned for another reason, in which
    // case the loop is entered again.
    bool closed = false;
    ok->SetClickHandler([&closed](pfDesktopPushButton&) {
        closed = true;
        pfDesktopApp::EndNestedLoop(0);
    });
    about.SetCloseHandler([&closed](pfDesktopFrame&) {
        closed = true;
        pfDesktopApp::EndNestedLoop(0);
    });
    about.Show(true);
    // Headless the loop ends by itself once nothing is left to do: nobody is there to press OK.
    while (!closed && pfDesktopApp::RunNestedLoop() != pfDesktopApp::LoopNothingLeft &&
           !pfDesktopApp::IsQuitRequested())
    {
    }
    about.Show(false);
}

void plMain::Exit()
{
    // The close button, Escape, the Exit button and the headless run all arrive here; m_Done lets
    // only the first call act, and it is set before the window is touched.
    if (m_Done)
        return;
    m_Done = true;
    // The window is hidden, not destroyed, because this may be running inside a handler of one of
    // its own controls; the destructor releases it. It is null if CreateControls has not run.
    if (m_Window)
        m_Window->Show(false);
    pfDesktopApp::RequestQuit();
}
