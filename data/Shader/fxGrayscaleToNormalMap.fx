// fxGrayscaleToNormalMap.fx: a normal map from a grayscale height image: the brightness slopes to the
// neighbouring texels give the normal, packed from -1..1 into 0..1. The quad comes in pre-transformed pixels
// of a target of the source's size (TexelSize.zw).
parameter float4 TexelSize = 0.00390625 0.00390625 256 256;
parameter float Strength = 4;
parameter texture Source;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec2 vUV;
            void main()
            {
                vec2 clip = vec2(vh_Position.x / TexelSize.z * 2.0 - 1.0, 1.0 - vh_Position.y / TexelSize.w * 2.0);
                gl_Position = vec4(clip, 0.0, 1.0);
                vUV = vh_TexCoord0.xy;
            }
        }
        fragment
        {
            in vec2 vUV;
            out vec4 colour;
            void main()
            {
                float left = texture(Source, vUV - vec2(TexelSize.x, 0.0)).r;
                float right = texture(Source, vUV + vec2(TexelSize.x, 0.0)).r;
                float down = texture(Source, vUV - vec2(0.0, TexelSize.y)).r;
                float up = texture(Source, vUV + vec2(0.0, TexelSize.y)).r;
                vec3 normal = normalize(vec3((left - right) * Strength, (down - up) * Strength, 1.0));
                colour = vec4(normal * 0.5 + 0.5, 1.0);
            }
        }
    }
}
