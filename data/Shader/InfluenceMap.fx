// InfluenceMap.fx: a map image stretched over the whole map and blended over the ground, lifted by ZBias.
// The vertex stream is the terrain patches' (sample column, terrain row, raw height - 32768).

parameter float4x4 WorldViewProj;
parameter texture MapTex;
parameter float4 UVScale = 0 0 0 0;
parameter float fScale = 800;
parameter float fZScale = 1;
parameter float ZBias = 20;

technique t1
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            void main()
            {
                vec3 world = vec3(vh_Position.x * fScale, vh_Position.y * fScale,
                                  (vh_Position.z + 32768.0) * fZScale + ZBias);
                gl_Position = WorldViewProj * vec4(world, 1.0);
                vUV = world.xy * UVScale.xy;
            }
        }
        fragment
        {
            in vec2 vUV;
            out vec4 colour;
            void main()
            {
                colour = texture(MapTex, vUV);
            }
        }
    }
}
