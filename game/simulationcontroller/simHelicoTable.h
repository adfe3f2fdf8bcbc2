// simHelicoTable: the helicopter module's settings as the city parameters reach them.
#pragma once

#include "qkString.h"

#include <cstdint>

// The settings of one kind of flying vehicle: model, animation, time on site (seconds), speed (world units per
// second), range (world units), flight height above the target and offset (the distance by which an approach
// stops short of its point).
struct simHelicoSettings
{
    qkString m_Mesh;
    qkString m_Anim;
    float m_TimeStay = 0.0f;
    float m_Speed = 0.0f;
    float m_Range = 0.0f;
    float m_Height = 0.0f;
    float m_Offset = 0.0f;
};

// What the helicopter module publishes for the parameters: its record of each kind (0 police, 1 special police,
// 2 fire brigade, 3 unused, 4 television, 5 airship) and the television's model and animation per culture (six
// each), all kept by the module; the parameters read and write them in place.
struct simHelicoTable
{
    static constexpr int32_t KIND_COUNT = 6;
    static constexpr int32_t CULTURE_COUNT = 6;
    simHelicoSettings* m_Kinds[KIND_COUNT] = {};
    qkString* m_TVMesh = nullptr;
    qkString* m_TVAnim = nullptr;
};
