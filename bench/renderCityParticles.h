// renderCityParticles: render_city's burning buildings drawn: the engine gets the particle control and every pass
// of the graph closes with its draw, as the composition root registers them for the game.
#pragma once

#include "qgEngineDx.h"
#include "sgGraphEngine.h"
#include "sysCtrl.h"

namespace rcCity {

// Before the engine starts: it then makes the particle control at its start, and the graph's passes draw the
// particle shader slots that the fires and smokes queued.
inline void EnableParticleDraw()
{
    qgEngineDx::SetParticleDrawMaker(&sysCtrl::MakeForEngine);
    sgGraphEngine::AddPassSteps(nullptr, sysCtrl::RenderPass);
}

} // namespace rcCity
