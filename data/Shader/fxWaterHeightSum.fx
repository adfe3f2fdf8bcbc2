// fxWaterHeightSum.fx: the height-sum layer's pixel shader: the sum of two sources, each sampled at its own
// texture set. The quad comes in pre-transformed pixels of a target of TargetSize.
parameter float4 TargetSize = 256 256 0 0;
parameter texture TexA;
parameter texture TexB;

technique fxWaterHeightSum
{
    pass p0
    {
        vertex
        {
            out vec2 vA;
            out vec2 vB;
            void main()
            {
                vec2 clip = vec2(vh_Position.x / TargetSize.x * 2.0 - 1.0, 1.0 - vh_Position.y / TargetSize.y * 2.0);
                gl_Position = vec4(clip, 0.0, 1.0);
                vA = vh_TexCoord0.xy;
                vB = vh_TexCoord1.xy;
            }
        }
        fragment
        {
            in vec2 vA;
            in vec2 vB;
            out vec4 colour;
            void main()
            {
                colour = min(texture(TexA, vA) + texture(TexB, vB), vec4(1.0));
            }
        }
    }
}
