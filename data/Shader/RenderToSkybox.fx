// RenderToSkybox.fx: draws the sky texture of a day phase into one face of the sky box's cube map. The cube's
// corners carry their own direction as texture coordinate, so the sky cube on stage 1 is looked up along it;
// the pass writes the sky's colour scaled by twice Factor0 (0.5 by default: the sky as it is) with the fade in
// its alpha (Factor1.w), which the blend states lay over what the face already holds. Stage 0 is not read.
parameter float4x4 WorldViewProj;
parameter float4 Factor0 = 0.5 0.5 0.5 1;
parameter float4 Factor1 = 0.5 0.5 0.5 1;
parameter cubetexture FaceTex;
parameter cubetexture SkyTex;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec3 vDirection;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vDirection = vh_TexCoord0.xyz;
            }
        }
        fragment
        {
            in vec3 vDirection;
            out vec4 colour;
            void main()
            {
                vec3 sky = texture(SkyTex, vDirection).rgb;
                colour = vec4(clamp(sky * Factor0.rgb * 2.0, 0.0, 1.0), Factor1.w);
            }
        }
    }
}
