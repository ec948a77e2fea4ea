#include "player/formats/mod/mod_periods.h"

#include <cmath>
#include <cstdlib>

namespace tolka {

namespace {

// The periods of finetune 0, C-0 to B-4: the values MOD songs store for
// their notes. The middle three octaves are the tracker's own, whose
// rounding no formula gives; the outer two halve and double them as the
// multichannel trackers do.
constexpr int32_t FINETUNE_ZERO_PERIODS[MOD_NOTE_COUNT] = {
    1712, 1616, 1525, 1440, 1357, 1281, 1209, 1141, 1077, 1017, 961, 907,  //
    856,  808,  762,  720,  678,  640,  604,  570,  538,  508,  480, 453,  //
    428,  404,  381,  360,  339,  320,  302,  285,  269,  254,  240, 226,  //
    214,  202,  190,  180,  170,  160,  151,  143,  135,  127,  120, 113,  //
    107,  101,  95,   90,   85,   80,   76,   71,   67,   64,   60,  57,
};

constexpr double C0_PERIOD = 1712.0;

}  // namespace

uint8_t mod_period_note(uint32_t period) {
    if (period == 0) return 0;
    int best = 0;
    for (int i = 1; i < MOD_NOTE_COUNT; ++i) {
        if (std::abs(FINETUNE_ZERO_PERIODS[i] - int32_t(period)) <
            std::abs(FINETUNE_ZERO_PERIODS[best] - int32_t(period))) {
            best = i;
        }
    }
    return static_cast<uint8_t>(MOD_FIRST_NOTE + best);
}

int32_t mod_note_period(uint8_t note, int32_t finetune) {
    int index = int{note} - MOD_FIRST_NOTE;
    if (index < 0) index = 0;
    if (index >= MOD_NOTE_COUNT) index = MOD_NOTE_COUNT - 1;
    if (finetune == 0) return FINETUNE_ZERO_PERIODS[index];
    // The other finetunes' periods: the tuned frequency's period, rounded
    // (it agrees with the tracker's tables to within one unit).
    const double exponent = -(index / 12.0 + finetune / 96.0);
    return static_cast<int32_t>(std::lround(C0_PERIOD * std::exp2(exponent)));
}

}  // namespace tolka
