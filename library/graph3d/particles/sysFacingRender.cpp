// sysFacingRender: the slot and gradient of an emitter's shader, the queue, and the quads of its particles.
#include "sysFacingRender.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkProbaseScope.h"
#include "sysCtrl.h"
#include "sysFRShader.h"
#include "sysFRShaderSlot.h"
#include "sysParticle.h"
#include "sysRenderSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns an emitter's living particles into camera-facing quads, six vertices each, in vertex
// buffers shared through sysCtrl. Queue refreshes the renderer's slot and enters it there with
// pointers to the particles and settings, which must stay valid until the draw. On the first pass
// the slot calls back Particle_UpdateVB, which asks for room batch by batch, runs one of eight
// variants of Update on each batch and commits what was written. The draw records it leaves are
// what the slot reads on every pass. The arrays for sorting and turning are members, refilled for
// each batch.
constexpr uint32_t RS_AMBIENT = 139;

struct Vec
{
    float x, y, z;
};

inline Vec Sub(const P3f& a, const P3f& b)
{
    return Vec{a.x - b.x, a.y - b.y, a.z - b.z};
}

// Unit length in double precision, stored in floats; the zero vector stays zero.
inline Vec Normalize(const Vec& v)
{
    const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (length == 0.0)
        return Vec{0.0f, 0.0f, 0.0f};
    return Vec{float(v.x / length), float(v.y / length), float(v.z / length)};
}

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5, hence 128.
inline uint32_t ChannelByte(float value)
{
    if (value >= 1.0f)
        return 255;
    if (value <= 0.0f)
        return 0;
    return uint32_t(value * 255.0f + 0.5f);
}

// The lit colours of the four distinct corners (V0, V1, V2, V5) of a particle at P with the colour c.
void Light(const sysRenderSettings& settings, const P3f& centre, const P3f* corners, const P3f& camera, uint32_t colour,
           uint32_t ambient, uint32_t* out)
{
    const float r = float((colour >> 16) & 0xFF) / 255.0f, g = float((colour >> 8) & 0xFF) / 255.0f,
                b = float(colour & 0xFF) / 255.0f, a = float(colour >> 24) / 255.0f;
    const float ambientRGBA[4] = {float((ambient >> 16) & 0xFF) / 255.0f, float((ambient >> 8) & 0xFF) / 255.0f,
                                  float(ambient & 0xFF) / 255.0f, float(ambient >> 24) / 255.0f};
    // Points from the camera to the particle, the same sense as the light directions below, so a
    // light on the camera's side gives a positive product.
    const Vec eye = Normalize(Sub(centre, camera));
    float accumulator[4][4];
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Vec normals[4];
    for (uint32_t k = 0; k < 4; ++k)
    {
        accumulator[k][0] = accumulator[k][1] = accumulator[k][2] = 0.0f;
        // Alpha starts at one where the colours start at zero, so a light and an ambient without
        // alpha leave the particle's own alpha unchanged.
        accumulator[k][3] = 1.0f;
        const Vec toCorner = Normalize(Sub(centre, corners[k]));
        // The normal is halfway between the view direction and the direction from the corner to
        // the centre. The flat quad is thus shaded as if it bulged: a corner on the light's side
        // gets more light than the opposite one.
        normals[k] =
            Normalize(Vec{(toCorner.x + eye.x) * 0.5f, (toCorner.y + eye.y) * 0.5f, (toCorner.z + eye.z) * 0.5f});
    }
    const uint32_t lights = std::min(settings.m_LightCount, sysRenderSettings::MAX_LIGHTS);
    for (uint32_t l = 0; l < lights; ++l)
    {
        const sysParticleLight& light = settings.m_Lights[l];
        const Vec direction = Normalize(Sub(centre, light.m_Position));
        float attenuation = 1.0f;
        if (light.m_Attenuate != 0)
        {
            const Vec d = Sub(centre, light.m_Position);
            const float distance = float(std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z));
            const float span = light.m_AttenuationEnd - light.m_AttenuationStart;
            // With a start of 10 and an end of 30, a distance of 15 gives a fraction of 0.25 and
            // an attenuation of 0.75. An empty span or a NaN counts as fully faded, so the light
            // adds nothing.
            float fraction = span != 0.0f ? (distance - light.m_AttenuationStart) / span : 1.0f;
            fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f || !(fraction == fraction) ? 1.0f : fraction);
            attenuation = 1.0f - fraction;
        }
        for (uint32_t k = 0; k < 4; ++k)
        {
            const Vec& n = normals[k];
            float intensity = n.x * direction.x + n.y * direction.y + n.z * direction.z;
            intensity = intensity > 0.0f ? intensity * attenuation : 0.0f;
            for (uint32_t c = 0; c < 4; ++c)
                accumulator[k][c] += intensity * light.m_Color[c];
            sum[k] += intensity;
        }
    }
    for (uint32_t k = 0; k < 4; ++k)
    {
        // Ambient light fills only the share the lights leave: intensities adding up to 0.6 let 40
        // percent of it in, a sum of one or more lets in none. The sum counts intensities, not the
        // lights' colours.
        const float rest = 1.0f - std::min(sum[k], 1.0f);
        float* acc = accumulator[k];
        for (uint32_t c = 0; c < 4; ++c)
            acc[c] += ambientRGBA[c] * rest;
        out[k] = ChannelByte(a * acc[3]) << 24 | ChannelByte(r * acc[0]) << 16 | ChannelByte(g * acc[1]) << 8 |
                 ChannelByte(b * acc[2]);
    }
}

// Sine and cosine in double precision: the angle reduced by multiples of a quarter turn (in three parts of the
// quarter turn, exact for the angles particles spin to), then the usual odd and even polynomials of the reduced
// angle on [-pi/4, pi/4]. Inline, it costs a fraction of the library's call; angles too large to reduce this way,
// and non-finite ones, go to the library.
inline void SinCos(double angle, double& sine, double& cosine)
{
    // The test is negated so that a NaN, which fails any comparison, also takes this branch.
    if (!(std::fabs(angle) < 1.0e6))
    {
        ::sincos(angle, &sine, &cosine);
        return;
    }
    constexpr double twoOverPi = 6.36619772367581382433e-01;
    constexpr double pio2a = 1.57079632673412561417e+00;
    constexpr double pio2b = 6.07710050630396597660e-11;
    constexpr double pio2c = 2.02226624879595063154e-21;
    const double scaled = angle * twoOverPi;
    // The cast truncates toward zero, so the signed half makes it round to the nearest quarter
    // turn. An angle of 3.0 scales to about 1.91, giving k = 2 and a rest x of about -0.1416.
    const double k = double(int64_t(scaled + (scaled >= 0.0 ? 0.5 : -0.5)));
    // The largest part goes first and the small ones then restore the digits it lacks; the
    // parentheses matter, since summing the parts beforehand would lose those digits.
    const double x = ((angle - k * pio2a) - k * pio2b) - k * pio2c;
    const double z = x * x;
    const double s = x + x * z *
                             (-1.66666666666666324348e-01 +
                              z * (8.33333333332248946124e-03 +
                                   z * (-1.98412698298579493134e-04 +
                                        z * (2.75573137070700676789e-06 +
                                             z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
    const double c = 1.0 - 0.5 * z +
                     z * z *
                         (4.16666666666666019037e-02 +
                          z * (-1.38888888888741095749e-03 +
                               z * (2.48015872894767294178e-05 +
                                    z * (-2.75573143513906633035e-07 +
                                         z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    // The quarter turn picks which polynomial serves as sine and with which sign. For 3.0, case 2
    // negates both: sine 0.141, cosine -0.990. The mask also fits negative turns, as -1 becomes 3.
    switch (int64_t(k) & 3)
    {
    case 0:
        sine = s;
        cosine = c;
        break;
    case 1:
        sine = c;
        cosine = -s;
        break;
    case 2:
        sine = -s;
        cosine = -c;
        break;
    default:
        sine = -c;
        cosine = s;
        break;
    }
}

inline void Put(sysParticleVertex& v, const P3f& p, uint32_t colour, float u, float w)
{
    v.m_X = p.x;
    v.m_Y = p.y;
    v.m_Z = p.z;
    v.m_Colour = colour;
    v.m_U = u;
    v.m_V = w;
}

} // namespace

// The gradient takes its colours here; a later change of slot in TakeSlot does not touch it.
// Without a slot it is built from no images.
sysFacingRender::sysFacingRender(const qkString& path, bool fireBlend) : m_Path(path), m_FireBlend(fireBlend)
{
    TakeSlot();
    if (m_Slot)
        m_Gradient.SetColors(m_Slot->GetGradient().GetColors());
    else
        m_Gradient.BuildFromImages(nullptr, nullptr);
}

sysFacingRender::~sysFacingRender()
{
    // A renderer going between its queueing and the draw leaves nothing in the queue pointing at it.
    if (m_Slot)
        m_Slot->Dequeue(this);
}

// Looks the slot up again only when there is none yet or when the control's generation has
// changed. Without a control the slot held so far is kept.
void sysFacingRender::TakeSlot()
{
    sysCtrl* control = sysCtrl::Get();
    if (control == nullptr || (m_Slot && control->GetGeneration() == m_Generation))
        return;
    m_Generation = control->GetGeneration();
    boost::shared_ptr<sysFRShaderSlot> slot = control->GetShaderSlotRef(m_Path.c_str(), m_FireBlend, false);
    if (slot == m_Slot)
        return;
    // The old queue must drop this renderer before the pointer changes, because the destructor
    // clears entries from the current slot only.
    if (m_Slot)
        m_Slot->Dequeue(this);
    m_Slot = slot;
}

void sysFacingRender::SetGlobalAlpha(float alpha)
{
    // Compares with the last alpha applied, not the last one asked for, so a slow fade in tiny
    // steps still takes effect once the steps add up. A NaN is ignored.
    if (!(std::fabs(alpha - m_GlobalAlpha) > ALPHA_THRESHOLD))
        return;
    m_GlobalAlpha = alpha;
    m_Gradient.SetGlobalAlpha(alpha);
}

bool sysFacingRender::Queue(const qgRenderContext& context, const qkVector<sysParticle>& particles,
                            const sysRenderSettings& settings)
{
    // These and the counter are set even when the call then returns false, so they tell what was
    // offered, not what will be drawn.
    m_QueuedParticles = &particles;
    m_QueuedSettings = &settings;
    ++m_QueueCount;
    const sysCtrl* control = sysCtrl::Get();
    if (control == nullptr)
        return false;
    // Comes before the pass test, which must ask the slot of the current generation.
    TakeSlot();
    if (!m_Slot || !control->m_Enabled || !m_Slot->Accepts(context))
        return false;
    m_Slot->Enqueue(&m_DrawRecords, this, &particles, &settings);
    return true;
}

// Fills four x, y pairs in the order V0, V1, V2, V5, with the same arithmetic as Update. The
// corners lie at twice the size from the centre, so a size of 1 gives a quad 4 wide. A positive
// angle turns clockwise with x right and y up: a quarter turn moves V0 from (-2, 2) to (2, 2).
void sysFacingRender::CornerOffsets(float size, float angle, bool rotate, bool flip, float* xy8)
{
    const float f = flip ? -1.0f : 1.0f;
    const float base[8] = {-2 * size * f, 2 * size,  2 * size * f, 2 * size,
                           -2 * size * f, -2 * size, 2 * size * f, -2 * size};
    double s = 0.0, c = 1.0;
    if (rotate)
        SinCos(double(angle), s, c);
    const float sine = float(s), cosine = float(c);
    for (uint32_t i = 0; i < 4; ++i)
    {
        const float x = base[2 * i], y = base[2 * i + 1];
        xy8[2 * i] = rotate ? x * cosine + y * sine : x;
        xy8[2 * i + 1] = rotate ? y * cosine - x * sine : y;
    }
}

// Writes the quads of the living particles in [first, last) to out, which needs room for six
// vertices per particle in that range, and returns the number of quads. The caller has checked
// that the slot exists and its frame table is not empty. The switches are template parameters, so
// the loop for each combination carries no test for the features it lacks.
template <bool Rotate, bool Flip, bool Pivot>
uint32_t sysFacingRender::Update(const qkVector<sysParticle>& particles, uint32_t first, uint32_t last,
                                 const sysRenderSettings& settings, sysParticleVertex* out)
{
    qkPROBASE_SCOPE("ParticleUpdater");
    const float* m = settings.m_CameraMatrix.GetElements();
    // The camera's axes and position are read from the matrix rows: right from the first, up from
    // the second, position from the fourth.
    const P3f right(m[0], m[1], m[2]), up(m[4], m[5], m[6]), camera(m[12], m[13], m[14]);
    const qkVector<sysUVRecord>& table = m_Slot->GetUVTable();
    const uint32_t frameCount = uint32_t(table.size());
    const float frames = float(frameCount);
    const bool lighting = settings.m_Lighting != 0;
    const uint32_t ambient =
        lighting && qgEngineDx::Get() != nullptr ? qgEngineDx::Get()->GetDevice().GetRenderState(RS_AMBIENT) : 0;

    const sysParticle* const* order = nullptr;
    if (settings.m_Sort != 0)
    {
        // Farthest first, so that nearer quads are drawn over farther ones. Squared distances give
        // the same order without a root. The sort covers the range of this call.
        m_SortEntries.clear();
        m_SortEntries.reserve(last - first);
        for (uint32_t i = first; i < last; ++i)
        {
            const P3f& p = particles[i].m_Position;
            const float dx = camera.x - p.x, dy = camera.y - p.y, dz = camera.z - p.z;
            m_SortEntries.push_back(sysSortEntry{&particles[i], dx * dx + dy * dy + dz * dz});
        }
        std::sort(m_SortEntries.begin(), m_SortEntries.end(),
                  [](const sysSortEntry& a, const sysSortEntry& b) { return a.m_Distance > b.m_Distance; });
        m_SortedParticles.clear();
        for (const sysSortEntry& entry : m_SortEntries)
            m_SortedParticles.push_back(entry.m_Particle);
        order = m_SortedParticles.data();
    }

    uint32_t written = 0;
    const uint32_t count = last - first;
    // The turns of the batch first, in a loop of their own: their long chains of products then overlap.
    if constexpr (Rotate)
    {
        // Turns are stored by position in the drawing order, so this loop and the next must pick
        // particles the same way. Dead ones get a turn too, which keeps the indices in step.
        qkPROBASE_SCOPE("OffsetBuilder sin cos");
        m_Turns.resize(2 * size_t(count));
        float* turns = m_Turns.data();
        for (uint32_t n = 0; n < count; ++n)
        {
            const sysParticle& particle = order != nullptr ? *order[n] : particles[first + n];
            double sd, cd;
            SinCos(double(particle.m_Angle), sd, cd);
            turns[2 * n] = float(sd);
            turns[2 * n + 1] = float(cd);
        }
    }
    // The gradient's entries, read as sysGradient::Eval reads them.
    const qkVector<uint32_t>& colours = m_Gradient.GetColors();
    const uint32_t entries = m_Gradient.GetCount() < colours.size() ? m_Gradient.GetCount() : uint32_t(colours.size());
    const float entryCount = float(entries);
    for (uint32_t n = 0; n < count; ++n)
    {
        const sysParticle& particle = order != nullptr ? *order[n] : particles[first + n];
        const float t = particle.m_Life;
        // Negated so that a NaN life is skipped as well and never reaches the frame index below.
        if (!(t < sysParticle::DEAD))
            continue;
        // Corners.
        const float s = particle.m_Size;
        // Mirrors the x offsets before the turn, and only for particles that carry the flag
        // themselves.
        const float f = Flip && particle.m_Flip != 0 ? -1.0f : 1.0f;
        float x0 = -2.0f * s * f, y0 = 2.0f * s;  // V0
        float x1 = 2.0f * s * f, y1 = 2.0f * s;   // V1
        float x2 = -2.0f * s * f, y2 = -2.0f * s; // V2
        float x5 = 2.0f * s * f, y5 = -2.0f * s;  // V5
        if constexpr (Rotate)
        {
            const float sine = m_Turns[2 * n], cosine = m_Turns[2 * n + 1];
            auto turn = [sine, cosine](float& x, float& y) {
                const float tx = x * cosine + y * sine;
                y = y * cosine - x * sine;
                x = tx;
            };
            turn(x0, y0);
            turn(x1, y1);
            turn(x2, y2);
            turn(x5, y5);
        }
        const P3f& p = particle.m_Position;
        // The lift of one size goes along world z, not the camera's up axis, and is added after
        // the turn, so the particle's angle does not affect it.
        const float lift = Pivot ? s : 0.0f;
        P3f corners[4] = {
            P3f(p.x + x0 * right.x + y0 * up.x, p.y + x0 * right.y + y0 * up.y, p.z + x0 * right.z + y0 * up.z + lift),
            P3f(p.x + x1 * right.x + y1 * up.x, p.y + x1 * right.y + y1 * up.y, p.z + x1 * right.z + y1 * up.z + lift),
            P3f(p.x + x2 * right.x + y2 * up.x, p.y + x2 * right.y + y2 * up.y, p.z + x2 * right.z + y2 * up.z + lift),
            P3f(p.x + x5 * right.x + y5 * up.x, p.y + x5 * right.y + y5 * up.y, p.z + x5 * right.z + y5 * up.z + lift),
        };
        // Texture coordinates: the frame of the age, inside the table (a negative life reads the first).
        int32_t frame = int32_t(t * frames);
        // With 16 frames, a life of 0.5 gives frame 8. The upper clamp relies on a table of at
        // least one frame.
        frame = frame < 0 ? 0 : (uint32_t(frame) >= frameCount ? int32_t(frameCount) - 1 : frame);
        const float* uv = table[uint32_t(frame)].m_UV;
        // Colour.
        uint32_t colour = sysGradient::NEUTRAL;
        if (entries != 0)
        {
            // Life is capped at 0.99 before the lookup: with 128 entries, 0.5 reads entry 64 and
            // anything from 0.99 up reads entry 126.
            float clamped = t < 0.99f ? t : 0.99f;
            if (!(clamped >= 0.0f))
                clamped = 0.0f;
            const uint32_t index = uint32_t(entryCount * clamped);
            colour = colours[index < entries ? index : entries - 1];
        }
        uint32_t colours[4] = {colour, colour, colour, colour};
        if (lighting)
            Light(settings, p, corners, camera, colour, ambient, colours);
        // Placed by quads written, not by particles visited, so dead particles leave no gap in the
        // buffer.
        sysParticleVertex* v = out + 6 * written;
        Put(v[0], corners[0], colours[0], uv[0], uv[1]);
        Put(v[1], corners[1], colours[1], uv[2], uv[3]);
        Put(v[2], corners[2], colours[2], uv[4], uv[5]);
        // The second triangle repeats V2 and V1 with their colours, and takes its texture
        // coordinates from its own places in the record. Here corners[3] is V5.
        Put(v[3], corners[2], colours[2], uv[6], uv[7]);
        Put(v[4], corners[1], colours[1], uv[8], uv[9]);
        Put(v[5], corners[3], colours[3], uv[10], uv[11]);
        ++written;
    }
    return written;
}

// Returns the number of quads written over all batches. Records and count are cleared before the
// first exit, so a frame without a control, slot or frame table draws nothing left from an earlier
// one.
uint32_t sysFacingRender::Particle_UpdateVB(const qkVector<sysParticle>& particles, const sysRenderSettings& settings)
{
    qkPROBASE_SCOPE("Particle_UpdateVB");
    m_ParticleCount = uint32_t(particles.size());
    m_DrawRecords.clear();
    m_QuadCount = 0;
    sysCtrl* control = sysCtrl::Get();
    if (control == nullptr || !m_Slot || m_Slot->GetUVTable().empty())
        return 0;
    using Updater = uint32_t (sysFacingRender::*)(const qkVector<sysParticle>&, uint32_t, uint32_t,
                                                  const sysRenderSettings&, sysParticleVertex*);
    // Indexed by rotate, flip, base pivot.
    static constexpr Updater updaters[8] = {
        &sysFacingRender::Update<false, false, false>, &sysFacingRender::Update<false, false, true>,
        &sysFacingRender::Update<false, true, false>,  &sysFacingRender::Update<false, true, true>,
        &sysFacingRender::Update<true, false, false>,  &sysFacingRender::Update<true, false, true>,
        &sysFacingRender::Update<true, true, false>,   &sysFacingRender::Update<true, true, true>,
    };
    // Rotation and base pivot without flip give 4 + 1 = 5, the entry <true, false, true>; the
    // table's order must match these weights.
    const Updater updater = updaters[(settings.m_Rotate != 0 ? 4 : 0) + (settings.m_Flip != 0 ? 2 : 0) +
                                     (settings.m_BasePivot != 0 ? 1 : 0)];
    uint32_t first = 0;
    uint32_t remaining = m_ParticleCount;
    while (first < m_ParticleCount)
    {
        // Asks for room for everything left, but the grant may be smaller. With 1000 particles,
        // 6000 vertices are asked for; a grant of 2400 takes 400 particles, and the next round
        // asks for 3600.
        const sysCtrl::Allocation room = control->Allocate(remaining * 6);
        const uint32_t batch = room.m_Granted / 6;
        if (batch == 0 || room.m_Pointer == nullptr)
        {
            // Less than one quad of room ends the update, and the particles not yet reached stay
            // undrawn. A grant that came with a pointer is still closed with a commit of nothing.
            if (room.m_Pointer != nullptr)
                control->Commit(room.m_Slot, 0);
            break;
        }
        const uint32_t last = std::min(m_ParticleCount, first + batch);
        remaining -= last - first;
        const uint32_t written =
            (this->*updater)(particles, first, last, settings, static_cast<sysParticleVertex*>(room.m_Pointer));
        m_QuadCount += written;
        // Only vertices really written are committed, which is fewer than granted when some
        // particles were dead.
        control->Commit(room.m_Slot, 6 * written);
        // Two triangles per quad, so the record spans three vertices per triangle, as the slot's
        // test for adjoining records expects. A batch of dead particles leaves no record.
        if (written > 0)
            m_DrawRecords.push_back(sysDrawRecord{room.m_Slot, room.m_Start, 2 * written});
        // Moves on by particles visited, not quads written; otherwise a batch with dead particles
        // would be partly drawn again.
        first = last;
    }
    return m_QuadCount;
}
