// Float functions whose results are the same on every processor and C library, for what feeds
// a run's state. C libraries round their transcendental functions differently (glibc's atan2f
// on arm64 is built with fused multiply-adds and its double sin and cos on 32-bit ARM without,
// each a last bit away from x86-64 now and then); these use only IEEE arithmetic, which
// -ffp-contract=off keeps the same everywhere. On x86-64 they give what glibc gives there.
#pragma once

namespace engine {

// atan2(y, x) in float, in (−π, π]; the classic single-precision algorithm, term for term.
float portableAtan2(float y, float x);

// sin and cos of x radians, within an ulp of the exact value: made for results that are then
// rounded to float, which come out as the C library's rounded ones. Exact reduction by π/2
// for |x| < 2^20·π/2; beyond that less accurate (still the same everywhere).
double portableSin(double x);
double portableCos(double x);

} // namespace engine
