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

from xm_file import C4_NOTE, read_song, unpack_cells

HEADER_OFFSET = 60  # the song header follows the 60-byte ID block
NOTE_MASK_BIT = 0x80


def _song_layout(data):
    """Channel count, pattern count, instrument count and the offset of the
    first pattern."""
    header_size = struct.unpack_from("<I", data, HEADER_OFFSET)[0]
    channels, patterns, instruments = struct.unpack_from("<HHH", data, HEADER_OFFSET + 8)
    return channels, patterns, instruments, HEADER_OFFSET + header_size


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
        packed = data[pos + header_size:pos + header_size + packed_size]
        cells = [list(cell) for row in unpack_cells(packed, channels, rows) for cell in row]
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


def recording(song_path, instruments, rate):
    """The recorded samples of `instruments`, resampled to `rate` from the
    rate at which C-4 plays them (their relative note and finetune)."""
    song = read_song(song_path)
    signals = []
    for number in instruments:
        sample = song.instruments[number - 1].samples[0]
        frames, recorded_rate = sample.data, sample.rate(C4_NOTE)
        times = np.arange(int(len(frames) * rate / recorded_rate)) / rate
        signals.append(np.interp(times * recorded_rate, np.arange(len(frames)), frames))
    return signals
