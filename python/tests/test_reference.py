"""One call per family gives the bytes of the same call made from C++
(the kivrel_pyref program, whose arguments are repeated here)."""
import struct
import subprocess

import numpy as np
import pytest

import kivrel


def write_image(path, a):
    h, w, c = a.shape
    path.write_bytes(struct.pack("<3i", w, h, c) + np.ascontiguousarray(a).tobytes())


def read_image(path):
    data = path.read_bytes()
    w, h, c = struct.unpack("<3i", data[:12])
    return np.frombuffer(data[12:], np.uint8).reshape(h, w, c)


def reference(pyref, tmp_path, case, *images):
    """Runs the C++ case on copies of the images: (written image, status)."""
    inputs = []
    for i, a in enumerate(images):
        p = tmp_path / f"{case}-in{i}.raw"
        write_image(p, a)
        inputs.append(str(p))
    out = tmp_path / f"{case}-out.raw"
    run = subprocess.run([str(pyref), case, str(out), *inputs], capture_output=True, text=True,
                         check=True)
    return read_image(out), int(run.stdout)


def padded(a, extra=5):
    """The same pixels in an array with padding after every row."""
    h, w, c = a.shape
    base = np.full((h, w + extra, c), 77, np.uint8)
    base[:, :w] = a
    return base[:, :w]


def table(k):
    return np.array([(i * (3 + 2 * k) + 17 * k) & 255 for i in range(256)], np.uint8)


def call_whole(imgs):
    return kivrel.ApplyBrightness(imgs[0], 37), imgs[0]


def call_compose(imgs):
    return kivrel.KivAlphaMaskBlt24_WithZoom(*imgs, 2, 1, 9, 6, 1, 0, 0, 1, 15, 1, 0, 200, 1), imgs[0]


def call_blits(imgs):
    return kivrel.BitBltMultValueForChannel(imgs[0], imgs[1], 1, 1, 8, 5, 0, 2, 1), imgs[0]


def call_color(imgs):
    s = kivrel.ApplayRgb3Lut(imgs[0], table(0), table(1), table(2))
    return s + 10 * kivrel.ApplayHSL(imgs[0], 30, 20, -10), imgs[0]


def call_select(imgs):
    return kivrel.MagicWandSelectBrightnessLMask(*imgs, 3, 2, 120, 60, 100, 120, 140, 50, 50, 50,
                                                 30, 20, 1, 0), imgs[0]


def call_masks(imgs):
    return kivrel.SelectionDetect(imgs[0], imgs[1], 0xFF0AC81E, 0xFFF00563, 1, 1, 0, 1, 0), imgs[1]


def call_filter(imgs):
    kernel = np.array([1, -2, 0.5, 3, 1, 0, -1, 2, 4, 0.25, 1, 1, -3, 2, 1], np.float32)
    return kivrel.AppalyFilter(imgs[0], imgs[1], 5, 3, kernel, 3.5, 12.0), imgs[1]


def call_noise(imgs):
    kivrel.seed_random(1234)
    return kivrel.GenerateUniformNoise(imgs[0], 90), imgs[0]


def call_warp(imgs):
    src, des = imgs
    h, w = des.shape[:2]
    xs = np.empty(w * h, np.float32)
    ys = np.empty(w * h, np.float32)
    kivrel.Matrix_FillDefualtTransform(xs, ys, w, h)
    kivrel.Matrix_AddSwirlTransform(xs, ys, w, h, src.shape[1], src.shape[0], 40.0, 1.5, -2.0,
                                    100.0, 0, 1)
    return kivrel.Matrix_RenderToOutputBMP(src, des, xs, ys, w, h, 1), des


def selection(rng, h, w):
    sel = np.zeros((h, w, 3), np.uint8)
    sel[2:h - 3, 3:w - 2, 0] = 255
    sel[rng.random((h, w)) < 0.1, 0] = 255
    return sel


# case name, call, input shapes (channels per image)
CASES = [
    ("whole", call_whole, [3]),
    ("whole", call_whole, [4]),
    ("compose", call_compose, [3, 3, 3, 3]),
    ("blits", call_blits, [3, 3]),
    ("color", call_color, [3]),
    ("color", call_color, [4]),
    ("select", call_select, [3, 3, 3]),
    ("masks", call_masks, [3, 3]),
    ("filter", call_filter, [3, 3]),
    ("noise", call_noise, [3]),
    ("noise", call_noise, [4]),
    ("warp", call_warp, [3, 3]),
]


@pytest.mark.parametrize("case,call,channels", CASES,
                         ids=[f"{c[0]}-{c[2][0] * 8}bit" for c in CASES])
def test_same_bytes_as_the_library(pyref, tmp_path, case, call, channels):
    rng = np.random.default_rng(len(case) * 31 + channels[0])
    h, w = 13, 17
    images = [rng.integers(0, 256, (h, w, c), dtype=np.uint8) for c in channels]
    if case == "masks":
        images[0] = selection(rng, h, w)
    if case == "select":
        images[2][..., 0] = 200  # limiting mask: colour mode
    expected, expected_status = reference(pyref, tmp_path, case, *images)
    # Padded rows on the Python side: the result must not depend on the stride.
    views = [padded(a) for a in images]
    status, out = call(views)
    assert status == expected_status
    np.testing.assert_array_equal(out, expected)
    assert not np.array_equal(out, images[[id(v) for v in views].index(id(out))])
