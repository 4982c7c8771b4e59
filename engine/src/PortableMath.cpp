// Own float functions, built from IEEE arithmetic alone (see PortableMath.h). The polynomial
// coefficients are the classic minimax ones of the freely distributable fdlibm.
#include "engine/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// One NaN for every processor: they differ in the sign and payload their arithmetic gives one.
constexpr float kNanFloat = std::numeric_limits<float>::quiet_NaN();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// memcpy reads the bit pattern without breaking the aliasing rules.
std::int32_t bitsOf(float x) {
    std::int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float fromBits(std::int32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// atan(x) in float: reduction to |x| < 7/16 around 0.5, 1, 1.5 and infinity, then an odd
// polynomial of 11 terms split into two halves.
float atanFloat(float x) {
    static constexpr float atanHi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f,
                                       1.5707962513e+00f};
    static constexpr float atanLo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f,
                                       7.5497894159e-08f};
    static constexpr float aT[] = {3.3333334327e-01f,  -2.0000000298e-01f, 1.4285714924e-01f,
                                   -1.1111110449e-01f, 9.0908870101e-02f,  -7.6918758452e-02f,
                                   6.6610731184e-02f,  -5.8335702866e-02f, 4.9768779427e-02f,
                                   -3.6531571299e-02f, 1.6285819933e-02f};
    const std::int32_t hx = bitsOf(x);
    // With the sign bit cleared, integer order equals the order of magnitudes, so ranges and NaN
    // can be told apart by integer comparisons; hx keeps the sign for the end.
    const std::int32_t ix = hx & 0x7fffffff;
    int id;
    if (ix >= 0x4c000000) { // |x| >= 2^25 (or NaN)
        if (ix > 0x7f800000) return kNanFloat;
        // From here on the result is ±π/2 to float precision.
        return hx > 0 ? atanHi[3] + atanLo[3] : -atanHi[3] - atanLo[3];
    }
    if (ix < 0x3ee00000) {             // |x| < 7/16
        // The cubic term is too small to change x, and returning x itself also keeps the sign of
        // zero.
        if (ix < 0x31000000) return x; // |x| < 2^-29
        id = -1;
    } else {
        x = std::fabs(x);
        if (ix < 0x3f980000) {     // |x| < 19/16
            if (ix < 0x3f300000) { // 7/16 <= |x| < 11/16
                id = 0;
                // Uses atan(x) = atan(c) + atan((x - c) / (1 + c·x)), here with c = 0.5 and both
                // sides doubled. For x = 0.5 the reduced value is 0 and the result is atanHi[0] +
                // atanLo[0], about 0.463648.
                x = (2.0f * x - 1.0f) / (2.0f + x);
            } else { // 11/16 <= |x| < 19/16
                id = 1;
                x = (x - 1.0f) / (x + 1.0f);
            }
        } else if (ix < 0x401c0000) { // |x| < 39/16
            id = 2;
            x = (x - 1.5f) / (1.0f + 1.5f * x);
        } else { // 39/16 <= |x| < 2^25
            id = 3;
            // The limit of the same identity for infinite c: atan(x) = π/2 + atan(-1/x).
            x = -1.0f / x;
        }
    }
    const float z = x * x;
    const float w = z * z;
    const float s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    const float s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    if (id < 0) return x - x * (s1 + s2);
    // The low part is combined with the small terms first; added directly to the high part it
    // would be lost in rounding.
    const float r = atanHi[id] - ((x * (s1 + s2) - atanLo[id]) - x);
    return hx < 0 ? -r : r;
}

// sin and cos on [−π/4, π/4], of x + y with y the tail of a reduced argument.
double kernelSin(double x, double y) {
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    // With y = 0 this is x + S1·x³ + r·x⁵; the y terms add about y·cos(x), the effect of the tail.
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double kernelCos(double x, double y) {
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double w = z * z;
    const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    const double hz = 0.5 * z;
    const double one = 1.0 - hz;
    // The bracket recovers what rounding lost in 1.0 - hz, and x·y accounts for the tail.
    return one + (((1.0 - one) - hz) + (z * r - x * y));
}

// x = n·π/2 + (y0 + y1) with |y0 + y1| <= π/4 (about); n modulo 4. π/2 in three parts, the
// first two of 33 bits, so that n times them is exact for |n| < 2^20.
int reduce(double x, double& y0, double& y1) {
    constexpr double invPio2 = 6.36619772367581382433e-01;
    constexpr double pio2_1 = 1.57079632673412561417e+00, pio2_2 = 6.07710050630396597660e-11,
                     pio2_2t = 2.02226624879595063154e-21;
    if (std::fabs(x) <= 7.85398163397448278999e-01) { // |x| <= π/4: as it is
        y0 = x;
        y1 = 0.0;
        return 0;
    }
    // The nearest whole number of quarter turns: x = 3 gives 1.91, so 2, and leaves about
    // -0.14159.
    const double fn = std::nearbyint(x * invPio2);
    const double t = x - fn * pio2_1;
    double w = fn * pio2_2;
    const double r = t - w;
    // (t - r) - w is the rounding error of r, carried into the last part; y1 then keeps what y0
    // cannot hold. Reordering these sums algebraically would destroy the correction.
    w = fn * pio2_2t - ((t - r) - w);
    y0 = r - w;
    y1 = (r - y0) - w;
    // The mask also suits negative counts: -1 becomes 3, a quarter turn back.
    return static_cast<int>(static_cast<long long>(fn) & 3);
}

} // namespace

// Settles NaN, zeros and infinities first, then takes the arctangent of |y/x| and moves it into
// the right quadrant by the signs.
float portableAtan2(float y, float x) {
    constexpr float pi_o_4 = 7.8539818525e-01f, pi_o_2 = 1.5707963705e+00f, pi = 3.1415927410e+00f,
                    pi_lo = -8.7422776573e-08f, tiny = 1.0e-30f;
    const std::int32_t hx = bitsOf(x), hy = bitsOf(y);
    const std::int32_t ix = hx & 0x7fffffff, iy = hy & 0x7fffffff;
    if (ix > 0x7f800000 || iy > 0x7f800000) return kNanFloat;
    if (hx == 0x3f800000) return atanFloat(y);         // x = 1
    // For y = 1 and x = -1, m is 2; z is then π/4 and the result π - π/4, about 2.356.
    const int m = ((hy >> 31) & 1) | ((hx >> 30) & 2); // 2·sign(x) + sign(y)
    if (iy == 0) {
        if (m <= 1) return y; // ±0 for x >= +0
        // tiny is far below the last digit of pi, so the sum equals pi.
        return m == 2 ? pi + tiny : -pi - tiny;
    }
    if (ix == 0) return hy < 0 ? -pi_o_2 - tiny : pi_o_2 + tiny;
    if (ix == 0x7f800000) {
        if (iy == 0x7f800000) {
            switch (m) {
            case 0:
                return pi_o_4 + tiny;
            case 1:
                return -pi_o_4 - tiny;
            case 2:
                return 3.0f * pi_o_4 + tiny;
            default:
                return -3.0f * pi_o_4 - tiny;
            }
        }
        switch (m) {
        case 0:
            return 0.0f;
        case 1:
            return -0.0f;
        case 2:
            return pi + tiny;
        default:
            return -pi - tiny;
        }
    }
    if (iy == 0x7f800000) return hy < 0 ? -pi_o_2 - tiny : pi_o_2 + tiny;
    // The difference of the exponents, a rough log2 of |y/x|, shows an extreme quotient before
    // dividing, which could overflow.
    const int k = (iy - ix) >> 23;
    float z;
    if (k > 60)
        z = pi_o_2 + 0.5f * pi_lo; // |y/x| > 2^60
    else if (hx < 0 && k < -60)
        z = 0.0f; // |y|/x < -2^60
    else
        z = atanFloat(std::fabs(y / x));
    switch (m) {
    case 0:
        return z;
    case 1:
        // Flips the sign bit, for negative y with positive x.
        return fromBits(bitsOf(z) ^ static_cast<std::int32_t>(0x80000000u));
    case 2:
        // Subtracting pi_lo from z first brings in the part of π that the float pi cannot hold.
        return pi - (z - pi_lo);
    default:
        return (z - pi_lo) - pi;
    }
}

// Each quarter turn swaps sine and cosine, with a sign: for x = 3 the count is 2, so the result is
// -kernelSin(-0.14159), about 0.1411. Infinity and NaN give NaN.
double portableSin(double x) {
    if (!std::isfinite(x)) return kNan;
    double y0, y1;
    switch (reduce(x, y0, y1)) {
    case 0:
        return kernelSin(y0, y1);
    case 1:
        return kernelCos(y0, y1);
    case 2:
        return -kernelSin(y0, y1);
    default:
        return -kernelCos(y0, y1);
    }
}

// The same reduction shifted by a quarter turn: for x = 2 the count is 1, so the result is
// -kernelSin(0.4292), about -0.4161.
double portableCos(double x) {
    if (!std::isfinite(x)) return kNan;
    double y0, y1;
    switch (reduce(x, y0, y1)) {
    case 0:
        return kernelCos(y0, y1);
    case 1:
        return -kernelSin(y0, y1);
    case 2:
        return -kernelCos(y0, y1);
    default:
        return kernelSin(y0, y1);
    }
}

} // namespace engine
