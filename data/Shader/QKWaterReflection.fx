// QKWaterReflection.fx: the reflecting water surface. The mirrored scene of the half-size reflection target
// is sampled where the surface point falls on it through ReflectionMatrix, bent by the wave texture that
// scrolls with Time, and laid over the water colour; the vertex stream is position and one texture set.
// WaveParameters: wave scroll per millisecond, bending strength, reflection share, waves per surface.
parameter float4x4 WorldViewProj;
parameter float4x4 ReflectionMatrix;
parameter float4 WaterColour = 0.1 0.22 0.3 0.85;
parameter float4 WaveParameters = 0.00004 0.04 0.6 1;
parameter float4 SpecularColour = 1 1 1 0;
parameter float Time = 0;
parameter texture WaveTex;
parameter texture ReflectionTex;

technique t0
{
    pass p0
    {
        vertex
        {
            out vec4 vScreen;
            out vec2 vUV;
            void main()
            {
                gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0);
                vScreen = ReflectionMatrix * gl_Position;
                vUV = vh_TexCoord0.xy;
            }
        }
        fragment
        {
            in vec4 vScreen;
            in vec2 vUV;
            out vec4 colour;
            void main()
            {
                float scroll = Time * WaveParameters.x;
                vec2 wavesUV = vUV * 64.0 * WaveParameters.w;
                vec3 a = texture(WaveTex, wavesUV + vec2(scroll, 0.0)).rgb * 2.0 - 1.0;
                vec3 b = texture(WaveTex, wavesUV * 0.7 + vec2(0.3 * scroll, 0.8 * scroll)).rgb * 2.0 - 1.0;
                vec2 bend = (a.xy + b.xy) * 0.5 * WaveParameters.y;
                vec2 screen = vScreen.xy / max(vScreen.w, 0.0001) * 0.5 + 0.5;
                vec3 mirrored = texture(ReflectionTex, screen + bend).rgb;
                vec3 lit = mix(WaterColour.rgb, mirrored, WaveParameters.z);
                lit += SpecularColour.rgb * SpecularColour.a * max(a.z + b.z - 1.6, 0.0);
                colour = vec4(lit, WaterColour.a);
            }
        }
    }
}
