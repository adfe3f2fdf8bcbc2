// proGroundHeight: the ground height under a point, as the puppets ask the terrain for it.
#pragma once

// The terrain answers through a function it installs when it is built; without one the ground is at 0.
using proGroundHeightFunction = float (*)(float x, float y);

void proSetGroundHeightFunction(proGroundHeightFunction function);
float proGetGroundHeight(float x, float y);
