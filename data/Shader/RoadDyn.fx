// RoadDyn.fx: the coloured road overlay of the information views: each vertex's packed colour, alpha blended.
parameter float4x4 WorldViewProj;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec4 vColour;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vColour = vh_Color;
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
