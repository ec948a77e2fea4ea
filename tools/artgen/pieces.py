"""The table of art files and the functions that draw them."""

import city
import coast
import info
import logo
import mask
import owl

PIECES = [
    ("tk-logo.asc", logo.draw),
    ("tk-info.asc", info.draw),
    ("tk-coast.asc", coast.draw),
    ("tk-owl.asc", owl.draw),
    ("tk-city.asc", city.draw),
    ("tk-mask.asc", mask.draw),
]
