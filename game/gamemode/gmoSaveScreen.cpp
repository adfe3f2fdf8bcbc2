// gmoSaveScreen: the save and load screen of the game, and the load and deferred save of a situation file.
#include "gmoSaveScreen.h"

#include "appGameCommandsHooks.h"
#include "appGameCommandsManager.h"
#include "fvSituationFile.h"
#include "fvWorldInstance.h"
#include "gmoGameSpeed.h"
#include "gmoGameState.h"
#include "gmoLoadingPicture.h"
#include "gmoStartScenarioScreenModule.h"
#include "ovwLightmessageModule.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "pfFind.h"
#include "qgImageClass.h"
#include "qkFileZipDir.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"
#include "simScoringHooks.h"
#include "simTerritoryHooks.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"
#include "wdSoundHooks.h"
#include "wdWorkFolder.h"
#include "wdWorldInstanceBase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// Lowers through unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7F can be.
std::string SaveLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The text is copied into a std::string before the temporary behind c_str() is destroyed, so
// callers may keep the result.
std::string SaveNarrow(const qkUniString& text)
{
    return qkToNarrow(text).c_str();
}

// Compares two shown names ignoring case for ASCII letters only. "Lake" equals "LAKE", while a
// letter from 0x80 up must match exactly, so É and é make two different names. OnSaveListPress,
// through SelectSave, and Validate both decide by this rule which file a name stands for.
bool SameSaveName(const qkUniString& a, const qkUniString& b)
{
    if (a.GetLength() != b.GetLength())
        return false;
    for (uint32_t i = 0; i < a.GetLength(); ++i)
    {
        char16_t x = a[i], y = b[i];
        if (x < 0x80)
            x = static_cast<char16_t>(std::tolower(x));
        if (y < 0x80)
            y = static_cast<char16_t>(std::tolower(y));
        if (x != y)
            return false;
    }
    return true;
}

// Strips the folder and the last extension: "..//SAVE//a.b.vhs" gives "a.b". Both slash directions
// count as separators, and a name without a dot comes back whole.
std::string SaveTitleOf(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// An empty path or a folder of that name counts as no file.
bool SaveFileExists(const std::string& path)
{
    pfFileInfo info;
    return !path.empty() && pfGetFileInfo(path.c_str(), &info) && !info.m_IsFolder;
}

// The width and height a picture file's header claims; false when the bytes are no picture this reader
// knows. Only Windows bitmaps carry the snapshot.
bool SnapshotBitmapSize(const uint8_t* data, uint32_t size, int64_t& width, int64_t& height)
{
    // The height field ends at byte 25, so 26 bytes are the least that can be read below without
    // running past the buffer.
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return false;
    // Assembles a little-endian 32-bit value byte by byte, which works at any alignment and keeps
    // the sign of the field.
    auto word = [data](uint32_t at) {
        return static_cast<int32_t>(uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                                    uint32_t(data[at + 3]) << 24);
    };
    width = word(18);
    height = word(22);
    // A bitmap stored top row first has a negative height. The 64-bit type lets even the lowest
    // 32-bit value be negated without overflow.
    if (height < 0)
        height = -height;
    return true;
}

// Decodes the picture's bytes into the holder when the picture is within the limits; else the holder is left
// empty.
void DecodeSnapshotPicture(qkStreamBin& stream, qgImageClass& holder)
{
    int64_t width = 0, height = 0;
    // The claimed size is checked before the decoder runs, so a small file claiming huge
    // dimensions is turned away before any decoding.
    if (!SnapshotBitmapSize(stream.GetBuffer(), stream.GetLength(), width, height) || width <= 0 || height <= 0 ||
        width > gmoSaveScreen::MAX_SNAPSHOT_SIDE || height > gmoSaveScreen::MAX_SNAPSHOT_SIDE)
    {
        qkREPORT(wdMSG_WARNING, "[gmoSaveScreen] the snapshot is not a picture of at most %u x %u pixels",
                 gmoSaveScreen::MAX_SNAPSHOT_SIDE, gmoSaveScreen::MAX_SNAPSHOT_SIDE);
        return;
    }
    // Decoding starts at the first byte, wherever filling the stream left its position.
    stream.Seek(0, SEEK_SET);
    if (!holder.LoadFromStream(stream, "game_snap.bmp"))
        holder.Clear();
}

// The screen's shown byte: the scoring checks no medal and the difficulty record writes its suspend flag while
// the screen is up.
bool SaveScreenShown()
{
    gmoSaveScreen* screen = gmoSaveScreen::Get();
    return screen != nullptr && screen->IsOpen();
}

// The save flag: raised while a situation is being written, when the placement queries wait.
bool SaveFlagRaised()
{
    gmoSaveScreen* screen = gmoSaveScreen::Get();
    return screen != nullptr && screen->IsSaving();
}

// Game command 9 on every machine: the situation saved under the command's name, already checked to be a plain
// name; no other save is deleted.
bool SaveFromCommand(const char* name)
{
    gmoSaveScreen* screen = gmoSaveScreen::Get();
    if (screen == nullptr || name == nullptr)
        return false;
    return screen->SaveUnder(qkToWideString(qkString(name)));
}

} // namespace

// Hooks the screen into the scoring, rule, territory, command and program code. The hooked
// functions take no object and find the screen through s_Instance, so the screen created last is
// the one they answer for.
gmoSaveScreen::gmoSaveScreen() : m_Preview(new qgImageClass())
{
    s_Instance = this;
    simGetScoringHooks().m_IsSaveScreenShown = SaveScreenShown;
    simGetRuleHooks().m_GetSuspendFlag = SaveScreenShown;
    simGetTerritoryHooks().m_IsSaveFlagRaised = SaveFlagRaised;
    appGetGameCommandsHooks().m_SaveSituation = SaveFromCommand;
    wdGetProgramHooks().m_IsEditMap = [] { return s_Instance != nullptr && s_Instance->IsEditMap(); };
}

// The hooks are cleared only while this object is still the current instance. If a later screen
// has taken over, its hooks and s_Instance stay in place.
gmoSaveScreen::~gmoSaveScreen()
{
    ReleasePreviewTexture();
    delete m_Preview;
    if (s_Instance == this)
    {
        simGetScoringHooks().m_IsSaveScreenShown = nullptr;
        simGetRuleHooks().m_GetSuspendFlag = nullptr;
        simGetTerritoryHooks().m_IsSaveFlagRaised = nullptr;
        appGetGameCommandsHooks().m_SaveSituation = nullptr;
        wdGetProgramHooks().m_IsEditMap = nullptr;
        s_Instance = nullptr;
    }
}

// Builds folder + prefix + encoded typed name + ".vhs", where the prefix carries over the part of
// the current situation's file title that stands before its shown name. With the title "AB_Lake",
// a decoded name "Lake" and a typed name "Hill", the match is at 3, the prefix is "AB" and the
// encoded "Hill" follows it. An edited map gets no prefix. The folder must already end in a
// separator, since none is added.
void gmoSaveScreen::BuildSaveFileName(qkUniString& out, const qkUniString& folder, const qkString& situationTitle,
                                      const qkUniString& typed, bool editMap)
{
    const std::string title = situationTitle.c_str();
    const std::string shown = SaveNarrow(qkDecodeSaveFileName(situationTitle));
    std::string prefix;
    if (!editMap && !shown.empty())
    {
        // The last match is taken, ignoring case, since the same text may also occur earlier in
        // the title. The character just before the match is left out of the prefix. A match at 1
        // would leave nothing in front, so there the shown name itself becomes the prefix: "_Lake"
        // gives "_Lake".
        const size_t found = SaveLower(title).rfind(SaveLower(shown));
        // A name found at the very start or not at all gives no prefix.
        if (found == 1)
            prefix = "_" + shown;
        else if (found != std::string::npos && found > 1)
            prefix = title.substr(0, found - 1);
    }
    // The prefix comes from a file title, but the situation name may be anything: it keeps only characters a
    // file name allows, below 0x7F.
    for (char& c : prefix)
        if (static_cast<unsigned char>(c) >= 0x7F || !qkIsFileNameChar(static_cast<unsigned char>(c)))
            c = '_';
    const std::string name = SaveNarrow(folder) + prefix + qkEncodeSaveFileName(typed).c_str() + ".vhs";
    out = qkToWideString(qkString(name.c_str()));
}

// Formats the last write in local time with a leading space, the month and day padded to two
// digits. A time that cannot be converted gives an empty text.
qkString gmoSaveScreen::FormatSaveDate(int64_t lastWrite)
{
    const std::time_t time = static_cast<std::time_t>(lastWrite);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return qkString();
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 2 prints as 03.
    std::snprintf(text, sizeof text, " %d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return qkString(text);
}

// Fills the holder from the first .bmp entry in the save's archive, or from a .bmp beside the save
// when the archive has none or cannot be opened. True means only that the save file exists; the
// holder may still be empty, so a caller that needs a picture has to look at the holder.
bool gmoSaveScreen::LoadSnapshot(const qkUniString& path, qgImageClass& holder)
{
    holder.Clear();
    const std::string narrow = SaveNarrow(path);
    if (!SaveFileExists(narrow))
        return false;
    bool found = false;
    {
        qkFileZipDir archive;
        if (archive.OpenZip(narrow.c_str(), "rb"))
        {
            qkZipEntryInfo info;
            qkString name;
            for (bool more = archive.GoToFirstFile(); more && !found; more = archive.GoToNextFile())
            {
                if (!archive.GetCurrentFileInfo(info, name))
                    break;
                const std::string entry = name.c_str();
                const size_t dot = entry.rfind('.');
                if (dot == std::string::npos || SaveLower(entry.substr(dot + 1)) != "bmp")
                    continue;
                // Set before the picture is read, so the first .bmp entry ends the search even
                // when it is too large or fails to decode. The picture beside the save is then not
                // tried either.
                found = true;
                qkStreamBin picture;
                // The size the archive states is checked before extraction, so an oversized entry
                // is never unpacked into memory.
                if (info.m_UncompressedSize > MAX_SNAPSHOT_BYTES)
                    qkREPORT(wdMSG_WARNING, "[gmoSaveScreen] the snapshot of %s is larger than %u bytes",
                             pfDisplayPath(narrow.c_str()).c_str(), MAX_SNAPSHOT_BYTES);
                else if (archive.ExtractCurrentFile(picture, true))
                    DecodeSnapshotPicture(picture, holder);
            }
            archive.Close();
        }
    }
    // The last three characters are swapped for "bmp", which relies on a three-letter extension:
    // "x.vhs" becomes "x.bmp".
    if (!found && narrow.size() >= 3)
    {
        // The picture stored beside the save.
        const std::string beside = narrow.substr(0, narrow.size() - 3) + "bmp";
        pfFileInfo info;
        if (pfGetFileInfo(beside.c_str(), &info) && !info.m_IsFolder)
        {
            qkStreamBin picture;
            if (info.m_Size > MAX_SNAPSHOT_BYTES)
                qkREPORT(wdMSG_WARNING, "[gmoSaveScreen] the picture %s is larger than %u bytes",
                         pfDisplayPath(beside.c_str()).c_str(), MAX_SNAPSHOT_BYTES);
            else if (picture.Open(beside.c_str()))
                DecodeSnapshotPicture(picture, holder);
        }
    }
    return true;
}

// The default folder stands when there is no player manager. The callers append file names
// directly, so the result has to end in a separator.
qkUniString gmoSaveScreen::GetSaveFolder() const
{
    qkString folder("..//SAVE//");
    if (simPlayerManager* players = simPlayerManager::Get())
        players->GetSaveFolder(folder);
    return qkToWideString(folder);
}

// The title is the situation's file name without folder and extension, still encoded. It is empty
// when no world is current or the world is of another kind, as the cast then gives null.
qkString gmoSaveScreen::GetSituationTitle()
{
    fvWorldInstance* world = dynamic_cast<fvWorldInstance*>(wdWorldInstanceBase::GetCurrent());
    if (world == nullptr)
        return qkString();
    return qkString(SaveTitleOf(SaveNarrow(world->GetSituationName())).c_str());
}

// Rebuilds the lines from the .vhs files in the folder. m_Title keeps the name as it is on disk
// and is what paths are built from, while m_Name is its decoded form, used for display and
// comparison. A file whose information cannot be read is skipped.
void gmoSaveScreen::ListFolder(const qkUniString& folder, qkVector<Line>& lines) const
{
    lines.clear();
    const std::string base = SaveNarrow(folder);
    pfFind find;
    for (bool more = find.First((base + "*.vhs").c_str()); more; more = find.Next())
    {
        if (find.IsFolder() || find.GetName() == "." || find.GetName() == "..")
            continue;
        pfFileInfo info;
        if (!pfGetFileInfo((base + find.GetName()).c_str(), &info))
            continue;
        Line line;
        line.m_Title = qkString(SaveTitleOf(find.GetName()).c_str());
        line.m_Name = qkDecodeSaveFileName(line.m_Title);
        line.m_LastWrite = info.m_LastWrite;
        line.m_Date = FormatSaveDate(info.m_LastWrite);
        lines.push_back(line);
    }
    find.Close();
    // Newest first, with equal times ordered by title so that the list does not depend on the
    // order in which the disk returns the files.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.m_LastWrite != b.m_LastWrite)
            return a.m_LastWrite > b.m_LastWrite;
        return std::string(a.m_Title.c_str()) < std::string(b.m_Title.c_str());
    });
}

// The key is also kept in m_Message until the next successful load or save empties it, so a
// failure stays readable after its on-screen message has gone.
void gmoSaveScreen::ShowMessage(const char* key)
{
    m_Message.Assign(key);
    qkREPORT(wdMSG_WARNING, "[gmoSaveScreen] %s", key);
    if (ovwLightmessageModule* messages = ovwLightmessageModule::Get())
        messages->AddMessageByKey(m_Message, qkString(), 4000, 8000);
}

void gmoSaveScreen::OpenLoadScreen()
{
    // Read before the mode and open flag are overwritten below. The newest save is selected by
    // itself only if the screen was already open or last used for loading.
    const bool wasLoad = m_Open || m_Mode == Mode::LOAD;
    m_Mode = Mode::LOAD;
    m_Open = true;
    m_Question = Question::NONE;
    m_CallerState = g_GameState;
    FillSaveList(GetSaveFolder());
    m_NameProposed = false;
    if (wasLoad && !m_Lines.empty())
        OnSaveListPress(0);
    ShowScreenWidgets();
}

// Proposes the current situation's decoded name. Without a situation title the name typed earlier
// is offered again. In both cases the name counts as proposed, so the first printable character
// replaces it.
void gmoSaveScreen::OpenSaveScreen()
{
    m_Mode = Mode::SAVE;
    m_Open = true;
    m_Question = Question::NONE;
    m_CallerState = g_GameState;
    FillSaveList(GetSaveFolder());
    const qkString title = GetSituationTitle();
    if (!title.IsEmpty())
        m_Typed = qkDecodeSaveFileName(title);
    ShowScreenWidgets();
    SetTypedName(m_Typed);
    m_NameProposed = true;
}

// Refilling drops the selection and both pictures, because an index into the old lines may mean
// another save in the new ones.
void gmoSaveScreen::FillSaveList(const qkUniString& folder)
{
    ListFolder(folder, m_Lines);
    m_Selected = -1;
    ClearPreview();
    ReleaseBoardPicture();
    FillListWidget();
}

// An index outside the list only clears the selection, after which Validate refuses to load. A
// valid press loads the preview, sets the pending path and puts the name in the edit box as a
// proposal, so in save mode it picks the save to overwrite.
void gmoSaveScreen::OnSaveListPress(int32_t line)
{
    if (line < 0 || uint32_t(line) >= m_Lines.size())
    {
        m_Selected = -1;
        return;
    }
    m_Selected = line;
    const qkUniString name = m_Lines[uint32_t(line)].m_Name;
    if (!name.IsEmpty())
    {
        SelectSave(name);
        SetTypedName(name);
        m_NameProposed = true;
    }
}

// Looks the name up in a fresh listing, so a save that has since disappeared leaves the pending
// path empty. The listing is newest first, so among files sharing a shown name the newest is
// taken.
void gmoSaveScreen::SelectSave(const qkUniString& name)
{
    const qkUniString folder = GetSaveFolder();
    qkVector<Line> saves;
    ListFolder(folder, saves);
    for (const Line& save : saves)
    {
        if (!SameSaveName(save.m_Name, name))
            continue;
        // The path is built from the title on disk, not the shown name, since decoding may have
        // changed the text.
        m_Pending = qkToWideString(qkString((SaveNarrow(folder) + save.m_Title.c_str() + ".vhs").c_str()));
        ClearPreview();
        LoadSnapshot(m_Pending, *m_Preview);
        return;
    }
    m_Pending = qkUniString();
    ClearPreview();
}

// True means a load or save was started; false means nothing is selected to load or the overwrite
// question is now open. In that second case Answer(true) continues with the same request.
bool gmoSaveScreen::Validate()
{
    GetTypedName();
    if (m_Mode == Mode::LOAD)
    {
        if (m_Selected < 0)
            return false;
        m_EditMap = false;
        StartLoadOrSave(false);
        return true;
    }
    if (!m_Typed.IsEmpty())
    {
        qkUniString path;
        BuildSaveFileName(path, GetSaveFolder(), GetSituationTitle(), m_Typed, m_EditMap);
        m_Pending = path;
        // Cleared first so that a match left from an earlier attempt cannot cause a deletion after
        // this save.
        m_Replace = qkString();
        qkVector<Line> saves;
        ListFolder(GetSaveFolder(), saves);
        for (const Line& save : saves)
            if (SameSaveName(save.m_Name, m_Typed))
            {
                m_Replace = save.m_Title;
                break;
            }
        // Two cases need the question: the exact target file exists, or another file has the same
        // shown name. Typing "lake" while "AB_Lake" decodes to "Lake" is the second case: the
        // target may be a new file, yet m_Replace holds "AB_Lake", which SaveNow removes
        // afterwards.
        if (SaveFileExists(SaveNarrow(path)) || !m_Replace.IsEmpty())
        {
            m_Question = Question::OVERWRITE;
            ShowQuestionWidgets();
            return false;
        }
    }
    StartLoadOrSave(false);
    return true;
}

// The flag is raised after Validate because the load path there clears it; raised earlier, it
// would be lost.
bool gmoSaveScreen::ValidateEdit()
{
    const bool started = Validate();
    m_EditMap = true;
    return started;
}

// Printable characters that a file name may not contain are dropped without touching the proposal.
// Control characters, up to 31, are passed on with the text to SetTypedName.
void gmoSaveScreen::TypeCharacter(char16_t c)
{
    if (c > 31 && !qkIsFileNameChar(c))
        return;
    // While the name is only proposed, a printable character starts a new text: "Lake" followed by
    // "a" gives "a", then "b" gives "ab". A control character keeps the proposed text and makes it
    // the player's own.
    std::u16string text = m_NameProposed && c > 31 ? std::u16string() : std::u16string(GetTypedName().c_str());
    m_NameProposed = false;
    text += c;
    SetTypedName(qkUniString(text.c_str()));
}

// The question is copied and cleared before acting, so the widgets close first and the started
// request runs with no question open.
void gmoSaveScreen::Answer(bool yes)
{
    const Question question = m_Question;
    m_Question = Question::NONE;
    ShowQuestionWidgets();
    if (!yes)
    {
        // After a refusal the older save must not stay marked, or a later save could delete it.
        m_Replace = qkString();
        return;
    }
    if (question == Question::OVERWRITE && !m_Pending.IsEmpty())
        StartLoadOrSave(false);
    else if (question == Question::DELETE && !m_Pending.IsEmpty())
    {
        const std::string path = SaveNarrow(m_Pending);
        // The read-only mark is lifted first, as it can prevent the deletion.
        pfSetReadOnly(path.c_str(), false);
        if (!pfDeleteFile(path.c_str()))
            qkREPORT(wdMSG_WARNING, "[gmoSaveScreen] the save %s could not be deleted",
                     pfDisplayPath(path.c_str()).c_str());
        m_Pending = qkUniString();
        FillSaveList(GetSaveFolder());
    }
}

// The question opens only when a path is pending, and it concerns that path, not the text in the
// edit box.
void gmoSaveScreen::AskDelete()
{
    if (!m_Pending.IsEmpty())
        m_Question = Question::DELETE;
    ShowQuestionWidgets();
}

// A caller state of -1 means none is kept, so a later load takes the game state current at that
// time.
void gmoSaveScreen::Exit()
{
    m_Open = false;
    m_CallerState = -1;
    m_Question = Question::NONE;
    m_Pending = qkUniString();
    ClearPreview();
    ReleaseBoardPicture();
    ShowQuestionWidgets();
    CloseScreenWidgets();
}

// Common end of a confirmed request, with three outcomes: a load runs at once, a network save goes
// out as a game command, and a local save is only scheduled. forceLoad loads the pending path
// whatever the screen's mode. The caller state has to be taken before SetGameState below, or a
// failed load would return to the outside screen instead of the one that asked.
void gmoSaveScreen::StartLoadOrSave(bool forceLoad)
{
    const std::string folder = SaveNarrow(GetSaveFolder());
    pfFileInfo info;
    if (!pfGetFileInfo(folder.c_str(), &info))
        pfCreateFolder(folder.c_str());
    if (m_Mode == Mode::LOAD || forceLoad)
    {
        // Another screen's request comes from that screen; the load screen's caller was kept at its opening.
        if (forceLoad || m_CallerState < 0)
            m_CallerState = g_GameState;
        EnableMapScreenButtons();
        // The load runs outside the game, on the screen a player leaving the game would see; a state already
        // up is not shown a second time.
        const simPlayerManager* players = simPlayerManager::Get();
        const int32_t outside = players != nullptr && players->m_Sandbox ? STATE_SANDBOX : STATE_REGIONS;
        if (g_GameState != outside)
            SetGameState(outside);
        SilenceGameSounds();
        LoadPendingSituation();
    }
    else if (gmoIsNetworkGame() && appGameCommandsManager::Get() != nullptr)
    {
        // Every machine saves under the same plain name when the command runs.
        appGameCommandsManager::Get()->SaveSituation(qkString("TESTNETWORK"));
        m_CallerState = -1;
    }
    else
    {
        // Only the countdown starts here. ProcessCountdown writes the file later, after the screen
        // has been closed by the steps below.
        m_Countdown = SAVE_DELAY_FRAMES;
        m_CallerState = -1;
    }
    // Lowered after the load above has returned, so for a load from this screen the shown flag the
    // hooks report is not lowered here while the file is read.
    m_Open = false;
    ClearPreview();
    CloseAfterRequestWidgets();
    ResetEditBox();
    gmoSetSpeed(1, true);
    gmoLoadingPicture::Free();
    DrawLoadingFrame();
}

// Loads m_Pending into the current world and enters the game, or returns to the asking screen with
// a message. The pending path is used up either way, so a retry needs a new selection.
bool gmoSaveScreen::LoadPendingSituation()
{
    if (m_Pending.IsEmpty())
        return false;
    wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent();
    const std::string path = SaveNarrow(m_Pending);
    // Taken into a local and reset at once, so the next request cannot inherit this caller.
    // Without a kept caller the current state serves.
    const int32_t caller = m_CallerState >= 0 ? m_CallerState : g_GameState;
    m_CallerState = -1;
    if (fvWorldInstance* instance = dynamic_cast<fvWorldInstance*>(world))
        instance->SetSituationName(m_Pending);
    StopTimedScriptCalls();
    ShowLoadingWidgets();
    const bool loaded = world != nullptr && fvLoadSituationFile(*world, path.c_str());
    m_Pending = qkUniString();
    EndLoadingWidgets();
    if (!loaded)
    {
        // Back to the screen that asked, never into a game without a situation.
        if (fvWorldInstance* instance = dynamic_cast<fvWorldInstance*>(world))
            instance->SetSituationName(qkUniString());
        ShowMessage("LOAD_FAILED");
        // A load asked from the game itself has lost its city with the reset: the main screen takes over.
        SetGameState(caller == STATE_IN_GAME ? STATE_MAIN_SCREEN : caller);
        return false;
    }
    m_Message = qkString();
    SetGameState(STATE_IN_GAME);
    AfterLoadWidgets();
    FillObjectivesWidgets();
    return true;
}

// Writes the situation under the typed name, without asking; the overwrite question belongs to
// Validate. An empty name or a failed write gives false, and only the failed write shows a
// message.
bool gmoSaveScreen::SaveNow()
{
    if (GetTypedName().IsEmpty())
        return false;
    wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent();
    const qkUniString folder = GetSaveFolder();
    qkUniString path;
    // Built before the situation is renamed below, because GetSituationTitle reads that name to
    // find the prefix.
    BuildSaveFileName(path, folder, GetSituationTitle(), m_Typed, m_EditMap);
    const std::string target = SaveNarrow(path);
    qkREPORT(wdMSG_INFO, "Saving situation...");
    fvWorldInstance* instance = dynamic_cast<fvWorldInstance*>(world);
    const qkUniString previous = instance != nullptr ? instance->GetSituationName() : qkUniString();
    // The world carries the new name while it is written. A failure puts the previous name back;
    // after a success the new one stays and supplies the prefix of the next save.
    if (instance != nullptr)
        instance->SetSituationName(path);
    // Raised only around the write, since the placement queries wait on it through SaveFlagRaised.
    m_Saving = true;
    // The files the world's modules keep in the work folder (those a loaded situation carried) go with it.
    const bool saved = world != nullptr && fvSaveSituationFile(*world, target.c_str(), wdWorkFolder::Get());
    m_Saving = false;
    ClearPreview();
    ReleaseBoardPicture();
    if (!saved)
    {
        if (instance != nullptr)
            instance->SetSituationName(previous);
        ShowMessage("SAVE_FAILED");
        return false;
    }
    // The older save of the same shown name goes only now that the new one is whole.
    if (!m_Replace.IsEmpty())
    {
        const std::string old = SaveNarrow(folder) + m_Replace.c_str() + ".vhs";
        // With identical paths the write has already replaced the old file, and deleting it would
        // remove the new save.
        if (old != target)
        {
            pfSetReadOnly(old.c_str(), false);
            pfDeleteFile(old.c_str());
        }
        m_Replace = qkString();
    }
    m_Message = qkString();
    AfterSaveWidgets();
    return true;
}

// Saves at once, with neither countdown nor question. m_Replace is emptied because an earlier
// Validate may have left a title there, which SaveNow would delete.
bool gmoSaveScreen::SaveUnder(const qkUniString& name)
{
    SetTypedName(name);
    m_Replace = qkString();
    return SaveNow();
}

// Reads no file itself: it enters the game, then drops the pending path and the caller state so
// that neither carries over into a later load from this screen.
void gmoSaveScreen::FinishNetworkLoad()
{
    DrawLoadingFrame();
    ResetEditBox();
    gmoSetSpeed(1, true);
    SetGameState(STATE_IN_GAME);
    gmoSetSpeed(1, true);
    m_Open = false;
    m_CallerState = -1;
    m_Pending = qkUniString();
    AfterNetworkLoadWidgets();
    gmoLoadingPicture::Free();
    ClearPreview();
}

void gmoSaveScreen::ReleaseBoardPicture()
{
    if (gmoStartScenarioScreenModule* board = gmoStartScenarioScreenModule::Get())
        board->ReleasePicture();
}

// Both hooks are called without a check, so they must be set before a load starts. The fade is
// requested before the stop.
void gmoSaveScreen::SilenceGameSounds()
{
    wdSoundHooks& sound = wdGetSoundHooks();
    sound.m_FadeAllSounds(100, 1.0f, false);
    sound.m_StopAllSounds();
}

// Does nothing when no handler is registered. LoadPendingSituation calls it before reading the
// file, so the stop comes ahead of the new situation's data.
void gmoSaveScreen::StopTimedScriptCalls()
{
    if (s_StopTimedCalls != nullptr)
        s_StopTimedCalls();
}

void gmoSaveScreen::DrawLoadingFrame()
{
    if (wdWorldInstanceBase* world = wdWorldInstanceBase::GetCurrent())
        world->DrawLoadingStep();
}

// Expected to be called repeatedly with the current state. In other states than these two the
// countdown pauses and keeps its value, so the save is delayed rather than dropped.
void gmoSaveScreen::ProcessCountdown(int32_t gameState)
{
    if (gameState != 13 && gameState != 11)
        return;
    // A countdown of 3 saves on the third counted call: 2, 1, then 0. It is then set to -1, so
    // later calls do nothing until StartLoadOrSave sets it again.
    if (m_Countdown > 0 && --m_Countdown == 0)
    {
        m_Countdown = -1;
        SaveNow();
    }
}
