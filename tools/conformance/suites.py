"""The test suites the scorer knows, one row per module format: where each
lies, its files' extension, how its files are read, and the files that are
judged otherwise than by comparing the render's left side (the module)
with its right one (the tracker's recording). README.md says why for each.
"""

import os
from dataclasses import dataclass, field

import mod_file
import xm_file

# The suites lie beside the repository (../shared/conformance/openmpt-NAME).
REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHARED = os.path.join(os.path.dirname(REPOSITORY), "shared", "conformance")


@dataclass(frozen=True)
class Suite:
    name: str
    extension: str
    read_song: object  # path -> xm_file.Song
    # tolka's players whose verdicts are pinned (the XM profiles; one
    # "tolka" where the format's own rule set plays whatever the profile).
    pinned_players: tuple = ("tolka",)
    # Quiet tests: the module's channels cancel (or play nothing) when
    # played right.
    quiet: frozenset = frozenset()
    # Quiet tests whose channels cancel only where their panning envelopes
    # are followed right.
    endless: dict = field(default_factory=dict)  # file -> seconds played through its loop
    # Files keeping the recording in their own instruments' samples:
    # file -> the instruments (xm_recording.py).
    recorded_in_samples: dict = field(default_factory=dict)
    # Files whose recording is the tracker's only for their first seconds.
    tracker_recorded_s: dict = field(default_factory=dict)
    # Files that pass on silence and must show their sounds play.
    sounds_must_play: frozenset = frozenset()
    # Files that hold no recording and no description a render can be
    # measured by: never judged, for every player alike.
    no_recording: frozenset = frozenset()
    # Recordings tuned with a finetune the tracker kept in steps of 8 only
    # (score.restore_recording_rate).
    finetune_in_steps: bool = False

    def folder(self):
        return os.path.join(SHARED, "openmpt-" + self.name)


_XM_QUIET = frozenset({
    "DelayCombination.xm", "DelayVolume.xm", "E90.xm", "FineVol-LinkMem.xm", "NoteOffFade.xm",
    "PanMemory2.xm", "PanSlideMem.xm", "PortaResetDirection.xm", "SamplePortaInInstrument.xm",
    # their channels cancel only where the panning envelopes are followed right
    "PanSustainRelease.xm", "SetEnvPos.xm",
})

SUITES = {
    "xm": Suite(
        name="xm", extension=".xm", read_song=xm_file.read_song,
        pinned_players=("tracker", "classic"),
        quiet=_XM_QUIET,
        endless={"PatLoop-Infinite.xm": 10.0},
        recorded_in_samples={"FT2PanLaw.xm": (2, 3), "GlobalVolume.xm": (2,),
                             "PanSlideZero.xm": (2, 3)},
        tracker_recorded_s={"PatternDelays.xm": 0.84},
        sounds_must_play=_XM_QUIET | {"BidiPrecision.xm"},
        finetune_in_steps=True,
    ),
    # The Amiga pans channels 1 and 4 left, 2 and 3 right; these files play
    # notes on one side only (or say words to be listened to), so there is
    # no recording to compare with. A player that pans the sides partly
    # (openmpt123 by default) would be compared with its own echo.
    "mod": Suite(name="mod", extension=".mod", read_song=mod_file.read_song,
                 no_recording=frozenset({"PatLoop-Break.mod", "PatternJump.mod",
                                         "PortaTarget.mod", "PTInstrSwap.mod",
                                         "PTInstrVolume.mod"})),
}
