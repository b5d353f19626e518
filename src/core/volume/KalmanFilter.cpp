/*
 * Runs the filter's predict-and-correct step on fixed 3×3 arrays, using small local helpers for
 * the identity, products and sums. Update predicts the state with F and grows the covariance by G
 * Q Gᵀ. It then computes the gain from the single measurement row, corrects the state by the
 * innovation and shrinks the covariance. Reset touches only the state, so the covariance, and with
 * it the next gain, carries over.
 */
#include "core/volume/KalmanFilter.h"

namespace levora {

namespace {

using Matrix = KalmanFilter::Matrix;
using Vector = KalmanFilter::Vector;
constexpr std::size_t N = KalmanFilter::N;

Matrix Identity() {
    Matrix m{};
    for (std::size_t i = 0; i < N; ++i) {
        m[i][i] = 1.0;
    }
    return m;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < N; ++j) {
            for (std::size_t k = 0; k < N; ++k) {
                m[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return m;
}

Vector Multiply(const Matrix& a, const Vector& v) {
    Vector r{};
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t k = 0; k < N; ++k) {
            r[i] += a[i][k] * v[k];
        }
    }
    return r;
}

Matrix Add(const Matrix& a, const Matrix& b) {
    Matrix m = a;
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < N; ++j) {
            m[i][j] += b[i][j];
        }
    }
    return m;
}

} // namespace

// F advances one block at unit time step: position gains velocity plus half the acceleration, and
// velocity gains acceleration; Ft is its transpose written out. Q and P start as identity and R is
// 1, so the first step uses P⁻ = F Fᵀ + I.
KalmanFilter::KalmanFilter()
    : F{{{1.0, 1.0, 0.5}, {0.0, 1.0, 1.0}, {0.0, 0.0, 1.0}}}, Ft{{{1.0, 0.0, 0.0},
                                                                  {1.0, 1.0, 0.0},
                                                                  {0.5, 1.0, 1.0}}},
      G(Identity()), Gt(Identity()), Ht{1.0, 0.0, 0.0}, H{1, N, {1.0, 0.0, 0.0}}, Q(Identity()),
      I(Identity()), P(Identity()) {}

void KalmanFilter::Reset(double position) {
    x = {position, 0.0, 0.0};
}

void KalmanFilter::Update(double z) {
    xPredicted = Multiply(F, x);
    PPredicted = Add(Multiply(Multiply(F, P), Ft), Multiply(Multiply(G, Q), Gt));

    // H P⁻ Hᵀ + R, with H a single row.
    const Vector PHt = Multiply(PPredicted, Ht);
    double s = R;
    for (std::size_t k = 0; k < H.Columns; ++k) {
        s += H.Row[k] * PHt[k];
    }
    for (std::size_t i = 0; i < N; ++i) {
        K[i] = PHt[i] / s;
    }

    double predictedMeasurement = 0.0;
    for (std::size_t k = 0; k < H.Columns; ++k) {
        predictedMeasurement += H.Row[k] * xPredicted[k];
    }
    const double innovation = z - predictedMeasurement;
    for (std::size_t i = 0; i < N; ++i) {
        x[i] = xPredicted[i] + K[i] * innovation;
    }

    Matrix IminusKH = I;
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < H.Columns; ++j) {
            IminusKH[i][j] -= K[i] * H.Row[j];
        }
    }
    // This is the short form of the covariance update, P = (I − K H) P⁻, built from the gain just
    // computed.
    P = Multiply(IminusKH, PPredicted);
}

} // namespace levora
