// Posing.fx: the placement decal: a ground pattern (Tex0, Tex1 the same texture) tiled by UVScale over the world
// plane, lifted by DecalZ, in the placement's colour; Wave scales the colour as the decal pulses. t0 for pixel
// shaders 1.1, t1 for the devices without them (the same drawing here).
parameter float4x4 WorldViewProj;
parameter float4x4 World;
parameter float DecalZ = 10;
parameter float4 UVScale = 0.00125 0.00125 1 1;
parameter float4 Wave = 0.8 0.8 0.8 1;
parameter float4 PosingColor = 0.2 0.8 0 0.7;
parameter texture Tex0;
parameter texture Tex1;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV0;
            out vec2 vUV1;
            void main()
            {
                vec4 world = World * vec4(vh_Position.xyz, 1.0);
                gl_Position = WorldViewProj * vec4(vh_Position.xy, vh_Position.z + DecalZ, 1.0);
                vUV0 = world.xy * UVScale.xy;
                vUV1 = world.yx * UVScale.yx;
            }
        }
        fragment
        {
            in vec2 vUV0;
            in vec2 vUV1;
            out vec4 colour;
            void main()
            {
                float pattern = 0.5 * (texture(Tex0, vUV0).r + texture(Tex1, vUV1).r);
                colour = vec4(clamp(PosingColor.rgb * Wave.rgb * (0.75 + 0.5 * pattern), 0.0, 1.0),
                              PosingColor.a * Wave.a);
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
            void main()
            {
                vec4 world = World * vec4(vh_Position.xyz, 1.0);
                gl_Position = WorldViewProj * vec4(vh_Position.xy, vh_Position.z + DecalZ, 1.0);
                vUV0 = world.xy * UVScale.xy;
            }
        }
        fragment
        {
            in vec2 vUV0;
            out vec4 colour;
            void main()
            {
                colour = vec4(clamp(PosingColor.rgb * Wave.rgb, 0.0, 1.0), PosingColor.a * texture(Tex0, vUV0).a);
            }
        }
    }
}
