#include "core/analysis/FFT.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>

// The hot loops are compiled for AVX-512 and AVX2 as well, and the widest the processor
// supports is chosen when the program loads; elsewhere they stay portable.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__) && !defined(__clang__)
#define LEVORA_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#define LEVORA_INLINE_INTO_CLONES __attribute__((always_inline)) inline
#else
#define LEVORA_VECTOR_CLONES
#define LEVORA_INLINE_INTO_CLONES inline
#endif

namespace levora {

namespace {

// z[k] = x[2 r(k)] + i x[2 r(k) + 1]: the real samples as half as many complex values,
// already in the bit-reversed order the butterflies expect.
void PackBitReversed(std::size_t half, const double* __restrict x,
                     const std::uint32_t* __restrict reverse, double* __restrict zr,
                     double* __restrict zi) {
    for (std::size_t k = 0; k < half; ++k) {
        zr[k] = x[2 * reverse[k]];
        zi[k] = x[2 * reverse[k] + 1];
    }
}

// The packing and the first three butterfly stages together: 8-point transforms of
// consecutive values in bit-reversed order, z[g + j] = x[2 r(g + j)] + i x[2 r(g + j) + 1],
// read straight from the samples and done in registers in one pass. For g a multiple of
// 8, r(g + j) = r(g) + r3(j) * half/8, with r3 the 3-bit reversal.
LEVORA_VECTOR_CLONES void FirstStages(std::size_t half, const double* __restrict x,
                                      const std::uint32_t* __restrict reverse,
                                      double* __restrict zr, double* __restrict zi) {
    constexpr double r = std::numbers::sqrt2 / 2.0;
    constexpr std::size_t reverse3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const std::size_t eighth = half / 8;
    for (std::size_t g = 0; g < half; g += 8) {
        double xr[8], xi[8];
        for (std::size_t j = 0; j < 8; ++j) {
            const std::size_t n = reverse[g] + reverse3[j] * eighth;
            xr[j] = x[2 * n];
            xi[j] = x[2 * n + 1];
        }
        // half size 1
        for (std::size_t j = 0; j < 8; j += 2) {
            const double ar = xr[j], ai = xi[j];
            xr[j] = ar + xr[j + 1];
            xi[j] = ai + xi[j + 1];
            xr[j + 1] = ar - xr[j + 1];
            xi[j + 1] = ai - xi[j + 1];
        }
        // half size 2: twiddles 1 and -i
        for (std::size_t j = 0; j < 8; j += 4) {
            const double ar = xr[j], ai = xi[j];
            xr[j] = ar + xr[j + 2];
            xi[j] = ai + xi[j + 2];
            xr[j + 2] = ar - xr[j + 2];
            xi[j + 2] = ai - xi[j + 2];
            const double br = xr[j + 1], bi = xi[j + 1];
            const double tr = xi[j + 3], ti = -xr[j + 3];
            xr[j + 1] = br + tr;
            xi[j + 1] = bi + ti;
            xr[j + 3] = br - tr;
            xi[j + 3] = bi - ti;
        }
        // half size 4: twiddles 1, (1 - i)/sqrt2, -i, (-1 - i)/sqrt2
        const double t4r[4] = {xr[4], r * (xr[5] + xi[5]), xi[6], r * (xi[7] - xr[7])};
        const double t4i[4] = {xi[4], r * (xi[5] - xr[5]), -xr[6], -r * (xr[7] + xi[7])};
        for (std::size_t j = 0; j < 4; ++j) {
            zr[g + j] = xr[j] + t4r[j];
            zi[g + j] = xi[j] + t4i[j];
            zr[g + j + 4] = xr[j] - t4r[j];
            zi[g + j + 4] = xi[j] - t4i[j];
        }
    }
}

// Radix-2 butterflies over `count` positions: a' = a + w b, b' = a - w b. Each stream
// is its own restrict parameter so the loop vectorises without run-time overlap checks.
LEVORA_INLINE_INTO_CLONES void Butterflies(std::size_t count, double* __restrict ar,
                                           double* __restrict ai, double* __restrict br,
                                           double* __restrict bi, const double* __restrict wr,
                                           const double* __restrict wi) {
    for (std::size_t j = 0; j < count; ++j) {
        const double tr = br[j] * wr[j] - bi[j] * wi[j];
        const double ti = br[j] * wi[j] + bi[j] * wr[j];
        br[j] = ar[j] - tr;
        bi[j] = ai[j] - ti;
        ar[j] += tr;
        ai[j] += ti;
    }
}

// Two radix-2 stages at once, half sizes h and 2h, over `count` positions j of one group
// of 4h values (quarters a, b, c, d): the first stage pairs a with b and c with d using
// w1 = e^(-pi*i*j/h), the second pairs a with c and b with d using w2 = e^(-pi*i*j/2h)
// and -i*w2. One pass over the data instead of two; w1 = w2^2 is computed rather than
// loaded, which keeps the twiddles read per pass small enough to stay in the cache
// beside the data.
LEVORA_INLINE_INTO_CLONES void
DoubleButterflies(std::size_t count, double* __restrict ar, double* __restrict ai,
                  double* __restrict br, double* __restrict bi, double* __restrict cr,
                  double* __restrict ci, double* __restrict dr, double* __restrict di,
                  const double* __restrict w2r, const double* __restrict w2i) {
    for (std::size_t j = 0; j < count; ++j) {
        const double w1r = w2r[j] * w2r[j] - w2i[j] * w2i[j];
        const double w1i = 2.0 * w2r[j] * w2i[j];
        const double tbr = br[j] * w1r - bi[j] * w1i;
        const double tbi = br[j] * w1i + bi[j] * w1r;
        const double tdr = dr[j] * w1r - di[j] * w1i;
        const double tdi = dr[j] * w1i + di[j] * w1r;
        const double a1r = ar[j] + tbr, a1i = ai[j] + tbi;
        const double b1r = ar[j] - tbr, b1i = ai[j] - tbi;
        const double c1r = cr[j] + tdr, c1i = ci[j] + tdi;
        const double d1r = cr[j] - tdr, d1i = ci[j] - tdi;
        const double tcr = c1r * w2r[j] - c1i * w2i[j];
        const double tci = c1r * w2i[j] + c1i * w2r[j];
        // d1 * (-i * w2)
        const double tdr2 = d1r * w2i[j] + d1i * w2r[j];
        const double tdi2 = d1i * w2i[j] - d1r * w2r[j];
        ar[j] = a1r + tcr;
        ai[j] = a1i + tci;
        cr[j] = a1r - tcr;
        ci[j] = a1i - tci;
        br[j] = b1r + tdr2;
        bi[j] = b1i + tdi2;
        dr[j] = b1r - tdr2;
        di[j] = b1i - tdi2;
    }
}

struct Complex {
    double re, im;
};
constexpr Complex operator+(Complex a, Complex b) {
    return {a.re + b.re, a.im + b.im};
}
constexpr Complex operator-(Complex a, Complex b) {
    return {a.re - b.re, a.im - b.im};
}
constexpr Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
constexpr Complex TimesMinusI(Complex a) {
    return {a.im, -a.re};
}

// One radix-2 butterfly in registers: a' = a + w b, b' = a - w b.
LEVORA_INLINE_INTO_CLONES void Butterfly(Complex& a, Complex& b, Complex w) {
    const Complex t = b * w;
    b = a - t;
    a = a + t;
}

// Three radix-2 stages at once, half sizes h, 2h and 4h, over `count` positions j of one
// group of 8h values (eighths 0..7, each its own restrict pointer pair). The twiddle
// w3 = e^(-pi*i*j/4h) is loaded; the others follow from it: w2 = w3^2 and w1 = w2^2 for
// the first two stages, and the last stage turns w3 by 1/8 of a circle per eighth.
LEVORA_INLINE_INTO_CLONES void TripleButterflies(
    std::size_t count, double* __restrict r0, double* __restrict i0, double* __restrict r1,
    double* __restrict i1, double* __restrict r2, double* __restrict i2, double* __restrict r3,
    double* __restrict i3, double* __restrict r4, double* __restrict i4, double* __restrict r5,
    double* __restrict i5, double* __restrict r6, double* __restrict i6, double* __restrict r7,
    double* __restrict i7, const double* __restrict w3r, const double* __restrict w3i) {
    constexpr double r = std::numbers::sqrt2 / 2.0;
    constexpr Complex eighth{r, -r}; // e^(-pi*i/4)
    for (std::size_t j = 0; j < count; ++j) {
        const Complex w3{w3r[j], w3i[j]};
        const Complex w2 = w3 * w3;
        const Complex w1 = w2 * w2;
        Complex x0{r0[j], i0[j]}, x1{r1[j], i1[j]}, x2{r2[j], i2[j]}, x3{r3[j], i3[j]};
        Complex x4{r4[j], i4[j]}, x5{r5[j], i5[j]}, x6{r6[j], i6[j]}, x7{r7[j], i7[j]};
        Butterfly(x0, x1, w1);
        Butterfly(x2, x3, w1);
        Butterfly(x4, x5, w1);
        Butterfly(x6, x7, w1);
        const Complex w2b = TimesMinusI(w2);
        Butterfly(x0, x2, w2);
        Butterfly(x1, x3, w2b);
        Butterfly(x4, x6, w2);
        Butterfly(x5, x7, w2b);
        const Complex w3b = w3 * eighth;
        Butterfly(x0, x4, w3);
        Butterfly(x1, x5, w3b);
        Butterfly(x2, x6, TimesMinusI(w3));
        Butterfly(x3, x7, TimesMinusI(w3b));
        r0[j] = x0.re;
        i0[j] = x0.im;
        r1[j] = x1.re;
        i1[j] = x1.im;
        r2[j] = x2.re;
        i2[j] = x2.im;
        r3[j] = x3.re;
        i3[j] = x3.im;
        r4[j] = x4.re;
        i4[j] = x4.im;
        r5[j] = x5.re;
        i5[j] = x5.im;
        r6[j] = x6.re;
        i6[j] = x6.im;
        r7[j] = x7.re;
        i7[j] = x7.im;
    }
}

// The stages of half sizes h = first, 2 first, ..., half/2, three at a time where possible.
LEVORA_VECTOR_CLONES void LaterStages(std::size_t first, std::size_t half, double* zr, double* zi,
                                      const double* twiddleRe, const double* twiddleIm) {
    std::size_t h = first;
    for (; 8 * h <= half; h *= 8) {
        const double* w3r = twiddleRe + 4 * h - 1;
        const double* w3i = twiddleIm + 4 * h - 1;
        for (std::size_t g = 0; g < half; g += 8 * h) {
            double* pr = zr + g;
            double* pi = zi + g;
            TripleButterflies(h, pr, pi, pr + h, pi + h, pr + 2 * h, pi + 2 * h, pr + 3 * h,
                              pi + 3 * h, pr + 4 * h, pi + 4 * h, pr + 5 * h, pi + 5 * h,
                              pr + 6 * h, pi + 6 * h, pr + 7 * h, pi + 7 * h, w3r, w3i);
        }
    }
    if (4 * h <= half) {
        const double* w2r = twiddleRe + 2 * h - 1;
        const double* w2i = twiddleIm + 2 * h - 1;
        for (std::size_t g = 0; g < half; g += 4 * h) {
            DoubleButterflies(h, zr + g, zi + g, zr + g + h, zi + g + h, zr + g + 2 * h,
                              zi + g + 2 * h, zr + g + 3 * h, zi + g + 3 * h, w2r, w2i);
        }
        h *= 4;
    }
    if (2 * h == half) {
        Butterflies(h, zr, zi, zr + h, zi + h, twiddleRe + h - 1, twiddleIm + h - 1);
    }
}

// Bins k and half-k for k = 1..count-1, with their mirror images N-k and half+k, in
// place: the packed values Z[k] and Z[half-k] sit exactly where the imaginary parts of
// these four bins go (the real parts at im[0..half), the imaginary ones at im[half..N)),
// so each step reads its four places before it writes them. The four ranges (k ascending,
// half-k descending, half+k ascending, N-k descending) are disjoint, and each is its own
// restrict pointer so that the loop vectorises: low* point at bin 0, belowMid* at bin
// half, aboveMid* at bin half+1 and top* at bin N.
LEVORA_INLINE_INTO_CLONES void
UnpackPairs(std::size_t count, double scale, const double* __restrict cosine,
            const double* __restrict sine, double* __restrict lowRe, double* __restrict lowIm,
            double* __restrict belowMidRe, double* __restrict belowMidIm,
            double* __restrict aboveMidRe, double* __restrict aboveMidIm, double* __restrict topRe,
            double* __restrict topIm) {
    for (std::size_t k = 1; k < count; ++k) {
        const double h = lowIm[k], m = aboveMidIm[k - 1];
        const double l = *(belowMidIm - k), o = *(topIm - k);
        const double sum = scale * (h + l), difference = scale * (m - o);
        const double c = scale * cosine[k], s = scale * sine[k];
        // bin k
        const double kRe = sum + c * (m + o) - s * (h - l);
        const double kIm = difference - s * (m + o) - c * (h - l);
        // bin half-k: Z[k] and Z[half-k] swap places and the cosine changes sign
        const double mirrorRe = sum - c * (o + m) - s * (l - h);
        const double mirrorIm = -difference - s * (o + m) + c * (l - h);
        lowRe[k] = kRe;
        lowIm[k] = kIm;
        *(topRe - k) = kRe;
        *(topIm - k) = -kIm;
        *(belowMidRe - k) = mirrorRe;
        *(belowMidIm - k) = mirrorIm;
        aboveMidRe[k - 1] = mirrorRe;
        aboveMidIm[k - 1] = -mirrorIm;
    }
}

// Separates the transforms of the even and odd samples from the packed result Z (real
// parts in im[0..half), imaginary parts in im[half..N)) and combines them, X[k] = (E[k] +
// e^(-2*pi*i*k/N) * O[k]) / N, with E[k] = (Z[k] + conj(Z[half-k])) / 2 and O[k] = (Z[k] -
// conj(Z[half-k])) / 2i. Bins k and half-k use the same two values of Z and angles that
// differ only in the sign of the cosine, so they are done together; the upper half mirrors
// the lower one.
LEVORA_VECTOR_CLONES void Unpack(std::size_t half, const double* cosine, const double* sine,
                                 double* re, double* im) {
    const std::size_t size = 2 * half;
    const double scale = 0.25 / static_cast<double>(half);
    const double z0r = im[0], z0i = im[half];
    re[0] = 2.0 * scale * (z0r + z0i);
    im[0] = 0.0;
    re[half] = 2.0 * scale * (z0r - z0i);
    im[half] = 0.0;
    if (half < 2) {
        return;
    }
    const std::size_t quarter = half / 2;
    UnpackPairs(quarter, scale, cosine, sine, re, im, re + half, im + half, re + half + 1,
                im + half + 1, re + size, im + size);
    // Bin half/2 is its own partner (cosine 0, sine 1).
    const double zqr = im[quarter], zqi = im[half + quarter];
    re[quarter] = re[size - quarter] = 2.0 * scale * zqr;
    im[quarter] = -2.0 * scale * zqi;
    im[size - quarter] = -im[quarter];
}

} // namespace

void FFT::Prepare(std::size_t size) {
    if (size < 2 || !std::has_single_bit(size)) {
        throw std::invalid_argument("FFT size must be a power of two of at least 2");
    }
    Size = size;
    Half = size / 2;
    const int bits = std::countr_zero(Half);
    BitReverse.resize(Half);
    for (std::size_t k = 0; k < Half; ++k) {
        std::size_t reversed = 0;
        for (int b = 0; b < bits; ++b) {
            reversed |= ((k >> b) & 1U) << (bits - 1 - b);
        }
        BitReverse[k] = static_cast<std::uint32_t>(reversed);
    }
    TwiddleRe.assign(Half, 0.0);
    TwiddleIm.assign(Half, 0.0);
    for (std::size_t h = 1; h < Half; h *= 2) {
        for (std::size_t j = 0; j < h; ++j) {
            const double angle = std::numbers::pi * static_cast<double>(j) / static_cast<double>(h);
            TwiddleRe[h - 1 + j] = std::cos(angle);
            TwiddleIm[h - 1 + j] = -std::sin(angle);
        }
    }
    UnpackCos.resize(Half / 2 + 1);
    UnpackSin.resize(Half / 2 + 1);
    for (std::size_t k = 0; k <= Half / 2; ++k) {
        const double angle = std::numbers::pi * static_cast<double>(k) / static_cast<double>(Half);
        UnpackCos[k] = std::cos(angle);
        UnpackSin[k] = std::sin(angle);
    }
}

void FFT::Transform(std::span<double> re, std::span<double> im) {
    if (re.size() != im.size()) {
        throw std::invalid_argument("FFT real and imaginary parts differ in size");
    }
    if (re.size() != Size || Size == 0) {
        Prepare(re.size());
    }
    // im is free until the end, and just large enough for the packed values.
    double* zr = im.data();
    double* zi = im.data() + Half;
    if (Half >= 8) {
        FirstStages(Half, re.data(), BitReverse.data(), zr, zi);
        LaterStages(8, Half, zr, zi, TwiddleRe.data(), TwiddleIm.data());
    } else {
        PackBitReversed(Half, re.data(), BitReverse.data(), zr, zi);
        LaterStages(1, Half, zr, zi, TwiddleRe.data(), TwiddleIm.data());
    }
    Unpack(Half, UnpackCos.data(), UnpackSin.data(), re.data(), im.data());
}

} // namespace levora
