#!/usr/bin/python3
"""Reads a rectangle of the X screen as it is shown, COUNT times, INTERVAL_MS apart: the pixels that reached the
screen, as a person sees them, rather than the page drawn afresh for the picture.
Arguments: X Y WIDTH HEIGHT COUNT INTERVAL_MS. Prints one JSON list: each sample as base64 RGB rows."""
import base64
import json
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

x, y, width, height, count, interval_ms = (int(value) for value in sys.argv[1:7])
root = Gdk.get_default_root_window()
samples = []
for index in range(count):
    if index:
        time.sleep(interval_ms / 1000)
    picture = Gdk.pixbuf_get_from_window(root, x, y, width, height)
    pixels = picture.get_pixels()
    stride, channels = picture.get_rowstride(), picture.get_n_channels()
    rows = bytearray()
    for row in range(height):
        line = pixels[row * stride : row * stride + width * channels]
        rows += bytes(line[i] for i in range(len(line)) if i % channels < 3) if channels != 3 else line
    samples.append(base64.b64encode(bytes(rows)).decode())
print(json.dumps(samples))
