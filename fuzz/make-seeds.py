#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the seed corpus of the highscore reader fuzz target.

make-seeds.py [corpus folder]   (default: corpus/ beside this script)
"""
import os
import struct
import sys

def record(name: bytes, score: int, fill: bytes = b"\0") -> bytes:
    return bytes([len(name)]) + name + fill * (255 - len(name)) + struct.pack("<i", score)

leer = record(b"leer", 0)
five = b"".join(record(n, s) for n, s in
                [(b"Ada", 500), (b"Bob", 400), (b"Cy", 300), (b"Dee", 200), (b"Eve", 100)])
seeds = {
    "default": leer * 5,
    "empty": b"",
    "one-byte": b"\x04",
    "one-short": leer[:259],
    "one-record": leer,
    "three-records": five[:780],
    "three-and-a-bit": five[:780] + b"\x09Gr",
    "five-records": five,
    "seven-records": five + record(b"Fay", 50) + record(b"Gus", 25),
    "five-and-partial": five + b"\x03Fay",
    "five-and-one-byte": five + b"\x03",
    "seven-and-partial": five + record(b"Fay", 50) + record(b"Gus", 25) + b"\x03Hal",
    "names-high-bytes": b"".join(record(bytes(range(0x80 + 20 * k, 0x80 + 20 * k + 20)), -k * 1000)
                                 for k in range(5)),
    "name-255": record(b"N" * 255, 1000) * 5,
    "extreme-scores": record(b"max", 2**31 - 1) + record(b"min", -2**31) + record(b"", -1)
                      + record(b"remains", 7, b"X") + record(b"\xff", 0, b"\xff"),
    "utf8-text": "Jörg Größ € 😀 \u0301".encode() + b"\xe2\x82\xc0\xaf\xed\xa0\x80",
}
corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
here = os.path.join(corpus, "highscore_reader")
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
