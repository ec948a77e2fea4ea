"""A small writer for extended-module (XM) files.

Only what the song generator needs: one module with packed patterns and
instruments holding 8-bit or 16-bit delta-coded samples. Everything is
written little-endian in the layout of format version 1.04.
"""

import struct
from dataclasses import dataclass, field

LOOP_NONE, LOOP_FORWARD, LOOP_PINGPONG = 0, 1, 2
ENV_ON, ENV_SUSTAIN, ENV_LOOP = 1, 2, 4
NOTE_OFF = 97


@dataclass
class Sample:
    name: str
    frames: list  # signed values in the range of `bits`
    bits: int = 8
    loop: int = LOOP_NONE
    loop_start: int = 0  # frames
    loop_length: int = 0  # frames
    volume: int = 64
    finetune: int = 0
    panning: int = 128
    relative_note: int = 0


@dataclass
class Envelope:
    points: list = field(default_factory=list)  # (tick, value)
    sustain: int = None  # point index
    loop: tuple = None  # (start point, end point)

    def type_bits(self):
        if len(self.points) < 2:
            return 0
        bits = ENV_ON
        if self.sustain is not None:
            bits |= ENV_SUSTAIN
        if self.loop is not None:
            bits |= ENV_LOOP
        return bits


@dataclass
class Instrument:
    name: str
    sample: Sample
    volume_envelope: Envelope = field(default_factory=Envelope)
    panning_envelope: Envelope = field(default_factory=Envelope)
    vibrato: tuple = (0, 0, 0, 0)  # type, sweep, depth, rate
    fadeout: int = 0


@dataclass
class Module:
    title: str
    channels: int
    speed: int
    bpm: int
    linear: bool
    orders: list
    patterns: list  # each: list of rows, each row: list of [note, ins, vol, eff, param]
    instruments: list
    restart: int = 0


def _text(value, size):
    raw = value.encode("ascii")[:size]
    return raw + b"\0" * (size - len(raw))


def _pack_cell(cell):
    note, ins, vol, eff, param = cell
    if note and ins and vol and eff and param:
        return bytes(cell)
    mask = 0x80
    body = bytearray()
    for bit, value in zip((1, 2, 4, 8, 16), cell):
        if value:
            mask |= bit
            body.append(value)
    return bytes([mask]) + bytes(body)


def _pattern(rows):
    data = b"".join(_pack_cell(cell) for row in rows for cell in row)
    if len(data) > 0xFFFF:
        raise ValueError("pattern too large")
    return struct.pack("<IBHH", 9, 0, len(rows), len(data)) + data


def _envelope_points(envelope):
    points = list(envelope.points)[:12]
    raw = b"".join(struct.pack("<HH", tick, value) for tick, value in points)
    return raw + b"\0" * (48 - len(raw))


def _sample_bytes(sample):
    out = bytearray()
    previous = 0
    if sample.bits == 16:
        for value in sample.frames:
            out += struct.pack("<H", (value - previous) & 0xFFFF)
            previous = value
    else:
        for value in sample.frames:
            out.append((value - previous) & 0xFF)
            previous = value
    return bytes(out)


def _sample_header(sample):
    unit = 2 if sample.bits == 16 else 1
    kind = sample.loop | (0x10 if sample.bits == 16 else 0)
    loop_start, loop_length = sample.loop_start, sample.loop_length
    if sample.loop == LOOP_NONE:
        loop_start = loop_length = 0
    return struct.pack(
        "<IIIBbBBbB",
        len(sample.frames) * unit,
        loop_start * unit,
        loop_length * unit,
        sample.volume,
        sample.finetune,
        kind,
        sample.panning,
        sample.relative_note,
        0,
    ) + _text(sample.name, 22)


def _instrument(instrument):
    vol, pan = instrument.volume_envelope, instrument.panning_envelope
    header = struct.pack("<I", 263) + _text(instrument.name, 22) + bytes([0])
    header += struct.pack("<HI", 1, 40) + bytes(96)
    header += _envelope_points(vol) + _envelope_points(pan)
    header += bytes([
        len(vol.points), len(pan.points),
        vol.sustain or 0, (vol.loop or (0, 0))[0], (vol.loop or (0, 0))[1],
        pan.sustain or 0, (pan.loop or (0, 0))[0], (pan.loop or (0, 0))[1],
        vol.type_bits(), pan.type_bits(),
    ])
    header += bytes(instrument.vibrato)
    header += struct.pack("<H", instrument.fadeout) + bytes(22)
    assert len(header) == 263
    return header + _sample_header(instrument.sample) + _sample_bytes(instrument.sample)


def write_module(module):
    """Returns the module as the bytes of an XM file."""
    if not 1 <= len(module.orders) <= 256:
        raise ValueError("order list must hold 1..256 entries")
    orders = bytes(module.orders) + bytes(256 - len(module.orders))
    header = b"Extended Module: " + _text(module.title, 20) + b"\x1a"
    header += _text("quarrelwood songgen", 20) + struct.pack("<H", 0x0104)
    header += struct.pack(
        "<IHHHHHHHH",
        276,
        len(module.orders),
        module.restart,
        module.channels,
        len(module.patterns),
        len(module.instruments),
        1 if module.linear else 0,
        module.speed,
        module.bpm,
    ) + orders
    body = b"".join(_pattern(rows) for rows in module.patterns)
    body += b"".join(_instrument(ins) for ins in module.instruments)
    return header + body
