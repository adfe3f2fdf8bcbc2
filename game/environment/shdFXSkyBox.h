// shdFXSkyBox: the effect shader that draws the sky box's cube map on the cube around the eye.
#pragma once

#include "qkString.h"
#include "shdFXShader.h"

#include <cstdint>

class qkStreamIO;

// Over "Skybox.fx": technique "t1" below pixel shaders 1.1, "t0" otherwise. Its one pass draws the cube map of
// stage 0 with linear filtering, depth tested but not written, blended by the source alpha, without culling
// or fog; its pixel constant is white.
class shdFXSkyBox : public shdFXShader
{
public:
    static constexpr const char* FILE = "Skybox.fx";
    static constexpr uint32_t SERIALIZE_VERSION = 1;
    static constexpr uint32_t PIXEL_SHADER_1_1 = 0xFFFF0101u;

    shdFXSkyBox() = default;
    ~shdFXSkyBox() override = default;

    shdShader* NewInstance() const override;
    // The base and the file name.
    void Copy(const shdShader& other) override;
    void InitTechnique() override;
    void BindParameters() override;
    // On pass 0: the engine's world-view-projection and the white pixel constant.
    void ActivateParameters(uint32_t passIndex) override;

    // Version 1 and the effect's file name (read in the read mode, written in the write mode); false.
    bool Serialize(qkStreamIO& stream);
    // The effect the virtual file table gives for the name, with the pass's states; false when it is missing
    // or does not compile (reported), the states and name kept all the same.
    bool LoadEffect(const qkString& name);

    qkString m_FileName;

private:
    pfEffectHandle m_hWorldViewProj = nullptr;
    pfEffectHandle m_hTint = nullptr;
};
