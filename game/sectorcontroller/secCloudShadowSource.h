// secCloudShadowSource: what the sectors, the engine's shadow map and the weather give the ground's cloud shadows.
#pragma once

struct tcCloudShadowInputs;

// The sector graph module fills the terrain's cloud-shadow entry while it runs: its render context's shadow
// attribute and its sun, the engine's shadow-map control, and the weather's day effect and cloud layers as the
// environment table hands them over.
namespace secCloudShadowSource {

// False without a sector graph module; the record keeps its defaults then.
bool Fill(tcCloudShadowInputs& inputs);
void Connect();
void Disconnect();

} // namespace secCloudShadowSource
