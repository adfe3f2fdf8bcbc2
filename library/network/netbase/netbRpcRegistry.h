// netbRpcRegistry: the network classes and remote calls both sides register, with their ids and arguments.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest byte buffer an argument carries.
constexpr uint32_t netbMAX_BUFFER = 1500;

enum class netbArgType : uint8_t
{
    Bool,
    U32,
    S32,
    // Bytes of any content.
    Buffer,
    // UTF-16 text: an even count of bytes.
    UniText,
    // A player name: UTF-16 of 1 to 32 units then a zero unit, no control character.
    UniName,
};

enum class netbRpcDirection : uint8_t
{
    Any,
    ClientToServer,
    ServerToClient,
};

// One registered item. A class (connection or replicated object) has no arguments and is no call.
struct netbRpcInfo
{
    const char* m_Name;
    const char* m_Arguments;
    bool m_IsCall;
    netbRpcDirection m_Direction;
    uint8_t m_ArgCount;
    netbArgType m_Args[4];
};

class netbRpcRegistry
{
public:
    // The ids of the items: their registration order.
    enum Id : uint16_t
    {
        CLASS_CONNECTION,
        RPC_READY_TO_START_GAME,
        RPC_START_GAME,
        RPC_READY_TO_START_SIM,
        RPC_START_SIM,
        RPC_START_NEW_FRAME,
        RPC_RESET_STATUS,
        CLASS_GAME_TYPE,
        S2C_ADD_CLIENT,
        S2C_REMOVE_CLIENT,
        S2C_CLIENT_READY_TO_START_GAME,
        S2C_CLIENT_RESET_STATUS,
        S2C_CLIENT_READY_TO_START_SIM,
        C2S_CLIENT_READY_TO_START_FRAME,
        C2S_SEND_CHAT,
        S2C_DISPLAY_CHAT_MESSAGE,
        C2S_SEND_END_SIM,
        S2C_SEND_END_SIM,
        C2S_SEND_COMMAND,
        S2C_DISPATCH_COMMANDS,
        C2S_SEND_SIMU_INFOS,
        COUNT
    };

    static size_t GetCount() { return COUNT; }
    // null for an id that is not registered.
    static const netbRpcInfo* Find(uint32_t id);
    // The CRC-32 of every item's name and argument text in order: two builds talk only when theirs agree.
    static uint32_t GetSignature();
};
