// CVarnholmEditorView: the view behind the palettes, whose size the engine's back buffer follows.
#pragma once

#include <cstdint>

class CVarnholmEditorDoc;

// Fills the main frame's client area; a resize to a non-empty size becomes the back-buffer size and, when the
// engine has a device, the engine's video mode (as the render view's resize does).
class CVarnholmEditorView
{
public:
    explicit CVarnholmEditorView(CVarnholmEditorDoc& document);
    // Stores the view in its document; 0.
    int32_t OnCreate();
    void OnSize(uint32_t type, int32_t width, int32_t height);
    float GetBackBufferWidth() const { return m_BackBuffer[0]; }
    float GetBackBufferHeight() const { return m_BackBuffer[1]; }

private:
    CVarnholmEditorDoc& m_Document;
    float m_BackBuffer[2] = {1024.0f, 768.0f};
    int32_t m_Previous[2] = {-1, -1};
};
