// sgLodInstance: the levels of one LOD file, the node name and the distance of each, nearest first.
#pragma once

#include "qkVString.h"
#include "qkVector.h"

class qkStreamIO;
class qkString;

// The list of one LOD file in memory, sorted by distance (a stable sort: equal distances keep the file order).
// Never changed once read; level-of-detail nodes copy it.
class sgLodInstance
{
public:
    // The smallest stored level: a name size word, one zero byte and the distance.
    static constexpr uint32_t SMALLEST_ENTRY = 9;

    sgLodInstance() = default;
    virtual ~sgLodInstance() = default;

    // Reads the LOD file ("failed to open file <%s>" when it cannot be opened: no levels). False when the file
    // could not be opened or read whole.
    bool Load(const qkString& path);
    // Reads a LOD record from the stream: a version word (not looked at), the level count, then each level's
    // name (the string's stream form) and distance. A count larger than the bytes left can hold, or a
    // distance that is not a finite number, is reported and refused; the levels read before stay. Levels a
    // cut stream did not supply stay with an empty name and the largest distance, so that they sort last.
    // False when anything was refused or missing.
    bool Read(qkStreamIO& stream);
    // Writes the record: version 100, the count, the levels in their present order.
    bool Write(qkStreamIO& stream) const;

    uint32_t GetNbLevels() const { return static_cast<uint32_t>(m_Names.size()); }
    const qkVector<float>& GetDistances() const { return m_Distances; }
    const qkVString& GetNames() const { return m_Names; }
    // Adds a level at the end (the content tools' and the tests' way to make a file).
    void AddLevel(const qkString& name, float distance);

private:
    qkVector<float> m_Distances;
    qkVString m_Names;
};
