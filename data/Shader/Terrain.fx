// Terrain.fx: the splatting layers of the ground, one pass a layer. The vertex stream holds the sample column,
// terrain row and raw height - 32768 with the packed normal and x tangent; the weight stream holds the layer's
// coverage (red, the pass's alpha) and the mix of its two textures (alpha). t0 adds the bump map and the street
// light map; t1 lights with the vertex normal only.

parameter float4x4 WorldViewProj;
parameter texture Tex0;
parameter texture Tex1;
parameter texture BumpTex;
parameter texture LightMapTex;
parameter float4 UVScale = 0.0003125 0.0003125 0.0003125 0.0003125;
parameter float3 LightDir = 0 0 1;
parameter float4 EyePos = 0 0 0 0;
parameter float4 FogDepth = 100000 0.00001 0.5 0;
parameter float4 LightColor = 0.5 0.5 0.5 1;
parameter float4 AmbientColor = 0.4 0.4 0.4 1;
parameter float4 BorderColor = 0 0 0 1;
parameter float LMFactor = 0;
parameter float2 LMUVTerrainScale = 0 0;
parameter float fScale = 800;
parameter float fZScale = 1;
parameter float3 XMapping = 1 0 0;
parameter float3 YMapping = 0 1 0;
// The fog's colour: the device's fog colour is a fixed-function state, which an effect does not read.
parameter float4 FogColor = 0.62 0.68 0.74 1;

shared
{
    vec3 TerrainWorld(vec4 position)
    {
        return vec3(position.x * fScale, position.y * fScale, (position.z + 32768.0) * fZScale);
    }
    vec3 Unpack(vec4 value)
    {
        return value.rgb * 2.0 - 1.0;
    }
    vec3 TerrainFog(vec3 colour, float depth)
    {
        float f = clamp((depth - FogDepth.x) * FogDepth.y, 0.0, 1.0);
        return mix(colour, FogColor.rgb, f);
    }
}

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            out vec2 vMapUV;
            out vec3 vNormal;
            out vec3 vTangent;
            out vec2 vWeights;
            out float vDepth;
            void main()
            {
                vec3 world = TerrainWorld(vh_Position);
                gl_Position = WorldViewProj * vec4(world, 1.0);
                vUV = vec2(dot(world, XMapping), dot(world, YMapping)) * UVScale.x;
                vMapUV = world.xy * LMUVTerrainScale;
                vNormal = Unpack(vh_Normal);
                vTangent = Unpack(vh_TexCoord0);
                vWeights = vec2(vh_Color.r, vh_Color.a);
                vDepth = gl_Position.w;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec2 vMapUV;
            in vec3 vNormal;
            in vec3 vTangent;
            in vec2 vWeights;
            in float vDepth;
            out vec4 colour;
            void main()
            {
                vec3 n = normalize(vNormal);
                vec3 t = normalize(vTangent - n * dot(vTangent, n));
                vec3 b = cross(n, t);
                vec3 bump = texture(BumpTex, vUV).rgb * 2.0 - 1.0;
                vec3 shaded = normalize(mat3(t, b, n) * bump);
                vec3 texel = mix(texture(Tex0, vUV).rgb, texture(Tex1, vUV).rgb, vWeights.y);
                float sun = max(dot(shaded, normalize(LightDir)), 0.0);
                vec3 lit = texel * (AmbientColor.rgb + 2.0 * LightColor.rgb * sun);
                lit += texel * texture(LightMapTex, vMapUV).rgb * LMFactor;
                colour = vec4(TerrainFog(lit, vDepth), vWeights.x);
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
            out vec2 vUV;
            out vec3 vNormal;
            out vec2 vWeights;
            out float vDepth;
            void main()
            {
                vec3 world = TerrainWorld(vh_Position);
                gl_Position = WorldViewProj * vec4(world, 1.0);
                vUV = vec2(dot(world, XMapping), dot(world, YMapping)) * UVScale.x;
                vNormal = Unpack(vh_Normal);
                vWeights = vec2(vh_Color.r, vh_Color.a);
                vDepth = gl_Position.w;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec3 vNormal;
            in vec2 vWeights;
            in float vDepth;
            out vec4 colour;
            void main()
            {
                vec3 texel = mix(texture(Tex0, vUV).rgb, texture(Tex1, vUV).rgb, vWeights.y);
                float sun = max(dot(normalize(vNormal), normalize(LightDir)), 0.0);
                vec3 lit = texel * (AmbientColor.rgb + 2.0 * LightColor.rgb * sun);
                colour = vec4(TerrainFog(lit, vDepth), vWeights.x);
            }
        }
    }
}
