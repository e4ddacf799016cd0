"""bench_template_scan: the Houdini probe's template scan of a 100,000-entry folder with 10 patterns, against the
same loop written in plain Python (os.listdir, re.search per pattern and entry). Goal: not slower."""

import os
import re
import shutil
import sys
import tempfile
import time

from HoudiniProbe import HoudiniProbe

ENTRIES = 100000
PATTERNS = [r"wood_\d+.exr", r"img.\d+.exr", r"u\d+_v\d+.tif", r"a\(\d+\).png", r"rock\d+.jpg", r"cache.\d+.bgeo.sc",
            r"sky_\d+.hdr", r"leaf\d+_\d+.png", r"bark_\d+.tx", r"mask.\d+.exr"]


def plain_python(folder, patterns):
    files = []
    for entry in os.listdir(folder):
        for pattern in patterns:
            if re.search(pattern, entry):
                files.append(folder + "/" + entry)
    return files


def main():
    root = tempfile.mkdtemp(prefix="bench_template_scan")
    try:
        kinds = ["wood_%d.exr", "img.%04d.exr", "u%d_v1.tif", "other_%d.txt", "rock%d.jpg"]
        for number in range(ENTRIES):
            open(os.path.join(root, kinds[number % len(kinds)] % number), "w").close()
        best_probe = best_plain = float("inf")
        for _ in range(3):
            probe = HoudiniProbe()
            start = time.perf_counter()
            probe._HoudiniProbe__scan_template_file({root: PATTERNS})
            best_probe = min(best_probe, time.perf_counter() - start)
            start = time.perf_counter()
            expected = plain_python(root, PATTERNS)
            best_plain = min(best_plain, time.perf_counter() - start)
            if sorted(probe._HoudiniProbe__file) != sorted(expected):
                sys.exit("the scan and the plain loop disagree")
        print("template scan of %d entries x %d patterns: probe %.3f s; plain Python %.3f s; ratio %.2f (goal <= 1)"
              % (ENTRIES, len(PATTERNS), best_probe, best_plain, best_probe / best_plain))
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    main()
