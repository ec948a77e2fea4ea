// Instruments that several tests and the fuzz seeds build songs from.
#pragma once

#include "tests/support/xm_writer.h"

namespace tolka {

// A looped 8-bit saw with volume and panning envelopes (sustain and loops),
// fade-out and auto-vibrato: one instrument that drives every per-tick
// envelope and vibrato path.
XmInstrument enveloped_saw_instrument();

}  // namespace tolka
