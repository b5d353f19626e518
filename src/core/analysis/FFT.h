#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace levora {

// Forward Fourier transform of real input, scaled by 1/N:
//   X[k] = (1/N) * sum over n of x[n] * e^(-2*pi*i*k*n/N),  k = 0..N-1.
// N is a power of two of at least 2. The N real samples are packed into N/2 complex
// values, transformed by a radix-4 Stockham FFT (no bit reversal needed) and unpacked.
// Tables and work buffers are made for the first size used and rebuilt only when
// the size changes, so repeated transforms of one size allocate nothing.
class FFT {
public:
    // In place. On entry re holds the real samples and im is ignored; on return
    // re[k] + i*im[k] = X[k] for every k (the upper half mirrors the lower one).
    // Throws std::invalid_argument for a size that is not a power of two or for
    // spans of different sizes.
    void Transform(std::span<double> re, std::span<double> im);

private:
    struct Stage {
        std::size_t radix;   // 2 or 4
        std::size_t length;  // length of each sub-transform this stage splits
        std::size_t twiddle; // offset of the stage's twiddles in TwiddleRe/TwiddleIm
    };

    void Prepare(std::size_t size);
    // Work buffer 0/1 (real/imaginary) and 2/3 are the ping-pong pair. They are spaced
    // a cache line beyond a power of two apart, so that their streams at power-of-two
    // strides do not all compete for the same cache sets.
    static constexpr std::size_t kBufferPadding = 8;
    double* Buffer(std::size_t index);
    // Unnormalised complex transform of buffers 0/1; returns the buffer pair (0 or 2)
    // that holds the result.
    std::size_t ComplexTransform();
    void Unpack(std::size_t buffer, double* re, double* im);

    std::size_t Size = 0;
    std::size_t Half = 0;
    std::vector<Stage> Stages;
    std::vector<double> TwiddleRe, TwiddleIm; // per stage, w^p, w^2p, w^3p for radix 4
    std::vector<double> UnpackCos, UnpackSin; // cos and sin of pi*k/Half
    std::vector<double> Work;                 // four buffers of Half values, see Buffer()
};

} // namespace levora
