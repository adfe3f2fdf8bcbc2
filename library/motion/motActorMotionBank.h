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
    // Adds the motion under its name; one already there under that name is replaced.
    void Add(const boost::shared_ptr<motActorMotion>& motion);
    size_t GetCount() const { return m_Motions.size(); }

private:
    std::map<qkString, boost::shared_ptr<motActorMotion>, qkStringLess> m_Motions;
};
