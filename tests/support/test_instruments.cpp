#include "tests/support/test_instruments.h"

#include <vector>

namespace tolka {

XmInstrument enveloped_saw_instrument() {
    std::vector<int16_t> saw(64);
    for (int i = 0; i < 64; ++i) saw[i] = static_cast<int16_t>(i * 4 - 128);
    XmInstrument instrument;
    instrument.samples.push_back(XmSample::looped(XmSample::pcm8(saw), LOOP_FORWARD, 0, 64));
    instrument.volume_envelope = {{{0, 64}, {10, 40}, {20, 50}, {40, 20}},       {}, 2, 1, 2,
                                  ENVELOPE_ON | ENVELOPE_SUSTAIN | ENVELOPE_LOOP};
    instrument.panning_envelope = {{{0, 32}, {16, 0}, {32, 64}}, {}, 0, 0, 2,
                                   ENVELOPE_ON | ENVELOPE_LOOP};
    instrument.fadeout = 512;
    instrument.vibrato_type = 1;
    instrument.vibrato_sweep = 8;
    instrument.vibrato_depth = 4;
    instrument.vibrato_rate = 20;
    return instrument;
}

}  // namespace tolka
