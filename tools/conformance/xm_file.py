"""Reads what the scorer needs of an XM file: the song's tempo, its patterns'
cells and its instruments' samples (decoded to floats in -1 .. 1).

Only the suite's own files are read, but the reader still honours every
header's length field and stops at the end of the data, so that a short or
odd file gives a clear error instead of a wrong result.
"""

import struct
from dataclasses import dataclass, field

import numpy as np

C4_NOTE = 49  # the note number of C-4 in a cell (C-0 is 1)
C4_RATE = 8363.0  # Hz: C-4 of a sample without relative note and finetune
KEY_OFF = 97


@dataclass
class Sample:
    data: np.ndarray
    loop_start: int
    loop_length: int
    loop_type: int  # 0 none, 1 forward, 2 ping-pong
    volume: int
    finetune: int
    panning: int
    relative_note: int

    def rate(self, note):
        """Playback rate in Hz of `note` (a cell's note number) with the
        linear frequency table."""
        index = note - C4_NOTE + self.relative_note
        return C4_RATE * 2 ** (index / 12 + self.finetune / (12 * 128))


@dataclass
class Instrument:
    name: str
    samples: list = field(default_factory=list)


@dataclass
class Song:
    name: str
    channels: int
    speed: int
    bpm: int
    orders: list
    patterns: list  # of lists of rows; a row is a list of (note, instr, vol, fx, param)
    instruments: list  # instrument 1 is instruments[0]

    def row_seconds(self):
        return 2.5 * self.speed / self.bpm


def _unpack(fmt, data, offset):
    if offset < 0 or offset + struct.calcsize(fmt) > len(data):
        raise ValueError("XM file ends inside a header")
    return struct.unpack_from(fmt, data, offset)


def unpack_cells(packed, channels, rows):
    """The rows of a pattern's packed cells; a row is a list of (note,
    instrument, volume, effect, parameter), missing data reads as empty."""
    cells, at = [], 0
    for _ in range(rows):
        row = []
        for _ in range(channels):
            if at >= len(packed):
                row.append((0, 0, 0, 0, 0))
                continue
            head = packed[at]
            if head & 0x80:
                at += 1
                values = []
                for bit in range(5):
                    if head & (1 << bit) and at < len(packed):
                        values.append(packed[at])
                        at += 1
                    else:
                        values.append(0)
            else:
                values = list(packed[at:at + 5]) + [0] * max(0, at + 5 - len(packed))
                at += 5
            row.append(tuple(values))
        cells.append(row)
    return cells


def _decode(raw, sixteen_bit):
    if sixteen_bit:
        deltas = np.frombuffer(raw[: len(raw) // 2 * 2], dtype="<i2").astype(np.int64)
        return np.cumsum(deltas).astype(np.int16).astype(np.float64) / 32768.0
    deltas = np.frombuffer(raw, dtype="i1").astype(np.int64)
    return np.cumsum(deltas).astype(np.int8).astype(np.float64) / 128.0


def _instrument(data, offset):
    """The instrument at `offset` and the offset past its sample data."""
    size, = _unpack("<I", data, offset)
    name = data[offset + 4:offset + 26].rstrip(b"\0 ").decode("latin-1")
    count, = _unpack("<H", data, offset + 27)
    if count == 0:
        return Instrument(name), offset + size
    header_size, = _unpack("<I", data, offset + 29)
    at = offset + size
    heads = []
    for _ in range(count):
        heads.append(_unpack("<IIIBbBBb", data, at))
        at += header_size
    instrument = Instrument(name)
    for length, loop_start, loop_length, volume, finetune, kind, panning, relative in heads:
        sixteen_bit = bool(kind & 0x10)
        decoded = _decode(data[at:at + length], sixteen_bit)
        width = 2 if sixteen_bit else 1
        instrument.samples.append(Sample(decoded, loop_start // width, loop_length // width,
                                         kind & 3, volume, finetune, panning, relative))
        at += length
    return instrument, at


def read_song(path):
    with open(path, "rb") as song_file:
        data = song_file.read()
    if data[:17] != b"Extended Module: ":
        raise ValueError(f"{path}: not an XM file")
    header_size, = _unpack("<I", data, 60)
    length, _restart, channels, pattern_count, instrument_count, _flags, speed, bpm = \
        _unpack("<8H", data, 64)
    orders = list(data[80:80 + min(length, 256)])
    at = 60 + header_size
    patterns = []
    for _ in range(pattern_count):
        pattern_header, _packing, rows, packed_size = _unpack("<IBHH", data, at)
        packed = data[at + pattern_header:at + pattern_header + packed_size]
        patterns.append(unpack_cells(packed, channels, rows))
        at += pattern_header + packed_size
    instruments = []
    for _ in range(instrument_count):
        instrument, at = _instrument(data, at)
        instruments.append(instrument)
    name = data[17:37].rstrip(b"\0 ").decode("latin-1")
    return Song(name, channels, speed, bpm, orders, patterns, instruments)
