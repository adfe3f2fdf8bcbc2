// MobilierLM.fx: the street lights' spots drawn into the street light map: each light a quad in world units,
// placed over the whole terrain by v2TerrainSize (1 / the terrain's extent), the spot texture LightTex modulated by
// the light's vertex colour and blended over what the other lights painted.
parameter float4x4 WorldViewProj;
parameter texture LightTex;
parameter float2 v2TerrainSize = 0.0001 0.0001;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            out vec4 vColour;
            void main()
            {
                vec2 place = vh_Position.xy * v2TerrainSize * 2.0 - 1.0;
                gl_Position = vec4(place, 0.0, 1.0);
                vUV = vh_TexCoord0.xy;
                vColour = vh_Color;
            }
        }
        fragment
        {
            in vec2 vUV;
            in vec4 vColour;
            out vec4 colour;
            void main()
            {
                vec4 spot = texture(LightTex, vUV);
                colour = vec4(spot.rgb * vColour.rgb, spot.a * vColour.a);
            }
        }
    }
}
