// DynaGlow.fx: adds the glow of four blurred levels of the frame onto the current target (blended one to one).
// Stage 0 holds the smallest level (D, weighted by th), stages 1 to 3 the levels A, B and C (weighted by m0, m1
// and m2); the program halves every weight before it sends it. The quad comes in pre-transformed pixels of the
// target's viewport (ViewPort: x, y, width, height).
parameter float4 m0 = 0.125 0.125 0.125 0.125;
parameter float4 m1 = 0.125 0.125 0.125 0.125;
parameter float4 m2 = 0.125 0.125 0.125 0.125;
parameter float4 th = 0.5 0.5 0.5 0.5;
parameter texture TexD;
parameter texture TexA;
parameter texture TexB;
parameter texture TexC;
parameter float4 ViewPort = 0 0 1 1;

technique t0
{
    pass p0
    {
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        MinFilter[0] = Linear;
        MagFilter[0] = Linear;
        MinFilter[1] = Linear;
        MagFilter[1] = Linear;
        MinFilter[2] = Linear;
        MagFilter[2] = Linear;
        MinFilter[3] = Linear;
        MagFilter[3] = Linear;
        vertex
        {
            out vec2 vD;
            out vec2 vA;
            out vec2 vB;
            out vec2 vC;
            void main()
            {
                vec2 unit = (vh_Position.xy - ViewPort.xy) / max(ViewPort.zw, vec2(1.0));
                gl_Position = vec4(unit.x * 2.0 - 1.0, 1.0 - unit.y * 2.0, 0.0, 1.0);
                vD = vh_TexCoord0.xy;
                vA = vh_TexCoord1.xy;
                vB = vh_TexCoord2.xy;
                vC = vh_TexCoord3.xy;
            }
        }
        fragment
        {
            in vec2 vD;
            in vec2 vA;
            in vec2 vB;
            in vec2 vC;
            out vec4 colour;
            void main()
            {
                vec3 glow = texture(TexA, vA).rgb * m0.rgb + texture(TexB, vB).rgb * m1.rgb +
                            texture(TexC, vC).rgb * m2.rgb + texture(TexD, vD).rgb * th.rgb;
                colour = vec4(glow, 0.0);
            }
        }
    }
}
