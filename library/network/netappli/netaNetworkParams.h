// netaNetworkParams: the start parameters of the network, built by the network module and copied by its controller.
#pragma once

#include "qkString.h"

#include <cstdint>

struct netaNetworkParams
{
    // The session identity that discovery packets carry.
    qkString m_Identity{"#Ostmarden#"};
    // Sent in every hello and compared by the server.
    qkString m_Version{"1.00"};
    uint32_t m_MaxPlayers = 4;
    uint32_t m_Port = 28999;
    // Where the browser's broadcast ping goes (dotted text; the loopback address in tests).
    qkString m_BroadcastAddress{"255.255.255.255"};
    // ":%d" of the port.
    qkString m_PortText;
    // The game's command manager that the network drives; the network layer never reads through it.
    void* m_CommandManager = nullptr;
    // Non-zero: clients send a check block every frame.
    uint32_t m_CheckFlag = 1;

    // Formats the port text from the port.
    void MakePortText();
};
