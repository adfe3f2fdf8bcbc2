// simProfileMedal: the best medal a player profile has won, kept in the profile's player.profile.
#include "simProfileMedal.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"

#include <cstdio>
#include <vector>

// Stores one medal value in a small tagged file and reads it back. Save builds the record in
// memory and hands it over in one call; Load takes the value only when version, section check and
// stream all agree.
bool simProfileMedal::Save(const char* path) const
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    {
        qkSerializeTag tag(stream, 0);
        int32_t value = m_BestMedal;
        stream.Write(&value, 4, 1);
    }
    return pfReplaceFile(path, reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()) == pfREPLACE_DONE;
}

bool simProfileMedal::Load(const char* path)
{
    // Set first, so that each failing return below leaves no medal.
    m_BestMedal = -1;
    std::FILE* file = std::fopen(pfDiskPath(path).c_str(), "rb");
    if (file == nullptr)
        return false;
    // The file holds ten bytes; anything longer is not a profile record.
    std::vector<uint8_t> bytes(64);
    const size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    qkStreamBin stream;
    if (size == 0 || !stream.CreateCopy(bytes.data(), uint32_t(size)))
        return false;
    stream.SetMode(qkSTREAM_MODE_READ);
    int32_t value = -1;
    bool read = false;
    {
        qkSerializeTag tag(stream, 0);
        if (tag.GetVersion() == 0)
            read = stream.Read(&value, 4, 1) == 1;
        // The section check comes first in the expression, so it runs even when the value was not
        // read.
        read = tag.CheckSectionTag() && read;
    }
    if (!read || stream.HasDataError())
        return false;
    // A stored 7 becomes 2 and a stored -5 becomes -1.
    m_BestMedal = value < -1 ? -1 : (value > 2 ? 2 : value);
    return true;
}
