#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace levora {

// Forward Fourier transform of real input, scaled by 1/N:
//   X[k] = (1/N) * sum over n of x[n] * e^(-2*pi*i*k*n/N),  k = 0..N-1.
// N is a power of two of at least 2. The N real samples are packed into N/2 complex
// values (even samples real, odd samples imaginary) in bit-reversed order, transformed
// in place by radix-2 butterflies, three stages per pass over the data where possible,
// and unpacked into the spectrum. The packing is folded into the first pass, and the
// packed values live in the caller's im array (N/2 values stay in the first-level cache
// for N = 4096). Tables are made for the first size used and rebuilt only when the size
// changes, so repeated transforms of one size allocate nothing.
class FFT {
public:
    // In place. On entry re holds the real samples and im is ignored; on return
    // re[k] + i*im[k] = X[k] for every k (the upper half mirrors the lower one).
    // Throws std::invalid_argument for a size that is not a power of two or for
    // spans of different sizes.
    void Transform(std::span<double> re, std::span<double> im);

private:
    void Prepare(std::size_t size);

    std::size_t Size = 0;
    std::size_t Half = 0;
    std::vector<std::uint32_t> BitReverse;    // index permutation of the Half-point transform
    std::vector<double> TwiddleRe, TwiddleIm; // e^(-pi*i*j/h) for j < h at index h - 1 + j
    std::vector<double> UnpackCos, UnpackSin; // cos and sin of pi*k/Half, k <= Half/2
};

} // namespace levora
