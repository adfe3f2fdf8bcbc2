// entApproachRecord: the base of the side records through which an entity is approached.
#pragma once

#include <cstdint>

class entBase;

// An abstract side record of an entity: it names its owning entity (null when constructed) and answers its
// kind, the index of the registry list it is filed in.
class entApproachRecord
{
public:
    entApproachRecord() = default;
    virtual ~entApproachRecord() = default;
    entApproachRecord(const entApproachRecord&) = delete;
    entApproachRecord& operator=(const entApproachRecord&) = delete;

    virtual int32_t GetKind() const = 0;

    entBase* GetOwner() const { return m_Owner; }
    void SetOwner(entBase* owner) { m_Owner = owner; }

private:
    entBase* m_Owner = nullptr;
};
