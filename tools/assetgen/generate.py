#!/usr/bin/python3
"""Generates the game's pictures, sound effects and music into a game folder.

usage: generate.py --out DIR [--only GROUP ...] [--manifest] [--list] [--outputs]
Each group is one module of this folder; with no --only every group runs. --outputs prints the
files the chosen groups write (group, tab, folder/file: one a line) without writing anything.
"""
from __future__ import annotations

import argparse
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

GROUPS = ["player", "enemies", "effects", "ui", "tiles", "story", "shop", "sfx", "music"]


def load(group: str):
    return importlib.import_module(group)


def available_groups():
    here = os.path.dirname(os.path.abspath(__file__))
    return [g for g in GROUPS if os.path.exists(os.path.join(here, g + ".py"))]


def write_manifest(out_dir: str) -> None:
    """asset_manifest.tsv: file, folder, cell size, grid and used cells of every asset."""
    lines = ["file\tfolder\tcell_w\tcell_h\tcols\trows\ttotal"]
    for group in available_groups():
        for a in load(group).ASSETS:
            lines.append(f"{a.file}\t{a.folder}\t{a.cell_w}\t{a.cell_h}\t{a.cols}\t{a.rows}\t{a.total}")
    with open(os.path.join(out_dir, "asset_manifest.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--only", nargs="*")
    p.add_argument("--manifest", action="store_true", help="write asset_manifest.tsv")
    p.add_argument("--list", action="store_true", help="print the groups and exit")
    p.add_argument("--outputs", action="store_true", help="print the files the groups write and exit")
    p.add_argument("--stamp", help="file touched after success")
    args = p.parse_args()
    if args.list:
        print(" ".join(available_groups()))
        return 0
    groups = available_groups() if args.only is None else args.only
    if args.outputs:
        for g in groups:
            for a in load(g).ASSETS:
                print(f"{g}\t{a.folder}/{a.file}")
        return 0
    for g in groups:
        load(g).generate(args.out)
    if args.manifest:
        write_manifest(args.out)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
