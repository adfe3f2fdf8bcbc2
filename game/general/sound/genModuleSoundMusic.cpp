// genModuleSound: the current music by title or category, switching sound off and on, and the playlist.
#include "genModuleSound.h"

#include "qkFileSystem.h"
#include "qkRandom.h"
#include "qsSoundDatabase.h"
#include "qsSoundDatabaseElement.h"
#include "qsSoundEngine.h"
#include "qsSoundWave.h"

namespace {

// Switches the current music by title or category, and loads and picks from a playlist kept apart
// from it, with its own stream handle, index and position. A category resolves to a random title
// and goes through SelectMusicTitle, which remembers the choice even while sound is off, so
// SetSoundOn can start it later through RestartMusic. LoadPlaylist must fill the list before
// PlayNextTrack can play from it. The folder below is the root that LoadPlaylist searches.
qkString s_MusicFolder = "..\\Music\\";

// The eight built-in titles of a playlist that found no file.
const char* const s_BuiltInTitles[] = {"music_qb9_01_mix", "music_qb9_02_mix", "music_qb9_03_mix", "music_qb9_04_mix",
                                       "music_qb9_05_mix", "music_qb9_06_mix", "music_qb9_07_mix", "music_qb9_08_mix"};

// A player's folder name as one plain path component: every character that could leave the music folder or
// name a drive (separators, colons, a leading dot) becomes '_', so "..\x" or "C:" stay inside "..\Music\".
qkUniString SafeFolderName(const qkUniString& name)
{
    qkUniString safe;
    for (uint32_t i = 0; i < name.GetLength(); ++i)
    {
        const char16_t c = name.c_str()[i];
        // The dot test looks at what has been kept so far, so only a first dot is replaced: "..\x"
        // gives "_._x", while "a.b" stays as it is.
        const bool bad = c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
                         c == u'<' || c == u'>' || c == u'|' || (c == u'.' && safe.IsEmpty());
        const char16_t kept[2] = {bad ? u'_' : c, 0};
        safe.Append(kept);
    }
    return safe;
}

void AddFolderTracks(std::vector<qkString>& playlist, const qkUniString& folder)
{
    qkVUniString files;
    qkListFilesToVectorW(files, folder, qkUniString(u"*.mp3"));
    // The listing gives each file with its folder.
    for (const qkUniString& file : files)
    {
        // The playlist holds narrow strings, so a file is kept only if its narrow path still names
        // something that exists.
        const qkString narrow = qkToNarrow(file);
        if (qkPathExists(narrow, false))
            playlist.push_back(narrow);
    }
}

} // namespace

// The folder must end with a separator, because LoadPlaylist appends a subfolder's name directly
// to it. A change takes effect at the next LoadPlaylist.
void genModuleSound::SetMusicFolder(const qkString& folder)
{
    s_MusicFolder = folder;
}

bool genModuleSound::SelectMusicTitle(const qkString& name)
{
    if (m_Engine == nullptr)
        return false;
    if (name.IsEmpty())
        return true;
    if (name == m_CurrentTitle && IsSoundPlaying(m_CurrentMusic))
        return true;
    // Checked before the release below, so an unknown title leaves the present music playing.
    if (m_Engine->GetDatabase() == nullptr || m_Engine->GetDatabase()->Find(name) == nullptr)
        return false;
    if (IsSoundValid(m_CurrentMusic))
        m_Engine->ReleaseSound(m_CurrentMusic);
    bool playing = false;
    if (m_SoundOn != 0)
    {
        m_CurrentMusic = m_Engine->PlaySound(name);
        playing = IsSoundPlaying(m_CurrentMusic);
    }
    // Recorded with sound off too, although the result is then false: RestartMusic reads both
    // fields when sound returns.
    m_CurrentTitle = name;
    m_CurrentCategory = CATEGORY_TITLE;
    return playing;
}

bool genModuleSound::SelectMusicCategory(int32_t category)
{
    if (m_Engine == nullptr || category == CATEGORY_TITLE || category == CATEGORY_IGNORED)
        return false;
    if (category == m_CurrentCategory && IsSoundPlaying(m_CurrentMusic))
        return true;
    const qkString* name = GetRandomName(category);
    if (name == nullptr)
        return false;
    const bool playing = SelectMusicTitle(*name);
    // Must follow SelectMusicTitle, which sets CATEGORY_TITLE; otherwise RestartMusic would repeat
    // the one title instead of drawing again from the category.
    m_CurrentCategory = category;
    return playing;
}

void genModuleSound::RestartMusic()
{
    if (m_CurrentTitle.IsEmpty() && m_CurrentCategory == CATEGORY_TITLE)
        return;
    if (m_CurrentCategory == CATEGORY_TITLE)
        SelectMusicTitle(m_CurrentTitle);
    else
        SelectMusicCategory(m_CurrentCategory);
}

void genModuleSound::SetSoundOn(bool on)
{
    if (m_Engine == nullptr || (m_SoundOn != 0) == on)
        return;
    // Set before RestartMusic, since SelectMusicTitle starts a sound only when this flag is set.
    m_SoundOn = on ? 1 : 0;
    if (on)
        RestartMusic();
    else
    {
        if (IsSoundValid(m_CurrentMusic))
            m_Engine->ReleaseSound(m_CurrentMusic);
        StopAll();
    }
    // The playlist's stream is paused and resumed only in a running game; in other states its
    // handle and position stay untouched.
    if (GetGameState() != GAME_STATE_IN_GAME)
        return;
    if (!on && IsSoundValid(m_PlaylistStream))
    {
        // The position has to be read while the stream still exists; switching sound on again
        // hands it to the new stream.
        m_PlaylistPosition = m_Engine->GetSound(m_PlaylistStream)->GetStreamPosition();
        m_Engine->ReleaseSound(m_PlaylistStream);
        m_PlaylistStream = -1;
    }
    else if (on && m_PlaylistIndex != -1 && !IsSoundValid(m_PlaylistStream) &&
             size_t(m_PlaylistIndex) < m_Playlist.size())
    {
        m_PlaylistStream = m_Engine->PlaySound(m_Playlist[size_t(m_PlaylistIndex)]);
        if (IsSoundValid(m_PlaylistStream))
            m_Engine->GetSound(m_PlaylistStream)->SetStreamMsPosition(m_PlaylistPosition);
    }
}

void genModuleSound::LoadPlaylist(const qkUniString& folder)
{
    const qkUniString root = qkToWideString(s_MusicFolder);
    // An empty folder name keeps the list already loaded. Only a list that is empty after this
    // step falls back to the root folder, and then to the built-in titles, so it always ends with
    // at least one entry.
    if (!folder.IsEmpty())
    {
        m_Playlist.clear();
        qkUniString path = root;
        path.Append(SafeFolderName(folder).c_str());
        path.Append(u"\\");
        AddFolderTracks(m_Playlist, path);
    }
    if (m_Playlist.empty())
        AddFolderTracks(m_Playlist, root);
    if (m_Playlist.empty())
        for (const char* title : s_BuiltInTitles)
            m_Playlist.emplace_back(title);
    m_PlaylistIndex = 0;
    PickNextTrack();
    qsSoundDatabase* database = m_Engine != nullptr ? m_Engine->GetDatabase() : nullptr;
    if (database == nullptr)
        return;
    for (const qkString& entry : m_Playlist)
    {
        // Known titles are used unchanged, a file gets a streamed entry of its own; the sound made here is not
        // started, and the next update frees it.
        database->CreateStreamFromFile(entry);
        if (qsSoundDatabaseElement* element = database->Find(entry))
            element->SetLoop(false);
    }
}

void genModuleSound::PickNextTrack()
{
    if (m_Playlist.empty())
        return;
    const int32_t size = int32_t(m_Playlist.size());
    const int32_t r = Random().Next() % size;
    // Steps on when the draw repeats the current track: with 5 entries and index 2, a draw of 2
    // gives 3. A single entry gives 0 again.
    m_PlaylistIndex = r == m_PlaylistIndex ? (r + 1) % size : r;
}

void genModuleSound::PlayNextTrack()
{
    if (m_Engine == nullptr || m_PlaylistIndex == -1)
        return;
    PickNextTrack();
    m_PlaylistStream = m_Engine->PlaySound(m_Playlist[size_t(m_PlaylistIndex)]);
}
