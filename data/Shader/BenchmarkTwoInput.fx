// BenchmarkTwoInput.fx: the machine benchmark's pixel shader 1.1 pass: one quad over the current viewport that
// reads InputA and InputB at the same place and writes their product; the quad comes in pre-transformed pixels
// of the viewport (ViewPort: x, y, width, height).
parameter texture InputA;
parameter texture InputB;
parameter float4 ViewPort = 0 0 1 1;

technique t0
{
    pass p0
    {
        AlphaBlendEnable = false;
        AddressU[0] = Clamp;
        AddressV[0] = Clamp;
        AddressU[1] = Clamp;
        AddressV[1] = Clamp;
        MinFilter[0] = Linear;
        MagFilter[0] = Linear;
        MinFilter[1] = Linear;
        MagFilter[1] = Linear;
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
                colour = texture(InputA, vUV) * texture(InputB, vUV);
            }
        }
    }
}
