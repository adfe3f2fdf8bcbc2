// shdPixelShaderBank: the engine's bank of pixel shaders, keyed by file name.
#pragma once

#include "qgBank.h"
#include "qkString.h"

#include <string>

// A pixel shader as its file holds it: the program's source, which the drawers that pair it with their vertex
// stage compile on the device.
class shdPixelShader
{
public:
    virtual ~shdPixelShader() = default;
    // Reads the file whole; false when it cannot be opened or is empty.
    bool Load(const qkString& name);
    const std::string& GetSource() const { return m_Source; }
    const qkString& GetName() const { return m_Name; }

private:
    qkString m_Name;
    std::string m_Source;
};

// The pixel shaders the drawers share by name; a file that failed to load is not tried again.
class shdPixelShaderBank : public qgBank<shdPixelShader>
{
public:
    // The engine's pixel-shader bank, handed to the engine's banks on the first call; null without an engine.
    static shdPixelShaderBank* GetEngineBank();
};
