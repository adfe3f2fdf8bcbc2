// SimMapRender.fx: the discs of a simulation map drawn into a layer target: each disc a textured quad in world
// units, placed over the whole terrain by v2TerrainSize (1 / the terrain's extent), tinted by its vertex colour
// and faded by the disc texture.
parameter float4x4 WorldViewProj;
parameter texture DiscTex;
parameter float2 v2TerrainSize = 0.0001 0.0001;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            out vec4 vColour;
            void main()
            {
                vec2 place = vh_Position.xy * v2TerrainSize * 2.0 - 1.0;
                gl_Position = vec4(place, 0.0, 1.0);
                vUV = vh_TexCoord0.xy;
                vColour = vh_Color;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec4 vColour;
            out vec4 colour;
            void main()
            {
                colour = vec4(vColour.rgb, vColour.a * texture(DiscTex, vUV).a);
            }
        }
    }
}
