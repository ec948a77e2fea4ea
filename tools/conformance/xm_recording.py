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

import xm_file

PACKED_CELL = 0x80  # a packed cell's first byte: this bit and which fields follow


def _pack_rows(rows):
    out = bytearray()
    for row in rows:
        for cell in row:
            out.append(PACKED_CELL | sum(1 << bit for bit in range(5) if cell[bit]))
            out.extend(value for value in cell if value)
    return bytes(out)


def module_alone(song_path, instruments, out_path):
    """Writes the song with the note and instrument taken out of every cell
    that names one of `instruments` (1-based); volume columns and effects
    stay, so the module plays as before without the recording."""
    rewrite_cells(song_path, out_path,
                  lambda _channel, cell: (0, 0) + cell[2:] if cell[1] in instruments else cell)


def channel_alone(song_path, channel, out_path):
    """Writes the song with only the notes and instruments of `channel`
    (0-based): every volume column, effect and other channel is emptied."""
    rewrite_cells(song_path, out_path,
                  lambda at, cell: cell[:2] + (0, 0, 0) if at == channel else (0, 0, 0, 0, 0))


def rewrite_cells(song_path, out_path, change):
    """Writes the song with every cell replaced by change(channel, cell)."""
    with open(song_path, "rb") as song:
        data = song.read()
    header_size, = struct.unpack_from("<I", data, 60)
    channels, patterns = struct.unpack_from("<HH", data, 68)
    at = 60 + header_size
    out = bytearray(data[:at])
    for _ in range(patterns):
        pattern_header, _packing, rows, packed_size = struct.unpack_from("<IBHH", data, at)
        header = bytearray(data[at:at + pattern_header])
        packed = data[at + pattern_header:at + pattern_header + packed_size]
        cells = [[change(channel, cell) for channel, cell in enumerate(row)]
                 for row in xm_file.unpack_cells(packed, channels, rows)]
        repacked = _pack_rows(cells) if packed_size else b""
        struct.pack_into("<H", header, 7, len(repacked))
        out += header + repacked
        at += pattern_header + packed_size
    out += data[at:]
    with open(out_path, "wb") as copy:
        copy.write(out)


def recording(song_path, instruments, rate):
    """The recorded samples of `instruments` (their first samples),
    resampled to `rate` from the rate at which C-4 plays them."""
    song = xm_file.read_song(song_path)
    signals = []
    for number in instruments:
        sample = song.instruments[number - 1].samples[0]
        recorded_rate = sample.rate(xm_file.C4_NOTE)
        times = np.arange(int(len(sample.data) * rate / recorded_rate)) / rate
        signals.append(np.interp(times * recorded_rate, np.arange(len(sample.data)), sample.data))
    return signals
