// QKWaterReflection.fx: the reflecting water surface. The scene's reflection texture ReflTex is sampled where the
// surface point falls on it through UVProj (clip space to texture space, before the divide), bent by the waves
// bump texture NormTex, which scrolls by Scroll0 over the world plane (Scale0 waves a thousand units) with a
// strength of PerturbationScale. Seen from the eye (EyePosObj, in the surface's own space) the Fresnel terms
// (bias, power) mix the deep colour into the surface colour (WaterFresnel), the water into the reflection
// (ReflFresnel) and give the opacity (OpacityFresnel): straight from above the biases alone. _FOG_D fogs by the
// distance to the eye with FogDepthConstant, _FOG_H by the depth below the height fog's start with
// FogHeightConstant, both (start, 1 / (end - start), density, 1), towards FogColor. Position is the only input.
#include "Common.fxh"

parameter float4x4 WorldViewProj;
parameter float4x4 UVProj;
parameter float4x4 World;
parameter texture ReflTex;
parameter texture NormTex;
parameter float Scroll0 = 0;
parameter float Scale0 = 1;
parameter float PerturbationScale = 0.01;
parameter float4 EyePos = 0 0 0 1;
parameter float4 EyePosObj = 0 0 0 1;
parameter float4 WaterFresnel = 0.2 5 0 1;
parameter float4 WaterColor = 0.039 0.588 0.784 1;
parameter float4 WaterDeepColor = 0.039 0.196 0.392 1;
parameter float4 ReflFresnel = 0.8 5 0 1;
parameter float4 OpacityFresnel = 0.9 1 0 1;
parameter float4 FogDepthConstant = 10000 0.000025 0 1;
parameter float4 FogHeightConstant = 0 0.001 0 1;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec4 vProj;
            out vec3 vWorld;
            out vec3 vObject;
            void main()
            {
                vec4 position = vec4(vh_Position.xyz, 1.0);
                gl_Position = WorldViewProj * position;
                vProj = UVProj * position;
                vWorld = (World * position).xyz;
                vObject = position.xyz;
            }
        }
        fragment
        {
            in vec4 vProj;
            in vec3 vWorld;
            in vec3 vObject;
            out vec4 colour;
            void main()
            {
                vec2 wavesUV = vWorld.xy * 0.001 * Scale0;
                vec3 a = texture(NormTex, wavesUV + vec2(Scroll0, 0.0)).rgb * 2.0 - 1.0;
                vec3 b = texture(NormTex, wavesUV * 0.7 + vec2(0.3 * Scroll0, 0.8 * Scroll0)).rgb * 2.0 - 1.0;
                vec2 bend = (a.xy + b.xy) * 0.5 * PerturbationScale;
                vec3 mirrored = texture(ReflTex, vProj.xy / max(vProj.w, 0.0001) + bend).rgb;
                vec3 toEye = EyePosObj.xyz - vObject;
                float facing = clamp(toEye.z / max(length(toEye), 0.0001), 0.0, 1.0);
                float edge = 1.0 - facing;
                float waterF = WaterFresnel.x + (1.0 - WaterFresnel.x) * pow(edge, WaterFresnel.y);
                float reflF = ReflFresnel.x + (1.0 - ReflFresnel.x) * pow(edge, ReflFresnel.y);
                float alpha = OpacityFresnel.x + (1.0 - OpacityFresnel.x) * pow(edge, OpacityFresnel.y);
                vec3 body = mix(WaterDeepColor.rgb, WaterColor.rgb, waterF);
                vec3 lit = mix(body, mirrored, reflF);
                float fog = 0.0;
#ifdef _FOG_D
                fog = max(fog, clamp((length(vWorld - EyePos.xyz) - FogDepthConstant.x) * FogDepthConstant.y, 0.0, 1.0));
#endif
#ifdef _FOG_H
                fog = max(fog, clamp((FogHeightConstant.x - vWorld.z) * FogHeightConstant.y, 0.0, 1.0) *
                                   max(FogHeightConstant.z, 0.0));
#endif
                colour = vec4(mix(lit, FogColor.rgb, fog), alpha * WaterColor.a);
            }
        }
    }
}
