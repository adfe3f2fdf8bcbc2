// TerrainTerritory.fx: the land outside the player's territory, shaded over the ground by the territory alpha of
// each sample (the colour stream's alpha). Where shaded the ground keeps fShadowValue of its light and the tiled
// hatching of FillTex (its alpha) shows in its own colour; under the water level the shading is halved.
// The vertex stream is the terrain patches' (sample column, terrain row, raw height - 32768).

parameter float4x4 WorldViewProj;
parameter texture FillTex;
parameter float fScale = 800;
parameter float fZScale = 1;
parameter float4 UVScale = 0.000078125 0.000078125 0.000078125 0.000078125;
parameter float fWaterLevel = 0;
parameter float fShadowValue = 0.6;

shared
{
    vec4 TerritoryColour(vec2 uv, float shade)
    {
        vec4 fill = texture(FillTex, uv);
        float alpha = shade * max(1.0 - fShadowValue, fill.a);
        return vec4(fill.rgb * fill.a, alpha);
    }
}

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            out float vShade;
            void main()
            {
                vec3 world = vec3(vh_Position.x * fScale, vh_Position.y * fScale, (vh_Position.z + 32768.0) * fZScale);
                gl_Position = WorldViewProj * vec4(world, 1.0);
                vUV = world.xy * UVScale.xy;
                vShade = vh_Color.a * (world.z < fWaterLevel ? 0.5 : 1.0);
            }
        }
        fragment
        {
            in vec2 vUV;
            in float vShade;
            out vec4 colour;
            void main()
            {
                colour = TerritoryColour(vUV, vShade);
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
            out float vShade;
            void main()
            {
                vec3 world = vec3(vh_Position.x * fScale, vh_Position.y * fScale, (vh_Position.z + 32768.0) * fZScale);
                gl_Position = WorldViewProj * vec4(world, 1.0);
                vUV = world.xy * UVScale.xy;
                vShade = vh_Color.a;
            }
        }
        fragment
        {
            in vec2 vUV;
            in float vShade;
            out vec4 colour;
            void main()
            {
                colour = vec4(0.0, 0.0, 0.0, vShade * (1.0 - fShadowValue));
            }
        }
    }
}
