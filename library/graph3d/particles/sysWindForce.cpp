// sysWindForce: the wind's turbulence, its gradient noise and its stored form.
#include "sysWindForce.h"

#include "qkRandom.h"
#include "qkStreamIO.h"

#include <cmath>

namespace {

// Produces smooth pseudo-random gusts from one set of lattice tables and adds them to a constant
// push. Constructing a wind refills the tables, and Apply then takes three samples from them
// through sysNoise3. The tables are shared by the whole process, so a new wind also changes the
// gusts of the winds that already exist. Sampling before the first fill gives 0.
constexpr int32_t NOISE_SIZE = 512;
constexpr int32_t NOISE_MASK = 0x1FF;
constexpr float NOISE_OFFSET = 10000.0f;
// Each table is followed by copies of its first NOISE_SIZE + 2 entries, so that a corner index never wraps.
constexpr int32_t NOISE_ENTRIES = NOISE_SIZE + NOISE_SIZE + 2;

struct NoiseTables
{
    int32_t m_Permutation[NOISE_ENTRIES] = {};
    float m_Gradients[NOISE_ENTRIES][3] = {};
    float m_Scalars[NOISE_ENTRIES] = {};
    bool m_Filled = false;
};

NoiseTables& Tables()
{
    static NoiseTables tables;
    return tables;
}

float GradientComponent(qkRandom& random)
{
    // Steps of 1/512 from -1 up to 511/512: a remainder of 768 gives (768 - 512) / 512 = 0.5.
    return static_cast<float>(random.Next() % (NOISE_SIZE + NOISE_SIZE) - NOISE_SIZE) / NOISE_SIZE;
}

float Fade(float t)
{
    // The curve runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without
    // a visible crease; 0.25 gives 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// The lattice cell of one coordinate: the two corner indices and the offsets from them.
void Cell(float p, int32_t& b0, int32_t& b1, float& r0, float& r1)
{
    // For p = 2.25, t is 10002.25 and the whole part 10002, which is 274 modulo 512: the corners
    // are 274 and 275, the offsets 0.25 and -0.75.
    const float t = p + NOISE_OFFSET;
    const float whole = std::floor(t);
    // A position that is no number (a particle thrown to infinity) samples the lattice's first cell.
    if (!std::isfinite(whole))
    {
        b0 = 0;
        b1 = 1;
        r0 = 0.0f;
        r1 = -1.0f;
        return;
    }
    // Far outside the lattice the integer part does not fit: the cell is taken modulo the table's size.
    const double wrapped = std::fmod(static_cast<double>(whole), static_cast<double>(NOISE_SIZE));
    // fmod keeps the sign of its argument, so the size is added before masking: -3 becomes 509.
    b0 = (static_cast<int32_t>(wrapped) + NOISE_SIZE) & NOISE_MASK;
    b1 = (b0 + 1) & NOISE_MASK;
    r0 = t - whole;
    r1 = r0 - 1.0f;
}

} // namespace

void sysFillNoiseTables()
{
    NoiseTables& tables = Tables();
    qkRandom& random = qkGetRandom();
    for (int32_t i = 0; i < NOISE_SIZE; ++i)
    {
        tables.m_Permutation[i] = i;
        tables.m_Scalars[i] = GradientComponent(random);
        float* g = tables.m_Gradients[i];
        float lengthSquared = 0.0f;
        // Redrawing vectors outside the unit sphere keeps the cube's corners from being favoured
        // once the lengths are made 1. A zero vector is redrawn too, since the division below
        // needs a length.
        do
        {
            for (int32_t k = 0; k < 3; ++k)
                g[k] = GradientComponent(random);
            lengthSquared = g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
        } while (lengthSquared > 1.0f || lengthSquared == 0.0f);
        const float length = std::sqrt(lengthSquared);
        for (int32_t k = 0; k < 3; ++k)
            g[k] /= length;
    }
    // Entries are only swapped, so each index from 0 to 511 still appears exactly once.
    for (int32_t i = NOISE_SIZE - 1; i > 0; --i)
    {
        const int32_t j = random.Next() % NOISE_SIZE;
        const int32_t kept = tables.m_Permutation[i];
        tables.m_Permutation[i] = tables.m_Permutation[j];
        tables.m_Permutation[j] = kept;
    }
    // The copies must follow the shuffle, or the upper half would disagree with the lower.
    // sysNoise3 adds two values of at most 511, so it reads up to entry 1022 of 1026.
    for (int32_t i = 0; i < NOISE_SIZE + 2; ++i)
    {
        tables.m_Permutation[NOISE_SIZE + i] = tables.m_Permutation[i];
        tables.m_Scalars[NOISE_SIZE + i] = tables.m_Scalars[i];
        for (int32_t k = 0; k < 3; ++k)
            tables.m_Gradients[NOISE_SIZE + i][k] = tables.m_Gradients[i][k];
    }
    tables.m_Filled = true;
}

float sysNoise3(const P3f& p)
{
    const NoiseTables& tables = Tables();
    if (!tables.m_Filled)
        return 0.0f;
    int32_t bx0, bx1, by0, by1, bz0, bz1;
    float rx0, rx1, ry0, ry1, rz0, rz1;
    Cell(p.x, bx0, bx1, rx0, rx1);
    Cell(p.y, by0, by1, ry0, ry1);
    Cell(p.z, bz0, bz1, rz0, rz1);
    const int32_t* perm = tables.m_Permutation;
    // The x corner picks an entry, the y corner is added to pick the next, and the z corner is
    // added at the gradient lookup, so all eight corners of the cell get their own hashed index.
    const int32_t i = perm[bx0];
    const int32_t j = perm[bx1];
    const int32_t b00 = perm[i + by0];
    const int32_t b10 = perm[j + by0];
    const int32_t b01 = perm[i + by1];
    const int32_t b11 = perm[j + by1];
    const float sx = Fade(rx0);
    const float sy = Fade(ry0);
    const float sz = Fade(rz0);
    // The dot product of a corner's gradient with the offset from that corner; it is 0 at the
    // corner itself, so the noise is 0 at every lattice point.
    auto at = [&tables](int32_t index, float x, float y, float z) {
        const float* g = tables.m_Gradients[index];
        return x * g[0] + y * g[1] + z * g[2];
    };
    // Each u, v pair differs only in its x corner. The pairs are blended along x, then y, giving c
    // on the near z face and d on the far one, and last along z.
    float u = at(b00 + bz0, rx0, ry0, rz0);
    float v = at(b10 + bz0, rx1, ry0, rz0);
    const float a0 = Lerp(sx, u, v);
    u = at(b01 + bz0, rx0, ry1, rz0);
    v = at(b11 + bz0, rx1, ry1, rz0);
    const float b0 = Lerp(sx, u, v);
    const float c = Lerp(sy, a0, b0);
    u = at(b00 + bz1, rx0, ry0, rz1);
    v = at(b10 + bz1, rx1, ry0, rz1);
    const float a1 = Lerp(sx, u, v);
    u = at(b01 + bz1, rx0, ry1, rz1);
    v = at(b11 + bz1, rx1, ry1, rz1);
    const float b1 = Lerp(sx, u, v);
    const float d = Lerp(sy, a1, b1);
    return Lerp(sz, c, d);
}

sysWindForce::sysWindForce()
{
    sysFillNoiseTables();
}

void sysWindForce::Apply(P3f& v, const P3f&) const
{
    const P3f constant = m_Direction * m_Strength;
    // IsUniform makes the same test, so the two must change together.
    if (m_Turbulence == 0.0f)
    {
        v = v + constant;
        return;
    }
    const P3f local = v - m_Origin;
    // With the default frequency of 0.12, a clock of 1000 gives t = 19.2, or 1.92 lattice cells
    // after the default scale of 0.1.
    const float t = m_Frequency * 0.001f * m_Clock * 160.0f;
    // Time replaces a different axis in each sample, so the three components come from different
    // slices of the one field, and no component depends on its own coordinate of v.
    const P3f gust(sysNoise3(P3f(t, local.y, local.z) * m_Scale), sysNoise3(P3f(local.x, t, local.z) * m_Scale),
                   sysNoise3(P3f(local.x, local.y, t) * m_Scale));
    v = v + constant + gust * m_Turbulence;
}

bool sysWindForce::Serialize(qkStreamIO& stream)
{
    if (!sysGravityForce::Serialize(stream))
        return false;
    uint32_t version = WIND_VERSION;
    // The order of the calls is the stored layout. The chain stops at the first failure, leaving
    // the later fields as they were. The origin is not part of this block.
    return stream.Serialize32(&version) == 1 && stream.Serialize32(&m_Strength) == 1 &&
           stream.Serialize32(&m_Extra) == 1 && stream.Serialize32(&m_Turbulence) == 1 &&
           stream.Serialize32(&m_Frequency) == 1 && stream.Serialize32(&m_Scale) == 1;
}
