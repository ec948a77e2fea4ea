"""The pack's eighteen songs: seeds and style settings.

brisk writes upbeat chip and electro tunes (square and pulse leads, arpeggio
chords, four-on-the-floor or broken beats, 118..150 BPM); lumen writes slow
ambient pieces (pads in three voices, bells, a soft flute lead, 72..96 BPM).
Progressions are scale degrees counted from 0 (the tonic).
"""

from compose import SongPlan

BRISK_FORM = ["intro", "A", "A2", "B", "B2", "break", "A", "A2", "B", "B2", "outro"]
LONG_BRISK_FORM = ["intro", "A", "A2", "B", "B2", "break", "A", "A2", "B", "B2", "A2", "outro"]
LUMEN_FORM = ["intro", "A", "A2", "B", "B2", "break", "A", "A2", "outro"]


def _brisk(file, title, seed, tonic, mode, bpm, linear, a, b, drums, extras, form=None, speed=6):
    return SongPlan("brisk/" + file, title, "brisk", seed, tonic, mode, bpm, speed, linear,
                    {"A": a, "B": b}, form or BRISK_FORM, drums, set(extras))


def _lumen(file, title, seed, tonic, mode, bpm, linear, a, b, drums, extras, form=None, speed=6):
    return SongPlan("lumen/" + file, title, "lumen", seed, tonic, mode, bpm, speed, linear,
                    {"A": a, "B": b}, form or LUMEN_FORM, drums, set(extras))


SONGS = [
    _brisk("tideline.xm", "Tideline", 101, 9, "minor", 128, True, [0, 5, 2, 6], [3, 0, 6, 4],
           "four", {"fall", "pan", "cut", "patloop", "volglide"}),
    _brisk("copperleaf.xm", "Copperleaf", 202, 2, "dorian", 136, False, [0, 3, 0, 6],
           [2, 3, 4, 3], "break", {"rolls", "bend", "delay", "toms", "drop"}),
    _brisk("nightbus.xm", "Night Bus", 303, 5, "minor", 118, True, [0, 6, 5, 4], [5, 3, 0, 4],
           "electro", {"swing", "tremor", "vibfade", "xfine", "patdelay"}),
    _brisk("glasshouse.xm", "Glasshouse", 404, 4, "major", 140, False, [0, 4, 5, 3],
           [3, 4, 2, 5], "four", {"pan", "patloop", "finevol", "keyoff_fx", "square_vib"},
           LONG_BRISK_FORM),
    _brisk("saltwind.xm", "Salt Wind", 505, 7, "mixolydian", 124, True, [0, 6, 3, 0],
           [4, 3, 6, 0], "break", {"drop", "portafade", "finetune", "cut", "volvib"}),
    _brisk("kestrel.xm", "Kestrel", 606, 1, "harmonic", 150, True, [0, 3, 4, 0], [5, 3, 4, 4],
           "four", {"xfine", "bend", "rolls", "tremor", "fall"}, LONG_BRISK_FORM),
    _brisk("ironbloom.xm", "Iron Bloom", 707, 11, "phrygian", 132, False, [0, 1, 0, 6],
           [5, 6, 0, 0], "electro", {"slowdown", "patdelay", "toms", "delay", "drop"}),
    _brisk("lanterns.xm", "Lanterns", 808, 10, "major", 120, True, [0, 5, 1, 4], [3, 4, 2, 5],
           "four", {"keyoff_fx", "portafade", "vibfade", "swing", "finevol"}),
    _brisk("pinegrove.xm", "Pinegrove", 909, 6, "dorian", 126, False, [0, 3, 6, 0],
           [5, 6, 3, 4], "break", {"volglide", "volvib", "pan", "delay", "patloop"}),
    _brisk("driftwood.xm", "Driftwood", 1010, 2, "major", 122, True, [0, 2, 3, 4],
           [5, 3, 0, 4], "four", {"finetune", "fall", "cut", "rolls", "slowdown"}),
    _brisk("emberline.xm", "Emberline", 1111, 9, "harmonic", 144, False, [0, 5, 3, 4],
           [2, 5, 1, 4], "electro", {"tremor", "bend", "toms", "swing", "square_vib"},
           LONG_BRISK_FORM),
    _lumen("aurora.xm", "Aurora", 1212, 2, "lydian", 84, True, [0, 1, 0, 1], [5, 3, 4, 1],
           "soft", {"trem", "envpos", "volvib", "finevol", "slowdown"}),
    _lumen("quietfield.xm", "Quiet Field", 1313, 7, "major", 80, False, [0, 2, 3, 0],
           [5, 3, 0, 4], "pulse", {"trem", "xfine", "vibfade", "keyoff_fx", "pan"}),
    _lumen("moth.xm", "Moth", 1414, 4, "minor", 92, True, [0, 5, 3, 6], [3, 5, 4, 4], "soft",
           {"envpos", "delay", "volglide", "patdelay", "pan"}),
    _lumen("vesper.xm", "Vesper", 1515, 8, "major", 76, False, [0, 3, 5, 4], [3, 2, 1, 4],
           "pulse", {"trem", "slowdown", "finetune", "portafade", "finevol"}),
    _lumen("halcyon.xm", "Halcyon", 1616, 5, "major", 88, True, [0, 4, 5, 3], [1, 4, 0, 3],
           "soft", {"envpos", "volvib", "xfine", "fall", "pan"}),
    _lumen("starling.xm", "Starling", 1717, 11, "dorian", 96, False, [0, 6, 5, 6],
           [3, 4, 0, 0], "pulse", {"trem", "bend", "delay", "keyoff_fx", "patloop"}),
    _brisk("bonus.xm", "Bonus Round", 1818, 0, "major", 138, True, [0, 3, 4, 0], [5, 1, 4, 4],
           "four", {"rolls", "tremor", "fall", "pan", "cut"},
           ["intro", "A", "A2", "B", "B2", "break", "A", "A2", "outro"]),
]
