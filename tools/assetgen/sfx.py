"""Synthesises the game's 42 sound effects from the voice table content/sfx/effects.json.

A small sfxr-style synthesiser: each effect is a mix of voices (square with duty, saw, triangle,
sine, noise and metallic noise) with pitch glides, arpeggios, vibrato, tremolo, an
attack/hold/release envelope, one-pole low- and high-pass filters, and an optional echo. Every
effect is written as a 16-bit mono 44100 Hz WAV under sound/, faded in and out so it never
clicks, and scaled to its peak level in dBFS. Noise is seeded from the effect's name, so the
same table always gives byte-identical files.
"""
from __future__ import annotations

import io
import json
import math
import os
import wave

import numpy as np

import common

SR = 44100
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(ROOT, "content", "sfx", "effects.json")

# The loading order of the game's effect table.
NAMES = [
    "se_ok", "se_cansel", "se_select", "se_shot01", "se_shot02", "se_shot03", "se_change",
    "se_jump01", "se_jump02", "se_jump03", "se_nodamage", "se_hit01", "se_hit02",
    "se_enemy_shot01", "se_boxopen01", "se_boxopen02", "se_itemget01", "se_itemget02",
    "se_fieldicon", "se_warp", "se_recovery", "se_shoping", "se_windowopen", "se_windowclose",
    "se_blockbreak", "se_blast", "se_blast2", "se_blockcreate", "se_blockchange", "se_bom01",
    "se_keyswitch", "se_shopopen", "se_magicblock", "se_dead", "se_pipe", "se_push",
    "se_infinitystar", "se_keyget", "se_count", "se_checkcube", "se_discovery", "se_magical",
]

ASSETS = [common.Asset(n + ".wav", folder="sound") for n in NAMES]

FADE_IN = 0.0015      # seconds of fade at the very start of every effect
FADE_OUT = 0.012      # seconds of fade at the very end
SILENCE = 10 ** (-66 / 20)   # trailing samples below this are trimmed


def load_table(path: str = TABLE) -> dict:
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    table = {e["name"]: e for e in data["effects"]}
    missing = [n for n in NAMES if n not in table]
    extra = [n for n in table if n not in NAMES]
    if missing or extra:
        raise ValueError(f"effects table: missing {missing}, unknown {extra}")
    return table


def seed_of(name: str, index: int) -> int:
    return (common.rng(name).getrandbits(31) + 7919 * index) & 0x7FFFFFFF


# ---------------------------------------------------------------- filters

def lowpass(x: np.ndarray, cutoff) -> np.ndarray:
    """One-pole low-pass; cutoff in Hz, a number or one value per sample. Worked out in blocks
    of 32 samples with the coefficient of the block's first sample, so it stays vectorised."""
    n = len(x)
    fc = np.broadcast_to(np.asarray(cutoff, dtype=np.float64), (n,))
    a_all = np.exp(-2.0 * math.pi * np.clip(fc, 10.0, SR * 0.49) / SR)
    a_all = np.maximum(a_all, 1e-3)
    y = np.empty(n)
    prev = 0.0
    block = 32
    for s in range(0, n, block):
        xs = x[s:s + block]
        a = float(a_all[s])
        k = np.arange(len(xs), dtype=np.float64)
        inv = a ** -k                      # a^-j
        acc = np.cumsum(xs * inv)          # sum_j x[j] a^-j
        pw = a ** k                        # a^k
        ys = a * pw * prev + (1.0 - a) * pw * acc
        y[s:s + len(xs)] = ys
        prev = ys[-1]
    return y


def highpass(x: np.ndarray, cutoff) -> np.ndarray:
    return x - lowpass(x, cutoff)


# ---------------------------------------------------------------- voices

def _blep(t: np.ndarray, dt: np.ndarray) -> np.ndarray:
    """Polynomial band-limited step correction, softens the corners of square and saw waves."""
    out = np.zeros_like(t)
    m = t < dt
    x = t[m] / dt[m]
    out[m] = 2 * x - x * x - 1
    m = t > 1 - dt
    x = (t[m] - 1) / dt[m]
    out[m] = x * x + 2 * x + 1
    return out


def pitch_curve(p: dict, t: np.ndarray, length: float) -> np.ndarray:
    """Frequency in Hz for each sample of a voice."""
    tt = t.copy()
    if p.get("repeat"):
        tt = np.mod(t, p["repeat"])
    semis = np.zeros_like(t)
    if "to" in p:
        glide = p.get("glide", length)
        u = np.clip(tt / glide, 0.0, 1.0)
        shape = p.get("glide_curve", 1.0)
        semis += 12.0 * math.log2(p["to"] / p["freq"]) * u ** shape
    semis += p.get("slide", 0.0) * tt + 0.5 * p.get("accel", 0.0) * tt * tt
    arp = p.get("arp")
    if arp:
        steps = p.get("arp_step", 0.05)
        if isinstance(steps, list):
            bounds = np.cumsum(steps)
            idx = np.searchsorted(bounds, tt, side="right")
        else:
            idx = np.floor(tt / steps).astype(np.int64)
        if p.get("arp_loop"):
            idx = idx % len(arp)
        idx = np.minimum(idx, len(arp) - 1)
        semis += np.asarray(arp, dtype=np.float64)[idx]
    if p.get("vib"):
        delay = p.get("vib_delay", 0.0)
        ramp = np.clip((t - delay) / 0.05, 0.0, 1.0)
        semis += p["vib"] * ramp * np.sin(2 * math.pi * p.get("vib_rate", 6.0) * t)
    return np.clip(p["freq"] * 2.0 ** (semis / 12.0), 10.0, SR * 0.45)


def oscillator(p: dict, f: np.ndarray, t: np.ndarray, length: float, seed: int) -> np.ndarray:
    kind = p.get("wave", "square")
    inc = f / SR
    phase = np.concatenate(([0.0], np.cumsum(inc)[:-1])) + p.get("phase", 0.0)
    frac = np.mod(phase, 1.0)
    if kind == "sine":
        return np.sin(2 * math.pi * frac)
    if kind == "triangle":
        return 1.0 - 4.0 * np.abs(frac - 0.5)
    if kind == "saw":
        return 2.0 * frac - 1.0 - _blep(frac, inc)
    if kind == "square":
        d0 = p.get("duty", 0.5)
        duty = d0 + (p.get("duty_to", d0) - d0) * np.clip(t / length, 0.0, 1.0)
        sq = np.where(frac < duty, 1.0, -1.0)
        sq += _blep(frac, inc)
        sq -= _blep(np.mod(frac - duty + 1.0, 1.0), inc)
        return sq - (2.0 * duty - 1.0)          # centred, no DC
    rs = np.random.RandomState(seed)
    if kind == "noise":
        # sample-and-hold noise: 16 new values per cycle of the voice's frequency, so a
        # falling pitch gives the rumbling fall of an explosion
        pos = np.floor(np.cumsum(inc) * 16.0).astype(np.int64)
        table = rs.uniform(-1.0, 1.0, int(pos[-1]) + 2)
        return table[pos]
    if kind == "metal":
        # a short random cycle repeated at the voice's frequency: a pitched, metallic buzz
        table = rs.uniform(-1.0, 1.0, 24)
        return table[np.floor(frac * 24).astype(np.int64)]
    raise ValueError(f"unknown wave {kind}")


def envelope(p: dict, t: np.ndarray) -> np.ndarray:
    attack = max(p.get("attack", 0.002), 0.0005)
    hold = p.get("hold", 0.05)
    release = max(p.get("release", 0.1), 0.002)
    curve = p.get("curve", 2.0)
    punch = p.get("punch", 0.0)
    env = np.zeros_like(t)
    m = t < attack
    env[m] = t[m] / attack
    m = (t >= attack) & (t < attack + hold)
    env[m] = 1.0 + punch * (1.0 - (t[m] - attack) / max(hold, 1e-6))
    m = t >= attack + hold
    u = np.clip((t[m] - attack - hold) / release, 0.0, 1.0)
    env[m] = (1.0 - u) ** curve
    if p.get("trem"):
        depth = p["trem"]
        env *= 1.0 - depth * (0.5 + 0.5 * np.sin(2 * math.pi * p.get("trem_rate", 10.0) * t))
    return env


def voice(p: dict, seed: int) -> np.ndarray:
    length = p.get("attack", 0.002) + p.get("hold", 0.05) + p.get("release", 0.1)
    n = max(1, int(round(length * SR)))
    t = np.arange(n) / SR
    f = pitch_curve(p, t, length)
    x = oscillator(p, f, t, length, seed)
    if p.get("crush"):
        k = int(p["crush"])
        x = np.repeat(x[::k], k)[:n]
    if "lp" in p:
        lp0 = p["lp"]
        lp1 = p.get("lp_to", lp0)
        cut = lp0 * (lp1 / lp0) ** np.clip(t / length, 0.0, 1.0)
        x = lowpass(lowpass(x, cut), cut) if p.get("lp2") else lowpass(x, cut)
    if "hp" in p:
        x = highpass(x, p["hp"])
    return x * envelope(p, t) * p.get("gain", 1.0)


# ---------------------------------------------------------------- effects

def render(effect: dict) -> np.ndarray:
    """The effect as float samples in -1..1 at its peak level."""
    name = effect["name"]
    parts = []
    end = 0
    for i, layer in enumerate(effect["layers"]):
        v = voice(layer, seed_of(name, i))
        start = int(round(layer.get("start", 0.0) * SR))
        parts.append((start, v))
        end = max(end, start + len(v))
    echo = effect.get("echo")
    taps = []
    if echo:
        d = int(round(echo["delay"] * SR))
        g = echo.get("mix", 0.5)
        for k in range(1, echo.get("repeats", 4) + 1):
            taps.append((k * d, g * echo.get("feedback", 0.4) ** (k - 1)))
    total = end + (taps[-1][0] if taps else 0)
    dry = np.zeros(end)
    for start, v in parts:
        dry[start:start + len(v)] += v
    out = np.zeros(total)
    out[:end] += dry
    for delay, gain in taps:
        out[delay:delay + end] += gain * dry
    # trim the silent tail, then fade both ends
    loud = np.nonzero(np.abs(out) > SILENCE * max(np.max(np.abs(out)), 1e-9))[0]
    out = out[:loud[-1] + 1] if len(loud) else out[:1]
    n_in = min(len(out), int(FADE_IN * SR))
    n_out = min(len(out), int(FADE_OUT * SR))
    out[:n_in] *= np.linspace(0.0, 1.0, n_in, endpoint=False)
    out[len(out) - n_out:] *= np.linspace(1.0, 0.0, n_out) ** 2
    peak = np.max(np.abs(out))
    level = 10 ** (effect.get("level", -3.0) / 20)
    return out * (level / peak if peak > 0 else 0.0)


def wav_bytes(x: np.ndarray) -> bytes:
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()


def generate(out_dir: str) -> None:
    table = load_table()
    for asset, name in zip(ASSETS, NAMES):
        common.save_bytes(wav_bytes(render(table[name])), out_dir, asset)


if __name__ == "__main__":
    import sys
    generate(sys.argv[1] if len(sys.argv) > 1 else ".")
