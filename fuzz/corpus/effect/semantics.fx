// A vertex stage that reads every input.
technique t0 { pass p0 {
    vertex { void main() { gl_Position = vh_Position + vh_Normal + vh_Color + vh_Specular + vh_TexCoord0
             + vh_TexCoord1 + vh_TexCoord2 + vh_TexCoord3 + vh_TexCoord4 + vh_TexCoord5 + vh_TexCoord6
             + vh_TexCoord7 + vh_Tangent + vh_Binormal + vh_BlendWeight + vh_BlendIndices; } }
    fragment { out vec4 c; void main() { c = vec4(1.0); } } } }
