// TerritoryQuad.fx: the territory quads laid flat at the water level over the terrain, filled with the hatching
// of FillTex (in world units scaled by fScale and UVScale) under the territory's colour; HatchingFactor blends
// from a plain fill (0) to the hatching alone (1).
parameter float4x4 WorldViewProj;
parameter texture FillTex;
parameter float fScale = 100;
parameter float4 UVScale = 0.000015625 0.000015625 0.000015625 0.000015625;
parameter float fZQuad = 0;
parameter float4 Color = 1 1 1 0.5;
parameter float HatchingFactor = 0;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            void main()
            {
                vec4 world = vec4(vh_Position.xy, max(vh_Position.z, fZQuad), 1.0);
                gl_Position = WorldViewProj * world;
                vUV = world.xy * UVScale.xy * fScale;
            }
        }
        fragment
        {
            in vec2 vUV;
            out vec4 colour;
            void main()
            {
                float hatch = texture(FillTex, vUV).a;
                colour = vec4(Color.rgb, Color.a * mix(1.0, hatch, clamp(HatchingFactor, 0.0, 1.0)));
            }
        }
    }
}
