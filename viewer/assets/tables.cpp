#include "viewer/assets/tables.h"

namespace tolka {

const char ArtTable[ART_COUNT][PATH_CHARS] = {
    "tk-logo.asc",  "tk-info.asc", "tk-coast.asc", "tk-owl.asc",   "tk-type.asc",
    "tk-tower.asc", "tk-city.asc", "tk-mask.asc",  "tk-greet.asc",
};

const char SongTable[SONG_COUNT][PATH_CHARS] = {
    "brisk\\tideline.xm",   "brisk\\copperleaf.xm", "brisk\\nightbus.xm",  "brisk\\glasshouse.xm",
    "brisk\\saltwind.xm",   "brisk\\kestrel.xm",    "brisk\\ironbloom.xm", "brisk\\lanterns.xm",
    "brisk\\pinegrove.xm",  "brisk\\driftwood.xm",  "brisk\\emberline.xm", "lumen\\aurora.xm",
    "lumen\\quietfield.xm", "lumen\\moth.xm",       "lumen\\vesper.xm",    "lumen\\halcyon.xm",
    "lumen\\starling.xm",
};

const char ExtraSongPath[EXTRA_SONG_CHARS] = "brisk\\bonus.xm";

}  // namespace tolka
