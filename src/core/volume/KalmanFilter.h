#pragma once

#include <array>
#include <cstddef>

namespace levora {

// Smooths the per-block volume proposals: a constant-acceleration model
// (position, velocity, acceleration; one step per block) corrected by each
// value as a noisy measurement of the position. The estimate can overshoot
// the measurements, so callers must not assume it stays inside the device range.
class KalmanFilter {
public:
    static constexpr std::size_t N = 3;
    using Vector = std::array<double, N>;
    using Matrix = std::array<Vector, N>;

    // The measurement matrix keeps its own row and column counts.
    struct DynamicMatrix {
        std::size_t Rows = 0;
        std::size_t Columns = 0;
        Vector Row{};
    };

    KalmanFilter();

    // Moves the position to `position` with no velocity or acceleration; the
    // covariance carries over.
    void Reset(double position);

    // One predict-and-correct step with the measured position z.
    void Update(double z);

    double Estimate() const { return x[0]; }

    const Vector& Gain() const { return K; }

private:
    Matrix F;
    Matrix Ft;
    Matrix G;
    Matrix Gt;
    Vector Ht;
    DynamicMatrix H;
    Matrix Q;
    double R = 1.0;
    Matrix I;
    Vector x{};
    Matrix P;
    Vector xPredicted{};
    Matrix PPredicted{};
    Vector K{};
};

} // namespace levora
