// simCitizenIdentityManager: the name and portrait tables of the citizen identities and the identity draws.
#pragma once

#include "P3f.h"
#include "qkSharedRef.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "simCitizenIdentity.h"

#include <cstdint>
#include <functional>
#include <vector>

class qgTextureDx;
class qkINI;
class qkRandom;
class simCitizenIdentity;
class simCitoyen;
class simCitoyenManager;
struct simDate;

// Lives inside the citizen manager: counts the localised first and last names, reads the portrait table
// (Bookmark_Heads.ini: male and female, each in a W and a B run) and gives an identity its age, names and
// portrait. Every draw comes from the process-wide stream, never the simulation's, and a draw from an empty
// table gives an empty name or portrait -1 instead of a modulo by zero. The one instance is published while
// it lives.
class simCitizenIdentityManager
{
public:
    // The text of a localised key; the missing text is the empty one.
    using TextLookup = std::function<qkUniString(const char* key)>;
    using Texture = boost::shared_ptr<qgTextureDx>;

    static constexpr const char* HEADS_FILE = "../Data/System/Bookmark_Heads.ini";
    static constexpr const char* PORTRAIT_FOLDER = "DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\INTERF_FLOTTANTES\\";

    simCitizenIdentityManager();
    ~simCitizenIdentityManager();
    simCitizenIdentityManager(const simCitizenIdentityManager&) = delete;
    simCitizenIdentityManager& operator=(const simCitizenIdentityManager&) = delete;

    static simCitizenIdentityManager* GetInstance();

    // The texts come from the widget manager's table unless a lookup is set (tests, tools).
    void SetTextLookup(TextLookup lookup) { m_Texts = std::move(lookup); }
    // The draws come from the process-wide stream unless another is set (tests).
    void SetRandom(qkRandom& random) { m_Random = &random; }

    // Counts the three name tables and reads the portrait table from the heads file (none when null); the
    // portraits' textures are loaded when the render engine runs.
    void LoadNamesAndPortraits(simCitoyenManager* owner, qkINI* heads);
    // The same, with the heads file of the data folder.
    void LoadNamesAndPortraits(simCitoyenManager* owner);

    // The greatest index n for which prefix + n has a text, found by steps that halve after each miss, the keys
    // assumed to run without a gap from 0; 0 with none.
    uint32_t CountTextKeys(const char* prefix, uint32_t step) const;

    void AssignNames(simCitizenIdentity& identity, bool male);
    int32_t RandomPortrait(bool male, bool variantB);
    // Age 18 to 59, names and portrait for the identity's pedestrian (its sex and variant from the car shop), and
    // the door distances of the citizen's home and workplace.
    void BuildIdentity(simCitizenIdentity& identity);
    // Sets the pedestrian and the citizen, then builds the identity; true.
    bool SetIdentity(simCitizenIdentity& identity, int32_t pedestrianId, simCitoyen* citizen);

    // The citizen a pedestrian stands for, among those of its culture whose home or workplace has its door on
    // the pedestrian's side of its segment (those the pedestrian walks toward first), or, for a pedestrian of a
    // group scene, whose job path takes that segment; none without a segment or a match. The position is that
    // of the chosen candidate's door on the pavement, when it has one.
    simCitoyen* FindMatchingCitizenFromID(int32_t pedestrianId, P3f* position);
    // The pedestrian and its citizen when one matches, then the identity built; false when none matches.
    bool IdentifyPedestrian(simCitizenIdentity& identity, int32_t pedestrianId);

    // A pedestrian to stand for a citizen: one walking from its door when it walks between home and work, else
    // one at its workplace or home; with allowRandom, any pedestrian of its culture last. -1 when none.
    int32_t SelectSomeoneAsACitoyen(simCitoyen* citizen, int32_t meshIndex, bool allowRandom);
    // Whether the identity's pedestrian has its goal door (home's or workplace's, on its side) behind it.
    void FindGoalForPedestrian(simCitizenIdentity& identity);
    // A figure for a citizen (mode 1 or 2: a figure of its culture, flagged for mode 1; else a pedestrian chosen
    // for it), then the identity built; false when none.
    bool FillIdentityForCitizen(simCitizenIdentity& identity, simCitoyen* citizen, int32_t mode);

    // The citizens the citizen manager picks at random for the bookmark overlay: slot 0 to 19 gets a new
    // identity filled for the citizen, which the overlay takes from here; a slot that cannot be filled is
    // emptied (false). The citizen manager reaches it through its FillIdentityForCitizen hook.
    static constexpr int32_t PICK_SLOTS = 20;
    bool FillPickedSlot(int32_t slot, simCitoyen* citizen, int32_t mode);
    simCitizenIdentityRef GetPickedIdentity(int32_t slot) const;
    // The picked slots that stand for the citizen (every slot for null) are emptied.
    void ForgetPicked(const simCitoyen* citizen);

    void GetPortraitPath(qkString& out, int32_t index) const;
    void GetPortrait(Texture& out, int32_t index) const;
    // The culture of the first culture change on or after the date, else the citizen's culture (-1 without one).
    static int32_t CultureAtDate(const simCitizenIdentity& identity, const simDate& date);

    // The pedestrian identifier's culture: bits 24 to 30, a section above 5 counting as culture 2.
    static int32_t PedestrianCulture(int32_t pedestrianId);
    static int32_t PedestrianSection(int32_t pedestrianId) { return (uint32_t(pedestrianId) >> 24) & 0x7F; }
    static int32_t PedestrianMesh(int32_t pedestrianId) { return (uint32_t(pedestrianId) >> 16) & 0xFF; }

    uint32_t GetLastNameCount() const { return m_LastNameCount; }
    uint32_t GetFemaleNameCount() const { return m_FemaleNameCount; }
    uint32_t GetMaleNameCount() const { return m_MaleNameCount; }
    uint32_t GetMaleBEnd() const { return m_MaleBEnd; }
    uint32_t GetMaleNEnd() const { return m_MaleNEnd; }
    uint32_t GetFemaleBEnd() const { return m_FemaleBEnd; }
    const qkVString& GetPortraitNames() const { return m_PortraitNames; }
    simCitoyenManager* GetOwner() const { return m_Owner; }

private:
    qkUniString Text(const char* key) const;
    // A draw modulo the count; -1 for an empty table.
    int32_t Draw(uint32_t count);

    simCitoyenManager* m_Owner = nullptr;
    uint32_t m_LastNameCount = 0;
    uint32_t m_FemaleNameCount = 0;
    uint32_t m_MaleNameCount = 0;
    uint32_t m_MaleBEnd = 0;
    uint32_t m_MaleNEnd = 0;
    uint32_t m_FemaleBEnd = 0;
    qkVString m_PortraitNames;
    // Declared without Boost's headers: the vector is made and destroyed in the source only.
    std::vector<Texture> m_Portraits;
    TextLookup m_Texts;
    qkRandom* m_Random;
    simCitizenIdentityRef m_Picked[PICK_SLOTS];
};
