// qgParticleDraw: what the engine asks of the particle draw control, which the particle library makes for it.
#pragma once

// The particle draw control lives in a library above the engine's; the engine makes it at Begin3D through the
// maker the program's start registers (qgEngineDx::SetParticleDrawMaker), owns it, starts its frame at every
// BeginScene and closes it at EndScene.
class qgParticleDraw
{
public:
    virtual ~qgParticleDraw();
    // The buffers the particle systems filled last frame are rewound.
    virtual void BeginFrame() = 0;
    // The frame's scene has ended: nothing more is allocated for it.
    virtual void EndFrame() = 0;

    // Makes the control (with the engine started, as its buffers live on the device).
    using Maker = qgParticleDraw* (*)();
};
