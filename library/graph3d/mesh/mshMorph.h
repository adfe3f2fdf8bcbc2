// mshMorph: the mesh deformer that blends weighted morph targets onto the base mesh.
#pragma once

#include "P4f.h"
#include "mshDeformer.h"
#include "qkVector.h"

#include <cstdint>

class mshMorphData;
class qkString;

extern template class qkSharedSlot<mshMorphData>;

// One weight per target of its (shared) morph data, 0 at load. While dirty, Apply copies the source's flagged
// streams into the output and adds each target's deltas times its weight (weights below 0.01 skipped); unit
// streams are renormalised and colours clamped to 0..1.
class mshMorph : public mshDeformer
{
public:
    explicit mshMorph(const char* path);
    ~mshMorph() override;

    // Weight i = percents[i] x 0.01 for every target the list reaches; nothing for a null list.
    void SetWeights(const qkVector<float>* percents);
    void Apply() override;

    uint32_t GetTargetCount() const;
    const qkString& GetTargetName(uint32_t i) const;
    float GetWeight(uint32_t i) const { return m_Weights[i]; }
    const boost::shared_ptr<mshMorphData>& GetMorphData() const { return m_MorphData.Get(); }

private:
    qkSharedSlot<mshMorphData> m_MorphData;
    qkVector<float> m_Weights;
    qkVector<P4f> m_ColorSums;
};
