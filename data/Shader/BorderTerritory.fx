// BorderTerritory.fx: the districts' border ribbon on the ground: the border texture times the vertex colour, the
// texture sliding along u by DecalU.
parameter float4x4 WorldViewProj;
parameter texture Tex;
parameter float DecalU = 0;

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
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vUV = vec2(vh_TexCoord0.x + DecalU, vh_TexCoord0.y);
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
                colour = texture(Tex, vUV) * vColour;
            }
        }
    }
}
