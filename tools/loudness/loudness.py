"""Shared by the render comparisons (tools/compare-xmp, tools/songgen): the
correlation of two loudness envelopes."""

import math


def pearson(a, b):
    """Pearson correlation of the common length of a and b; NaN when it is
    undefined (fewer than two values, or one side constant)."""
    n = min(len(a), len(b))
    if n < 2:
        return float("nan")
    a, b = a[:n], b[:n]
    mean_a, mean_b = sum(a) / n, sum(b) / n
    cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    var_a = sum((x - mean_a) ** 2 for x in a)
    var_b = sum((y - mean_b) ** 2 for y in b)
    if var_a == 0 or var_b == 0:
        return float("nan")
    return cov / math.sqrt(var_a * var_b)
