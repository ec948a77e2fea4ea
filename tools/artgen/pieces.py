"""The table of art files and the functions that draw them."""

import city
import coast
import greet
import info
import logo
import mask
import owl
import tower
import typeface

PIECES = [
    ("tk-logo.asc", logo.draw),
    ("tk-info.asc", info.draw),
    ("tk-coast.asc", coast.draw),
    ("tk-owl.asc", owl.draw),
    ("tk-type.asc", typeface.draw),
    ("tk-tower.asc", tower.draw),
    ("tk-city.asc", city.draw),
    ("tk-mask.asc", mask.draw),
    ("tk-greet.asc", greet.draw),
]
