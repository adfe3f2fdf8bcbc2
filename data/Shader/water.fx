// water.fx: the sea plane of the map. t0 bends the water colour and the sky's reflection by the wave normal
// map (NormalTex), scrolled over the plane by its texture coordinates; t1 is the plain water colour for
// devices below pixel shaders 1.1. The vertex stream is position, normal, tangent, binormal, one texture
// set and a colour.
parameter float4x4 WorldViewProj;
parameter float4x4 World;
parameter float4 EyePos = 0 0 0 1;
parameter float4 WaterColour = 0.1 0.24 0.32 0.8;
parameter float BumpScale = 4;
parameter texture NormalTex;
parameter texture SkyTex;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec3 vWorld;
            out vec2 vUV;
            void main()
            {
                vec4 world = World * vec4(vh_Position.xyz, 1.0);
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vWorld = world.xyz;
                vUV = vh_TexCoord0.xy;
            }
        }
        fragment
        {
            in vec3 vWorld;
            in vec2 vUV;
            out vec4 colour;
            void main()
            {
                vec3 bump = texture(NormalTex, vUV).rgb * 2.0 - 1.0;
                vec3 normal = normalize(vec3(bump.xy * BumpScale * 0.25, 1.0));
                vec3 eye = normalize(EyePos.xyz - vWorld);
                float facing = clamp(dot(eye, normal), 0.0, 1.0);
                vec3 sky = texture(SkyTex, reflect(-eye, normal).xy * 0.5 + 0.5).rgb;
                vec3 lit = mix(sky, WaterColour.rgb, 0.4 + 0.6 * facing);
                colour = vec4(lit, WaterColour.a);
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
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
            }
        }
        fragment
        {
            out vec4 colour;
            void main()
            {
                colour = WaterColour;
            }
        }
    }
}
