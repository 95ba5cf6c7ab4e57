"""The Dask batch example: a local cluster of two worker processes gives the
files a single process gives, and a bad file is reported without output;
grey stays grey, the profile and EXIF are kept, outputs get the usual mode."""
import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

Image = pytest.importorskip("PIL.Image")
pytest.importorskip("distributed")

from conftest import PYTHON_DIR, ROOT  # noqa: E402

BATCH = ROOT / "examples" / "python" / "batch.py"
CHAIN = ["--op", "ApplayHSL:10,30,0", "--op", "FastSharpImage:0,0,W,H,3,20",
         "--op", "GenerateBinaryNoise:0,40"]


def run(*args):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(
        [str(PYTHON_DIR), os.environ.get("PYTHONPATH", "")]).rstrip(os.pathsep))
    return subprocess.run([sys.executable, str(BATCH), *args], capture_output=True, text=True,
                          env=env, timeout=120)


def pixels(path):
    with Image.open(path) as im:
        return im.mode, np.asarray(im)


def test_cluster_matches_one_process(tmp_path):
    src = tmp_path / "in"
    src.mkdir()
    rng = np.random.default_rng(3)
    for i, (mode, shape) in enumerate([("RGB", (20, 31, 3)), ("RGB", (9, 14, 3)),
                                       ("RGBA", (16, 17, 4)), ("L", (12, 10)),
                                       ("RGB", (33, 8, 3))]):
        Image.fromarray(rng.integers(0, 256, shape, dtype=np.uint8), mode).save(src / f"{i}.png")
    (src / "broken.png").write_bytes(b"not a picture")

    single = run(str(src), str(tmp_path / "single"), "--serial", *CHAIN)
    cluster = run(str(src), str(tmp_path / "cluster"), "--workers", "2", *CHAIN)
    for r in (single, cluster):
        assert r.returncode == 1, r.stderr
        assert "FAILED" in r.stderr and "broken.png" in r.stderr
        assert "5 of 6 files processed" in r.stdout

    names = sorted(p.name for p in (tmp_path / "single").iterdir())
    assert names == [f"{i}.png" for i in range(5)]  # no output, no partial file for the bad one
    assert sorted(p.name for p in (tmp_path / "cluster").iterdir()) == names
    for name in names:
        mode, a = pixels(tmp_path / "single" / name)
        mode2, b = pixels(tmp_path / "cluster" / name)
        assert mode == mode2
        np.testing.assert_array_equal(a, b)
        assert not np.array_equal(a, pixels(src / name)[1])
    assert pixels(tmp_path / "single" / "2.png")[0] == "RGBA"


def test_metadata_grey_and_file_mode_are_kept(tmp_path):
    import kivrel

    src = tmp_path / "in"
    src.mkdir()
    info = kivrel.ImageInfo()
    info.icc = bytes(range(256)) * 2
    info.exif = (b"II*\0\x08\0\0\0\x01\0" + b"\x12\x01\x03\0\x01\0\0\0\x01\0\0\0" + bytes(4))
    rng = np.random.default_rng(4)
    kivrel.save(src / "c.jpg", rng.integers(0, 256, (16, 24, 3), dtype=np.uint8), info)
    kivrel.save(src / "g.tif", rng.integers(0, 256, (10, 12), dtype=np.uint8))
    old = os.umask(0o022)
    try:
        r = run(str(src), str(tmp_path / "out"), "--serial", "--op", "FastSharpImage:0,0,W,H,3,20")
    finally:
        os.umask(old)
    assert r.returncode == 0, r.stderr
    a, got = kivrel.load(tmp_path / "out" / "c.jpg")
    assert got.icc == info.icc and got.exif == info.exif
    g, grey = kivrel.load(tmp_path / "out" / "g.tif")
    assert grey.grey and g.ndim == 2
    for name in ("c.jpg", "g.tif"):
        assert (tmp_path / "out" / name).stat().st_mode & 0o777 == 0o644


def test_unknown_operation_is_refused_before_any_work(tmp_path):
    r = run(str(tmp_path), str(tmp_path / "out"), "--serial", "--op", "NoSuchOp:1")
    assert r.returncode == 2 and "NoSuchOp" in r.stderr
