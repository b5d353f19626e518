#include "analysis/FFT.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

// The hot loops are compiled for AVX-512 and AVX2 as well and the widest one the
// processor supports is chosen when the program loads; elsewhere they stay portable.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__) && !defined(__clang__)
#define LEVORA_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#define LEVORA_INLINE_INTO_CLONES __attribute__((always_inline)) inline
#else
#define LEVORA_VECTOR_CLONES
#define LEVORA_INLINE_INTO_CLONES inline
#endif

namespace levora {

namespace {

struct Twiddles {
    double r1, i1, r2, i2, r3, i3; // w, w^2 and w^3
};

// Radix-4 butterflies over `count` contiguous positions: inputs a, b, c, d, outputs
// 0..3 multiplied by 1, w, w^2, w^3. Every stream is its own restrict parameter so the
// compiler knows they never overlap and vectorises the loop without run-time checks.
LEVORA_INLINE_INTO_CLONES void
Butterflies4(std::size_t count, const double* __restrict ar, const double* __restrict ai,
             const double* __restrict br, const double* __restrict bi, const double* __restrict cr,
             const double* __restrict ci, const double* __restrict dr, const double* __restrict di,
             double* __restrict o0r, double* __restrict o0i, double* __restrict o1r,
             double* __restrict o1i, double* __restrict o2r, double* __restrict o2i,
             double* __restrict o3r, double* __restrict o3i, Twiddles w) {
    for (std::size_t q = 0; q < count; ++q) {
        const double apcR = ar[q] + cr[q], apcI = ai[q] + ci[q];
        const double amcR = ar[q] - cr[q], amcI = ai[q] - ci[q];
        const double bpdR = br[q] + dr[q], bpdI = bi[q] + di[q];
        const double bmdR = br[q] - dr[q], bmdI = bi[q] - di[q];
        o0r[q] = apcR + bpdR;
        o0i[q] = apcI + bpdI;
        const double t1R = amcR + bmdI, t1I = amcI - bmdR; // a - c - i(b - d)
        o1r[q] = t1R * w.r1 - t1I * w.i1;
        o1i[q] = t1R * w.i1 + t1I * w.r1;
        const double t2R = apcR - bpdR, t2I = apcI - bpdI;
        o2r[q] = t2R * w.r2 - t2I * w.i2;
        o2i[q] = t2R * w.i2 + t2I * w.r2;
        const double t3R = amcR - bmdI, t3I = amcI + bmdR; // a - c + i(b - d)
        o3r[q] = t3R * w.r3 - t3I * w.i3;
        o3i[q] = t3R * w.i3 + t3I * w.r3;
    }
}

// One radix-4 Stockham step, forward: splits each sub-transform of length 4m (laid out
// with stride s) into four of length m, with q (0..s-1) as the contiguous inner index.
// wr/wi hold w^p, w^2p, w^3p for p < m (nullptr when m is 1: every twiddle is 1).
LEVORA_VECTOR_CLONES void Radix4Stage(std::size_t m, std::size_t s, const double* xr,
                                      const double* xi, double* yr, double* yi, const double* wr,
                                      const double* wi) {
    const std::size_t sm = s * m;
    for (std::size_t p = 0; p < m; ++p) {
        const Twiddles w = wr == nullptr ? Twiddles{1.0, 0.0, 1.0, 0.0, 1.0, 0.0}
                                         : Twiddles{wr[p],     wi[p],         wr[m + p],
                                                    wi[m + p], wr[2 * m + p], wi[2 * m + p]};
        const std::size_t in = s * p;
        const std::size_t out = 4 * s * p;
        Butterflies4(s, xr + in, xi + in, xr + in + sm, xi + in + sm, xr + in + 2 * sm,
                     xi + in + 2 * sm, xr + in + 3 * sm, xi + in + 3 * sm, yr + out, yi + out,
                     yr + out + s, yi + out + s, yr + out + 2 * s, yi + out + 2 * s,
                     yr + out + 3 * s, yi + out + 3 * s, w);
    }
}

// The same step for stride 1 (the first stage), with p as the contiguous inner loop.
LEVORA_VECTOR_CLONES void Radix4FirstStage(std::size_t m, const double* __restrict xr,
                                           const double* __restrict xi, double* __restrict yr,
                                           double* __restrict yi, const double* __restrict wr,
                                           const double* __restrict wi) {
    for (std::size_t p = 0; p < m; ++p) {
        const double apcR = xr[p] + xr[p + 2 * m], apcI = xi[p] + xi[p + 2 * m];
        const double amcR = xr[p] - xr[p + 2 * m], amcI = xi[p] - xi[p + 2 * m];
        const double bpdR = xr[p + m] + xr[p + 3 * m], bpdI = xi[p + m] + xi[p + 3 * m];
        const double bmdR = xr[p + m] - xr[p + 3 * m], bmdI = xi[p + m] - xi[p + 3 * m];
        yr[4 * p] = apcR + bpdR;
        yi[4 * p] = apcI + bpdI;
        const double t1R = amcR + bmdI, t1I = amcI - bmdR;
        yr[4 * p + 1] = t1R * wr[p] - t1I * wi[p];
        yi[4 * p + 1] = t1R * wi[p] + t1I * wr[p];
        const double t2R = apcR - bpdR, t2I = apcI - bpdI;
        yr[4 * p + 2] = t2R * wr[m + p] - t2I * wi[m + p];
        yi[4 * p + 2] = t2R * wi[m + p] + t2I * wr[m + p];
        const double t3R = amcR - bmdI, t3I = amcI + bmdR;
        yr[4 * p + 3] = t3R * wr[2 * m + p] - t3I * wi[2 * m + p];
        yi[4 * p + 3] = t3R * wi[2 * m + p] + t3I * wr[2 * m + p];
    }
}

// The last step when the size is an odd power of two: sub-transforms of length 2.
LEVORA_VECTOR_CLONES void Radix2LastStage(std::size_t s, const double* __restrict xr,
                                          const double* __restrict xi, double* __restrict yr,
                                          double* __restrict yi) {
    for (std::size_t q = 0; q < s; ++q) {
        yr[q] = xr[q] + xr[q + s];
        yi[q] = xi[q] + xi[q + s];
        yr[q + s] = xr[q] - xr[q + s];
        yi[q + s] = xi[q] - xi[q + s];
    }
}

// z[k] = x[2k] + i x[2k+1]: the real samples as half as many complex values.
LEVORA_VECTOR_CLONES void Deinterleave(std::size_t half, const double* __restrict x,
                                       double* __restrict zr, double* __restrict zi) {
    for (std::size_t k = 0; k < half; ++k) {
        zr[k] = x[2 * k];
        zi[k] = x[2 * k + 1];
    }
}

// Separates the transforms of the even and odd samples from the packed result Z and
// combines them, X[k] = (E[k] + e^(-2*pi*i*k/N) * O[k]) / N, with E[k] = (Z[k] +
// conj(Z[half-k])) / 2 and O[k] = (Z[k] - conj(Z[half-k])) / 2i; the upper half mirrors.
LEVORA_VECTOR_CLONES void UnpackHalves(std::size_t half, const double* __restrict zr,
                                       const double* __restrict zi, const double* __restrict cosine,
                                       const double* __restrict sine, double* __restrict re,
                                       double* __restrict im) {
    const double scale = 0.25 / static_cast<double>(half);
    re[0] = 2.0 * scale * (zr[0] + zi[0]);
    im[0] = 0.0;
    for (std::size_t k = 1; k < half; ++k) {
        const double h = zr[k], m = zi[k];
        const double l = zr[half - k], o = zi[half - k];
        re[k] = scale * ((h + l) + cosine[k] * (m + o) - sine[k] * (h - l));
        im[k] = scale * ((m - o) - sine[k] * (m + o) - cosine[k] * (h - l));
    }
    re[half] = 2.0 * scale * (zr[0] - zi[0]);
    im[half] = 0.0;
    for (std::size_t k = half + 1; k < 2 * half; ++k) {
        re[k] = re[2 * half - k];
        im[k] = -im[2 * half - k];
    }
}

} // namespace

void FFT::Prepare(std::size_t size) {
    if (size < 2 || !std::has_single_bit(size)) {
        throw std::invalid_argument("FFT size must be a power of two of at least 2");
    }
    Size = size;
    Half = size / 2;
    Stages.clear();
    TwiddleRe.clear();
    TwiddleIm.clear();
    for (std::size_t length = Half; length >= 2;) {
        const std::size_t radix = length >= 4 ? 4 : 2;
        const std::size_t m = length / radix;
        Stages.push_back({radix, length, TwiddleRe.size()});
        if (m > 1) { // the last stage needs no twiddles
            for (std::size_t power = 1; power < radix; ++power) {
                for (std::size_t p = 0; p < m; ++p) {
                    const double angle = 2.0 * std::numbers::pi * static_cast<double>(power * p) /
                                         static_cast<double>(length);
                    TwiddleRe.push_back(std::cos(angle));
                    TwiddleIm.push_back(-std::sin(angle));
                }
            }
        }
        length = m;
    }
    UnpackCos.resize(Half);
    UnpackSin.resize(Half);
    for (std::size_t k = 0; k < Half; ++k) {
        const double angle = std::numbers::pi * static_cast<double>(k) / static_cast<double>(Half);
        UnpackCos[k] = std::cos(angle);
        UnpackSin[k] = std::sin(angle);
    }
    Work.assign(4 * (Half + kBufferPadding), 0.0);
}

double* FFT::Buffer(std::size_t index) {
    return Work.data() + index * (Half + kBufferPadding);
}

std::size_t FFT::ComplexTransform() {
    std::size_t from = 0;
    std::size_t to = 2;
    for (const Stage& stage : Stages) {
        const std::size_t m = stage.length / stage.radix;
        const std::size_t s = Half / stage.length;
        const double* xr = Buffer(from);
        const double* xi = Buffer(from + 1);
        double* yr = Buffer(to);
        double* yi = Buffer(to + 1);
        if (stage.radix == 2) {
            Radix2LastStage(s, xr, xi, yr, yi);
        } else if (m == 1) {
            Radix4Stage(m, s, xr, xi, yr, yi, nullptr, nullptr);
        } else if (s == 1) {
            Radix4FirstStage(m, xr, xi, yr, yi, TwiddleRe.data() + stage.twiddle,
                             TwiddleIm.data() + stage.twiddle);
        } else {
            Radix4Stage(m, s, xr, xi, yr, yi, TwiddleRe.data() + stage.twiddle,
                        TwiddleIm.data() + stage.twiddle);
        }
        std::swap(from, to);
    }
    return from;
}

void FFT::Unpack(std::size_t buffer, double* re, double* im) {
    UnpackHalves(Half, Buffer(buffer), Buffer(buffer + 1), UnpackCos.data(), UnpackSin.data(), re,
                 im);
}

void FFT::Transform(std::span<double> re, std::span<double> im) {
    if (re.size() != im.size()) {
        throw std::invalid_argument("FFT real and imaginary parts differ in size");
    }
    if (re.size() != Size || Size == 0) {
        Prepare(re.size());
    }
    Deinterleave(Half, re.data(), Buffer(0), Buffer(1));
    Unpack(ComplexTransform(), re.data(), im.data());
}

} // namespace levora
