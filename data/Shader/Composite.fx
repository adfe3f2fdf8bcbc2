// Composite.fx: the composite materials' effect: the first texture slot's map, lit by nothing of its own.
parameter float4x4 WorldViewProj;
parameter texture DiffuseTex;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vUV = vh_TexCoord0.xy;
            }
        }
        fragment
        {
            in vec2 vUV;
            out vec4 colour;
            void main()
            {
                colour = texture(DiffuseTex, vUV);
            }
        }
    }
}
