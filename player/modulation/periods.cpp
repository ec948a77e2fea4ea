// Note periods and the frequency a period plays at.
#include <cmath>
#include <cstdint>
#include <limits>

#include "player/modulation/modulation.h"

namespace tolka {

namespace {

// The pitch arithmetic uses these constants at single precision: the results
// depend on it (P(2) is 24404 and linear period 5376 is 4181 Hz only so).
constexpr float ONE_TWELFTH = 1.0f / 12.0f;
constexpr float AMIGA_BASE = 13.375f;
constexpr float ONE_768TH = 1.0f / 768.0f;
constexpr float C4_RATE = 8363.0f;

constexpr uint32_t AMIGA_CLOCK = 14317456;  // 8363 x 1712
constexpr int64_t LINEAR_C4 = 4608;

// Nearest integer, ties to even, held within the range of T.
template <typename T>
T round_to(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()))) {
        return std::numeric_limits<T>::min();
    }
    if (rounded >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(rounded);
}

int64_t amiga_table(int64_t k) {
    const double exponent = static_cast<double>(132 - k) * static_cast<double>(ONE_TWELFTH);
    return round_to<int32_t>(static_cast<double>(AMIGA_BASE) * std::exp2(exponent));
}

}  // namespace

int32_t amiga_period(int32_t n, int32_t finetune) {
    const int64_t m = finetune >= 0 ? n : int64_t{n} - 1;
    const int64_t difference = amiga_table(m + 1) - amiga_table(m);
    const int64_t period = amiga_table(n) + finetune * difference / 128;
    return static_cast<int32_t>(period);
}

int32_t note_period(const PlayerState& state, int32_t n, const Sample& sample) {
    if (state.song.flags & LINEAR_PERIODS) {
        return static_cast<int32_t>(LINEAR_PERIOD_TOP - LINEAR_PERIOD_SEMITONE * int64_t{n} -
                                    sample.finetune / 2);
    }
    return amiga_period(n, sample.finetune);
}

uint32_t linear_period_rate(int64_t heard_period) {
    // The rate of a linear period `units` above C-4's.
    const int64_t units = LINEAR_C4 - heard_period;
    const double exponent = static_cast<double>(units) * static_cast<double>(ONE_768TH);
    return round_to<uint32_t>(static_cast<double>(C4_RATE) * std::exp2(exponent));
}

uint32_t period_frequency(const PlayerState& state, int32_t period, int32_t period_offset) {
    const int64_t sum = int64_t{period} + period_offset;
    if (sum <= 0) return LOWEST_RATE;
    if (state.song.flags & LINEAR_PERIODS) {
        // The offset enters with the opposite sign: a positive offset raises
        // the pitch here, while it lowers it with Amiga periods.
        return linear_period_rate(int64_t{period} - period_offset);
    }
    return AMIGA_CLOCK / static_cast<uint32_t>(sum);
}

}  // namespace tolka
