"""Builds the game's music tracks from the scores in content/music/*.score.

Each score is written out as MIDI, rendered with fluidsynth and the FluidR3 General MIDI
soundfont, and encoded with lame into a seamlessly looping MP3 (or a one-shot jingle).

Score notation (one file per track; a '#' at the start of a line or after a space starts a
comment):

    file BGM_Title.mp3        output name under sound/
    tempo 80                  beats per minute
    meter 4/4                 also 3/4, 6/8 ...
    loop yes                  yes: the file is one seamless loop; no: played once (a jingle)
    tail 3.0                  seconds rendered after the last bar (releases and reverb)
    swing 0.6                 optional: share of a beat given to the first eighth
    loudness -16              optional target in LUFS
    chords                    then bars of chord symbols: | C | Am7 | F G | C . . G7 |
                              (a bar's chords share it evenly; '.' holds the previous chord)
    part NAME key value ...   keys: program (GM 0..127) or 'drums', volume, pan, reverb,
                              chorus, velocity, gate (share of each note that sounds), strum
      | E5q G5e. A5s B5h |    written bars: pitch(+pitch...) then length w h q e s t (triplet
                              eighth), '.' dots, '_' ties lengths (C5h_e), r is a rest, '!'
                              louder, '?' softer, ':NN' exact velocity; '@N' jumps to bar N
      arp 1-8 oct=3 : 1e 5e 8e 10e     a figure over the chords, repeated in every bar:
      bass / comp / pad                degrees 1 3 5 7 (chord tones), 2 4 6 9 (scale
                                       steps over the root), 8 10 12 ... (an octave up),
                                       -5 (a fifth below), 1+5 (together), c (whole chord),
                                       r (rest); 'pad' holds every chord for its length;
                                       'bass' plays a slash chord's bass note as 1;
                                       options: oct=N (octave of degree 1), top=PC (roots
                                       of that pitch class and above go an octave down),
                                       vel=+N
      beat 1-8 : k x...x... / s ....x... / h x.x.x.x.   drum grid per bar, x hit, X accent,
                                       o soft, '.' nothing; names in DRUMS below
      copy PART 9-16 shift=12          the notes of an earlier part, moved by semitones

Looped tracks are made seamless by rendering the whole loop once with a tail and adding the
tail back onto the start, which is exactly what the start sounds like when the music comes
round again. lame writes its gapless header (encoder delay and padding), so a decoder that
honours it (mpg123 and minimp3, used by SDL_mixer) plays exactly the loop's samples. The
encoder is given one frame of the loop's end before its start and of its start after its end,
and the header's delay and padding are widened to drop them again: the MP3's first and last
frames then hold the same wrap-around a looping player hears, without the edge artefacts an
encoder makes against silence.
"""
from __future__ import annotations

import concurrent.futures
import glob
import io
import math
import os
import re
import struct
import subprocess
import tempfile
import wave

import numpy as np

import common

SR = 44100
PPQ = 480
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCORES = os.path.join(ROOT, "content", "music")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
DEFAULT_LOUDNESS = -16.0      # LUFS, every looped track
PEAK_CEILING = 10 ** (-1.5 / 20)
BITRATE = 160
HIGHPASS_HZ = 25.0
LOOP_CONTEXT = 1152           # samples of wrap-around context given to the MP3 encoder

FILES = ["BGM_Title.mp3", "BGM_Shop.mp3", "BGM_Ending.mp3", "BGM_StoneGet.mp3",
         "BGM_F001.mp3", "BGM_F002.mp3", "BGM_F003.mp3", "BGM_F004.mp3", "BGM_F005.mp3"]
ASSETS = [common.Asset(f, folder="sound") for f in FILES]

# ---------------------------------------------------------------- notation

NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
LENGTHS = {"w": 4 * PPQ, "h": 2 * PPQ, "q": PPQ, "e": PPQ // 2, "s": PPQ // 4, "t": PPQ // 3}

DRUMS = {
    "k": 36, "k2": 35, "s": 38, "s2": 40, "r": 37, "cl": 39, "h": 42, "ph": 44, "oh": 46,
    "c": 49, "c2": 57, "d": 51, "b": 53, "t1": 50, "t2": 48, "t3": 45, "t4": 43, "tb": 54,
    "sh": 70, "cb": 56, "tri": 81, "ws": 76, "wh": 77,
}

CHORD_KINDS = {
    "": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11],
    "m7": [0, 3, 7, 10], "m7b5": [0, 3, 6, 10], "dim": [0, 3, 6], "dim7": [0, 3, 6, 9],
    "aug": [0, 4, 8], "sus4": [0, 5, 7], "sus2": [0, 2, 7], "7sus4": [0, 5, 7, 10],
    "6": [0, 4, 7, 9], "m6": [0, 3, 7, 9], "add9": [0, 4, 7, 14], "madd9": [0, 3, 7, 14],
    "9": [0, 4, 7, 10, 14], "m9": [0, 3, 7, 10, 14], "maj9": [0, 4, 7, 11, 14],
}


def pitch_number(name: str) -> int:
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError(f"bad pitch {name!r}")
    pc = NOTE_PC[m.group(1)] + {"": 0, "#": 1, "b": -1}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + pc


def length_ticks(text: str) -> int:
    total = 0
    for part in text.split("_"):
        m = re.fullmatch(r"([whqest])(\.*)", part)
        if not m:
            raise ValueError(f"bad length {text!r}")
        base = LENGTHS[m.group(1)]
        ticks, add = base, base
        for _ in m.group(2):
            add //= 2
            ticks += add
        total += ticks
    return total


class Chord:
    def __init__(self, symbol: str):
        m = re.fullmatch(r"([A-G][#b]?)([^/]*)(?:/([A-G][#b]?))?", symbol)
        if not m or m.group(2) not in CHORD_KINDS:
            raise ValueError(f"bad chord {symbol!r}")
        self.symbol = symbol
        self.root = pitch_number(m.group(1) + "0") % 12
        self.intervals = CHORD_KINDS[m.group(2)]
        self.bass = pitch_number(m.group(3) + "0") % 12 if m.group(3) else self.root

    def interval(self, degree: int) -> int:
        """Semitones above the root for a degree: 1 3 5 7 are chord tones, 2 4 6 scale steps,
        8 and up the same an octave higher, negative degrees lie an octave lower."""
        if degree < 0:
            d = -degree
            return self.interval(d) - 12 * (1 + (d - 1) // 7)
        octave, base = divmod(degree - 1, 7)
        iv = self.intervals
        if base == 0:
            semis = 0
        elif base == 2:
            semis = iv[1]
        elif base == 4:
            semis = iv[2]
        elif base == 6:
            semis = iv[3] if len(iv) > 3 and iv[3] < 12 else 12
        else:
            semis = {1: 2, 3: 5, 5: 9}[base]
        return semis + 12 * octave

    def pitch_classes(self) -> list[int]:
        return sorted({(self.root + i) % 12 for i in self.intervals})


def voicing(chord: Chord, octave: int, previous: list[int] | None) -> list[int]:
    """Close-position chord around the given octave, moving as little as possible from the
    previous voicing."""
    pcs = chord.pitch_classes()
    centre = 12 * (octave + 1) + 7
    best, best_score = None, None
    for r in range(len(pcs)):
        order = pcs[r:] + pcs[:r]
        for start in range(centre - 14, centre + 2):
            if start % 12 != order[0]:
                continue
            notes = [start]
            for pc in order[1:]:
                n = notes[-1] + 1
                while n % 12 != pc:
                    n += 1
                notes.append(n)
            mean = sum(notes) / len(notes)
            score = abs(mean - centre) * 0.6
            if previous and len(previous) == len(notes):
                score += sum(abs(a - b) for a, b in zip(notes, previous)) * 0.5
            if best_score is None or score < best_score:
                best, best_score = notes, score
    return best


# ---------------------------------------------------------------- scores

class Note:
    __slots__ = ("tick", "length", "pitch", "velocity")

    def __init__(self, tick, length, pitch, velocity):
        self.tick, self.length, self.pitch, self.velocity = tick, length, pitch, velocity


class Part:
    def __init__(self, name: str, opts: dict):
        self.name = name
        self.drums = opts.get("program") == "drums"
        self.program = 0 if self.drums else int(opts.get("program", 0))
        self.volume = int(opts.get("volume", 100))
        self.pan = int(opts.get("pan", 64))
        self.reverb = int(opts.get("reverb", 40))
        self.chorus = int(opts.get("chorus", 0))
        self.velocity = int(opts.get("velocity", 90))
        self.gate = float(opts.get("gate", 0.92))
        self.strum = int(opts.get("strum", 0))
        self.notes: list[Note] = []


class Score:
    def __init__(self, path: str):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.file = None
        self.tempo = 120.0
        self.meter = (4, 4)
        self.loop = True
        self.tail = 3.0
        self.swing = 0.5
        self.loudness = DEFAULT_LOUDNESS
        self.chords: list[list[Chord]] = []
        self.parts: list[Part] = []
        self._parse()

    # -- structure
    @property
    def bar_ticks(self) -> int:
        return self.meter[0] * PPQ * 4 // self.meter[1]

    @property
    def bars(self) -> int:
        return len(self.chords)

    @property
    def end_tick(self) -> int:
        return self.bars * self.bar_ticks

    def chord_at(self, tick: int) -> Chord:
        bar, pos = divmod(tick, self.bar_ticks)
        row = self.chords[bar]
        return row[pos * len(row) // self.bar_ticks]

    def chord_spans(self, bar: int):
        """(start tick, length, chord) of each chord in a 0-based bar, held chords merged."""
        row = self.chords[bar]
        step = self.bar_ticks // len(row)
        spans = []
        for i, c in enumerate(row):
            if spans and spans[-1][2] is c:
                s, ln, _ = spans[-1]
                spans[-1] = (s, ln + step, c)
            else:
                spans.append((bar * self.bar_ticks + i * step, step, c))
        return spans

    # -- parsing
    def _fail(self, msg: str):
        raise ValueError(f"{os.path.basename(self.path)}: {msg}")

    def _parse(self) -> None:
        with open(self.path, encoding="utf-8") as f:
            # a comment starts at a '#' that begins a line or follows a space (F#5 is a note)
            lines = [re.split(r"(?:^|\s)#", ln, maxsplit=1)[0].rstrip() for ln in f]
        mode = None
        part = None
        cursor = 0
        chord_text = []
        for raw in lines:
            line = raw.strip()
            if not line:
                continue
            word, _, rest = line.partition(" ")
            rest = rest.strip()
            if line.startswith("|"):
                if mode == "chords":
                    chord_text.append(line)
                elif part is not None:
                    cursor = self._bars(part, line, cursor)
                else:
                    self._fail("bars outside a part")
                continue
            if line.startswith("@"):
                m = re.match(r"@(\d+)\s*(.*)", line)
                cursor = (int(m.group(1)) - 1) * self.bar_ticks
                if m.group(2):
                    cursor = self._bars(part, m.group(2), cursor)
                continue
            if word == "file":
                self.file = rest
            elif word == "tempo":
                self.tempo = float(rest)
            elif word == "meter":
                a, b = rest.split("/")
                self.meter = (int(a), int(b))
            elif word == "loop":
                self.loop = rest == "yes"
            elif word == "tail":
                self.tail = float(rest)
            elif word == "swing":
                self.swing = float(rest)
            elif word == "loudness":
                self.loudness = float(rest)
            elif word == "chords":
                mode = "chords"
            elif word == "part":
                if mode == "chords":
                    self._chords(" ".join(chord_text))
                mode = "part"
                toks = rest.split()
                opts = {}
                i = 1
                while i < len(toks):
                    if toks[i] == "drums":
                        opts["program"] = "drums"
                        i += 1
                    else:
                        opts[toks[i]] = toks[i + 1]
                        i += 2
                part = Part(toks[0], opts)
                self.parts.append(part)
                cursor = 0
            elif word in ("arp", "bass", "comp", "pad"):
                self._figure(part, word, rest)
            elif word == "beat":
                self._beat(part, rest)
            elif word == "copy":
                self._copy(part, rest)
            else:
                self._fail(f"unknown line {line!r}")
        if mode == "chords":
            self._chords(" ".join(chord_text))
        if not self.file:
            self._fail("no file name")
        for p in self.parts:
            for n in p.notes:
                if n.tick + n.length > self.end_tick:
                    self._fail(f"part {p.name}: note past the last bar")

    def _chords(self, text: str) -> None:
        for bar in [b.split() for b in text.split("|") if b.strip()]:
            row = []
            for sym in bar:
                if sym == ".":
                    row.append(row[-1] if row else self.chords[-1][-1])
                else:
                    row.append(Chord(sym))
            if self.bar_ticks % len(row):
                self._fail(f"bar {len(self.chords) + 1}: {len(row)} chords do not divide it")
            self.chords.append(row)

    def _bar_set(self, text: str) -> list[int]:
        bars = []
        for piece in text.split(","):
            a, _, b = piece.partition("-")
            bars.extend(range(int(a), int(b or a) + 1))
        for b in bars:
            if not 1 <= b <= self.bars:
                self._fail(f"bar {b} outside the piece")
        return [b - 1 for b in bars]

    def _accent(self, tick: int) -> int:
        pos = tick % self.bar_ticks
        if pos == 0:
            return 8
        if pos % PPQ == 0:
            return 4
        if pos % (PPQ // 2) == 0:
            return 0
        return -4

    def _velocity(self, part: Part, tick: int, mark: str) -> int:
        v = part.velocity + self._accent(tick)
        if mark == "!":
            v += 18
        elif mark == "?":
            v -= 18
        elif mark.startswith(":"):
            v = int(mark[1:])
        return max(1, min(127, v))

    def _bars(self, part: Part, line: str, cursor: int) -> int:
        chunks = line.split("|")
        for chunk in chunks[1:-1] if line.strip().endswith("|") else chunks[1:]:
            toks = chunk.split()
            start = cursor
            for tok in toks:
                m = re.fullmatch(r"(r|[A-G][#b]?-?\d(?:\+[A-G][#b]?-?\d)*)([whqest][.whqest_]*)"
                                 r"(!|\?|:\d+)?", tok)
                if not m:
                    self._fail(f"part {part.name}: bad note {tok!r}")
                ticks = length_ticks(m.group(2))
                if m.group(1) != "r":
                    vel = self._velocity(part, cursor, m.group(3) or "")
                    for i, name in enumerate(m.group(1).split("+")):
                        part.notes.append(Note(cursor + i * part.strum, ticks - i * part.strum,
                                               pitch_number(name), vel))
                cursor += ticks
            if cursor - start != self.bar_ticks:
                self._fail(f"part {part.name}: bar {start // self.bar_ticks + 1} lasts "
                           f"{(cursor - start) / PPQ} beats")
        return cursor

    def _figure(self, part: Part, kind: str, rest: str) -> None:
        head, _, pattern = rest.partition(":")
        words = head.split()
        bars = self._bar_set(words[0])
        opts = dict(w.split("=") for w in words[1:])
        octave = int(opts.get("oct", 3))
        top = int(opts.get("top", 12))
        vel_add = int(opts.get("vel", 0))
        base = 12 * (octave + 1)
        steps = []
        for tok in pattern.split():
            m = re.fullmatch(r"(r|c|-?\d+(?:\+-?\d+)*)([whqest][.whqest_]*)(!|\?)?", tok)
            if not m:
                self._fail(f"part {part.name}: bad figure step {tok!r}")
            steps.append((m.group(1), length_ticks(m.group(2)), m.group(3) or ""))
        previous = None
        for bar in bars:
            if kind == "pad":
                for start, ln, chord in self.chord_spans(bar):
                    previous = voicing(chord, octave, previous)
                    for p in previous:
                        part.notes.append(Note(start, ln, p, self._velocity(part, start, "")
                                               + vel_add))
                continue
            tick = bar * self.bar_ticks
            end = tick + self.bar_ticks
            i = 0
            while tick < end:
                what, ln, mark = steps[i % len(steps)]
                ln = min(ln, end - tick)
                chord = self.chord_at(tick)
                low = (chord.bass if kind == "bass" else chord.root) >= top
                vel = self._velocity(part, tick, mark) + vel_add
                if what == "c":
                    previous = voicing(chord, octave, previous)
                    pitches = previous
                elif what == "r":
                    pitches = []
                else:
                    pitches = []
                    for d in what.split("+"):
                        deg = int(d)
                        p = base + chord.root + chord.interval(deg)
                        if kind == "bass" and chord.bass != chord.root and abs(deg) in (1, 8, 15):
                            p = base + chord.bass + (chord.interval(deg) // 12) * 12
                            if chord.bass > chord.root + 6:
                                p -= 12
                        pitches.append(p - 12 if low else p)
                for k, p in enumerate(pitches):
                    off = k * part.strum
                    part.notes.append(Note(tick + off, ln - off, p, max(1, min(127, vel))))
                tick += ln
                i += 1

    def _beat(self, part: Part, rest: str) -> None:
        head, _, grid = rest.partition(":")
        bars = self._bar_set(head.strip())
        rows = []
        for lane in grid.split("/"):
            name, steps = lane.split()
            if name not in DRUMS:
                self._fail(f"unknown drum {name!r}")
            rows.append((DRUMS[name], steps))
        for bar in bars:
            for key, steps in rows:
                step_len = self.bar_ticks / len(steps)
                for i, ch in enumerate(steps):
                    if ch == ".":
                        continue
                    tick = bar * self.bar_ticks + int(round(i * step_len))
                    v = {"x": 0, "X": 22, "o": -25}[ch] + part.velocity + self._accent(tick) // 2
                    part.notes.append(Note(tick, int(step_len), key, max(1, min(127, v))))

    def _copy(self, part: Part, rest: str) -> None:
        words = rest.split()
        source = next(p for p in self.parts if p.name == words[0])
        bars = set(self._bar_set(words[1]))
        opts = dict(w.split("=") for w in words[2:])
        shift = int(opts.get("shift", 0))
        vel_add = int(opts.get("vel", 0))
        for n in source.notes:
            if n.tick // self.bar_ticks in bars:
                part.notes.append(Note(n.tick, n.length, n.pitch + shift,
                                       max(1, min(127, n.velocity + vel_add))))


# ---------------------------------------------------------------- MIDI

def _vlq(value: int) -> bytes:
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def _track(events) -> bytes:
    """events: (tick, order, bytes); order sorts events that share a tick."""
    data = bytearray()
    last = 0
    for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
        data += _vlq(tick - last) + msg
        last = tick
    data += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def microseconds_per_beat(score: Score) -> int:
    return int(round(60_000_000 / score.tempo))


def _swung(score: Score, tick: int) -> int:
    if score.swing <= 0.5:
        return tick
    beat, pos = divmod(tick, PPQ)
    half = PPQ // 2
    split = score.swing * PPQ
    if pos < half:
        new = pos * split / half
    else:
        new = split + (pos - half) * (PPQ - split) / half
    return beat * PPQ + int(round(new))


def midi_bytes(score: Score) -> bytes:
    """A format-1 MIDI file of the score, ending `tail` seconds after the last bar so that
    releases and reverb are rendered."""
    uspb = microseconds_per_beat(score)
    tail_ticks = int(math.ceil(score.tail * 1_000_000 / uspb * PPQ))
    end = score.end_tick + tail_ticks
    num, den = score.meter
    conductor = [
        (0, 0, b"\xff\x51\x03" + uspb.to_bytes(3, "big")),
        (0, 0, bytes([0xFF, 0x58, 0x04, num, int(math.log2(den)), 24, 8])),
        (end, 9, b"\xff\x01\x03end"),
    ]
    tracks = [_track(conductor)]
    channels = [c for c in range(16) if c != 9]
    for part in score.parts:
        if part.drums:
            ch = 9
        else:
            if not channels:
                raise ValueError(f"{score.name}: more than 15 melodic parts")
            ch = channels.pop(0)
        ev = [(0, -2, bytes([0xB0 | ch, 0, 0])),
              (0, -1, bytes([0xC0 | ch, part.program])),
              (0, -1, bytes([0xB0 | ch, 7, part.volume])),
              (0, -1, bytes([0xB0 | ch, 10, part.pan])),
              (0, -1, bytes([0xB0 | ch, 91, part.reverb])),
              (0, -1, bytes([0xB0 | ch, 93, part.chorus]))]
        for n in part.notes:
            on = _swung(score, n.tick)
            length = n.length if part.drums else max(30, int(n.length * part.gate))
            off = max(on + 1, _swung(score, n.tick + length))
            ev.append((on, 1, bytes([0x90 | ch, n.pitch, n.velocity])))
            ev.append((off, 0, bytes([0x80 | ch, n.pitch, 0])))
        ev.append((end, 9, b"\xff\x01\x03end"))
        tracks.append(_track(ev))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    return header + b"".join(tracks)


# ---------------------------------------------------------------- audio

def render_midi(mid_path: str, wav_path: str) -> np.ndarray:
    """Renders with fluidsynth to 32-bit float (no dither, so it is repeatable); chorus off,
    reverb on with fixed settings."""
    cmd = ["fluidsynth", "-ni", "-q", "-r", str(SR), "-g", "0.4",
           "-o", "synth.chorus.active=0", "-o", "synth.reverb.active=1",
           "-o", "synth.reverb.room-size=0.55", "-o", "synth.reverb.damp=0.4",
           "-o", "synth.reverb.width=0.9", "-o", "synth.reverb.level=0.6",
           "-o", "synth.polyphony=256", "-o", "synth.cpu-cores=1",
           "-O", "float", "-T", "wav", "-F", wav_path, SOUNDFONT, mid_path]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return read_float_wav(wav_path)


def read_float_wav(path: str) -> np.ndarray:
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos = 12
    channels = fmt = bits = None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt, channels = struct.unpack("<HH", body[:4])
            bits = struct.unpack("<H", body[14:16])[0]
            if fmt == 0xFFFE:
                fmt = struct.unpack("<H", body[24:26])[0]
        elif cid == b"data":
            if fmt != 3 or bits != 32:
                raise ValueError(f"{path}: expected 32-bit float samples")
            return np.frombuffer(body, "<f4").astype(np.float64).reshape(-1, channels)
        pos += 8 + size + (size & 1)
    raise ValueError(f"{path}: no data")


def fft_size(n: int) -> int:
    """The smallest length >= n made of factors 2, 3 and 5 (fast for the FFT)."""
    best = 1 << (n - 1).bit_length()
    p5 = 1
    while p5 < best:
        p3 = p5
        while p3 < best:
            p2 = p3
            while p2 < n:
                p2 *= 2
            best = min(best, p2)
            p3 *= 3
        p5 *= 5
    return best


def k_weighted(x: np.ndarray) -> np.ndarray:
    """The loudness-meter K filter (high shelf and low cut), applied in the frequency domain."""
    b1, a1 = [1.53512485958697, -2.69169618940638, 1.19839281085285], \
             [1.0, -1.69065929318241, 0.73248077421585]
    b2, a2 = [1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621]
    n = len(x)
    size = fft_size(n)
    w = 2 * math.pi * np.fft.rfftfreq(size, 1.0 / SR) / 48000.0
    z = np.exp(-1j * w)

    def resp(b, a):
        return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)

    h = np.abs(resp(b1, a1) * resp(b2, a2))
    spectrum = np.fft.rfft(x, size, axis=0) * h[:, None]
    return np.fft.irfft(spectrum, size, axis=0)[:n]


def loudness(x: np.ndarray) -> float:
    """Integrated loudness in LUFS (gated 400 ms blocks with 75 % overlap)."""
    y = k_weighted(x)
    block, hop = int(0.4 * SR), int(0.1 * SR)
    power = np.sum(y * y, axis=1)
    csum = np.concatenate(([0.0], np.cumsum(power)))
    starts = np.arange(0, max(1, len(y) - block + 1), hop)
    ms = (csum[np.minimum(starts + block, len(y))] - csum[starts]) / block
    lk = -0.691 + 10 * np.log10(ms + 1e-20)
    ms = ms[lk > -70]
    if not len(ms):
        return -70.0
    rel = -0.691 + 10 * np.log10(np.mean(ms)) - 10
    ms = ms[-0.691 + 10 * np.log10(ms + 1e-20) > rel]
    return -0.691 + 10 * np.log10(np.mean(ms))


def limit(x: np.ndarray, ceiling: float, circular: bool) -> np.ndarray:
    """Smooth gain riding that keeps the peaks under the ceiling: the gain needed in each
    10 ms block is spread to its neighbours and interpolated, so no sudden gain steps.
    Circular for loops, so the gain at the loop point matches on both sides."""
    blk = 441
    n = len(x)
    nb = (n + blk - 1) // blk
    pad = np.zeros((nb * blk - n, x.shape[1]))
    peaks = np.max(np.abs(np.concatenate([x, pad])).reshape(nb, blk, -1), axis=(1, 2))
    need = np.minimum(1.0, ceiling / np.maximum(peaks, 1e-12))
    if np.all(need >= 1.0):
        return x
    spread = need.copy()
    for k in range(1, 6):
        if circular:
            spread = np.minimum(spread, np.minimum(np.roll(need, k), np.roll(need, -k)))
        else:
            spread[k:] = np.minimum(spread[k:], need[:-k])
            spread[:-k] = np.minimum(spread[:-k], need[k:])
    kernel = np.hanning(9)
    kernel /= kernel.sum()
    if circular:
        ext = np.concatenate([spread[-4:], spread, spread[:4]])
    else:
        ext = np.concatenate([np.repeat(spread[:1], 4), spread, np.repeat(spread[-1:], 4)])
    smooth = np.minimum(np.convolve(ext, kernel, mode="valid"), spread)
    centres = np.arange(nb) * blk + blk / 2
    if circular:
        xs = np.concatenate([centres[-1:] - nb * blk, centres, centres[:1] + nb * blk])
        ys = np.concatenate([smooth[-1:], smooth, smooth[:1]])
    else:
        xs, ys = centres, smooth
    gain = np.interp(np.arange(n), xs, ys)
    return x * gain[:, None]


def remove_rumble(x: np.ndarray, circular: bool) -> np.ndarray:
    """Takes out DC and sub-bass below about 25 Hz (some soundfont samples carry an offset)
    with a zero-phase second-order high-pass applied in the frequency domain. A loop is
    filtered with half a second of its own end before it and of its start after it (far
    longer than the filter's response), so it is filtered as the endless signal it is and
    its seam stays untouched; a jingle is filtered between stretches of silence."""
    n = len(x)
    ctx = SR // 2
    if circular:
        reps = -(-ctx // n)
        ring = np.concatenate([x] * (2 * reps + 1))
        x = ring[reps * n - ctx:reps * n + n + ctx]
    else:
        x = np.concatenate([np.zeros((ctx, x.shape[1])), x])
    size = fft_size(len(x) + ctx)
    f = np.fft.rfftfreq(size, 1.0 / SR)
    r = (f / HIGHPASS_HZ) ** 2
    h = r / np.sqrt(1.0 + r * r)
    y = np.fft.irfft(np.fft.rfft(x, size, axis=0) * h[:, None], size, axis=0)
    return y[ctx:ctx + n]


def master(score: Score, raw: np.ndarray) -> np.ndarray:
    """Cuts the render to the piece (folding the tail of a loop onto its start), matches the
    loudness and keeps the peaks under the ceiling."""
    uspb = microseconds_per_beat(score)
    seconds = score.end_tick / PPQ * uspb / 1_000_000
    length = int(round(seconds * SR))
    if score.loop:
        x = raw[:length].copy()
        if len(x) < length:
            x = np.concatenate([x, np.zeros((length - len(x), 2))])
        tail = raw[length:]
        while len(tail):
            k = min(len(tail), length)
            x[:k] += tail[:k]
            tail = tail[k:]
    else:
        total = min(len(raw), length + int(score.tail * SR))
        x = raw[:total].copy()
        fade = int(0.25 * SR)
        x[-fade:] *= np.linspace(1.0, 0.0, fade)[:, None] ** 2
    x = remove_rumble(x, score.loop)
    gain = 10 ** ((score.loudness - loudness(x)) / 20)
    x = limit(x * gain, PEAK_CEILING, score.loop)
    return x


def pcm_bytes(x: np.ndarray) -> bytes:
    """16-bit stereo WAV of float samples in -1..1."""
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()


def encode_mp3(wav_path: str, mp3_path: str) -> None:
    """CBR joint stereo; lame's Info header carries the encoder delay and padding so decoders
    can play the exact samples; no ID3 tag, so nothing varies between runs."""
    subprocess.run(["lame", "--quiet", "--cbr", "-b", str(BITRATE), "-q", "2", "-m", "j",
                    "--noreplaygain", wav_path, mp3_path], check=True)


def _crc16(data: bytes) -> int:
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def widen_gapless_header(mp3: bytes, extra_start: int, extra_end: int) -> bytes:
    """Adds samples to the encoder delay and padding recorded in lame's Info header (and
    fixes the header's checksum), so decoders drop that many more samples at each end."""
    info = mp3.find(b"Info", 0, 64)
    if mp3[:2] != b"\xff\xfb" or info < 0:
        raise ValueError("mp3 without a lame Info header")
    flags = int.from_bytes(mp3[info + 4:info + 8], "big")
    lame = info + 8 + 4 * bool(flags & 1) + 4 * bool(flags & 2) + 100 * bool(flags & 4) \
        + 4 * bool(flags & 8)
    if mp3[lame:lame + 4] != b"LAME":
        raise ValueError("mp3 without lame's extension of the Info header")
    frame = bytearray(mp3)
    if _crc16(frame[:lame + 34]) != int.from_bytes(frame[lame + 34:lame + 36], "big"):
        raise ValueError("lame Info header checksum mismatch")
    b = frame[lame + 21:lame + 24]
    delay = (b[0] << 4) | (b[1] >> 4)
    padding = ((b[1] & 15) << 8) | b[2]
    delay += extra_start
    padding += extra_end
    if delay > 4095 or padding > 4095:
        raise ValueError("delay or padding does not fit lame's Info header")
    frame[lame + 21:lame + 24] = bytes([delay >> 4, ((delay & 15) << 4) | (padding >> 8),
                                        padding & 255])
    frame[lame + 34:lame + 36] = _crc16(frame[:lame + 34]).to_bytes(2, "big")
    return bytes(frame)


def load_scores() -> dict[str, Score]:
    scores = {}
    for path in sorted(glob.glob(os.path.join(SCORES, "*.score"))):
        s = Score(path)
        scores[s.file] = s
    missing = [f for f in FILES if f not in scores]
    if missing:
        raise ValueError(f"no score for {missing}")
    return scores


def build(score: Score, work: str) -> bytes:
    mid = os.path.join(work, score.name + ".mid")
    raw_wav = os.path.join(work, score.name + ".raw.wav")
    pcm_wav = os.path.join(work, score.name + ".wav")
    mp3 = os.path.join(work, score.name + ".mp3")
    with open(mid, "wb") as f:
        f.write(midi_bytes(score))
    x = master(score, render_midi(mid, raw_wav))
    if score.loop:
        # The encoder hears the loop's own end before its start and its start after its end,
        # as a player looping the file does; the header then tells decoders to drop them.
        x = np.concatenate([x[-LOOP_CONTEXT:], x, x[:LOOP_CONTEXT]])
    with open(pcm_wav, "wb") as f:
        f.write(pcm_bytes(x))
    encode_mp3(pcm_wav, mp3)
    with open(mp3, "rb") as f:
        data = f.read()
    if score.loop:
        data = widen_gapless_header(data, LOOP_CONTEXT, LOOP_CONTEXT)
    return data


def check_tools() -> None:
    import shutil
    missing = [t for t in ("fluidsynth", "lame") if shutil.which(t) is None]
    if not os.path.exists(SOUNDFONT):
        missing.append(SOUNDFONT)
    if missing:
        raise RuntimeError("music needs the Debian packages fluidsynth, fluid-soundfont-gm and "
                           f"lame; missing: {', '.join(missing)}")


def generate(out_dir: str) -> None:
    check_tools()
    scores = load_scores()
    with tempfile.TemporaryDirectory(prefix="milteq-music-") as work:
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            jobs = {f: pool.submit(build, scores[f], work) for f in FILES}
            for asset in ASSETS:
                common.save_bytes(jobs[asset.file].result(), out_dir, asset)


if __name__ == "__main__":
    import sys
    generate(sys.argv[1] if len(sys.argv) > 1 else ".")
