// shdPixelShaderBank: the engine's bank of pixel shaders, keyed by name.
#pragma once

#include "qgBank.h"
#include "shdPixelShader.h"

// The pixel shaders the passes share by name: the first request of a name assembles its text, later requests
// of the name share that shader whatever text they bring. A text that did not assemble leaves the name
// without a shader, and it is not tried again.
class shdPixelShaderBank : public qgBank<shdPixelShader>
{
public:
    // The engine's pixel-shader bank, handed to the engine's banks on the first call; null without an engine.
    static shdPixelShaderBank* GetEngineBank();
    // The shared shader of the name, assembled from the text on the first request; null when it did not.
    Ref Get(const qkString& name, const char* text);

protected:
    // The shader of the text of the request in progress (a name alone brings no text: nothing is made).
    Ref Make(const qkString& name) override;

private:
    const char* m_Text = nullptr;
    qkString m_Name;
};
