// shdQKSunParameters: the sun and terrain light-map values that the people and car effects share.
#pragma once

class pfEffect;
class shdFXShader;

// "SunDir" (the first lit light's normalised position, else the eye's; w 1), "SunColor" (its diffuse colour, else
// white), "SunAmbient" (the device wrapper's ambient), "UVTerrainScale" (u, v, 0, 1), "LightMapFactor" and
// "LightmapTex" from the game shader set's render settings; a name the effect lacks is left out.
void shdQKSetSunParameters(shdFXShader& shader, pfEffect& effect);
// A float parameter of the effect by name (count floats); nothing when the effect lacks it.
void shdQKSetFloats(pfEffect& effect, const char* name, const float* values, unsigned count);
