// motActorMotionBank: the engine's bank of actor motions, looked up by name.
#pragma once

#include "qkBoost.h"
#include "qkString.h"

#include <cstddef>
#include <map>

class motActorMotion;

// Keeps one counted reference to each motion it was given, keyed by its name without regard to case, so
// that every actor that plays a motion shares it.
class motActorMotionBank
{
public:
    motActorMotionBank();
    ~motActorMotionBank();
    motActorMotionBank(const motActorMotionBank&) = delete;
    motActorMotionBank& operator=(const motActorMotionBank&) = delete;

    // The motion of that name, or an empty reference when the bank has none.
    boost::shared_ptr<motActorMotion> Get(const qkString& name) const;
    // The motion of a motion file, read once: the key is the upper-cased file name (folders dropped,
    // extension kept), so "anims/walk.mot" and "ANIMS\\WALK.MOT" share one motion. A file that cannot be read
    // leaves an empty reference under its key, which later lookups give back without reading again. With the
    // unique flag the file is read afresh under a key of its own, "<title><n><extension>" with a counter of
    // the process from 1 ("WALK<1>MOT"), for a caller that changes its copy.
    void Get(boost::shared_ptr<motActorMotion>& result, const qkString& path, bool unique);
    // Sets the counter of unique keys, so that tests can name the next one.
    static void SetUniqueCounterForTests(int32_t last);
    // Adds the motion under its name; one already there under that name is replaced.
    void Add(const boost::shared_ptr<motActorMotion>& motion);
    size_t GetCount() const { return m_Motions.size(); }
    // Drops every motion that only the bank references; names whose file failed stay.
    void RemoveUnused();

private:
    std::map<qkString, boost::shared_ptr<motActorMotion>, qkStringLess> m_Motions;
};
