// PosingInfluence.fx: the influence decal of a placement: its texture times the vertex colours, lifted by DecalZ.
// t0 for pixel shaders 1.1, t1 for the devices without them (the same drawing here).
parameter float4x4 WorldViewProj;
parameter float4x4 World;
parameter float DecalZ = 10;
parameter texture Tex;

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
                gl_Position = WorldViewProj * vec4(vh_Position.xy, vh_Position.z + DecalZ, 1.0);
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
                colour = texture(Tex, vUV) * vColour;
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
            out vec4 vColour;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xy, vh_Position.z + DecalZ, 1.0);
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
                colour = vec4(texture(Tex, vUV).rgb * vColour.rgb, texture(Tex, vUV).a);
            }
        }
    }
}
