// The pseudo-random generator of the side panel: values 0..32767 from a
// fixed start state, so every run shows the same particles.
#pragma once

#include <cstdint>

namespace tolka {

struct RandomGenerator {
    uint32_t state = 1;
};

// Next value, 0..32767: state = state * 214013 + 2531011 (mod 2^32).
int32_t random_next(RandomGenerator& generator);

// The process-wide generator; never seeded by the program.
RandomGenerator& process_random();

}  // namespace tolka
