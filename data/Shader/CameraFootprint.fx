// CameraFootprint.fx: the dark band around the ground a new camera view covers, in its vertices' colours and
// alpha, laid over the frame without depth test (the band lies on the plane z = 0, which the terrain may hide).
parameter float4x4 WorldViewProj;

technique t0
{
    pass p0
    {
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        AlphaTestEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ColorWriteEnable = 0xF;
        vertex
        {
            out vec4 vColour;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vColour = vh_Color;
            }
        }
        fragment
        {
            in vec4 vColour;
            out vec4 colour;
            void main()
            {
                colour = vColour;
            }
        }
    }
}
