// PoissonBlur.fx: blurs MyTex into the current target with twelve taps of a Poisson disc. Poisson holds the
// taps already scaled by Radius over the source's size (x, y, 0, 0); the quad comes in pre-transformed pixels of
// the target's viewport (ViewPort: x, y, width, height).
parameter float Radius = 4;
parameter float4 Poisson[12];
parameter texture MyTex;
parameter float4 ViewPort = 0 0 1 1;

technique t0
{
    pass p0
    {
        AlphaBlendEnable = false;
        AddressU[0] = Clamp;
        AddressV[0] = Clamp;
        MinFilter[0] = Linear;
        MagFilter[0] = Linear;
        vertex
        {
            out vec2 vUV;
            void main()
            {
                vec2 unit = (vh_Position.xy - ViewPort.xy) / max(ViewPort.zw, vec2(1.0));
                gl_Position = vec4(unit.x * 2.0 - 1.0, 1.0 - unit.y * 2.0, 0.0, 1.0);
                vUV = vh_TexCoord0.xy;
            }
        }
        fragment
        {
            in vec2 vUV;
            out vec4 colour;
            void main()
            {
                vec4 sum = vec4(0.0);
                for (int i = 0; i < 12; ++i)
                    sum += texture(MyTex, vUV + Poisson[i].xy);
                colour = sum / 12.0;
            }
        }
    }
}
