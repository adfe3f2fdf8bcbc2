// simCitizenIdentity: the name, age, portrait and history of a citizen the player clicked, followed or bookmarked.
#include "simCitizenIdentity.h"

#include "pfFolderFiles.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simBlockReader.h"
#include "simCitoyen.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads an event list: the count must fit the bytes left; the list stops at the first entry whose date fails.
template <class Entry, class ReadEntry>
bool ReadEvents(qkStreamIO& stream, qkVector<Entry>& list, uint32_t entrySize, ReadEntry readEntry)
{
    // The entry size gives Count its bound before anything is allocated, so it must match what
    // readEntry consumes: 16 for a culture event is a 4-byte culture and 12 bytes of date.
    simBlockReader in(stream);
    const uint32_t count = in.Count(entrySize);
    if (!in.Ok())
        return false;
    list.clear();
    list.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!readEntry(list[i]))
        {
            // Entry i may be half filled, so it goes together with the default entries behind it.
            // The entries read before it stay in the list although the result is false.
            list.resize(i);
            return false;
        }
    return true;
}

// The picture names that carry a file in the block: the non-empty ones of both lists, home pictures first.
std::vector<const qkString*> NamesWithFiles(const qkVString& home, const qkVString& work)
{
    // The pointers refer into the two lists, so neither list may change while the result is in
    // use. WriteBlock and ReadBlock both walk this order, which is how the nameless picture data
    // in the block finds its name.
    std::vector<const qkString*> names;
    for (const qkVString* list : {&home, &work})
        for (const qkString& name : *list)
            if (!name.IsEmpty())
                names.push_back(&name);
    return names;
}

// Cuts every stored name to its file-name part and empties those not in the snapshots' form.
void CleanNames(qkVString& list)
{
    for (qkString& name : list)
    {
        if (name.IsEmpty())
            continue;
        // The part is copied first because FileNamePart returns a pointer into the very string
        // that is then assigned. A refused name is emptied, not removed, so the other names keep
        // their index.
        const qkString part(simCitizenIdentity::FileNamePart(name.c_str()));
        if (simCitizenIdentity::IsPictureName(part.c_str()))
            name = part;
        else
            name.Assign("");
    }
}

} // namespace

void simCitizenIdentity::Reset()
{
    m_HomePictures.clear();
    m_WorkPictures.clear();
    m_CultureEvents.clear();
    m_HomeMoves.clear();
    m_JobChanges.clear();
    m_Activity = 0;
    m_GoalReached = 1;
    m_HomeDoor = 0.0f;
    m_JobDoor = 0.0f;
    m_Spare = 0.0f;
    m_PedestrianId = -1;
    m_FirstName.Assign(u"");
    m_LastName.Assign(u"");
    m_Age = -1;
    m_Portrait = -1;
    m_Citizen = nullptr;
    m_SavedCitizen = -1;
}

// The result points into the argument, which must not be null and must outlive it. "a/b\c.jpg"
// gives "c.jpg", and a name ending in a separator gives the empty string.
const char* simCitizenIdentity::FileNamePart(const char* name)
{
    const char* part = name;
    for (const char* c = name; *c != 0; ++c)
        if (*c == '/' || *c == '\\')
            part = c + 1;
    return part;
}

// Accepts "-12-h-20250131.jpg": an optional sign, the digits 12, the kind letter and eight date
// digits. No separator fits the form, so an accepted name is a plain file name.
bool simCitizenIdentity::IsPictureName(const char* name)
{
    const char* c = name;
    if (*c == '-')
        ++c;
    const char* digits = c;
    while (std::isdigit(static_cast<unsigned char>(*c)))
        ++c;
    // The tests run left to right: the digit count is taken before c moves past the dash, and a
    // name that ends early stops at the failed dash test, before the next character is read.
    if (c == digits || c - digits > 11 || *c++ != '-' || (*c != 'h' && *c != 'w'))
        return false;
    if (*++c != '-')
        return false;
    digits = ++c;
    while (std::isdigit(static_cast<unsigned char>(*c)))
        ++c;
    // The date fields are padded to a minimum width, not cut to a maximum, so a year of five
    // digits gives nine digits here. The comparison also requires that nothing follows ".jpg", in
    // lower case.
    return c - digits >= 8 && c - digits <= 16 && std::strcmp(c, ".jpg") == 0;
}

bool simCitizenIdentity::Serialize(qkStreamIO& stream, pfFolderFiles* folder)
{
    qkSerializeTag tag(stream, BLOCK_VERSION);
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        const bool written = WriteBlock(stream, folder);
        // CheckSectionTag stands first, here and in the read below, so that it runs even when the
        // block itself failed. Swapping the operands would skip it.
        return tag.CheckSectionTag() && written;
    }
    const uint32_t version = tag.GetVersion();
    if (version > BLOCK_VERSION)
    {
        tag.CheckSectionTag();
        return false;
    }
    const bool read = ReadBlock(stream, version, folder);
    return tag.CheckSectionTag() && read && !stream.HasDataError();
}

// The order of the fields is the format: ReadBlock must take them in the same order, and a change
// of layout needs a new BLOCK_VERSION with its own branch there.
bool simCitizenIdentity::WriteBlock(qkStreamIO& stream, pfFolderFiles* folder)
{
    bool ok = m_FirstName.Serialize(stream) && m_LastName.Serialize(stream);
    simBlockWriter out(stream);
    out.U32(uint32_t(m_CultureEvents.size()));
    for (CultureEvent& event : m_CultureEvents)
    {
        out.I32(event.m_Culture);
        // The date is serialized before ok is tested, so one failure doesn't drop the later dates
        // and shift the rest of the block.
        ok = event.m_Date.Serialize(stream) && ok;
    }
    for (qkVector<MoveEvent>* list : {&m_HomeMoves, &m_JobChanges})
    {
        out.U32(uint32_t(list->size()));
        for (MoveEvent& event : *list)
        {
            out.F32(event.m_X);
            out.F32(event.m_Y);
            ok = event.m_Date.Serialize(stream) && ok;
        }
    }
    ok = m_HomePictures.Serialize(stream) && m_WorkPictures.Serialize(stream) && ok;
    std::vector<uint8_t> bytes;
    for (const qkString* name : NamesWithFiles(m_HomePictures, m_WorkPictures))
    {
        const char* part = FileNamePart(name->c_str());
        // The buffer is shared by all pictures, so it is cleared when this one can't be had;
        // otherwise the previous picture's bytes could be written under this name. The size 0 is
        // still written, because the reader expects one size for each non-empty name.
        if (folder == nullptr || !IsPictureName(part) || !folder->ReadFile(part, MAX_PICTURE_SIZE, bytes))
            bytes.clear();
        out.U32(uint32_t(bytes.size()));
        if (!bytes.empty())
            out.Bytes(bytes.data(), uint32_t(bytes.size()));
    }
    out.I32(m_PedestrianId);
    out.I32(m_Age);
    out.I32(m_Portrait);
    // A pointer means nothing in a later session, so the citizen is saved by its guid, or -1 for
    // none.
    out.I32(m_Citizen != nullptr ? int32_t(m_Citizen->GetGuid()) : -1);
    return ok && out.Ok();
}

// Older blocks lack parts: events begin with version 2, pictures with version 1, and separate
// names at the front with version 3. Fields a version lacks keep the value they had, which is the
// empty one in a fresh identity. A failed read leaves the identity partly filled.
bool simCitizenIdentity::ReadBlock(qkStreamIO& stream, uint32_t version, pfFolderFiles* folder)
{
    if (version >= 3 && !(m_FirstName.Serialize(stream) && m_LastName.Serialize(stream)))
        return false;
    if (version >= 2)
    {
        const bool events = ReadEvents(stream, m_CultureEvents, 16,
                                       [&](CultureEvent& event) {
                                           // This reader and the date's own Serialize advance the
                                           // same stream in turn, so the culture must be taken
                                           // before the date.
                                           simBlockReader in(stream);
                                           event.m_Culture = in.I32();
                                           return in.Ok() && event.m_Date.Serialize(stream);
                                       }) &&
                            ReadEvents(stream, m_HomeMoves, 20,
                                       [&](MoveEvent& event) {
                                           simBlockReader in(stream);
                                           event.m_X = in.F32();
                                           event.m_Y = in.F32();
                                           return in.Ok() && event.m_Date.Serialize(stream);
                                       }) &&
                            ReadEvents(stream, m_JobChanges, 20, [&](MoveEvent& event) {
                                simBlockReader in(stream);
                                event.m_X = in.F32();
                                event.m_Y = in.F32();
                                return in.Ok() && event.m_Date.Serialize(stream);
                            });
        if (!events)
            return false;
    }
    simBlockReader in(stream);
    if (version >= 1)
    {
        if (!m_HomePictures.Serialize(stream) || !m_WorkPictures.Serialize(stream))
            return false;
        // Every picture is read whole before its file is written; a size over the limit or over the bytes left
        // refuses the block, and a name not in the snapshots' form keeps nothing on the disk.
        std::vector<uint8_t> bytes;
        for (const qkString* name : NamesWithFiles(m_HomePictures, m_WorkPictures))
        {
            const uint32_t size = in.U32();
            // Both limits are tested before the buffer grows, so a damaged size can't ask for more
            // than MAX_PICTURE_SIZE bytes.
            if (!in.Ok() || size > MAX_PICTURE_SIZE || size > stream.GetRemaining())
                return false;
            bytes.resize(size);
            if (size > 0)
                in.Bytes(bytes.data(), size);
            if (!in.Ok())
                return false;
            const char* part = FileNamePart(name->c_str());
            if (folder != nullptr && IsPictureName(part))
                folder->WriteFile(part, bytes.data(), size);
        }
        // Cleaning waits until the files are read. Emptying a refused name earlier would leave it
        // out of NamesWithFiles while its bytes are still in the stream, and every later field
        // would be read from the wrong place.
        CleanNames(m_HomePictures);
        CleanNames(m_WorkPictures);
    }
    m_PedestrianId = in.I32();
    m_Age = in.I32();
    m_Portrait = in.I32();
    if (!in.Ok())
        return false;
    if (version <= 2)
    {
        qkUniString name;
        if (!name.Serialize(stream))
            return false;
        // The old block kept one name of two words.
        const char16_t* text = name.c_str();
        uint32_t at = 0;
        // Each call goes on from where the last one stopped, through the shared position. " Anna
        // Smith Lee" gives "Anna" and "Smith", and the rest is ignored; a single word leaves the
        // last name empty. The scan never passes the terminating zero.
        auto word = [&](qkUniString& out) {
            while (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n')
                ++at;
            const uint32_t start = at;
            while (text[at] != 0 && text[at] != u' ' && text[at] != u'\t' && text[at] != u'\r' && text[at] != u'\n')
                ++at;
            const std::u16string part(text + start, at - start);
            out.Assign(part.c_str());
        };
        word(m_FirstName);
        word(m_LastName);
    }
    // Only the guid is known at this point. The pointer stays null until the link step finds the
    // citizen.
    m_SavedCitizen = in.I32();
    m_Citizen = nullptr;
    return in.Ok();
}
