// ClearFloatSurface.fx: fills the viewport of the current render target with one four-float colour, beyond
// the range of a device clear on float surfaces. The quad comes in pre-transformed pixels of the viewport
// (ViewPort: x, y, width, height).
parameter float4 ClearColor = 1.8446743e19 1.8446743e19 1.8446743e19 1.8446743e19;
parameter float4 ViewPort = 0 0 1 1;

technique t0
{
    pass p0
    {
        vertex
        {
            void main()
            {
                vec2 unit = (vh_Position.xy - ViewPort.xy) / max(ViewPort.zw, vec2(1.0));
                gl_Position = vec4(unit.x * 2.0 - 1.0, 1.0 - unit.y * 2.0, 0.0, 1.0);
            }
        }
        fragment
        {
            out vec4 colour;
            void main()
            {
                colour = ClearColor;
            }
        }
    }
}
