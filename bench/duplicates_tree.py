#!/usr/bin/env python3
"""Builds the tree the duplicate finders are compared on.

  duplicates_tree.py FOLDER [--scale N]

Every file is at least 64 KiB, no name is hidden and nothing lies deeper than 8 levels, so
every tool looks at the same files. The tree holds:
  - many files of one size (256 KiB): copies in pairs and triples, and distinct files;
  - files of one size that differ only in their last byte;
  - files of mixed sizes (64 KiB to 1 MiB), some of them copied;
  - large files (24 MiB) in pairs: equal, differing only after the first MiB (in the
    middle, with equal first and last bytes), or differing only in the last byte.
"""
import argparse
import os
import random


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--scale", type=int, default=1)
    args = parser.parse_args()
    rnd = random.Random(20261212)
    root = args.folder
    n = 0

    def place(data, copies):
        nonlocal n
        for _ in range(copies):
            n += 1
            depth = rnd.randint(1, 5)
            parts = [f"d{rnd.randint(0, 9)}" for _ in range(depth)]
            write(os.path.join(root, *parts, f"f{n:06d}.bin"), data)

    kib = 1024
    for _ in range(600 * args.scale):       # same size, copied
        place(rnd.randbytes(256 * kib), rnd.choice([2, 2, 3]))
    for _ in range(2000 * args.scale):      # same size, all different
        place(rnd.randbytes(256 * kib), 1)
    base = rnd.randbytes(256 * kib)
    for i in range(300 * args.scale):       # same size, different last byte only
        place(base[:-2] + bytes([i % 256, i // 256]), 1)
    for _ in range(1000 * args.scale):      # mixed sizes
        size = rnd.randint(64, 1024) * kib
        place(rnd.randbytes(size), rnd.choice([1, 1, 1, 2]))
    mib = 1024 * kib
    for i in range(6 * args.scale):         # large pairs
        data = bytearray(rnd.randbytes(24 * mib))
        place(bytes(data), 1)
        kind = i % 3
        if kind == 1:
            data[12 * mib] ^= 0xFF          # differs only in the middle
        elif kind == 2:
            data[-1] ^= 0xFF                # differs only in the last byte
        place(bytes(data), 1)
    print(f"{n} files under {root}")


if __name__ == "__main__":
    main()
