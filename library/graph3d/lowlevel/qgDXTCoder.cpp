// qgDXTCoder: the block coder: colour ends by main axis and least squares, alpha in 4 bits or by two ends.
#include "qgDXTCoder.h"

#include "pfDXTDecoder.h"
#include "pfRenderTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct Colour
{
    float m_C[3]; // red, green, blue
};

uint16_t Quantize565(const float rgb[3])
{
    auto channel = [](float value, int maximum) {
        const float clamped = std::min(255.0f, std::max(0.0f, value));
        return uint32_t(std::lround(clamped * float(maximum) / 255.0f));
    };
    return uint16_t((channel(rgb[0], 31) << 11) | (channel(rgb[1], 63) << 5) | channel(rgb[2], 31));
}

void Expand565(uint16_t c, float out[3])
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out[0] = float((r << 3) | (r >> 2));
    out[1] = float((g << 2) | (g >> 4));
    out[2] = float((b << 3) | (b >> 2));
}

// The colours of the two ends and the ones between, as the decoder makes them (integer division).
int Palette(uint16_t c0, uint16_t c1, bool four, float palette[4][3])
{
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t a = uint32_t(palette[0][c]), b = uint32_t(palette[1][c]);
        palette[2][c] = float(four ? (2 * a + b) / 3 : (a + b) / 2);
        palette[3][c] = float(four ? (a + 2 * b) / 3 : 0);
    }
    return four ? 4 : 3;
}

float Distance(const float a[3], const float b[3])
{
    const float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

// The best ends of one channel for one 8-bit value when every pixel takes the entry one third of the way
// (four-colour form) or half way (three-colour form) from the first end: found once by trying every pair.
struct SingleFit
{
    uint8_t m_First[256];
    uint8_t m_Second[256];
};

SingleFit MakeSingleFit(int bits, bool four)
{
    SingleFit table{};
    const int count = 1 << bits;
    auto expand = [bits](int v) { return bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4); };
    for (int value = 0; value < 256; ++value)
    {
        int best = 1 << 30;
        for (int a = 0; a < count; ++a)
            for (int b = 0; b < count; ++b)
            {
                const int ea = expand(a), eb = expand(b);
                const int made = four ? (2 * ea + eb) / 3 : (ea + eb) / 2;
                const int error = std::abs(made - value) * 1024 + std::abs(ea - eb);
                if (error < best)
                {
                    best = error;
                    table.m_First[value] = uint8_t(a);
                    table.m_Second[value] = uint8_t(b);
                }
            }
    }
    return table;
}

// Made once, on first use, by whichever thread comes first (the others wait for it).
const SingleFit& SingleFitTable(int bits, bool four)
{
    static const SingleFit s_Five[2] = {MakeSingleFit(5, false), MakeSingleFit(5, true)};
    static const SingleFit s_Six[2] = {MakeSingleFit(6, false), MakeSingleFit(6, true)};
    return bits == 6 ? s_Six[four] : s_Five[four];
}

// Chooses each pixel's index; the error is the sum of squared distances. A skipped pixel takes index 3.
float ChooseIndices(const Colour* points, const bool* used, uint16_t c0, uint16_t c1, bool four, uint8_t indices[16])
{
    float palette[4][3];
    const int choices = Palette(c0, c1, four, palette);
    float error = 0;
    for (int i = 0; i < 16; ++i)
    {
        if (!used[i])
        {
            indices[i] = 3;
            continue;
        }
        int best = 0;
        float bestDistance = Distance(points[i].m_C, palette[0]);
        for (int k = 1; k < choices; ++k)
        {
            const float d = Distance(points[i].m_C, palette[k]);
            if (d < bestDistance)
            {
                bestDistance = d;
                best = k;
            }
        }
        indices[i] = uint8_t(best);
        error += bestDistance;
    }
    return error;
}

// The ends that fit the chosen indices best in the least-squares sense.
bool Refine(const Colour* points, const bool* used, const uint8_t indices[16], bool four, float start[3], float end[3])
{
    static const float s_Four[4] = {1.0f, 0.0f, 2.0f / 3.0f, 1.0f / 3.0f};
    static const float s_Three[3] = {1.0f, 0.0f, 0.5f};
    float aa = 0, ab = 0, bb = 0, ax[3] = {0, 0, 0}, bx[3] = {0, 0, 0};
    for (int i = 0; i < 16; ++i)
    {
        if (!used[i])
            continue;
        const float a = four ? s_Four[indices[i]] : s_Three[indices[i]];
        const float b = 1.0f - a;
        aa += a * a;
        ab += a * b;
        bb += b * b;
        for (int c = 0; c < 3; ++c)
        {
            ax[c] += a * points[i].m_C[c];
            bx[c] += b * points[i].m_C[c];
        }
    }
    const float determinant = aa * bb - ab * ab;
    if (std::fabs(determinant) < 1e-6f)
        return false;
    for (int c = 0; c < 3; ++c)
    {
        end[c] = (ax[c] * bb - bx[c] * ab) / determinant;
        start[c] = (bx[c] * aa - ax[c] * ab) / determinant;
    }
    return true;
}

// The colour half of a block: 8 bytes. For DXT1 the pixels whose alpha is below 128 make the block take the
// three-colour form with index 3 for them; otherwise (and always for DXT3 and DXT5) four colours.
void EncodeColours(const uint8_t* pixels64, bool dxt1, uint8_t* block8)
{
    Colour points[16];
    bool used[16];
    bool transparent = false;
    uint32_t count = 0;
    float mean[3] = {0, 0, 0};
    for (int i = 0; i < 16; ++i)
    {
        const uint8_t* p = pixels64 + i * 4;
        used[i] = !dxt1 || p[3] >= 128;
        points[i].m_C[0] = p[2];
        points[i].m_C[1] = p[1];
        points[i].m_C[2] = p[0];
        if (!used[i])
        {
            transparent = true;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            mean[c] += points[i].m_C[c];
        ++count;
    }
    if (count == 0)
    {
        // Both ends black (the three-colour form) and every index 3: all transparent.
        std::memset(block8, 0, 4);
        std::memset(block8 + 4, 0xFF, 4);
        return;
    }
    for (float& m : mean)
        m /= float(count);

    // The main axis: the covariance's power iteration, started from the column of the widest channel (a
    // fixed start such as grey can be at right angles to the main axis and never leave it).
    float covariance[3][3] = {};
    for (int i = 0; i < 16; ++i)
        if (used[i])
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    covariance[a][b] += (points[i].m_C[a] - mean[a]) * (points[i].m_C[b] - mean[b]);
    int widest = 0;
    for (int a = 1; a < 3; ++a)
        if (covariance[a][a] > covariance[widest][widest])
            widest = a;
    float axis[3] = {1, 1, 1};
    if (covariance[widest][widest] > 1e-3f)
        for (int a = 0; a < 3; ++a)
            axis[a] = covariance[a][widest];
    for (int step = 0; step < 8; ++step)
    {
        float next[3];
        for (int a = 0; a < 3; ++a)
            next[a] = covariance[a][0] * axis[0] + covariance[a][1] * axis[1] + covariance[a][2] * axis[2];
        const float largest = std::max({std::fabs(next[0]), std::fabs(next[1]), std::fabs(next[2])});
        if (largest < 1e-6f)
            break;
        for (int a = 0; a < 3; ++a)
            axis[a] = next[a] / largest;
    }
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (float& a : axis)
        a /= length;
    float low = 0, high = 0;
    for (int i = 0; i < 16; ++i)
        if (used[i])
        {
            const float t = (points[i].m_C[0] - mean[0]) * axis[0] + (points[i].m_C[1] - mean[1]) * axis[1] +
                            (points[i].m_C[2] - mean[2]) * axis[2];
            low = std::min(low, t);
            high = std::max(high, t);
        }
    float start[3], end[3];
    for (int c = 0; c < 3; ++c)
    {
        start[c] = mean[c] + low * axis[c];
        end[c] = mean[c] + high * axis[c];
    }

    // The form: four colours (c0 > c1) unless DXT1 has transparent pixels (c0 <= c1).
    const bool four = !transparent;

    // One colour only: the ends whose entry between them gives it most exactly.
    float singleError = -1;
    uint8_t singleBlock[8] = {};
    bool single = true;
    for (int i = 0; i < 16 && single; ++i)
        for (int c = 0; c < 3; ++c)
            if (used[i] && points[i].m_C[c] != mean[c])
                single = false;
    if (single)
    {
        const int red = int(mean[0] + 0.5f), green = int(mean[1] + 0.5f), blue = int(mean[2] + 0.5f);
        const SingleFit& fit5 = SingleFitTable(5, four);
        const SingleFit& fit6 = SingleFitTable(6, four);
        uint16_t c0 = uint16_t(fit5.m_First[red] << 11 | fit6.m_First[green] << 5 | fit5.m_First[blue]);
        uint16_t c1 = uint16_t(fit5.m_Second[red] << 11 | fit6.m_Second[green] << 5 | fit5.m_Second[blue]);
        uint8_t index = 2;
        // The form follows the order of the ends: swapping them in the four-colour form takes the entry two
        // thirds of the way, index 3.
        if (four ? c0 < c1 : c0 > c1)
        {
            std::swap(c0, c1);
            index = four ? 3 : 2;
        }
        if (c0 == c1)
            index = 0;
        uint8_t indices[16];
        for (int i = 0; i < 16; ++i)
            indices[i] = used[i] ? index : 3;
        uint8_t single8[8];
        single8[0] = uint8_t(c0);
        single8[1] = uint8_t(c0 >> 8);
        single8[2] = uint8_t(c1);
        single8[3] = uint8_t(c1 >> 8);
        uint32_t bits = 0;
        for (int i = 0; i < 16; ++i)
            bits |= uint32_t(indices[i]) << (2 * i);
        for (int i = 0; i < 4; ++i)
            single8[4 + i] = uint8_t(bits >> (8 * i));
        // Kept unless the general fit below does better.
        float palette[4][3];
        Palette(c0, c1, four || c0 > c1, palette);
        singleError = Distance(mean, palette[index]) * float(count);
        std::memcpy(singleBlock, single8, 8);
        if (singleError == 0)
        {
            std::memcpy(block8, singleBlock, 8);
            return;
        }
    }
    auto order = [four](uint16_t& c0, uint16_t& c1) {
        if (four ? c0 < c1 : c0 > c1)
            std::swap(c0, c1);
    };
    uint16_t bestC0 = Quantize565(end), bestC1 = Quantize565(start);
    order(bestC0, bestC1);
    uint8_t bestIndices[16];
    float bestError = ChooseIndices(points, used, bestC0, bestC1, four || bestC0 > bestC1, bestIndices);
    // Least-squares refinement of the ends on the chosen indices, kept while it lowers the error.
    for (int pass = 0; pass < 3 && bestError > 0; ++pass)
    {
        const bool form = four;
        if (bestC0 == bestC1)
            break;
        uint8_t indices[16];
        std::memcpy(indices, bestIndices, 16);
        if (!Refine(points, used, indices, form, start, end))
            break;
        uint16_t c0 = Quantize565(end), c1 = Quantize565(start);
        order(c0, c1);
        const float error = ChooseIndices(points, used, c0, c1, four || c0 > c1, indices);
        if (error >= bestError)
            break;
        bestError = error;
        bestC0 = c0;
        bestC1 = c1;
        std::memcpy(bestIndices, indices, 16);
    }
    if (singleError >= 0 && singleError <= bestError)
    {
        std::memcpy(block8, singleBlock, 8);
        return;
    }
    if (four && bestC0 == bestC1)
        std::fill(bestIndices, bestIndices + 16, uint8_t(0));
    block8[0] = uint8_t(bestC0);
    block8[1] = uint8_t(bestC0 >> 8);
    block8[2] = uint8_t(bestC1);
    block8[3] = uint8_t(bestC1 >> 8);
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= uint32_t(bestIndices[i]) << (2 * i);
    for (int i = 0; i < 4; ++i)
        block8[4 + i] = uint8_t(bits >> (8 * i));
}

// DXT5's alpha: the two ends of the alphas with eight steps, or (when the block holds 0 or 255) the ends of
// the others with six steps and the values 0 and 255; the one with less error is written.
void EncodeAlpha5(const uint8_t* pixels64, uint8_t* block8)
{
    auto encode = [pixels64](uint32_t a0, uint32_t a1, bool eight, uint8_t* out) {
        uint32_t values[8] = {a0, a1};
        if (eight)
            for (uint32_t i = 1; i < 7; ++i)
                values[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        else
        {
            for (uint32_t i = 1; i < 5; ++i)
                values[i + 1] = ((5 - i) * a0 + i * a1) / 5;
            values[6] = 0;
            values[7] = 255;
        }
        uint64_t bits = 0;
        uint32_t error = 0;
        for (int i = 0; i < 16; ++i)
        {
            const int alpha = pixels64[i * 4 + 3];
            uint32_t best = 0, bestError = 0xFFFFFFFF;
            for (uint32_t k = 0; k < 8; ++k)
            {
                const uint32_t e = uint32_t((alpha - int(values[k])) * (alpha - int(values[k])));
                if (e < bestError)
                {
                    bestError = e;
                    best = k;
                }
            }
            error += bestError;
            bits |= uint64_t(best) << (3 * i);
        }
        out[0] = uint8_t(a0);
        out[1] = uint8_t(a1);
        for (int i = 0; i < 6; ++i)
            out[2 + i] = uint8_t(bits >> (8 * i));
        return error;
    };
    uint32_t low = 255, high = 0, innerLow = 255, innerHigh = 0;
    for (int i = 0; i < 16; ++i)
    {
        const uint32_t a = pixels64[i * 4 + 3];
        low = std::min(low, a);
        high = std::max(high, a);
        if (a != 0 && a != 255)
        {
            innerLow = std::min(innerLow, a);
            innerHigh = std::max(innerHigh, a);
        }
    }
    // Eight steps need a0 > a1; equal ends give the six-step form, which holds the one value as well.
    const uint32_t eightError = high > low ? encode(high, low, true, block8) : 0xFFFFFFFF;
    if (eightError == 0)
        return;
    if (innerLow > innerHigh)
        innerLow = innerHigh = low;
    uint8_t six[8];
    const uint32_t sixError = encode(innerLow, innerHigh, false, six);
    if (sixError < eightError)
        std::memcpy(block8, six, 8);
}

} // namespace

bool qgDXTCoder::IsDXTFormat(uint32_t format)
{
    return pfDXTBlockBytes(format) != 0;
}

void qgDXTCoder::EncodeBlock(uint32_t format, const uint8_t* pixels64, uint8_t* block)
{
    if (format == pfD3DFMT_DXT1)
    {
        EncodeColours(pixels64, true, block);
        return;
    }
    if (format == pfD3DFMT_DXT2 || format == pfD3DFMT_DXT3)
        for (int i = 0; i < 8; ++i)
        {
            const uint32_t a0 = (uint32_t(pixels64[(2 * i) * 4 + 3]) * 15 + 127) / 255;
            const uint32_t a1 = (uint32_t(pixels64[(2 * i + 1) * 4 + 3]) * 15 + 127) / 255;
            block[i] = uint8_t(a0 | (a1 << 4));
        }
    else
        EncodeAlpha5(pixels64, block);
    EncodeColours(pixels64, false, block + 8);
}

void qgDXTCoder::DecodeBlock(uint32_t format, const uint8_t* block, uint8_t* pixels64)
{
    pfDecodeDXTBlock(format, block, pixels64);
}

void qgDXTCoder::EncodeLevel(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels, size_t pitch,
                             uint8_t* blocks)
{
    const uint32_t blockBytes = pfDXTBlockBytes(format);
    if (blockBytes == 0 || width == 0 || height == 0)
        return;
    const uint32_t across = (width + 3) / 4, down = (height + 3) / 4;
    // Each row of blocks depends on its pixels alone: a large picture's rows are shared out between a few
    // threads, each writing its own rows, so that the blocks are the same as coded one after another.
    auto encodeRows = [&](uint32_t first, uint32_t last) {
        uint8_t block[64];
        uint8_t* out = blocks + size_t(first) * across * blockBytes;
        for (uint32_t by = first; by < last; ++by)
            for (uint32_t bx = 0; bx < across; ++bx)
            {
                for (uint32_t y = 0; y < 4; ++y)
                    for (uint32_t x = 0; x < 4; ++x)
                    {
                        const uint32_t sx = std::min(bx * 4 + x, width - 1);
                        const uint32_t sy = std::min(by * 4 + y, height - 1);
                        std::memcpy(block + (y * 4 + x) * 4, pixels + size_t(sy) * pitch + size_t(sx) * 4, 4);
                    }
                EncodeBlock(format, block, out);
                out += blockBytes;
            }
    };
    constexpr uint64_t s_BlocksPerThread = 16384;
    constexpr uint64_t s_MaxThreads = 4;
    const uint64_t total = uint64_t(across) * down;
    uint32_t threads = uint32_t(std::min<uint64_t>(total / s_BlocksPerThread, s_MaxThreads));
    threads = std::min(threads, std::max(1u, std::thread::hardware_concurrency()));
    if (threads <= 1 || down < threads)
    {
        encodeRows(0, down);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    const uint32_t share = (down + threads - 1) / threads;
    try
    {
        for (uint32_t t = 1; t < threads; ++t)
        {
            const uint32_t first = std::min(down, t * share), last = std::min(down, (t + 1) * share);
            workers.emplace_back(encodeRows, first, last);
        }
    }
    catch (const std::system_error&)
    {
        // No more threads to be had: the rows of the threads not started are coded here.
        const uint32_t started = uint32_t(workers.size()) + 1;
        encodeRows(std::min(down, started * share), down);
    }
    encodeRows(0, std::min(down, share));
    for (std::thread& worker : workers)
        worker.join();
}

void qgDXTCoder::DecodeLevel(uint32_t format, uint32_t width, uint32_t height, const uint8_t* blocks, uint8_t* pixels,
                             size_t pitch)
{
    pfDecodeDXTLevel(format, width, height, blocks, pixels, pitch);
}
