// qgTexture: a texture of the engine's texture bank, shared by reference between its users.
#pragma once

#include "qkString.h"

// A texture known by its file name; its users hold shared references and bind it to a stage of the device.
// The image data comes with the texture loaders.
class qgTexture
{
public:
    explicit qgTexture(const char* name) : m_Name(name) {}

    const qkString& GetName() const { return m_Name; }

private:
    qkString m_Name;
};
