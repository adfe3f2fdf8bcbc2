// MinimapFlash.fx: a flash on the minimap: its texture modulated by the vertex colour.

parameter float4x4 WorldViewProj;
parameter texture FlashTex;

technique t1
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
                colour = texture(FlashTex, vUV) * vColour;
            }
        }
    }
}
