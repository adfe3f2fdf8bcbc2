// renderCityParticles: render_city's burning buildings drawn: the engine gets the particle control and every pass
// of the graph closes with its draw, as the composition root registers them for the game.
#pragma once

#include "qgEngineDx.h"
#include "sgGraphEngine.h"
#include "sgPCloud.h"
#include "sysCtrl.h"
#include "sysFacingRender.h"
#include "sysSystemMdl.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace rcCity {

// Before the engine starts: it then makes the particle control at its start, and the graph's passes draw the
// particle shader slots that the fires and smokes queued.
inline void EnableParticleDraw()
{
    qgEngineDx::SetParticleDrawMaker(&sysCtrl::MakeForEngine);
    sgGraphEngine::AddPassSteps(nullptr, sysCtrl::RenderPass);
}

// One frame of "particles.bin" (the peer's folder; the file starts with the magic "VHPT", version 1 and the
// frame count): for the fire shader, then the smoke shader, a count of live particles, then each one's position,
// size, angle and life (six floats), as the renderers read them, of the clouds queued for the draw in the frame
// (the culling walk kept them). `queued` keeps each cloud's count of queues between frames.
inline void WriteParticleFrame(std::FILE* file, const std::vector<std::pair<sgPCloud*, uint32_t>>& clouds,
                               std::vector<uint32_t>& queued)
{
    queued.resize(clouds.size());
    std::vector<uint8_t> drawn(clouds.size());
    for (size_t i = 0; i < clouds.size(); ++i)
    {
        const sysSystemMdl* system = clouds[i].first->GetSystem();
        const sysFacingRender* renderer = system != nullptr ? system->GetRenderer() : nullptr;
        const uint32_t count = renderer != nullptr ? renderer->GetQueueCount() : 0;
        drawn[i] = count != queued[i];
        queued[i] = count;
    }
    std::vector<float> records;
    for (uint32_t shader = 0; shader < 2; ++shader)
    {
        records.clear();
        for (size_t i = 0; i < clouds.size(); ++i)
        {
            if (drawn[i] == 0 || clouds[i].second != shader)
                continue;
            for (const sysParticle& p : clouds[i].first->GetSystem()->GetParticles())
                if (!p.IsDead())
                    records.insert(records.end(),
                                   {p.m_Position.x, p.m_Position.y, p.m_Position.z, p.m_Size, p.m_Angle, p.m_Life});
        }
        const uint32_t count = uint32_t(records.size() / 6);
        std::fwrite(&count, 4, 1, file);
        std::fwrite(records.data(), 4, records.size(), file);
    }
}

} // namespace rcCity
