// simStepState: the step-state entry of a situation, a registry of records that a reload needs to go on identically.
#include "simStepState.h"

#include "qkReportError.h"
#include "qkStreamBin.h"

#include <vector>

// Turns the registered records into one block of bytes and back through the function pointers each
// record brought. Write, Read and Absent walk the list in registration order, so load functions
// run in that order whatever order the entry holds. The save and load functions are required here
// and called unchecked later, while the absent function may be null and is tested before each
// call.
bool simStepState::Register(uint32_t id, SaveFunction save, LoadFunction load, AbsentFunction absent)
{
    if (save == nullptr || load == nullptr || IsRegistered(id))
        return false;
    m_Records.push_back({id, save, load, absent});
    return true;
}

void simStepState::Unregister(uint32_t id)
{
    for (uint32_t i = 0; i < m_Records.size(); ++i)
        if (m_Records[i].m_Id == id)
        {
            // Ids are unique in the list, so the search can end here; erasing keeps the order of
            // the other records.
            m_Records.erase(m_Records.begin() + i);
            return;
        }
}

bool simStepState::IsRegistered(uint32_t id) const
{
    for (const Record& record : m_Records)
        if (record.m_Id == id)
            return true;
    return false;
}

bool simStepState::Write(simCity& city, qkStreamIO& out) const
{
    const uint32_t version = DATA_VERSION;
    bool written = out.Write(&version, 4, 1) == 1;
    for (const Record& record : m_Records)
    {
        // The record is saved to memory first because its length has to stand before its bytes.
        qkStreamBin bytes;
        bytes.SetMode(qkSTREAM_MODE_WRITE);
        if (!record.m_Save(city, bytes))
        {
            qkREPORT(qkERR_FAILED, "[simStepState] record %u could not be written", record.m_Id);
            // A failed record leaves nothing in the entry and the later ones are still written,
            // but the result stays false.
            written = false;
            continue;
        }
        const uint32_t length = bytes.GetLength();
        // The write stands before "&& written" so that it still runs after an earlier failure.
        written = out.Write(&record.m_Id, 4, 1) == 1 && written;
        written = out.Write(&length, 4, 1) == 1 && written;
        if (length > 0)
            written = out.Write(bytes.GetBuffer(), 1, length) == length && written;
    }
    return written;
}

void simStepState::Absent(simCity& city) const
{
    for (const Record& record : m_Records)
        if (record.m_Absent != nullptr)
            record.m_Absent(city);
}

bool simStepState::Read(simCity& city, qkStreamIO& in) const
{
    uint32_t version = 0;
    if (in.Read(&version, 4, 1) != 1 || version == 0 || version > DATA_VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[simStepState] <%s> has no readable version (%u); the steps start afresh", ENTRY,
                 version);
        Absent(city);
        return false;
    }
    // The whole entry is split into records first, so that a damaged tail applies nothing.
    struct Found
    {
        uint32_t m_Id;
        std::vector<uint8_t> m_Bytes;
    };
    std::vector<Found> found;
    while (in.GetRemaining() > 0)
    {
        uint32_t header[2] = {};
        // The order of these tests matters: the remaining size is asked again after the header is
        // read. With 20 bytes left the header takes 8, so a length of 12 passes and 13 is damage.
        if (in.GetRemaining() < 8 || in.Read(header, 4, 2) != 2 || header[1] > MAX_RECORD ||
            header[1] > in.GetRemaining())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "[simStepState] <%s> is damaged after %u records; the steps start afresh",
                     ENTRY, uint32_t(found.size()));
            Absent(city);
            return false;
        }
        Found record{header[0], std::vector<uint8_t>(header[1])};
        if (header[1] > 0 && in.Read(record.m_Bytes.data(), 1, header[1]) != header[1])
        {
            Absent(city);
            return false;
        }
        found.push_back(std::move(record));
    }
    bool sound = true;
    for (const Record& record : m_Records)
    {
        const Found* match = nullptr;
        // No break here: if an id occurs twice in the entry, the last one counts.
        for (const Found& candidate : found)
            if (candidate.m_Id == record.m_Id)
                match = &candidate;
        if (match == nullptr)
        {
            if (record.m_Absent != nullptr)
                record.m_Absent(city);
            continue;
        }
        qkStreamBin bytes;
        if (!match->m_Bytes.empty() && !bytes.CreateCopy(match->m_Bytes.data(), uint32_t(match->m_Bytes.size())))
            return false;
        bytes.SetMode(qkSTREAM_MODE_READ);
        if (!record.m_Load(city, bytes))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "[simStepState] record %u of <%s> is damaged", record.m_Id, ENTRY);
            // A record that fails to load falls back to its absent function, and the records after
            // it are still loaded.
            if (record.m_Absent != nullptr)
                record.m_Absent(city);
            sound = false;
        }
    }
    return sound;
}
