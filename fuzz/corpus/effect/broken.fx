parameter float4 Tint = 1 1;
technique t0 { pass p0 { vertex { void main() { } }
