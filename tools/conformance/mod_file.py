"""Reads what the scorer needs of a MOD file into the shapes of xm_file:
the song's channels, order list, patterns (notes as XM note numbers, C-4 =
49 for the MOD's C-2, period 428) and its samples (signed 8-bit, decoded to
floats in -1 .. 1).
"""

from dataclasses import dataclass

import numpy as np

import xm_file

PAL_CLOCK = 3546895.0  # Hz: the Amiga's period clock (period 428 plays 8287 Hz)
C2_PERIOD = 428
TAG_AT = 1080
FIXED_TAGS = {b"M.K.": 4, b"M!K!": 4, b"M&K!": 4, b"N.T.": 4, b"FLT4": 4, b"FLT8": 8,
              b"OKTA": 8, b"OCTA": 8, b"CD81": 8}


@dataclass
class ModSample(xm_file.Sample):
    def rate(self, note):
        """Playback rate in Hz of `note` at the Amiga's clock."""
        period = C2_PERIOD * 2 ** (-(note - xm_file.C4_NOTE) / 12 - self.finetune / (12 * 128))
        return PAL_CLOCK / period


def channel_count(tag):
    if tag in FIXED_TAGS:
        return FIXED_TAGS[tag]
    if tag[1:] == b"CHN" and tag[:1].isdigit():
        return int(tag[:1])
    if tag[2:] == b"CH" and tag[:2].isdigit():
        return int(tag[:2])
    return None


def _note(period):
    if period == 0:
        return 0
    return int(round(xm_file.C4_NOTE - 12 * np.log2(period / C2_PERIOD)))


def read_song(path):
    with open(path, "rb") as song_file:
        data = song_file.read()
    channels = channel_count(data[TAG_AT:TAG_AT + 4])
    samples = 31 if channels else 15
    channels = channels or 4
    fields = 20 + 30 * samples
    if len(data) < fields + 130:
        raise ValueError(f"{path}: not a MOD file")
    length = data[fields]
    orders = list(data[fields + 2:fields + 2 + length])
    pattern_count = max(data[fields + 2:fields + 130]) + 1
    at = fields + 130 + (4 if samples == 31 else 0)
    patterns = []
    for _ in range(pattern_count):
        rows = []
        for _row in range(64):
            row = []
            for _channel in range(channels):
                b = data[at:at + 4].ljust(4, b"\0")
                at += 4
                period = (b[0] & 0x0F) << 8 | b[1]
                row.append((_note(period), (b[0] & 0xF0) | b[2] >> 4, 0, b[2] & 0x0F, b[3]))
            rows.append(row)
        patterns.append(rows)
    instruments = []
    for index in range(samples):
        head = data[20 + 30 * index:50 + 30 * index]
        frames = 2 * int.from_bytes(head[22:24], "big")
        finetune = (head[24] & 0x0F) - (16 if head[24] & 0x08 else 0)
        loop_start = 2 * int.from_bytes(head[26:28], "big")
        loop_length = 2 * int.from_bytes(head[28:30], "big")
        raw = np.frombuffer(data[at:at + frames], dtype=np.int8).astype(np.float64) / 128.0
        at += frames
        name = head[:22].rstrip(b"\0 ").decode("latin-1")
        sample = ModSample(raw, loop_start, loop_length, 1 if loop_length > 2 else 0,
                           min(head[25], 64), finetune * 16, 128, 0)
        instruments.append(xm_file.Instrument(name, [sample]))
    name = data[:20].rstrip(b"\0 ").decode("latin-1")
    return xm_file.Song(name, channels, 6, 125, orders, patterns, instruments)
