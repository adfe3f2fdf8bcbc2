// simPlayerManager: the player manager: the players of the game (slot 4 of the simulation controller), and the
// profiles on disk with their saved games.
#pragma once

#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

class simProfileMedal;
class qkStreamIO;
class simPlayer;
class simPlayerHistoric;

// Owns the players and knows the current one: the player the local panels, cheats and debug commands act for;
// the simulation itself never reads it and takes the player as a parameter. It also keeps the profiles: one
// folder per profile under the save root, the last chosen profile in curprofile.txt, the profile's saved games
// and player.profile. The one instance is published through a global pointer while it lives.
class simPlayerManager : public wdModuleBase
{
public:
    static constexpr int32_t PLAYERS = 8;
    static constexpr uint32_t BLOCK_VERSION = 0;
    // The colour of a player index without an entry in player.ini: opaque grey.
    static constexpr uint32_t FALLBACK_COLOUR = 0xFF808080u;
    // The longest profile name, in characters.
    static constexpr uint32_t MAX_PROFILE_NAME = 64;

    explicit simPlayerManager(wdControllerBase* controller);
    ~simPlayerManager() override;

    // The published instance, or null.
    static simPlayerManager* Get();

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override;
    // The module block; false when a read found it newer or damaged (a count above the players, a player block
    // cut short).
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "simPlayerManager"; }

    // The players, in index order; a player is owned by the manager.
    uint32_t GetPlayerCount() const { return static_cast<uint32_t>(m_Players.size()); }
    simPlayer* GetPlayer(uint32_t index) const { return index < m_Players.size() ? m_Players[index] : nullptr; }
    void CreatePlayers(int32_t count);
    // Appends a new player and gives it.
    simPlayer* AddPlayer();
    void DeleteAllPlayers();
    // The player the local interface acts for (its index; an index without player gives no player).
    uint32_t GetCurrentPlayer() const { return uint32_t(m_CurrentPlayerIndex); }
    simPlayer* GetCurrentPlayerRecord() const { return m_CurrentPlayer; }
    void SetCurrentPlayer(uint32_t index);
    void NextPlayer();
    void PreviousPlayer();
    // Every player's history takes the sample of the calendar month, once per month.
    void UpdateHistoric();
    // The calendar's roll-over at the start of a month, for every player in player order.
    void RollHistoric();
    simPlayerHistoric* GetCurrentPlayerHistoric() const;
    void WriteCheckState(qkStreamIO& stream) const;
    int32_t GetPlayerCountSetting() const { return m_PlayerCount; }
    uint32_t GetColour(int32_t index) const;

    // Profiles. The save root and the working folder are ".." and "." as the program runs; tests give their own.
    void SetFolders(const qkString& root, const qkString& workFolder);
    void LoadPlayerColours();
    void ListProfiles();
    bool ProfileExists(const qkUniString& name) const;
    // Whether a typed name may name a profile: 1 to 64 characters of 8 bits, no '/', '\' or control
    // character, not "." nor "..".
    static bool IsValidProfileName(const qkUniString& name);
    // False for a refused name.
    bool CreateProfile(const qkUniString& name);
    // Deletes a profile that ListProfiles gave: only inside its save and sandbox folders, following no symbolic
    // link; false for a name that is not listed.
    bool DeleteProfile(const qkUniString& name);
    void SelectProfile(const qkUniString& name);
    bool GetCurrentProfileName(qkUniString& out) const;
    void GetSaveFolder(qkString& out) const;
    void ListSaves();
    bool FindSave(const qkString& name, qkString& title) const;
    // Writes the current profile's best medal to its player.profile under the save folder; false without a
    // current profile, for a refused name, or when the file cannot be written.
    bool SaveCurrentProfile();
    // Reads curprofile.txt: a byte-order mark 0xFEFF, then the name's characters; false for a file that is
    // missing, without the mark, of odd size, longer than a name, or holding a refused name.
    bool ReadCurrentProfileFile(qkUniString& out) const;

    const qkVector<qkUniString>& GetProfiles() const { return m_Profiles; }
    const qkVector<qkUniString>& GetSaveNames() const { return m_SaveNames; }
    const qkVector<qkString>& GetSaveTitles() const { return m_SaveTitles; }
    // The current profile's best medal (player.profile).
    simProfileMedal& GetProfileMedal() const { return *m_ProfileMedal; }
    int32_t GetCurrentProfileIndex() const { return m_CurrentProfileIndex; }
    bool m_Sandbox = false;
    // The level value the district view compares required levels with (-1 until set).
    int32_t GetLevelValue() const { return m_LevelValue; }
    void SetLevelValue(int32_t value) { m_LevelValue = value; }
    // Whether the current player can pay a cost: a cost of 0 or less, under the free-price switch, or when the
    // player's money covers it.
    bool CanAfford(float cost) const;

private:
    qkString SavePath(const char* sub, const qkString& name) const;
    void WriteCurrentProfileFile(const qkUniString& name) const;

    qkString m_CurrentProfileFile;
    qkVector<simPlayer*> m_Players;
    simPlayer* m_CurrentPlayer = nullptr;
    int32_t m_PlayerCount = PLAYERS;
    int32_t m_CurrentPlayerIndex = -1;
    qkVector<uint32_t> m_Colours;
    int32_t m_CurrentProfileIndex = -1;
    int32_t m_LevelValue = -1;
    qkVector<qkUniString> m_Profiles;
    qkVector<qkUniString> m_SaveNames;
    qkVector<qkString> m_SaveTitles;
    simProfileMedal* m_ProfileMedal = nullptr;
    qkString m_Root;
    qkString m_WorkFolder;
};
