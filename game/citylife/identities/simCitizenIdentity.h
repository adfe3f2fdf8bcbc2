// simCitizenIdentity: the name, age, portrait and history of a citizen the player clicked, followed or bookmarked.
#pragma once

#include "qkUniString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "simDate.h"

#include <cstdint>
#include <memory>

class pfFolderFiles;
class qkStreamIO;
class simCitoyen;

// The identity that links a pedestrian figure to a simulated citizen, with the history of a bookmarked one:
// its culture changes, home moves and job changes, each move with the name of its snapshot picture. Identities
// are shared (simCitizenIdentityRef): a bookmark slot, the overlay, the citizen panel and the history view each
// hold a reference, and the identity goes with the last one.
class simCitizenIdentity
{
public:
    // The version of the save block this code writes.
    static constexpr uint32_t BLOCK_VERSION = 4;
    // The largest picture file a block carries.
    static constexpr uint32_t MAX_PICTURE_SIZE = 131072;

    struct CultureEvent
    {
        simDate m_Date;
        int32_t m_Culture = -1;
    };
    struct MoveEvent
    {
        simDate m_Date;
        float m_X = 0.0f;
        float m_Y = 0.0f;
    };

    simCitizenIdentity() { Reset(); }

    // The empty identity: no pedestrian, citizen, name, age or portrait, no history, the goal reached.
    void Reset();

    // Reads or writes the save block (version 4). The picture files travel inside the block: writing takes each
    // named picture from the folder (size 0 when it cannot be read or is over MAX_PICTURE_SIZE), reading writes
    // each one back into it. A stored picture name is cut to its file-name part and kept only in the form the
    // snapshots are named in; any other name is emptied and its bytes are skipped. Without a folder the bytes
    // are skipped. False when a read found the block cut short, damaged or newer.
    bool Serialize(qkStreamIO& stream, pfFolderFiles* folder);

    // Whether the name is a snapshot's: "<pedestrian>-<h|w>-<yyyymmdd>.jpg".
    static bool IsPictureName(const char* name);
    // The file-name part of a stored name (after the last '/' or '\').
    static const char* FileNamePart(const char* name);

    qkVString m_HomePictures;
    qkVString m_WorkPictures;
    qkVector<CultureEvent> m_CultureEvents;
    qkVector<MoveEvent> m_HomeMoves;
    qkVector<MoveEvent> m_JobChanges;
    // The door the pedestrian walks to: the home's when the activity is 1, else the workplace's.
    float GetActivityDoor() const { return m_Activity == 1 ? m_HomeDoor : m_JobDoor; }

    int32_t m_Activity = 0;
    int32_t m_GoalReached = 1;
    float m_HomeDoor = 0.0f;
    float m_JobDoor = 0.0f;
    float m_Spare = 0.0f;
    int32_t m_PedestrianId = -1;
    qkUniString m_FirstName;
    qkUniString m_LastName;
    int32_t m_Age = -1;
    int32_t m_Portrait = -1;
    simCitoyen* m_Citizen = nullptr;
    // After a read, the guid of the citizen until the bookmark manager's link step (-1: none).
    int32_t m_SavedCitizen = -1;

private:
    bool ReadBlock(qkStreamIO& stream, uint32_t version, pfFolderFiles* folder);
    bool WriteBlock(qkStreamIO& stream, pfFolderFiles* folder);
};

using simCitizenIdentityRef = std::shared_ptr<simCitizenIdentity>;
