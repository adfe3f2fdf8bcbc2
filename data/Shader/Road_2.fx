// Road_2.fx: the three road layers (base, pavement, decals), one atlas and one alpha map a layer. t0 for pixel
// shaders 2.0 with half-float textures (sun, specular, street light map, influence, two cloud layers), t1 for the
// others (sun and light map). _B_SHADOW_RECEIVE with _NV_SHADOW reads the sun's shadow map (path 1); _FOG_D fogs
// linearly with depth. The alpha map is read with the second texture coordinates.
#include "RoadCommon.fxh"

parameter float4x4 WorldViewProj;
parameter float4x4 World;
parameter texture RoadDiffTex;
parameter texture AlphaTex;
parameter texture LightmapTex;
parameter texture LightmapDirTex;
parameter texture CloudTex;
parameter texture InfluenceTex;
parameter texture ShadowTex;
parameter float4 SunDir = 0 0 1 1;
parameter float4 SunColor = 0.5 0.5 0.5 0.5;
parameter float4 SunAmbient = 0.4 0.4 0.4 1;
parameter float ShadowDensity = 1;
parameter float LMFactor = 0;
parameter float4 EyePos = 0 0 0 1;
parameter float4 UVTerrainScale = 0 0 0 1;
parameter float4 CloudScaleOffset0 = 0 0 1 1;
parameter float4 CloudScaleOffset1 = 0 0 1 1;
parameter float4 CloudColor0 = 1 1 1 1;
parameter float4 CloudColor1 = 1 1 1 1;
parameter float4 InfluenceColor = 0 0 0 0;
parameter float SpecFactor = 0;
parameter float SpecPower = 1;
parameter float4 FogDepthConstant = 100000 0.00001 0.5 0;
// The fog's colour: the device's fog colour is a fixed-function state, which an effect does not read.
parameter float4 FogColor = 0.62 0.68 0.74 1;
parameter float4 AtiShadowBias = 0.002 0 0 0;
parameter float4 ShadowCasterPos = 0 0 0 1;
parameter float4x4 ShadowWorldViewProj;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV0;
            out vec2 vUV1;
            out vec3 vWorld;
            out vec3 vNormal;
            out vec4 vShadow;
            out float vDepth;
            void main()
            {
                vec4 world = vec4(vh_Position.xyz, 1.0);
                gl_Position = WorldViewProj * world;
                vUV0 = vh_TexCoord0.xy;
                vUV1 = vh_TexCoord1.xy;
                vWorld = world.xyz;
                vNormal = RoadNormal(vh_Normal.xy);
                vShadow = ShadowWorldViewProj * world;
                vDepth = gl_Position.w;
            }
        }
        fragment
        {
            in vec2 vUV0;
            in vec2 vUV1;
            in vec3 vWorld;
            in vec3 vNormal;
            in vec4 vShadow;
            in float vDepth;
            out vec4 colour;
            void main()
            {
                vec4 texel = texture(RoadDiffTex, vUV0);
                float alpha = texel.a * texture(AlphaTex, vUV1).a;
                vec3 n = normalize(vNormal);
                vec3 sun = normalize(SunDir.xyz);
                vec3 light = SunAmbient.rgb + 2.0 * SunColor.rgb * max(dot(n, sun), 0.0) * RoadShadow(vShadow);
                vec3 lit = texel.rgb * light;
                vec2 terrainUV = vWorld.xy * UVTerrainScale.xy;
                lit += texel.rgb * texture(LightmapTex, terrainUV).rgb * LMFactor;
                vec3 view = normalize(EyePos.xyz - vWorld);
                vec3 halfway = normalize(sun + view);
                lit += SunColor.rgb * SpecFactor * pow(max(dot(n, halfway), 0.0), max(SpecPower, 1.0));
                float cloud0 = texture(CloudTex, terrainUV * CloudScaleOffset0.z + CloudScaleOffset0.xy).g;
                float cloud1 = texture(CloudTex, terrainUV * CloudScaleOffset1.z + CloudScaleOffset1.xy).g;
                lit *= clamp(1.0 - 0.125 * (cloud0 * (1.0 - CloudColor0.x) + cloud1 * (1.0 - CloudColor1.x)), 0.0,
                             1.0);
                float influence = texture(InfluenceTex, terrainUV).r * InfluenceColor.a;
                lit = mix(lit, InfluenceColor.rgb, influence);
                colour = vec4(RoadFog(lit, vDepth), alpha);
            }
        }
    }
}

technique t1
{
    pass p0
    {
        vertex
        {
            out vec2 vUV0;
            out vec2 vUV1;
            out vec3 vWorld;
            out vec3 vNormal;
            out vec4 vShadow;
            out float vDepth;
            void main()
            {
                vec4 world = vec4(vh_Position.xyz, 1.0);
                gl_Position = WorldViewProj * world;
                vUV0 = vh_TexCoord0.xy;
                vUV1 = vh_TexCoord1.xy;
                vWorld = world.xyz;
                vNormal = RoadNormal(vh_Normal.xy);
                vShadow = ShadowWorldViewProj * world;
                vDepth = gl_Position.w;
            }
        }
        fragment
        {
            in vec2 vUV0;
            in vec2 vUV1;
            in vec3 vWorld;
            in vec3 vNormal;
            in vec4 vShadow;
            in float vDepth;
            out vec4 colour;
            void main()
            {
                vec4 texel = texture(RoadDiffTex, vUV0);
                float alpha = texel.a * texture(AlphaTex, vUV1).a;
                vec3 light = SunAmbient.rgb + 2.0 * SunColor.rgb *
                                                  max(dot(normalize(vNormal), normalize(SunDir.xyz)), 0.0) *
                                                  RoadShadow(vShadow);
                vec3 lit = texel.rgb * light +
                           texel.rgb * texture(LightmapTex, vWorld.xy * UVTerrainScale.xy).rgb * LMFactor;
                colour = vec4(RoadFog(lit, vDepth), alpha);
            }
        }
    }
}
