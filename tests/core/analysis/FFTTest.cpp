#include "core/analysis/FFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

using namespace levora;

namespace {

// The definition, term by term: X[k] = (1/N) sum x[n] e^(-2 pi i k n / N).
std::vector<std::complex<double>> DirectDft(const std::vector<double>& x) {
    const std::size_t n = x.size();
    std::vector<std::complex<double>> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::complex<double> sum = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            const double angle =
                -2.0 * std::numbers::pi * static_cast<double>((k * j) % n) / static_cast<double>(n);
            sum += x[j] * std::polar(1.0, angle);
        }
        out[k] = sum / static_cast<double>(n);
    }
    return out;
}

} // namespace

TEST(FFT, ConstantInputGivesOnlyTheMeanAtBinZero) {
    FFT fft;
    std::vector<double> re(4096, 1.0);
    std::vector<double> im(4096, 123.0); // not cleared by the caller
    fft.Transform(re, im);
    EXPECT_NEAR(re[0], 1.0, 1e-15);
    EXPECT_EQ(im[0], 0.0);
    for (std::size_t k = 1; k < re.size(); ++k) {
        ASSERT_NEAR(re[k], 0.0, 1e-15) << "bin " << k;
        ASSERT_NEAR(im[k], 0.0, 1e-15) << "bin " << k;
    }
}

TEST(FFT, AgreesWithTheDirectTransformOnRandomInput) {
    // Odd and even powers of two for the half-size complex transform, up to the
    // analysis size; one object serves them all, so the tables are rebuilt on a change.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> sample(-32768.0, 32767.0);
    FFT fft;
    for (std::size_t size : {2u, 4u, 8u, 16u, 32u, 512u, 4096u, 2048u, 4096u}) {
        std::vector<double> x(size);
        for (double& v : x) {
            v = sample(random);
        }
        const auto expected = DirectDft(x);
        double largest = 0.0;
        for (const auto& v : expected) {
            largest = std::max(largest, std::abs(v));
        }
        std::vector<double> re = x;
        std::vector<double> im(size, -1.0);
        fft.Transform(re, im);
        for (std::size_t k = 0; k < size; ++k) {
            ASSERT_LE(std::abs(std::complex<double>(re[k], im[k]) - expected[k]), 1e-9 * largest)
                << "size " << size << " bin " << k;
        }
    }
}

TEST(FFT, RejectsSizesItCannotTransform) {
    FFT fft;
    for (std::size_t size : {0u, 1u, 3u, 4095u}) {
        std::vector<double> re(size), im(size);
        EXPECT_THROW(fft.Transform(re, im), std::invalid_argument) << "size " << size;
    }
    std::vector<double> re(8), im(4);
    EXPECT_THROW(fft.Transform(re, im), std::invalid_argument);
}
