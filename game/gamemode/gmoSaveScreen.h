// gmoSaveScreen: the save and load screen of the game, and the load and deferred save of a situation file.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"

#include <cstdint>

class qgImageClass;
class qgTextureDx;

// The one save and load screen ("SAUVEGARDE_ECRAN"): it lists the saves of the current profile's save folder,
// newest first, with their dates, shows a save's snapshot, builds the file name of a typed name, asks before
// overwriting or deleting, loads the pending situation and runs the deferred save. Other screens load a
// situation by setting the pending path and calling StartLoadOrSave(true). The situation files themselves are
// written whole or not at all and a failed load resets the world (fvSaveSituationFile, fvLoadSituationFile).
// While it lives it answers the simulation's questions: whether the screen is up (no medal is checked then, and
// the difficulty record's suspend flag) and whether a save is being written (the placement queries wait).
class gmoSaveScreen
{
public:
    // The frames a requested save waits, so that the screen has left the picture the save stores.
    static constexpr int32_t SAVE_DELAY_FRAMES = 15;
    // A snapshot is read only from an entry or file of at most 4 MiB and decoded only up to 1024 x 1024.
    static constexpr uint32_t MAX_SNAPSHOT_BYTES = 4u * 1024u * 1024u;
    static constexpr uint32_t MAX_SNAPSHOT_SIDE = 1024;
    // The game states this screen returns to: in game, and the map and sandbox screens a load starts from.
    static constexpr int32_t STATE_IN_GAME = 13;
    static constexpr int32_t STATE_MAIN_SCREEN = 4;
    static constexpr int32_t STATE_REGIONS = 16;
    static constexpr int32_t STATE_SANDBOX = 23;

    enum class Mode
    {
        LOAD,
        SAVE
    };
    enum class Question
    {
        NONE,
        OVERWRITE,
        DELETE
    };
    // A line of the save list: the decoded title shown, the date " yyyy/mm/dd hh:mm" and the file title.
    struct Line
    {
        qkUniString m_Name;
        qkString m_Date;
        qkString m_Title;
        int64_t m_LastWrite = 0;
    };

    gmoSaveScreen();
    ~gmoSaveScreen();
    gmoSaveScreen(const gmoSaveScreen&) = delete;
    gmoSaveScreen& operator=(const gmoSaveScreen&) = delete;

    // The one screen, or null.
    static gmoSaveScreen* Get() { return s_Instance; }

    // Finds the screen's widgets in the loaded overlay and binds their callbacks: the list and its selection
    // marker, the name box and its filter, the four buttons, the two questions and the preview's picture. The
    // screen works as a model without them (every widget step skips a missing widget).
    void BindWidgets();

    // The save name builder: the folder, the map prefix taken from the title of the situation being played
    // (none with the edit-map flag), then the encoded typed name and ".vhs".
    static void BuildSaveFileName(qkUniString& out, const qkUniString& folder, const qkString& situationTitle,
                                  const qkUniString& typed, bool editMap);
    // The list date of a last-write time (seconds since 1970, UTC) in the local zone: " %d/%02d/%02d %02d:%02d".
    static qkString FormatSaveDate(int64_t lastWrite);
    // True when a file exists at the path. Its snapshot (the archive's first "bmp" entry, else the picture
    // beside the save) goes into the holder when it is within the size limits; else the holder stays empty.
    static bool LoadSnapshot(const qkUniString& path, qgImageClass& holder);

    // The current save folder: the player manager's, or "..//SAVE//" without one.
    qkUniString GetSaveFolder() const;
    // The title of the world's situation name (the map or save being played), empty without a world.
    static qkString GetSituationTitle();

    // "MENUINGAME_CHARGER_JEU" and "MENUINGAME_SAUVEGARDER": the screen opened in load or save mode. In save
    // mode the typed name starts as the decoded title of the situation being played.
    void OpenLoadScreen();
    void OpenSaveScreen();
    // Rebuilds the list from the folder's "*.vhs" files, newest first; equal times in the order of the titles.
    void FillSaveList(const qkUniString& folder);
    // The list's line pressed: its save selected and its name typed; a line outside the list selects nothing.
    void OnSaveListPress(int32_t line);
    // The save shown under that name (ignoring case) becomes the pending path and its snapshot the preview.
    void SelectSave(const qkUniString& name);
    // "SAUVEGARDE_VALID" and Enter: loads the selected save, or asks before overwriting, or requests the save.
    // False when it stopped (nothing selected, or the question asked).
    bool Validate();
    // "SAUVEGARDE_EDIT": Validate, then the edit-map flag set (the deferred save reads it).
    bool ValidateEdit();
    // A character typed into the name: one a file name refuses (above 31) is taken out again. The first one
    // typed over a proposed name replaces it.
    void TypeCharacter(char16_t c);
    // Whether the name box holds a name the screen proposed (the title of the situation being played, or the
    // name of the list line pressed) that no key has touched yet: the first character typed replaces it whole,
    // the first other key (Backspace, a cursor key) keeps it for editing.
    bool IsNameProposed() const { return m_NameProposed; }
    void SetNameProposed(bool on) { m_NameProposed = on; }
    // The typed name is the name box's text when the overlay has the box.
    void SetTypedName(const qkUniString& name);
    const qkUniString& GetTypedName() const;
    // The questions' answers: yes overwrites (starts the save) or deletes the pending save; no forgets the save
    // to replace.
    void Answer(bool yes);
    // "SAUVEGARDE_DELETE": asks when a save is pending.
    void AskDelete();
    // "SAUVEGARDE_EXIT": the screen closed, the pending path forgotten.
    void Exit();
    // Loads the pending path (load mode or forced) or requests the deferred save. A load leaves the game first
    // for the region screen (the sandbox screen in sandbox mode) and silences the game's sounds.
    void StartLoadOrSave(bool forceLoad);
    // Loads the pending situation into the current world and goes to the game; a failed load shows
    // "LOAD_FAILED" and goes back to the screen that asked (the main screen when the game itself asked, its
    // city being gone with the world's reset). False when nothing was loaded.
    bool LoadPendingSituation();
    // Writes the situation under the typed name; an older save of the same shown name is deleted only after
    // the new one is whole. A failure shows "SAVE_FAILED". False when nothing was written.
    bool SaveNow();
    // Game command 9: saves at once under the name, deleting no other save.
    bool SaveUnder(const qkUniString& name);
    // A network game's load is synchronised on every machine: the loading screen goes and the game starts at
    // speed 1.
    void FinishNetworkLoad();
    // The frame's step in the game states 13 and 11: the save countdown, and the save when it runs out.
    void ProcessCountdown(int32_t gameState);

    void SetPendingPath(const qkUniString& path) { m_Pending = path; }
    const qkUniString& GetPendingPath() const { return m_Pending; }
    bool IsEditMap() const { return m_EditMap; }
    void SetEditMap(bool on) { m_EditMap = on; }
    Mode GetMode() const { return m_Mode; }
    bool IsOpen() const { return m_Open; }
    // True while SaveNow writes the situation.
    bool IsSaving() const { return m_Saving; }
    Question GetQuestion() const { return m_Question; }
    const qkString& GetReplacedTitle() const { return m_Replace; }
    int32_t GetSaveCountdown() const { return m_Countdown; }
    // The key of the last failure text shown ("LOAD_FAILED", "SAVE_FAILED"), empty after a success.
    const qkString& GetMessage() const { return m_Message; }
    const qkVector<Line>& GetLines() const { return m_Lines; }
    int32_t GetSelectedLine() const { return m_Selected; }
    const qgImageClass& GetPreview() const { return *m_Preview; }

    // Enter in the name box: Validate, unless the screen itself is ending the box's editing or asks a question.
    void ValidateFromEnter();
    // Draws the preview picture (made into a texture at its first draw) over the rectangle at the depth; nothing
    // without a picture or a device.
    void DrawPreview(float x, float y, float width, float height, float depth);
    // The edit-map button ("SAUVEGARDE_EDIT") shows only in the world editor program, which sets the flag at its
    // start.
    static bool IsEditMapButtonShown();

    // The script module, which this library cannot reach, fills these at its start: its timed calls stopped,
    // and whether it holds an objective text (its first).
    static inline void (*s_StopTimedCalls)() = nullptr;
    static inline bool (*s_HasObjectiveText)() = nullptr;

private:
    // The widget steps of the operations: the screen shown in its mode, the list written, the marker placed,
    // the questions shown, the name box reset (its editing ended, its focus taken, hidden), the screen closed
    // after a load or a save request.
    void ShowScreenWidgets();
    void FillListWidget();
    void ShowQuestionWidgets();
    void ResetEditBox();
    void CloseScreenWidgets();
    void AfterLoadWidgets();
    // The in-game screen's loading screen shown over the load, and taken down after it, loaded or not.
    void ShowLoadingWidgets();
    void EndLoadingWidgets();
    void AfterSaveWidgets();
    void CloseAfterRequestWidgets();
    void AfterNetworkLoadWidgets();
    // The region and sandbox screens' buttons, which their load buttons disabled, usable again.
    static void EnableMapScreenButtons();
    // After a load: the objectives box emptied, then given the current campaign mission's title and story when
    // the scripts hold an objective.
    void FillObjectivesWidgets();
    // Before a load: every channel ramped back to full volume over a second, the game's sounds stopped and its
    // 3-D sound sources released; no timed script call survives into the loaded game.
    static void SilenceGameSounds();
    static void StopTimedScriptCalls();
    // One frame of the loading screen drawn by the world.
    static void DrawLoadingFrame();
    // The campaign board's mission picture released from the texture manager.
    static void ReleaseBoardPicture();
    // The preview picture emptied; its texture goes with it.
    void ClearPreview();
    void ReleasePreviewTexture();
    void ListFolder(const qkUniString& folder, qkVector<Line>& lines) const;
    void ShowMessage(const char* key);

    qkVector<Line> m_Lines;
    qkUniString m_Pending;
    mutable qkUniString m_Typed;
    qkString m_Replace;
    qkString m_Message;
    qgImageClass* m_Preview = nullptr;
    qgTextureDx* m_PreviewTexture = nullptr;
    Mode m_Mode = Mode::LOAD;
    Question m_Question = Question::NONE;
    int32_t m_Selected = -1;
    int32_t m_Countdown = -1;
    int32_t m_CallerState = -1;
    bool m_EditMap = false;
    bool m_Open = false;
    bool m_Saving = false;
    bool m_NameProposed = false;
    // True while the screen itself ends the name box's editing: its Enter validates nothing then.
    bool m_ResettingEdit = false;
    static inline gmoSaveScreen* s_Instance = nullptr;
};
