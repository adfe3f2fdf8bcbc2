// ShadowVH.fx: the sun's shadow map and the two scrolling cloud layers laid over the ground. The pass multiplies
// the ground by twice its colour, so 0.5 leaves it unchanged: under a cloud the ground keeps CloudColor0 of its
// light, in the sun's shadow ShadowDensity. The vertex stream is the terrain patches' (sample column, terrain
// row, raw height - 32768). t0 and t1 read the shadow map by depth comparison, t2 by its projected coordinates;
// on this device all three compare the depth themselves.

parameter float4x4 WorldViewProj;
parameter float4x4 World;
parameter float4x4 TsmViewport;
parameter float4x4 Tsm;
parameter float4x4 UVWorldViewProj;
parameter float4 LightPos = 0 0 0 1;
parameter texture ShadowTex;
parameter texture Cloud1Tex;
parameter texture Cloud2Tex;
parameter float4 ShadowDensity = 1 1 1 1;
parameter float4 SunAmbient = 0.25 0.25 0.25 1;
parameter float4 SunColor = 0.5 0.5 0.5 1;
parameter float4 UVCloudScaleOffset1 = 0 0 0.00001 1;
parameter float4 UVCloudScaleOffset2 = 0 0 0.00001 1;
parameter float4 CloudColor0 = 1 1 1 1;
parameter float4 CloudColor1 = 1 1 1 1;
parameter float4 UVTerrainScale = 0.0001 0.0001 0 1;
parameter float fScale = 800;
parameter float fZScale = 1;

shared
{
    vec3 ShadowWorld(vec4 position)
    {
        return vec3(position.x * fScale, position.y * fScale, (position.z + 32768.0) * fZScale);
    }
    float CloudShade(vec2 world)
    {
#ifdef _B_CLOUDS
        vec2 terrainUV = world * UVTerrainScale.xy;
        float a = texture(Cloud1Tex, terrainUV * UVCloudScaleOffset1.z + UVCloudScaleOffset1.xy).a;
        float b = texture(Cloud2Tex, terrainUV * UVCloudScaleOffset2.z + UVCloudScaleOffset2.xy).a;
        return mix(1.0, CloudColor0.x, max(a, b)) * CloudColor1.x;
#else
        return 1.0;
#endif
    }
    float SunShade(vec4 map)
    {
        vec3 uvz = map.xyz / max(map.w, 0.00001);
        if (uvz.x < 0.0 || uvz.y < 0.0 || uvz.x > 1.0 || uvz.y > 1.0 || uvz.z > 1.0)
            return 1.0;
        float depth = texture(ShadowTex, uvz.xy).r;
        return uvz.z <= depth + 0.002 ? 1.0 : ShadowDensity.x;
    }
}

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vWorld;
            out vec4 vMap;
            void main()
            {
                vec3 world = ShadowWorld(vh_Position);
                gl_Position = WorldViewProj * vec4(world, 1.0);
                vWorld = world.xy;
                vMap = TsmViewport * (Tsm * vec4(world, 1.0));
            }
        }
        fragment
        {
            in vec2 vWorld;
            in vec4 vMap;
            out vec4 colour;
            void main()
            {
                colour = vec4(vec3(0.5 * CloudShade(vWorld) * SunShade(vMap)), 1.0);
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
            out vec2 vWorld;
            out vec4 vMap;
            void main()
            {
                vec3 world = ShadowWorld(vh_Position);
                gl_Position = WorldViewProj * vec4(world, 1.0);
                vWorld = world.xy;
                vMap = TsmViewport * (Tsm * vec4(world, 1.0));
            }
        }
        fragment
        {
            in vec2 vWorld;
            in vec4 vMap;
            out vec4 colour;
            void main()
            {
                colour = vec4(vec3(0.5 * CloudShade(vWorld) * SunShade(vMap)), 1.0);
            }
        }
    }
}

technique t2
{
    pass p0
    {
        vertex
        {
            out vec2 vWorld;
            out vec4 vMap;
            void main()
            {
                vec3 world = ShadowWorld(vh_Position);
                gl_Position = WorldViewProj * vec4(world, 1.0);
                vWorld = world.xy;
                vMap = UVWorldViewProj * vec4(world, 1.0);
            }
        }
        fragment
        {
            in vec2 vWorld;
            in vec4 vMap;
            out vec4 colour;
            void main()
            {
                colour = vec4(vec3(0.5 * CloudShade(vWorld) * SunShade(vMap)), 1.0);
            }
        }
    }
}
