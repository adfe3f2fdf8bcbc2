// Pass states by their effect names.
parameter texture Map;
technique t0 {
  pass p0 { ZEnable = true; ZWriteEnable = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha;
            DestBlend = InvSrcAlpha; CullMode = None; DepthBias = -0.25; MinFilter[0] = Linear; AddressU[0] = Clamp;
            vertex { void main() { gl_Position = vh_Position; } }
            fragment { out vec4 c; void main() { c = texture(Map, vec2(0.5)); } } }
  pass p1 { ZFunc = LessEqual; ColorWriteEnable = 0x7; BlendOp = RevSubtract;
            vertex { void main() { gl_Position = vh_Position; } }
            fragment { out vec4 c; void main() { c = vec4(1.0); } } } }
