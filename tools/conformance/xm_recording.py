"""The tracker's recording kept in a suite file's own samples.

Some files of the suite hold the tracker's output as samples of their own
instruments (one mono sample, or a left and a right one) and play them on
channels of their own, where the module's effects act on them too (a global
volume, a pan law). For those files the scorer compares the module alone
with the recording taken from the file: `module_alone` writes a copy of the
song whose cells no longer play the recording's instruments, and
`recording` returns the recorded samples at the scorer's rate.
"""

import struct

import numpy as np

HEADER_OFFSET = 60  # the song header follows the 60-byte ID block
C4_RATE = 8363.0
NOTE_MASK_BIT = 0x80


def _song_layout(data):
    """Channel count, pattern count, instrument count and the offset of the
    first pattern."""
    header_size = struct.unpack_from("<I", data, HEADER_OFFSET)[0]
    channels, patterns, instruments = struct.unpack_from("<HHH", data, HEADER_OFFSET + 8)
    return channels, patterns, instruments, HEADER_OFFSET + header_size


def _unpack_cells(packed, count):
    cells, i = [], 0
    while len(cells) < count and i < len(packed):
        first = packed[i]
        if first & NOTE_MASK_BIT:
            i += 1
            cell = []
            for bit in range(5):
                if first & (1 << bit):
                    cell.append(packed[i])
                    i += 1
                else:
                    cell.append(0)
        else:
            cell = list(packed[i:i + 5])
            i += 5
        cells.append(cell)
    return cells + [[0] * 5 for _ in range(count - len(cells))]


def _pack_cells(cells):
    out = bytearray()
    for cell in cells:
        mask = sum(1 << bit for bit in range(5) if cell[bit])
        out.append(NOTE_MASK_BIT | mask)
        out.extend(value for value in cell if value)
    return bytes(out)


def module_alone(song_path, instruments, out_path):
    """Writes the song with the note and instrument taken out of every cell
    that names one of `instruments` (1-based); volume columns and effects
    stay, so the module plays as before without the recording."""
    with open(song_path, "rb") as song:
        data = song.read()
    channels, patterns, _, pos = _song_layout(data)
    out = bytearray(data[:pos])
    for _ in range(patterns):
        header_size = struct.unpack_from("<I", data, pos)[0]
        rows, packed_size = struct.unpack_from("<HH", data, pos + 5)
        header = bytearray(data[pos:pos + header_size])
        cells = _unpack_cells(data[pos + header_size:pos + header_size + packed_size],
                              rows * channels if packed_size else 0)
        for cell in cells:
            if cell[1] in instruments:
                cell[0] = cell[1] = 0
        packed = _pack_cells(cells) if packed_size else b""
        struct.pack_into("<H", header, 7, len(packed))
        out += header + packed
        pos += header_size + packed_size
    out += data[pos:]
    with open(out_path, "wb") as copy:
        copy.write(out)


def _decode(raw, sample_type):
    if sample_type & 0x10:  # 16-bit deltas
        deltas = np.frombuffer(raw[:len(raw) // 2 * 2], dtype="<i2").astype(np.int64)
        return ((np.cumsum(deltas) + 32768) % 65536 - 32768) / 32768.0
    deltas = np.frombuffer(raw, dtype="i1").astype(np.int64)
    return ((np.cumsum(deltas) + 128) % 256 - 128) / 128.0


def _first_samples(data):
    """Each instrument's first sample (1-based instrument: (header, frames))."""
    _, patterns, instruments, pos = _song_layout(data)
    for _ in range(patterns):
        header_size = struct.unpack_from("<I", data, pos)[0]
        pos += header_size + struct.unpack_from("<H", data, pos + 7)[0]
    found = {}
    for number in range(1, instruments + 1):
        instrument_size = struct.unpack_from("<I", data, pos)[0]
        count = struct.unpack_from("<H", data, pos + 27)[0]
        pos += instrument_size
        headers = []
        for _ in range(count):
            length = struct.unpack_from("<I", data, pos)[0]
            finetune, sample_type, _, relative = struct.unpack_from("<bBBb", data, pos + 13)
            headers.append((length, finetune, sample_type, relative))
            pos += 40
        for index, (length, finetune, sample_type, relative) in enumerate(headers):
            if index == 0:
                found[number] = ((finetune, relative), _decode(data[pos:pos + length], sample_type))
            pos += length
    return found


def recording(song_path, instruments, rate):
    """The recorded samples of `instruments`, resampled to `rate` from the
    rate at which C-4 plays them (their relative note and finetune)."""
    with open(song_path, "rb") as song:
        found = _first_samples(song.read())
    signals = []
    for number in instruments:
        (finetune, relative), frames = found[number]
        recorded_rate = C4_RATE * 2 ** ((relative + finetune / 128) / 12)
        times = np.arange(int(len(frames) * rate / recorded_rate)) / rate
        signals.append(np.interp(times * recorded_rate, np.arange(len(frames)), frames))
    return signals
