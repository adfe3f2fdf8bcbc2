// genCameraFootprintDraw: the footprint band's vertex and index buffers and its effect on the engine's device.
#pragma once

#include <cstdint>
#include <memory>

class qgEngineDx;
class qgIBDx;
class qgVBDx;
class shdFXShader;

// Draws the camera's fading footprint band: its eight coloured points as a triangle strip over ten indices,
// through identity, with "Data/Shader/CameraFootprint.fx" (blended by the vertices' alpha, without depth test).
// The buffers and the effect are made on the first draw on a started engine, and must be released (Release)
// while that engine still stands; the camera controllers' table is emptied then.
class genCameraFootprintDraw
{
public:
    static constexpr const char* EFFECT_FILE = "Data/Shader/CameraFootprint.fx";

    genCameraFootprintDraw();
    ~genCameraFootprintDraw();
    genCameraFootprintDraw(const genCameraFootprintDraw&) = delete;
    genCameraFootprintDraw& operator=(const genCameraFootprintDraw&) = delete;

    // The points (x, y, z a point), their colours (0xAARRGGBB) and the strip's indices; false when nothing was
    // drawn (no started engine, the effect missing or refused, a buffer the device refused).
    bool Draw(const float* points, const uint32_t* colours, const uint16_t* indices);
    // Lets the buffers and the effect go.
    void Release();
    bool IsMade() const { return m_Effect != nullptr; }

    // The program's one drawer, made on first use.
    static genCameraFootprintDraw& Get();
    // Releases and ends the program's drawer.
    static void Shutdown();

private:
    bool Make(qgEngineDx& engine);

    struct Buffers;
    std::unique_ptr<Buffers> m_Buffers;
    shdFXShader* m_Effect = nullptr;
    qgEngineDx* m_Engine = nullptr;
    // A failed effect is not loaded again every frame.
    bool m_Failed = false;
};
