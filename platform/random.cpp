#include "platform/random.h"

namespace tolka {

int32_t random_next(RandomGenerator& generator) {
    generator.state = generator.state * 214013u + 2531011u;
    return static_cast<int32_t>((generator.state >> 16) & 0x7FFFu);
}

RandomGenerator& process_random() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace tolka
