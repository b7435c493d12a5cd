#!/usr/bin/env python3
"""Writes the reminder sounds into a Wave folder: short bell-like notes, mono 16-bit 22050 Hz.

Run it from the repository and commit what it writes:
    python3 tools/sounds/make_sounds.py assets/Wave
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def note(frequency, seconds, volume=0.5):
    """A soft bell: a quick rise, an exponential fall, and a quiet octave above for colour."""
    samples = []
    count = int(RATE * seconds)
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / 0.01) * math.exp(-4.0 * t / seconds)
        value = math.sin(2 * math.pi * frequency * t) + 0.25 * math.sin(4 * math.pi * frequency * t)
        samples.append(volume * envelope * value / 1.25)
    return samples


def melody(notes):
    samples = []
    for frequency, seconds in notes:
        samples.extend(note(frequency, seconds))
    # A short silence so that the last note ends cleanly.
    return samples + [0.0] * int(RATE * 0.05)


C5, D5, E5, F5, G5, A5, C6, D6 = 523.25, 587.33, 659.25, 698.46, 783.99, 880.0, 1046.5, 1174.66

SOUNDS = {
    "Normal.wav": [(E5, 0.3), (C5, 0.5)],
    "Agent.wav": [(C5, 0.15), (E5, 0.15), (G5, 0.4)],
    "Birthday.wav": [(G5, 0.2), (G5, 0.2), (A5, 0.3), (G5, 0.3), (C6, 0.3), (G5, 0.5)],
    "DayRemind.wav": [(A5, 0.9)],
    "MailArrived.wav": [(G5, 0.15), (D6, 0.4)],
}


def write(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sounds.py FOLDER")
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, notes in SOUNDS.items():
        write(folder / name, melody(notes))


if __name__ == "__main__":
    main()
