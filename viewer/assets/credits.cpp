#include "viewer/assets/credits.h"

namespace tolka {

// Opens and closes with blanks so that the scroller restarts on an empty stretch.
const char CreditsText[CREDITS_FIELD_BYTES] =
    "                             "
    "quarrelwood presents "
    "--------------------"
    " tolka, our second art pack "
    "--------------"
    " music by brisk and lumen "
    "----------"
    " code and art by vexa "
    "---------------"
    " we are vexa, orrin, kestle, mauve, brisk, lumen "
    "-----------------------------------"
    " hails to sable of driftcell "
    "-----------------------------------"
    " our own xm replayer, in c++ "
    "--------------"
    " greets: nullhaven, tesseract, mira, ashgrove, pixelmoss, dunlin, velvet "
    "----------------------------"
    " thanks for watching this scroller, now press 'Z' for a bonus tune!!!"
    "                                   ";

}  // namespace tolka
