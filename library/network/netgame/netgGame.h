// netgGame: a network endpoint of this machine (the client game, or the server game of a hosting machine) with
// its connections and its session object.
#pragma once

#include "netbConnection.h"
#include "netgGameType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The endpoint owns its connections' host and the session object: the server's master object, or the client's
// copy, made when its connection to the server is established.
class netgGame
{
public:
    netgGame(bool isServer, const char* version, uint32_t maxClients, netbConnectionHost::Clock clock);
    virtual ~netgGame();
    netgGame(const netgGame&) = delete;
    netgGame& operator=(const netgGame&) = delete;

    bool IsServer() const { return m_IsServer; }
    netbConnectionHost& GetHost() { return *m_Host; }
    // The session object, null on a client before its connection is established.
    netgGameType* GetGameType() { return m_GameType.get(); }
    // Reads the incoming messages and handles the connections' events.
    virtual void Tick();

protected:
    bool m_IsServer;
    std::unique_ptr<netbConnectionHost> m_Host;
    std::unique_ptr<netgGameType> m_GameType;
};

// The client game: one connection to a server, which carries the player's name.
class netgClientGame : public netgGame
{
public:
    netgClientGame(const char* version, uint32_t maxClients, netbConnectionHost::Clock clock);
    ~netgClientGame() override;

    // The client game, while one exists.
    static netgClientGame* Get();
    bool Connect(const pfNetAddress& server, const char16_t* playerName);
    // The client's own disconnection: no connection error follows.
    void Disconnect();
    // The connection to the server, once established.
    netbConnection* GetConnection();

    // Handed to each session object the client takes: what a received end of simulation does.
    std::function<void(bool success)> m_OnEndSim;
};

// The server game of a hosting machine: its clients' connections and the master session object.
class netgServerGame : public netgGame
{
public:
    netgServerGame(const char* version, uint32_t maxClients, netbConnectionHost::Clock clock);
    ~netgServerGame() override;

    bool Open(const pfNetAddress& bind);
    uint32_t GetClientCount() const { return m_Host->GetClientCount(); }
    // Refreshes the session object's pings between reading and handling, as long as the lobby is open.
    void Tick() override;
    void SetInLobby(bool inLobby) { m_InLobby = inLobby; }

    // Discovery: the server answers pings only while the flag is set; a query answer carries its name and text.
    bool m_AnswersPings = true;
    std::u16string m_ServerName;
    std::string m_ServerText;
    // The secret of the tokens handed to the senders of pings, drawn when the server game is made.
    const uint8_t* GetTokenKey() const { return m_TokenKey; }

private:
    netbConnectionHost::Clock m_Clock;
    bool m_InLobby = true;
    uint8_t m_TokenKey[16] = {};
};
