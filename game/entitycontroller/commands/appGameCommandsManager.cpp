// appGameCommandsManager: the stream, the issue operations and the frame counter of the game commands.
#include "appGameCommandsManager.h"

#include "appGameCommandsHooks.h"
#include "entGameCommandPayloads.h"
#include "entPosing.h"
#include "entPosingCommand.h"
#include "entPosingPieceList.h"
#include "genModuleChrono.h"
#include "qkReportError.h"
#include "simCitizenArrival.h"
#include "wdMessageCodes.h"

namespace {

// The manager constructed last, or null once that one is destroyed.
appGameCommandsManager* s_Manager = nullptr;

} // namespace

appGameCommandsManager::appGameCommandsManager()
{
    // Room for 1500 bytes, in write mode at position 0, empty.
    m_Stream.Create(STREAM_CAPACITY);
    m_Stream.Empty();
    m_Stream.SetMode(qkSTREAM_MODE_WRITE);
    s_Manager = this;
}

appGameCommandsManager::~appGameCommandsManager()
{
    // Only the current manager clears the pointer, so destroying an older one leaves its successor
    // reachable.
    if (s_Manager == this)
        s_Manager = nullptr;
}

appGameCommandsManager* appGameCommandsManager::Get()
{
    return s_Manager;
}

bool appGameCommandsManager::SerializeFrameCounter(qkStreamIO& stream)
{
    return stream.Serialize(&m_FrameCounter, 4, 1) == 1;
}

// Writes the 4-byte id that opens each record; the caller adds the payload behind it, in the order
// in which ExecOne reads it.
void appGameCommandsManager::BeginCommand(int32_t id)
{
    // A new record replaces the last one: the size goes back to 0 with the position, so that the callback sees
    // this record alone.
    m_Stream.Empty();
    m_Stream.SetMode(qkSTREAM_MODE_WRITE);
    m_Stream.Write(&id, 4, 1);
}

// Needs both the recording flag and a callback. True has already emptied the stream and written
// the id, so the caller must go on with the payload and Send; false leaves the stream untouched.
bool appGameCommandsManager::Records(int32_t id)
{
    if (m_Recording == 0 || m_Send == nullptr)
        return false;
    BeginCommand(id);
    return true;
}

// True says that the callback was given the record, not that the command has run. With the
// capacity of 1500, a record of 1500 bytes still goes and one of 1501 is refused.
bool appGameCommandsManager::Send()
{
    // A command larger than a packet's stream is refused here, whole, rather than cut on its way.
    const uint32_t bytes = m_Stream.Tell();
    if (bytes > STREAM_CAPACITY)
    {
        qkREPORT(wdMSG_WARNING, "Huge command buffer! %d bytes", int(bytes));
        m_Stream.Empty();
        m_Stream.SetMode(qkSTREAM_MODE_WRITE);
        return false;
    }
    m_Send(m_Stream);
    return true;
}

void appGameCommandsManager::SetSpeed(int32_t speed)
{
    if (Records(CMD_SET_SPEED))
    {
        m_Stream.Write(&speed, 4, 1);
        Send();
        return;
    }
    if (genModuleChrono* chrono = genModuleChrono::Get())
        chrono->SetSpeed(speed, false);
}

// Has no local execution: with recording off the call does nothing. SendPlacementRecord,
// SendWords, SendWordsAndPoints and SendReversedPair work the same way.
void appGameCommandsManager::SendPair(int32_t a, int32_t b)
{
    if (!Records(CMD_PAIR))
        return;
    entCommandPair pair{a, b};
    pair.Serialize(m_Stream);
    Send();
}

// Null when the command was sent, as well as when there is no entPosing to carry it out.
entBase* appGameCommandsManager::Place(entPosingCommand& command)
{
    if (Records(CMD_PLACE))
    {
        command.Serialize(m_Stream);
        Send();
        return nullptr;
    }
    entPosing* posing = entPosing::Get();
    return posing != nullptr ? posing->ExecPlacementCommand(command) : nullptr;
}

void appGameCommandsManager::SendPlacementRecord(entPosingPieceList& record)
{
    if (!Records(CMD_PLACEMENT_RECORD))
        return;
    record.Serialize(m_Stream);
    Send();
}

entConstruction* appGameCommandsManager::DestroyEntity(const entCommandWords& payload)
{
    if (Records(CMD_DESTROY_ENTITY))
    {
        // Serialize both reads and writes its object, so the constant payload is copied first.
        entCommandWords words = payload;
        words.Serialize(m_Stream);
        Send();
        return nullptr;
    }
    return DestroyEntityNow(payload);
}

void appGameCommandsManager::SendWords(const entCommandWords& payload)
{
    if (!Records(CMD_WORDS))
        return;
    entCommandWords words = payload;
    words.Serialize(m_Stream);
    Send();
}

void appGameCommandsManager::SendWordsAndPoints(const entCommandWordsAndPoints& payload)
{
    if (!Records(CMD_WORDS_AND_POINTS))
        return;
    entCommandWordsAndPoints record = payload;
    record.Serialize(m_Stream);
    Send();
}

void appGameCommandsManager::EntityAction(int32_t player, uint32_t entity, int32_t action)
{
    if (Records(CMD_ENTITY_ACTION))
    {
        entCommandAction record{player, entity, action};
        record.Serialize(m_Stream);
        Send();
        return;
    }
    EntityActionNow(player, entity, action);
}

// The name is checked where the command is carried out, not where it is recorded, so a recorded
// name is sent as it stands.
void appGameCommandsManager::SaveSituation(const qkString& name)
{
    if (Records(CMD_SAVE_SITUATION))
    {
        qkString copy = name;
        copy.Serialize(m_Stream);
        Send();
        return;
    }
    if (!IsPlainSaveName(name))
    {
        qkREPORT(wdMSG_WARNING, "appGameCommandsManager: a save under \"%s\" is refused (not a plain name)",
                 name.c_str());
        return;
    }
    appGetGameCommandsHooks().m_SaveSituation(name.c_str());
}

// The matching case in ExecOne reads with SerializeReversed too; changing only one side would swap
// the two values.
void appGameCommandsManager::SendReversedPair(int32_t a, int32_t b)
{
    if (!Records(CMD_REVERSED_PAIR))
        return;
    entCommandPair pair{a, b};
    pair.SerializeReversed(m_Stream);
    Send();
}

// False when the move was only sent, since its outcome is not known yet.
bool appGameCommandsManager::MoveCitizen(const simCitizenArrival& payload)
{
    if (Records(CMD_MOVE_CITIZEN))
    {
        simCitizenArrival record = payload;
        record.Serialize(m_Stream);
        Send();
        return false;
    }
    return MoveCitizenNow(payload);
}

// Accepts 1 to 64 bytes without control characters, path separators or colons, so that the name
// stays a single file name: "ville 1" passes, "a/b" does not.
bool appGameCommandsManager::IsPlainSaveName(const qkString& name)
{
    const uint32_t length = name.GetLength();
    if (length == 0 || length > 64)
        return false;
    for (uint32_t i = 0; i < length; ++i)
    {
        // Where char is signed, a byte of 0x80 or more would be negative and fail the test against
        // 0x20; the cast lets accented letters through.
        const unsigned char c = static_cast<unsigned char>(name.c_str()[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    }
    // Compared as whole names, so a dot inside a name such as "v1.2" is accepted.
    return !(name == qkString(".") || name == qkString(".."));
}
