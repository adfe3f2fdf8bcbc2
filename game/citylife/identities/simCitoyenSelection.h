// simCitoyenSelection: the followed citizen: the identity shown, the cache of recently followed ones, the phases.
#pragma once

#include "P3f.h"
#include "simCitizenIdentity.h"
#include "simCitoyen.h"

#include <cstdint>

class entBase;
class srdMeshSegment;

// Keeps the citizen whose identity the citizen panel shows: ten cached slots that own the identities of recently
// followed pedestrians, a spare slot that refers to an identity held elsewhere (a bookmark or the overlay's), and
// the citizen that the next picked pedestrian is to stand for. It also tells what a citizen does at the hour of
// the day-and-night cycle and where it is, so that a citizen without a figure can be placed. A member of the
// citizen manager; the one instance is published while it lives.
class simCitoyenSelection
{
public:
    static constexpr uint32_t SLOT_COUNT = 10;

    struct Slot
    {
        int64_t m_LastUse = 0;
        simCitizenIdentityRef m_Identity;
    };

    simCitoyenSelection();
    ~simCitoyenSelection();
    simCitoyenSelection(const simCitoyenSelection&) = delete;
    simCitoyenSelection& operator=(const simCitoyenSelection&) = delete;

    static simCitoyenSelection* GetInstance();

    // Follows a pedestrian (-1: nobody).
    void Update(int32_t pedestrianId);
    // Asks to follow a citizen: the next synchronisation binds the picked pedestrian to it.
    void SelectSomeoneAsACitoyen(simCitoyen* citizen);
    // The follow of a citizen no figure stands for (no pedestrians in the street, as in a run without a
    // display): its identity is built in a slot (the one of the same citizen, else a new or the least recently
    // used one), pedestrian -1, and the citizen panel opens on it at once; nothing waits for a picked pedestrian.
    void FollowWithoutFigure(simCitoyen* citizen);
    // The phase of the citizen's working day (0 home before work, 1 to work, 2 at work, 3 homeward, 4 home after
    // work) at the hour of the city's time, with the trip's fraction when asked.
    static int32_t WhatIsHeDoing(const simCitoyen* citizen, float* fraction);
    // The same at an hour of the day (0 to 24).
    static int32_t WhatIsHeDoingAt(const simCitoyen* citizen, float hour, float* fraction);
    // The hour of the day of a time in years.
    static float HourOfDay(float years);
    P3f GetCitizenLocation(simCitizenIdentity* identity);
    void ClearCurrent();
    void ForgetPending(const simCitoyen* citizen);
    void ForgetCitizen(const simCitoyen* citizen);
    void ReleaseIdentity(const simCitizenIdentity* identity);
    void Reset();
    Slot* FindSlot(int32_t pedestrianId);
    Slot* TakeSlot();
    // 1 when the building's door lies on the right of its segment (distance from the first end point), 0 on the
    // left (distance from the second end point), -1 without a segment or a centre line.
    static int32_t DoorDistance(const entBase* building, float& distance);
    static int32_t SegmentDirection(const simPath* path, uint32_t index, srdMeshSegment* segment);
    // The door's relative position along the segment's centre line from its first end point (0.5 without one).
    static float DoorFraction(const entBase* building, srdMeshSegment* segment);
    // A walker's place on a job path of several segments at the trip's fraction t, walking from home to work or,
    // on the home side, back: from the start building's door, never past the destination's door.
    static P3f PlaceAlongPath(const simCitoyen* citizen, const simPath& path, bool homeSide, float t);
    // The citizen manager's synchronisation of the followed pedestrian with the picked one, the pressed bookmark
    // and the history view.
    void SyncFollowedCitizen();

    const Slot* GetCurrent() const { return m_Current; }
    const Slot& GetSlot(uint32_t index) const { return m_Slots[index]; }
    const Slot& GetSpare() const { return m_Spare; }
    simCitoyen* GetPending() const { return m_Pending; }
    static int32_t GetFollowedPedestrian();
    // The application time of the slots' last use (the program's clock unless a test sets one).
    void SetClock(int64_t (*clock)()) { m_Clock = clock; }

private:
    void CloseCurrent();

    simCitizenIdentityRef ShareOf(simCitizenIdentity* identity) const;

    Slot m_Slots[SLOT_COUNT];
    Slot* m_Current = nullptr;
    Slot m_Spare;
    simCitoyen* m_Pending = nullptr;
    int64_t (*m_Clock)() = nullptr;
};
