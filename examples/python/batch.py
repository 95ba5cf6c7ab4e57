#!/usr/bin/env python3
"""Runs a chain of Kivrel operations over a folder of images on a Dask cluster.

    batch.py INPUT_DIR OUTPUT_DIR [--op NAME:ARG,ARG,...]... [--scheduler tcp://host:8786]

Each file is read, processed and written by one task: by default on a local
cluster of worker processes on this machine, with --scheduler on the workers
of an existing cluster (start one with `dask scheduler` on one machine and
`dask worker tcp://host:8786` on each of the others; every worker needs the
kivrel package and access to both folders). --serial runs the same tasks in
this process without Dask.

Every operation of the chain gets the image as its first argument, followed
by the numbers given; W and H stand for the image's width and height:

    --op ApplayHSL:0,40,0 --op FastSharpImage:0,0,W,H,3,30

Before its chain, each task seeds the library's generator from --seed and
the file's name, so noise comes out the same whichever worker runs the file.

Files are read and written with kivrel.load and kivrel.save: PNG, JPEG, TIFF
and WebP, the ICC profile and EXIF block kept, a grey input written grey
while its result is still grey, alpha kept. An output is written to a
temporary name beside its final one and renamed when complete (with the
usual permissions, 0666 less the umask), so a failed task never leaves a
partial file. Failures are reported per file; the exit status is 1 when any
file failed.
"""
import argparse
import os
import pathlib
import sys
import zlib

DEFAULT_CHAIN = ["ApplayHSL:0,30,0", "FastSharpImage:0,0,W,H,3,20"]
EXTENSIONS = {".png", ".jpg", ".jpeg", ".tif", ".tiff", ".webp"}


def parse_step(text):
    """'Name:1,2.5,W' -> ('Name', ['1', '2.5', 'W']), checked against the module."""
    import kivrel

    name, _, args = text.partition(":")
    if not callable(getattr(kivrel, name, None)):
        raise ValueError(f"no kivrel operation named {name!r}")
    values = [a.strip() for a in args.split(",") if a.strip()]
    for v in values:
        if v not in ("W", "H"):
            float(v)  # a number
    return name, values


def apply_chain(image, chain):
    """Runs the chain on a BGR(A) image in place."""
    import kivrel

    h, w = image.shape[:2]
    for name, values in chain:
        args = []
        for v in values:
            if v == "W":
                args.append(w)
            elif v == "H":
                args.append(h)
            else:
                args.append(float(v) if any(c in v for c in ".eE") else int(v))
        getattr(kivrel, name)(image, *args)
    return image


def file_seed(seed, path):
    """The generator seed of one file: independent of where and when it runs."""
    return zlib.crc32(pathlib.Path(path).name.encode(), seed & 0xFFFFFFFF)


def process_file(src, dst, chain, seed=0):
    """One task: reads src, runs the chain, writes dst. Returns (src, error or None)."""
    try:
        import kivrel

        kivrel.seed_random(file_seed(seed, src))
        image, info = kivrel.load(src)
        if image.ndim == 2:  # grey: the operations take three channels
            image = kivrel.from_rgb(image)
        apply_chain(image, chain)
        kivrel.save(dst, image, info)
        return str(src), None
    except Exception as e:  # reported per file
        return str(src), f"{type(e).__name__}: {e}"


def jobs(input_dir, output_dir):
    files = sorted(p for p in pathlib.Path(input_dir).iterdir()
                   if p.is_file() and p.suffix.lower() in EXTENSIONS)
    return [(str(p), str(pathlib.Path(output_dir) / p.name)) for p in files]


def run_serial(pairs, chain, seed):
    return [process_file(src, dst, chain, seed) for src, dst in pairs]


def run_dask(pairs, chain, seed, scheduler, workers):
    from dask.distributed import Client, LocalCluster, as_completed

    cluster = None
    if scheduler:
        client = Client(scheduler)
    else:
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        futures = [client.submit(process_file, src, dst, chain, seed, pure=False) for src, dst in pairs]
        results = []
        for future in as_completed(futures):
            try:
                results.append(future.result())
            except Exception as e:  # the task itself was lost (a worker died)
                src = pairs[futures.index(future)][0]
                results.append((src, f"{type(e).__name__}: {e}"))
        return sorted(results)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("input_dir")
    ap.add_argument("output_dir")
    ap.add_argument("--op", action="append", help="NAME:ARG,ARG,... (repeatable, in order)")
    ap.add_argument("--scheduler", help="address of a running Dask scheduler, e.g. tcp://host:8786")
    ap.add_argument("--workers", type=int, default=os.cpu_count() or 2,
                    help="worker processes of the local cluster")
    ap.add_argument("--seed", type=int, default=0, help="seed of the noise operations")
    ap.add_argument("--serial", action="store_true", help="no Dask: run every file here")
    args = ap.parse_args(argv)

    try:
        chain = [parse_step(s) for s in (args.op or DEFAULT_CHAIN)]
    except ValueError as e:
        ap.error(str(e))
    os.makedirs(args.output_dir, exist_ok=True)
    pairs = jobs(args.input_dir, args.output_dir)
    if args.serial:
        results = run_serial(pairs, chain, args.seed)
    else:
        results = run_dask(pairs, chain, args.seed, args.scheduler, args.workers)
    failed = [(src, err) for src, err in results if err]
    for src, err in failed:
        print(f"FAILED {src}: {err}", file=sys.stderr)
    print(f"{len(results) - len(failed)} of {len(results)} files processed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
