// SimMapRenderQuad.fx: a layer texture laid over the view as one clip-space quad, added to what is drawn.
parameter float4x4 WorldViewProj;
parameter texture LayerTex;
parameter float2 v2WindowSize = 1 1;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            void main()
            {
                gl_Position = vh_Position;
                vUV = vh_TexCoord0.xy;
            }
        }
        fragment
        {
            in vec2 vUV;
            out vec4 colour;
            void main()
            {
                vec4 texel = texture(LayerTex, vUV);
                colour = vec4(texel.rgb * texel.a, texel.a);
            }
        }
    }
}
