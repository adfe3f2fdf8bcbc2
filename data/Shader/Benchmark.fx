// Benchmark.fx: the machine benchmark's sphere, lit by a light at the eye so that every vertex does a little
// work: the normal against the direction to the eye, in grey.
parameter float4x4 WorldViewProj;
parameter float4 EyePos = 0 0 0 1;

technique t0
{
    pass p0
    {
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = None;
        AlphaBlendEnable = false;
        vertex
        {
            out vec4 vColour;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vec3 toEye = normalize(EyePos.xyz - vh_Position.xyz);
                float lit = max(dot(normalize(vh_Normal.xyz), toEye), 0.0);
                vColour = vec4(vec3(0.2 + 0.8 * lit), 1.0);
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
