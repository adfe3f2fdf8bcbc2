// plMain: the importer's main object: its settings and texts, its window and import dialog, the import and its
// messages.
#pragma once

#include "plImportHost.h"
#include "plImporter.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstdint>
#include <memory>
#include <string>

class lcDataHandlerL;
class pfDesktopEditBox;
class pfDesktopFrame;
class pfDesktopPanel;
class pfDesktopPicture;
class qkINI;

// One lives from the program's start to its end. It reads "Data/Config/Plotloader.ini" and the localisation
// file of the chosen language below the start folder (the program's folder, the working folder), places the
// window in the middle of the screen, and shows the background picture with the import dialog beside it.
// The Import button runs the engine on the pack the path field names and shows the result. Every target lies
// in the game's data folder, the start folder's "..\Data".
class plMain final : public plImportHost
{
public:
    // The identifiers of the dialogs and their controls.
    enum : int32_t
    {
        IDD_IMPORT = 103,
        IDD_ABOUT = 104,
        IDC_FRAME = 1002,
        IDC_CHOOSETEXT = 1001,
        IDC_PATH = 1005,
        IDC_CHOOSEFILE = 3,
        IDC_IMPORT = 4,
        IDC_ABOUT = 1003,
        IDC_EXIT = 1,
        IDC_ABOUTOK = 1004,
    };

    // What the message of one result code shows.
    struct ResultMessage
    {
        int32_t m_Code;
        const char* m_CaptionKey;
        const char* m_TextKey;
        bool m_OkCancel; // OK and Cancel with the warning icon; otherwise OK alone
        bool m_Error;    // the error icon; otherwise information (or warning with OK and Cancel)
        bool m_WithFile; // "<current file>\n\n" before the text
    };
    // The message of a code from -1 to 9; null for any other.
    static const ResultMessage* GetResultMessage(int32_t code);

    // Reads the settings and the texts; the screen's size places the window.
    plMain(const qkString& startFolder, int32_t screenWidth, int32_t screenHeight);
    ~plMain() override;
    plMain(const plMain&) = delete;
    plMain& operator=(const plMain&) = delete;

    // Makes the window with its picture and the import dialog, and shows it; false when it cannot be made.
    bool CreateControls();
    // The file chooser for packs; a chosen path goes into the path field.
    void ChooseFile();
    // Imports the pack the path field names (nothing when nothing is there) and shows the result.
    void OnImport();
    // The About box, modal; any button closes it.
    void ShowAbout();
    // Exit or Escape: the import dialog goes, which ends the program.
    void Exit();
    bool IsDone() const { return m_Done; }

    int32_t ShowResult(int32_t code) override;
    qkUniString& GetCurrentFile() override { return m_CurrentFile; }

    // The text of a key such as "&APP_TITLE", as UTF-8; empty when no file has it.
    std::string Text(const char* key) const;

    // The place of a window of that size in the middle of the screen.
    static void Centre(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height, int32_t& x,
                       int32_t& y);
    // Dialog units of the dialogs' 8-point font into pixels.
    static int32_t DialogX(int32_t units) { return units * 3 / 2; }
    static int32_t DialogY(int32_t units) { return units * 13 / 8; }

    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    const qkString& GetLanguage() const { return m_Language; }
    const qkString& GetLocalisationFile() const { return m_LocalisationFile; }
    const qkString& GetStartFolder() const { return m_StartFolder; }
    plImporter& GetImporter() { return m_Importer; }
    pfDesktopFrame* GetWindow() const { return m_Window.get(); }
    pfDesktopPanel* GetImportDialog() const { return m_Dialog; }
    pfDesktopPicture* GetPicture() const { return m_Picture; }

private:
    void SetDialogTexts();

    qkString m_StartFolder;
    std::unique_ptr<lcDataHandlerL> m_Texts;
    std::unique_ptr<qkINI> m_Config;
    plImporter m_Importer;
    qkUniString m_CurrentFile;
    qkString m_Language;
    qkString m_LocalisationFile;
    qkString m_BackImage;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 520;
    int32_t m_Height = 390;
    std::unique_ptr<pfDesktopFrame> m_Window;
    pfDesktopPanel* m_Dialog = nullptr;
    pfDesktopPicture* m_Picture = nullptr;
    bool m_Done = false;
};
