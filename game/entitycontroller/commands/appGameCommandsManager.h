// appGameCommandsManager: the one way of the player's actions into the shared game state (the game commands).
#pragma once

#include "qkStreamBin.h"
#include "qkString.h"

#include <cstdint>

class entBase;
class entConstruction;
class entPosingCommand;
class entPosingPieceList;
struct entCommandWords;
struct entCommandWordsAndPoints;
struct entCarpetFieldRecord;
struct entHousingBlockRecord;
struct simCitizenArrival;
class entWorldEditCommand;

// Everything a player does that changes the shared game state goes through here, so that the same action runs
// at once in a game of one player, or is recorded into the game-command stream of a network game, whose
// executor replays it on every machine at the same step. Each issue operation, while the recording flag is set
// and a send callback exists, writes the command's id and payload at the start of the command stream and hands
// the stream to the callback; otherwise it carries the command out here. The stream is reused for every
// command, so a command is written and sent whole before the next. One instance, created with the game and
// published by its constructor; everything runs on the main thread.
class appGameCommandsManager
{
public:
    enum : int32_t
    {
        CMD_NONE = 0,
        CMD_SET_SPEED = 1,
        CMD_PAIR = 2,
        CMD_PLACE = 3,
        CMD_PLACEMENT_RECORD = 4,
        CMD_DESTROY_ENTITY = 5,
        CMD_WORDS = 6,
        CMD_WORDS_AND_POINTS = 7,
        CMD_ENTITY_ACTION = 8,
        CMD_SAVE_SITUATION = 9,
        CMD_REVERSED_PAIR = 10,
        CMD_MOVE_CITIZEN = 11,
        CMD_FILLER = 12,
        CMD_WORLD_EDIT = 13,
        CMD_LAST = CMD_WORLD_EDIT,
    };
    // The most bytes one command may take: a larger one is refused at issue.
    static constexpr uint32_t STREAM_CAPACITY = 1500;
    // The budget category of demolitions.
    static constexpr int32_t BUDGET_DEMOLITION = 2;
    // The network layer's function that sends the stream holding one finished command record.
    using SendCallback = void (*)(qkStreamBin& stream);

    appGameCommandsManager();
    ~appGameCommandsManager();
    appGameCommandsManager(const appGameCommandsManager&) = delete;
    appGameCommandsManager& operator=(const appGameCommandsManager&) = delete;

    // The published instance, or null.
    static appGameCommandsManager* Get();

    // Set by the network code while commands must go to the stream.
    void SetRecording(bool recording) { m_Recording = recording ? 1 : 0; }
    bool IsRecording() const { return m_Recording != 0; }
    void SetSendCallback(SendCallback callback) { m_Send = callback; }
    SendCallback GetSendCallback() const { return m_Send; }
    qkStreamBin& GetStream() { return m_Stream; }
    // The frame counter: 4 bytes in the network's blocks; 0 again whenever a city is serialized.
    uint32_t GetFrameCounter() const { return m_FrameCounter; }
    void SetFrameCounter(uint32_t counter) { m_FrameCounter = counter; }
    void ResetFrameCounter() { m_FrameCounter = 0; }
    bool SerializeFrameCounter(qkStreamIO& stream);

    // The stream in write mode at position 0 (its size back to 0), then the id.
    void BeginCommand(int32_t id);

    // The issue operations, one per command kind.
    void SetSpeed(int32_t speed);
    void SendPair(int32_t a, int32_t b);
    // The created entity when run here, else null.
    entBase* Place(entPosingCommand& command);
    void SendPlacementRecord(entPosingPieceList& record);
    // The destruction site when run here, else null.
    entConstruction* DestroyEntity(const entCommandWords& payload);
    void SendWords(const entCommandWords& payload);
    void SendWordsAndPoints(const entCommandWordsAndPoints& payload);
    void EntityAction(int32_t player, uint32_t entity, int32_t action);
    void SaveSituation(const qkString& name);
    void SendReversedPair(int32_t a, int32_t b);
    bool MoveCitizen(const simCitizenArrival& payload);
    // A world edit (command 13): sent while recording, else run here. True when sent, or when it ran here and
    // was not refused; false when it was too large to send.
    bool WorldEdit(const entWorldEditCommand& edit);
    // Whether the last world edit run here, at once or from a stream, was made rather than refused.
    bool WasLastEditMade() const { return m_LastEditMade; }
    // The two world edits the placement tool fills as records: a carpet field with its building, and a housing
    // block, sent as command 13 of their kinds. False when sent, or when the edit was refused here.
    bool LayCarpetField(const entCarpetFieldRecord& record);
    bool BuildHousingBlock(const entHousingBlockRecord& record);

    // The local executions, also called directly by the simulation and the scripts. Each acts for the
    // command's player, never for the player of this machine.
    entConstruction* DestroyEntityNow(const entCommandWords& payload);
    // An action on an entity the player does not own, on no entity, or outside 1 to 8 is dropped with a line.
    void EntityActionNow(int32_t player, uint32_t entity, int32_t action);
    bool MoveCitizenNow(const simCitizenArrival& payload);
    // Each runs the whole edit for the record's player at this machine's own price (the one sent, when it
    // differs, is logged).
    bool LayCarpetFieldNow(const entCarpetFieldRecord& record);
    bool BuildHousingBlockNow(const entHousingBlockRecord& record);
    // Whether a name may name a saved situation: a plain name, 1 to 64 printable 8-bit characters, no folder
    // separator nor drive, not "." nor "..", so that the save stays inside the save folder.
    static bool IsPlainSaveName(const qkString& name);

    // The command-stream executor: reads records from the stream's position until its end and carries each out
    // through the issue operations, recording switched off meanwhile; ids 0 and 12 are fillers, 1 to 11 and 13
    // commands. A short or bad record, or an unknown id, ends the stream with a line in the log (the commands
    // run so far stay done; the one that failed runs nothing). The number of commands run.
    uint32_t ExecCommands(qkStreamBin& stream);
    // The network's executor: as ExecCommands, but each command is preceded by the u8 player that sent it, and
    // runs only when it may come from that sender: a player the city knows; commands 3, 5, 8 and 13 naming the
    // sender as their player (8's entity and 13's segment or district the sender's, or free where the edit
    // allows); 9 and 11 from the host's player alone. A command that may not is read whole and dropped, with a
    // line in the log, alike on every machine, and the stream goes on. The number of commands run.
    uint32_t ExecDispatch(qkStreamBin& stream, int32_t hostPlayer);
    // The server's check of a command it receives: one record of a command a player may send (1, 3, 5, 8, 9, 11
    // or 13; 9 and 11 from the host alone), read whole to the buffer's end; nothing runs.
    bool ParseCommand(const uint8_t* bytes, uint32_t size, bool fromHost);

private:
    // Whether the command must go to the stream; BeginCommand has then been run.
    bool Records(int32_t id);
    // Hands the stream to the callback; a command over the stream's capacity is refused with an error (false).
    bool Send();
    // One record of the stream after its id, read whole, then checked against its sender (-1: none) and run;
    // false when it cannot be read.
    bool ExecOne(int32_t id, qkStreamBin& stream, int32_t sender, int32_t hostPlayer);
    uint32_t Execute(qkStreamBin& stream, bool withSenders, int32_t hostPlayer);

    uint8_t m_Recording = 0;
    SendCallback m_Send = nullptr;
    qkStreamBin m_Stream;
    uint32_t m_FrameCounter = 0;
    // The commands of the running stream dropped for their sender.
    uint32_t m_Dropped = 0;
    bool m_LastEditMade = false;
    // Set while ParseCommand reads a record: nothing runs.
    bool m_ParseOnly = false;
};
