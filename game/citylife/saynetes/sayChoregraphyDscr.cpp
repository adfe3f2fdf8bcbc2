// sayChoregraphyDscr: reading a .cho file into its tracks.
#include "sayChoregraphyDscr.h"

#include "pfDiskPath.h"
#include "qkINI.h"
#include "qkReportError.h"

// Reads a choreography file section by section, sorting the elements into per-actor tracks in file
// order, then closes the tracks that fade out with an extra element. Start times left open are
// chained to the element before.
bool sayChoregraphyDscr::Load(const qkString& path)
{
    m_Tracks.clear();
    qkINI ini;
    if (!ini.Load(path, true, true))
        return false;
    for (uint32_t s = 0; s < ini.GetSectionCount(); ++s)
    {
        const qkString section = ini.GetSectionName(s);
        if (section.IsEmpty() || ini.IsDirectiveSection(section.c_str()))
            continue;
        auto element = std::make_unique<sayChoreEltDscr>();
        int32_t actor = 0;
        element->Read(ini, section.c_str(), actor);
        if (actor < 0 || actor >= MAX_TRACKS)
        {
            qkREPORT(qkERR_CORRUPT_DATA,
                     "Choreography %s: [%s] names actor %d, outside 0 to %d; the element is skipped",
                     pfDisplayPath(path.c_str()).c_str(), section.c_str(), actor, MAX_TRACKS - 1);
            continue;
        }
        // Lower tracks are created empty when needed, so that the index stays the actor's number:
        // actor 3 alone makes four tracks.
        while (m_Tracks.size() <= static_cast<size_t>(actor))
            m_Tracks.emplace_back();
        sayChoreTrackDscr& track = m_Tracks[static_cast<size_t>(actor)];
        // The first element of a track has no predecessor and keeps -1, so it starts at the first
        // update.
        if (!track.empty() && element->m_StartTime == -1.0f)
            element->m_StartTime = track.back()->m_EndTime;
        track.push_back(std::move(element));
    }
    // A track that fades out at its end gets a one-second fade-out element after its last one.
    for (sayChoreTrackDscr& track : m_Tracks)
    {
        // Only the last element's flag matters; on earlier ones it adds nothing.
        if (track.empty() || (track.back()->m_Flags & sayChoreEltDscr::FLAG_FADE_OUT) == 0)
            continue;
        auto fade = std::make_unique<sayChoreEltDscr>();
        fade->m_Kind = sayChoreEltDscr::KIND_FADE_OUT;
        // A track ending at 5 s fades from 5 to 6 s.
        fade->m_StartTime = track.back()->m_EndTime;
        fade->m_EndTime = fade->m_StartTime + 1.0f;
        track.push_back(std::move(fade));
    }
    return true;
}
