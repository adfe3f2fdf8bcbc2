// Skybox.fx: draws the sky box around the eye: the cube map on stage 0 looked up along each corner's direction
// (its texture coordinate), tinted by Tint (white: the cube map as it is). The cube map's alpha is what the fades
// left there, not a coverage, so the sky takes Tint's alpha (opaque). t0 is the pixel-shader technique, t1 the
// one for cards below pixel shaders 1.1, which only select the texture.
parameter float4x4 WorldViewProj;
parameter float4 Tint = 1 1 1 1;
parameter cubetexture SkyCube;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec3 vDirection;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vDirection = vh_TexCoord0.xyz;
            }
        }
        fragment
        {
            in vec3 vDirection;
            out vec4 colour;
            void main()
            {
                colour = vec4(texture(SkyCube, vDirection).rgb * Tint.rgb, Tint.a);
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
            out vec3 vDirection;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vDirection = vh_TexCoord0.xyz;
            }
        }
        fragment
        {
            in vec3 vDirection;
            out vec4 colour;
            void main()
            {
                colour = vec4(texture(SkyCube, vDirection).rgb, 1.0);
            }
        }
    }
}
