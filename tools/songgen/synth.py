"""Synthesised instruments: waveforms, noise drums, plucks, pads and bells.

Pitch convention: a note C-4 with relative note 0 plays a sample at 8363
frames per second. A single cycle of 32 * 2**k frames therefore sounds at
C-4 with relative note 12 * k, and a recording made at 8363 * 2**(r/12)
frames per second sounds at its own pitch with relative note r.
"""

import math

from xmfile import (Envelope, Instrument, LOOP_FORWARD, LOOP_NONE, LOOP_PINGPONG,
                    Sample)

C4 = 261.6256


class Rng:
    """xorshift32: the same numbers on every machine and Python version."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def below(self, n):
        return self.next() % n

    def chance(self, percent):
        return self.below(100) < percent

    def choice(self, items):
        return items[self.below(len(items))]

    def unit(self):
        return self.next() / 4294967296.0 * 2.0 - 1.0


def _quantise(values, bits):
    top = 127 if bits == 8 else 32767
    return [max(-top, min(top, int(round(v * top)))) for v in values]


def _normalise(values, peak=0.9):
    most = max(abs(v) for v in values) or 1.0
    return [v * peak / most for v in values]


def _cycle_sample(name, fn, length, bits, loop=LOOP_FORWARD):
    frames = _quantise([fn(i / length) for i in range(length)], bits)
    octave = {32: 0, 64: 12, 128: 24, 256: 36}[length]
    return Sample(name, frames, bits, loop, 0, length, relative_note=octave)


def square(duty):
    return lambda p: 0.6 if p < duty else -0.6


def saw(p):
    return 0.7 * (1.0 - 2.0 * p)


def triangle(p):
    return 0.9 * (4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p)


def sine(p):
    return 0.9 * math.sin(2 * math.pi * p)


def organ(p):
    w = 2 * math.pi * p
    return 0.45 * (math.sin(w) + 0.5 * math.sin(2 * w) + 0.3 * math.sin(3 * w) +
                   0.2 * math.sin(4 * w))


def soft_saw(p):
    w = 2 * math.pi * p
    return 0.5 * sum(math.sin(k * w) / k for k in range(1, 9))


def _recording(name, values, bits, relative_note, loop=LOOP_NONE, loop_start=0, loop_length=0):
    frames = _quantise(_normalise(values), bits)
    return Sample(name, frames, bits, loop, loop_start, loop_length, relative_note=relative_note)


def kick(rate=16726):
    n = int(rate * 0.24)
    out, phase = [], 0.0
    for i in range(n):
        t = i / rate
        freq = 45 + 110 * math.exp(-t * 30)
        phase += 2 * math.pi * freq / rate
        out.append(math.sin(phase) * math.exp(-t * 12) * min(1.0, i / 20))
    return _recording("kick", out, 8, 12)


def snare(rng, rate=16726, body=185.0, length=0.22):
    n = int(rate * length)
    out, low = [], 0.0
    for i in range(n):
        t = i / rate
        noise = rng.unit()
        low += 0.5 * (noise - low)
        tone = math.sin(2 * math.pi * body * t) * math.exp(-t * 30)
        out.append(0.55 * tone + 0.8 * (noise - 0.4 * low) * math.exp(-t * 16))
    return _recording("snare", out, 8, 12)


def hat(rng, rate=16726, length=0.07, decay=60.0):
    n = int(rate * length)
    out, previous = [], 0.0
    for i in range(n):
        noise = rng.unit()
        out.append((noise - previous) * math.exp(-i / rate * decay))
        previous = noise
    return _recording("hat", out, 8, 12)


def tom(rate=16726):
    n = int(rate * 0.3)
    out, phase = [], 0.0
    for i in range(n):
        t = i / rate
        phase += 2 * math.pi * (90 + 60 * math.exp(-t * 14)) / rate
        out.append(math.sin(phase) * math.exp(-t * 9))
    return _recording("tom", out, 8, 12)


def noise_loop(rng, length=2048):
    frames = _quantise([0.7 * rng.unit() for _ in range(length)], 8)
    return Sample("noise", frames, 8, LOOP_FORWARD, 0, length, relative_note=0)


def pluck(rng, rate=16726, seconds=0.32, bits=16, brightness=0.5):
    period = rate / C4
    size = int(period)
    line = [rng.unit() for _ in range(size)]
    out = []
    for i in range(int(rate * seconds)):
        a = line[i % size]
        b = line[(i + 1) % size]
        value = brightness * a + (1 - brightness) * b
        line[i % size] = value * 0.996
        out.append(a)
    # The tail loops over its last whole cycle so that long notes keep a
    # quiet tone that the volume envelope fades.
    return _recording("pluck", out, bits, 12, LOOP_FORWARD, len(out) - size, size)


def pad(rng, rate=8363, seconds=0.6, voices=3, spread=0.004):
    n = int(rate * seconds)
    detunes = [1.0 + spread * (v - (voices - 1) / 2) for v in range(voices)]
    phases = [rng.below(1000) / 1000.0 for _ in detunes]
    out = []
    for i in range(n):
        value = 0.0
        for k, d in enumerate(detunes):
            p = (phases[k] + C4 * d * i / rate) % 1.0
            value += soft_saw(p)
        out.append(value)
    start = n // 4
    return _recording("pad", out, 16, 0, LOOP_PINGPONG, start, n - start)


def bell(rate=8363, seconds=0.7, ratio=3.5):
    n = int(rate * seconds)
    out = []
    for i in range(n):
        t = i / rate
        index = 2.5 * math.exp(-t * 6)
        mod = math.sin(2 * math.pi * C4 * ratio * t)
        out.append(math.sin(2 * math.pi * C4 * t + index * mod) * math.exp(-t * 3.5))
    tail = int(rate / C4 * 8)
    return _recording("bell", out, 16, 0, LOOP_FORWARD, n - tail, tail)


def env(points, sustain=None, loop=None):
    return Envelope(points, sustain, loop)


def instrument(name, sample, volume=None, panning=None, vibrato=(0, 0, 0, 0), fadeout=0,
               sample_volume=64):
    sample.volume = sample_volume
    return Instrument(name, sample, volume or Envelope(), panning or Envelope(), vibrato,
                      fadeout)


def build_kit(style, rng):
    """The named instruments a song can use, built for its composer's style."""
    chip = style == "brisk"
    kit = {}
    kit["kick"] = instrument("kick", kick(), sample_volume=64)
    kit["snare"] = instrument("snare", snare(rng, length=0.22 if chip else 0.16),
                              sample_volume=56 if chip else 36)
    kit["hat"] = instrument("hat", hat(rng), sample_volume=40 if chip else 28)
    kit["openhat"] = instrument("open hat", hat(rng, length=0.3, decay=12.0), sample_volume=30)
    kit["tom"] = instrument("tom", tom(), sample_volume=50)
    if chip:
        kit["bass"] = instrument(
            "bass", _cycle_sample("tri bass", triangle, 64, 8),
            env([(0, 64), (6, 50), (30, 40)], sustain=2), fadeout=1600)
        shape = rng.choice([("pulse 25", square(0.25)), ("pulse 12", square(0.125)),
                            ("square", square(0.5)), ("saw", saw), ("pulse 25", square(0.25))])
        kit["lead"] = instrument(
            "lead", _cycle_sample(shape[0], shape[1], 64, 8),
            env([(0, 60), (4, 48), (24, 40)], sustain=2), vibrato=(0, 24, 3, 10), fadeout=900)
        kit["arp"] = instrument(
            "arp", _cycle_sample("square", square(0.5), 64, 8, LOOP_PINGPONG),
            env([(0, 52), (3, 36), (6, 46)], loop=(1, 2)),
            env([(0, 24), (16, 40), (32, 24)], loop=(0, 2)), fadeout=700, sample_volume=48)
        kit["echo"] = instrument(
            "echo", _cycle_sample("saw", saw, 128, 16),
            env([(0, 40), (8, 28), (40, 20)], sustain=2),
            env([(0, 18), (24, 46)], sustain=1), fadeout=1200, sample_volume=40)
        kit["pad"] = instrument(
            "strings", pad(rng, seconds=0.45, voices=2, spread=0.003),
            env([(0, 0), (12, 40), (40, 32)], sustain=2),
            env([(0, 20), (48, 44), (96, 20)], sustain=None, loop=(0, 2)), fadeout=600,
            sample_volume=40)
        kit["pluck"] = instrument(
            "pluck", pluck(rng, bits=8, seconds=0.25),
            env([(0, 64), (10, 36), (40, 12), (70, 0)]), sample_volume=52)
    else:
        kit["bass"] = instrument(
            "sub", _cycle_sample("sine", sine, 128, 16),
            env([(0, 0), (4, 60), (40, 48)], sustain=2), fadeout=500, sample_volume=56)
        # A pure sine lead would beat against the pads; keep some overtones.
        shape = rng.choice([("organ", organ), ("soft saw", soft_saw), ("organ", organ)])
        kit["lead"] = instrument(
            "flute", _cycle_sample(shape[0], shape[1], 128, 16),
            env([(0, 0), (10, 52), (30, 44)], sustain=2), vibrato=(0, 40, 4, 6), fadeout=400,
            sample_volume=44)
        kit["arp"] = instrument(
            "bell", bell(), env([(0, 64), (10, 40), (60, 14), (160, 0)]), sample_volume=40)
        kit["echo"] = instrument(
            "glass", _cycle_sample("tri", triangle, 64, 8),
            env([(0, 0), (6, 36), (30, 24)], sustain=2),
            env([(0, 46), (30, 22), (60, 30)], sustain=2), vibrato=(0, 10, 2, 8), fadeout=300,
            sample_volume=36)
        kit["pad"] = instrument(
            "pad", pad(rng),
            env([(0, 0), (40, 40), (80, 48), (140, 36)], sustain=3, loop=(2, 3)),
            env([(0, 16), (80, 48), (160, 16)], loop=(0, 2)), fadeout=256, sample_volume=36)
        kit["pluck"] = instrument(
            "harp", pluck(rng, seconds=0.4, brightness=0.35),
            env([(0, 64), (16, 40), (80, 16), (160, 0)]), sample_volume=48)
    kit["noise"] = instrument(
        "wind", noise_loop(rng), env([(0, 0), (20, 30), (40, 30)], sustain=2), fadeout=300,
        sample_volume=24)
    return kit


__all__ = ["Rng", "build_kit", "LOOP_NONE"]
