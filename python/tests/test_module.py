"""The module's handling of arrays, buffers, callbacks, locks and threads."""
import pathlib
import sys
import threading

import numpy as np
import pytest

import kivrel

ROOT = pathlib.Path(__file__).resolve().parents[2]


def image(h=6, w=7, c=3, seed=1):
    return np.random.default_rng(seed).integers(0, 256, (h, w, c), dtype=np.uint8)


# --- coverage of the headers --------------------------------------------------

def load_generator(path, name):
    import importlib.util
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def test_generated_files_match_the_table():
    """Bindings and stubs list every operation of the operation table with its
    parameters, defaults, ranges and header comment (run python/generate.py
    after changing the table or a header comment)."""
    generate = load_generator(ROOT / "python" / "generate.py", "kivrel_py_generate")
    inc, pyi = generate.generate()
    assert generate.PYI.read_text() == pyi
    assert generate.INC.read_text() == inc
    import ast
    ast.parse(pyi)  # the stubs are valid Python


def test_tool_help_is_the_header_comments():
    """The kivrel tool's help and gallery texts are the header comments, word
    for word, with the table's parameters (run tools/kivrel/generate.py after
    changing the table or a header comment)."""
    generate = load_generator(ROOT / "tools" / "kivrel" / "generate.py", "kivrel_tool_generate")
    assert generate.OUT.read_text() == generate.generate()


def test_every_stubbed_function_is_bound():
    stubs = (ROOT / "python" / "kivrel" / "__init__.pyi").read_text()
    names = {line[4:line.index("(")] for line in stubs.splitlines() if line.startswith("def ")}
    assert len(names) > 130
    assert sorted(n for n in names if not callable(getattr(kivrel, n, None))) == []


# --- images in place -------------------------------------------------------------

@pytest.mark.parametrize("channels", [3, 4])
def test_changes_are_made_in_the_callers_array(channels):
    a = image(c=channels)
    before = a.copy()
    assert kivrel.NegativeBitmap(a) == 0
    np.testing.assert_array_equal(a[..., :3], 255 - before[..., :3])
    np.testing.assert_array_equal(a[..., 3:], before[..., 3:])  # alpha kept


@pytest.mark.parametrize("channels", [3, 4])
@pytest.mark.parametrize("view", ["padded", "rows 1::2", "window"])
def test_views_with_any_row_stride(channels, view):
    base = image(h=11, w=13, c=channels, seed=7)
    keep = base.copy()
    a = {"padded": base[:, :9], "rows 1::2": base[1::2], "window": base[2:9, 3:10]}[view]
    expected = np.ascontiguousarray(a)
    kivrel.FastRegularBlurImage(expected, 0, 0, expected.shape[1], expected.shape[0], 3)
    kivrel.FastRegularBlurImage(a, 0, 0, a.shape[1], a.shape[0], 3)
    np.testing.assert_array_equal(a, expected)
    # Bytes of the base array outside the view are untouched.
    outside = np.ones(base.shape, bool)
    outside[{"padded": (slice(None), slice(0, 9)), "rows 1::2": (slice(1, None, 2),),
             "window": (slice(2, 9), slice(3, 10))}[view]] = False
    np.testing.assert_array_equal(base[outside], keep[outside])


@pytest.mark.parametrize("make,why", [
    (lambda: image()[:, ::2], "contiguous"),
    (lambda: image(c=4)[..., :3], "contiguous"),
    (lambda: np.asfortranarray(image()), "contiguous"),
    (lambda: image()[::-1], "top to bottom"),
    (lambda: image().astype(np.uint16), "uint8"),
    (lambda: image()[..., 0], "H x W x 3"),
    (lambda: np.zeros((4, 4, 2), np.uint8), "H x W x 3"),
])
def test_unsuitable_arrays_are_refused(make, why):
    a = make()
    before = a.copy()
    with pytest.raises(ValueError, match=why):
        kivrel.NegativeBitmap(a)
    np.testing.assert_array_equal(a, before)


@pytest.mark.parametrize("shape", [(0, 5, 3), (5, 0, 3), (0, 0, 4), (1, 1, 3)])
def test_arrays_without_pixels_or_with_one(shape):
    a = np.full(shape, 9, np.uint8)
    assert kivrel.NegativeBitmap(a) == 0
    assert kivrel.AppalyMedianFilter(np.zeros(shape, np.uint8), a, 3, 3) == 9
    np.testing.assert_array_equal(a, np.full(shape, 246 if a.size else 9, np.uint8))


def test_read_only_arrays_and_non_arrays_are_refused():
    a = image()
    a.flags.writeable = False
    with pytest.raises(ValueError, match="read-only"):
        kivrel.GrayScale(a)
    with pytest.raises(TypeError, match="numpy"):
        kivrel.GrayScale([[[1, 2, 3]]])


def test_test_pattern_needs_unpadded_rows():
    # It writes the whole Stride x Height block, padding included.
    base = image(w=9)
    before = base.copy()
    with pytest.raises(ValueError, match="unpadded"):
        kivrel.TestGDIPlus1(base[:, :8])
    np.testing.assert_array_equal(base, before)
    a = np.zeros((2, 3, 3), np.uint8)
    kivrel.TestGDIPlus1(a)
    assert list(a.reshape(-1)[2::3]) == [255] * 6


def test_values_outside_the_parameter_type_are_refused():
    a = image()
    with pytest.raises(TypeError):
        kivrel.BitBltHighValue(a, image(seed=2), 40000, 0, 3, 3, 0, 0)  # int16 position
    with pytest.raises(TypeError):
        kivrel.SoftAdd(256, 0)


# --- buffers checked against what the operation reads ---------------------------

def refused(call, needed, *arrays):
    before = [a.copy() for a in arrays]
    with pytest.raises(ValueError, match=f"at least {needed} "):
        call()
    for a, b in zip(arrays, before):
        np.testing.assert_array_equal(a, b)


def test_tables_need_256_entries():
    a = image()
    full = np.arange(256, dtype=np.uint8)[::-1].copy()
    refused(lambda: kivrel.ApplayRgb3Lut(a, full, full[:255], full), 256, a)
    refused(lambda: kivrel.ApplayRgb3Lut_WithOldCallback(a, full, full, full[:10], None), 256, a)
    refused(lambda: kivrel.ApplayCurvesLut(a, image(seed=3), full[:255], 0, 0), 256, a)
    kivrel.ApplayRgb3Lut(a, full, list(range(256)), None)  # None: a null table changes nothing
    np.testing.assert_array_equal(a, image())


def test_lut_tables_reach_their_channels():
    a = image()
    before = a.copy()
    ident = np.arange(256, dtype=np.uint8)
    kivrel.ApplayRgb3Lut(a, 255 - ident, ident, ident)
    np.testing.assert_array_equal(a[..., 2], 255 - before[..., 2])  # pRlut: red, byte 2
    np.testing.assert_array_equal(a[..., :2], before[..., :2])


def test_kernels_need_fw_x_fh_weights():
    src, des = image(), image(seed=2)
    refused(lambda: kivrel.AppalyFilter(src, des, 5, 3, np.ones(14, np.float32), 1, 0), 15, des)
    refused(lambda: kivrel.AppalyMedianFilterWithWieght(src, des, 3, 3, [1] * 8, 1, 0), 9, des)
    # No cells: nothing is read, any kernel (or None) serves (a window width
    # outside the documented 1..99 goes through only as a raw value).
    with pytest.raises(ValueError, match="fw must be 1..99, got 0"):
        kivrel.AppalyFilter(src, des, 0, 3, None, 1, 0)
    with kivrel.raw_values():
        assert kivrel.AppalyFilter(src, des, 0, 3, None, 1, 0) == 1


def test_maps_need_MatW_x_MatH_writable_float32_elements():
    xs, ys = np.zeros(12, np.float32), np.zeros(12, np.float32)
    refused(lambda: kivrel.Matrix_FillDefualtTransform(xs, ys[:11], 4, 3), 12, xs, ys)
    refused(lambda: kivrel.Matrix_RenderToOutputBMP(image(), image(3, 5), xs, ys, 5, 3, 0), 15,
            xs, ys)
    with pytest.raises(ValueError, match="float32"):
        kivrel.Matrix_FillDefualtTransform(xs.astype(np.float64), ys, 4, 3)
    with pytest.raises(ValueError, match="C-contiguous"):
        kivrel.Matrix_FillDefualtTransform(np.zeros(24, np.float32)[::2], ys, 4, 3)
    assert kivrel.Matrix_FillDefualtTransform(xs, ys, 4, 3) == 0
    assert list(xs[:5]) == [0, 1, 2, 3, 0] and list(ys[:5]) == [0, 0, 0, 0, 1]
    # Sizes of 0 or less read nothing.
    assert kivrel.Matrix_FillDefualtTransform(xs[:0], ys[:0], -4, 3) == 0


def test_thumbnail_planes_need_3_x_wi_x_he_bytes():
    a = image(2, 2)
    refused(lambda: kivrel.WriteArrayToThumbnail(a, np.zeros(11, np.uint8), 2, 2), 12, a)
    planes = np.arange(12, dtype=np.uint8)
    kivrel.WriteArrayToThumbnail(a, planes, 2, 2)
    # Bottom row first; blue, green, red planes.
    assert a[1, 0].tolist() == [0, 4, 8] and a[0, 1].tolist() == [3, 7, 11]


# --- results as named tuples -----------------------------------------------------

def test_out_parameters_come_back_as_named_tuples():
    hsl = kivrel.GetHSL255(200, 100, 50)
    assert hsl.status == 1 and isinstance(hsl, kivrel.HSL)
    rgb = kivrel.GetRGBfromHSL255(hsl.H, hsl.S, hsl.L)
    assert rgb.status == 1 and isinstance(rgb, kivrel.RGB)
    assert abs(rgb.r1 - 200) <= 1 and abs(rgb.g1 - 100) <= 1 and abs(rgb.b1 - 50) <= 1
    grey = kivrel.GetHSL(90, 90, 90)
    assert grey.S == 0 and grey.H == pytest.approx(-1.4117647)
    sel = np.zeros((8, 9, 3), np.uint8)
    sel[2:5, 3:7, 0] = 255
    assert kivrel.SelectionRectBoundDetect(sel) == kivrel.Rect(X=3, Y=2, Width=4, Height=3)


def test_magic_detect_returns_the_point():
    a = np.full((21, 21, 3), 40, np.uint8)
    a[12:, 13:] = 230  # a strong corner near (13, 12)
    found = kivrel.MagicDetect(a, 10, 10, 5, 10)
    assert found.status == 1
    assert (found.x_1, found.y_1) != (10, 10)
    assert abs(found.x_1 - 13) <= 2 and abs(found.y_1 - 12) <= 2
    assert kivrel.MagicDetect(a, 10, 10, 5, 10**6)[1:] == (10, 10)  # threshold not beaten


def test_colours_are_argb_values():
    assert kivrel.GetAutoWhiteBalancePointRef(np.zeros((2, 2, 3), np.uint8), 0) & 0xFFFFFFFF \
        == 0xFF000000
    with pytest.raises(ValueError, match="ARGB"):
        kivrel.SelectionDetect(image(), image(seed=2), 1 << 33, 0, 0, 0, 0, 0, 0)


# --- progress callbacks ----------------------------------------------------------

@pytest.mark.parametrize("call", [
    lambda a, f: kivrel.ApplayHSL(a, 10, 0, 0, f),
    lambda a, f: kivrel.ApplayHSLabs(a, 10, 0, 0, f),
    lambda a, f: kivrel.ApplayRgb3Lut(a, *[np.arange(256, dtype=np.uint8)] * 3, f),
    lambda a, f: kivrel.ApplayRgb3Lut_WithOldCallback(a, *[np.arange(256, dtype=np.uint8)] * 3, f),
])
def test_progress_reaches_a_python_callable(call):
    reports = []
    call(image(h=3), reports.append)
    assert reports == [0, 25, 50]
    call(image(h=3), None)  # None: no reports


def test_exception_from_progress_propagates_and_images_are_free_again():
    a = image(h=5)
    lut = np.arange(256, dtype=np.uint8)

    def stop(pre):
        if pre > 0:
            raise KeyError("stop here")

    for call in (lambda: kivrel.ApplayHSL(a, 10, 10, 10, stop),
                 lambda: kivrel.ApplayRgb3Lut_WithOldCallback(a, lut, lut, lut, stop)):
        with pytest.raises(KeyError, match="stop here"):
            call()
        assert kivrel.NegativeBitmap(a) == 0  # not left locked


# --- locks -----------------------------------------------------------------------

def test_one_array_in_two_roles_is_refused():
    a = image()
    before = a.copy()
    with pytest.raises(kivrel.LockError, match="share memory"):
        kivrel.AddBitmaps(a, a)
    with pytest.raises(kivrel.LockError):
        kivrel.AppalyMedianFilter(a[1:], a[:-1], 3, 3)  # overlapping views
    xs = np.zeros(4, np.float32)
    with pytest.raises(kivrel.LockError):
        kivrel.Matrix_FillDefualtTransform(xs, xs, 2, 2)
    np.testing.assert_array_equal(a, before)
    assert issubclass(kivrel.LockError, RuntimeError)


def test_blits_share_one_array_where_the_library_allows_it():
    des, spr, msk = image(seed=1), image(seed=2), np.full((6, 7, 3), 255, np.uint8)
    expected = des.copy()
    kivrel.KivAlphaMaskBlt24(expected, des.copy(), spr, msk, 0, 0, 4, 3, 0, 0, 0, 0, 0, 1, 0)
    kivrel.KivAlphaMaskBlt24(des, des, spr, msk, 0, 0, 4, 3, 0, 0, 0, 0, 0, 1, 0)
    np.testing.assert_array_equal(des, expected)
    kivrel.KivAlphaMaskBlt24_WithZoom(des, des, des, msk, 0, 0, 4, 3, 0, 0, 0, 0, 0, 1, 0)
    with pytest.raises(kivrel.LockError):  # the sprite may be the background, not the mask
        kivrel.KivAlphaMaskBlt24_WithZoom(des, spr, spr, spr, 0, 0, 4, 3, 0, 0, 0, 0, 0, 1, 0)


# --- threads ---------------------------------------------------------------------

def test_two_threads_work_at_once():
    """Thread A sits inside a call (in its progress callback) while thread B
    processes another image and is refused A's image."""
    a, b = image(h=4, seed=1), image(h=4, seed=2)
    inside, release = threading.Event(), threading.Event()
    seen = {}

    def hold(pre):
        if pre == 0:
            inside.set()
            assert release.wait(30)

    ta = threading.Thread(target=lambda: kivrel.ApplayHSL(a, 20, 0, 0, hold))
    ta.start()
    try:
        assert inside.wait(30)

        def other():
            seen["other"] = kivrel.NegativeBitmap(b)
            try:
                kivrel.NegativeBitmap(a)
            except kivrel.LockError as e:
                seen["refused"] = str(e)

        tb = threading.Thread(target=other)
        tb.start()
        tb.join(30)
        assert seen["other"] == 0 and "in use by another call" in seen["refused"]
    finally:
        release.set()
        ta.join(30)
    np.testing.assert_array_equal(b, 255 - image(h=4, seed=2))


def test_threads_give_the_bytes_of_one_thread():
    images = [image(h=40, w=50, seed=s) for s in range(8)]
    expected = [a.copy() for a in images]
    for a in expected:
        kivrel.FastEdgeDetectImage(a, 0, 0, 50, 40, 5, 0)
        kivrel.ApplayHSL(a, 15, -10, 5)

    def work(i):
        kivrel.FastEdgeDetectImage(images[i], 0, 0, 50, 40, 5, 0)
        kivrel.ApplayHSL(images[i], 15, -10, 5)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(images))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, e in zip(images, expected):
        np.testing.assert_array_equal(a, e)


def test_seed_random_is_per_thread():
    def noise():
        kivrel.seed_random(99)
        a = np.full((5, 6, 3), 200, np.uint8)
        kivrel.GenerateBinaryNoise(a, 128)
        return a

    first = noise()
    result = {}
    t = threading.Thread(target=lambda: result.setdefault("a", noise()))
    t.start()
    t.join()
    np.testing.assert_array_equal(result["a"], first)
    assert (first == 0).any() and (first == 200).any()


def test_thread_count_does_not_change_bytes():
    old = kivrel.get_thread_count()
    try:
        results = []
        for n in (1, 3):
            kivrel.set_thread_count(n)
            assert kivrel.get_thread_count() == n
            a = image(h=300, w=200, seed=5)
            kivrel.AppalyMedianFilter(image(h=300, w=200, seed=6), a, 5, 5)
            results.append(a)
        np.testing.assert_array_equal(results[0], results[1])
    finally:
        kivrel.set_thread_count(old)
    assert isinstance(kivrel.simd_target(), str)


# --- RGB helpers -----------------------------------------------------------------

def test_rgb_helpers_swap_red_and_blue_in_one_copy():
    rgb = image(c=3)
    bgr = kivrel.from_rgb(rgb)
    assert bgr.flags.c_contiguous and not np.shares_memory(bgr, rgb)
    np.testing.assert_array_equal(bgr[..., ::-1], rgb)
    np.testing.assert_array_equal(kivrel.to_rgb(bgr), rgb)
    rgba = image(c=4)
    np.testing.assert_array_equal(kivrel.from_rgb(rgba)[..., [2, 1, 0, 3]], rgba)
    for bad in (np.zeros((3, 3, 2), np.uint8), np.zeros((3, 3, 3), np.int16), np.zeros(3, np.uint8)):
        with pytest.raises(ValueError):
            kivrel.from_rgb(bad)
    # A 2-D array is a grey picture.
    assert (kivrel.from_rgb(np.full((2, 3), 7, np.uint8)) == 7).all()


def test_pillow_round_trip(tmp_path):
    Image = pytest.importorskip("PIL.Image")
    path = tmp_path / "p.png"
    Image.fromarray(image(c=3)).save(path)
    a = kivrel.from_rgb(Image.open(path).convert("RGB"))
    kivrel.NegativeBitmap(a)
    np.testing.assert_array_equal(kivrel.to_rgb(a), 255 - image(c=3))


# --- the table's defaults, ranges and types ----------------------------------------

def test_keyword_defaults_are_the_ones_the_tool_shows():
    # Sizes default to the image's: the whole picture here.
    a, b = image(h=9, w=11), image(h=9, w=11)
    kivrel.FastRegularBlurImage(a, filter_size=3)
    kivrel.FastRegularBlurImage(b, 0, 0, 11, 9, 3)
    np.testing.assert_array_equal(a, b)
    # A wand call needs only the images, x, y and what differs.
    src = image(h=8, w=10, seed=4)
    des1, des2 = np.zeros_like(src), np.zeros_like(src)
    kivrel.MagicWandSelectBrightness(des1, src, x=2, y=3, tol=60)
    kivrel.MagicWandSelectBrightness(des2, src, 2, 3, 120, 60, 70, 130, 220, -1, -1, -1, 153, -1,
                                     0, 0)
    np.testing.assert_array_equal(des1, des2)
    # An image that may be another one defaults to it (same:bmpDes).
    des, spr, msk = image(seed=1), image(seed=2), np.full((6, 7, 3), 255, np.uint8)
    expected = des.copy()
    kivrel.KivAlphaMaskBlt24(expected, expected, spr, msk, 0, 0, 4, 3, 0, 0, 0, 0, 0, 1, 0)
    kivrel.KivAlphaMaskBlt24(des, bmpSpr=spr, bmpMsk=msk, wid=4, hgt=3, viewmsk=0, x=0, y=0)
    np.testing.assert_array_equal(des, expected)
    # Maps take their size from a 2-D map.
    xs, ys = np.zeros((3, 4), np.float32), np.zeros((3, 4), np.float32)
    assert kivrel.Matrix_FillDefualtTransform(xs, ys) == 0
    assert xs[2].tolist() == [0, 1, 2, 3] and ys[:, 0].tolist() == [0, 1, 2]
    # Overloads: the form with the fewest parameters that fits.
    c = image()
    kivrel.NegativeBitmap(c, RGBChannel=0)
    np.testing.assert_array_equal(c[..., 0], 255 - image()[..., 0])
    np.testing.assert_array_equal(c[..., 1:], image()[..., 1:])


@pytest.mark.parametrize("call, message", [
    (lambda a: kivrel.NegativeBitmap(a, 4), "RGBChannel must be 0..3, got 4"),
    (lambda a: kivrel.FastRegularBlurImage(a, filter_size=4), "filter_size must be odd, 1..255, got 4"),
    (lambda a: kivrel.AppalyFilter(a, a.copy(), 3, 3, np.ones(9, np.float32), 0, 0),
     "k must be not 0, got 0"),
    (lambda a: kivrel.MagicWandSelectBrightness(np.zeros_like(a), a, 1, 1, startvalhue=255),
     "startvalhue must be 0..254, got 255"),
])
def test_values_outside_the_documented_range_raise_value_error(call, message):
    a = image()
    before = a.copy()
    with pytest.raises(ValueError, match=message):
        call(a)
    np.testing.assert_array_equal(a, before)


def test_wrong_types_raise_one_line_type_errors():
    a = image()
    big = np.zeros((400, 400), np.uint8)
    for call, message in [
        (lambda: kivrel.ApplyBrightness(a, big), "Level must be an integer \\(int32\\), not ndarray"),
        (lambda: kivrel.ApplyBrightness(a, 1.5), "not float"),
        (lambda: kivrel.ApplyBrightness(a, "10"), "not str"),
        (lambda: kivrel.GetRGBfromHSL("x", 60, 49), "H must be a number, not str"),
        (lambda: kivrel.ApplyBrightness(a, Levl=3), "unexpected keyword argument 'Levl'"),
        (lambda: kivrel.ApplyBrightness(a, level=3), "did you mean Level"),
        (lambda: kivrel.ApplyBrightness(), "missing required argument 'bmp'"),
    ]:
        with pytest.raises(TypeError, match=message) as e:
            call()
        assert "\n" not in str(e.value) and len(str(e.value)) < 200, str(e.value)
    np.testing.assert_array_equal(a, image())


def test_tables_of_the_wrong_dtype_are_refused():
    a = image()
    doubled = np.arange(256) * 2  # int64, values up to 510: 200 would become 144
    with pytest.raises(TypeError, match="pRlut must have dtype uint8, got int64"):
        kivrel.ApplayRgb3Lut(a, doubled, None, None)
    with pytest.raises(TypeError, match="uint8"):
        kivrel.ApplayRgb3Lut(a, list(range(0, 512, 2)), None, None)
    with pytest.raises(TypeError, match="float32"):
        kivrel.AppalyFilter(a, a.copy(), 3, 3, np.ones(9), 1, 0)
    np.testing.assert_array_equal(a, image())


def test_docstrings_keep_the_header_comment_and_the_defaults():
    doc = kivrel.ApplayRgb3Lut.__doc__
    assert "A null table changes nothing." in doc
    assert "ApplayRgb3Lut(bmp, pRlut, pGlut, pBlut) -> int" in doc
    assert "ApplayRgb3Lut(bmp, pRlut, pGlut, pBlut, FProg=None) -> int" in doc  # both forms
    assert "x=$W/2" in kivrel.MagicWandSelectBrightness.__doc__
    assert "valid: odd, 1..255" in kivrel.FastRegularBlurImage.__doc__


def test_blend_modes_and_version():
    assert kivrel.BlendMode.Multiply == 5 and kivrel.BlendMode.SaturationTransfer == 1666
    assert issubclass(kivrel.BlendMode, int)
    assert len(kivrel.BlendMode) > 30
    parts = kivrel.__version__.split(".")
    assert len(parts) == 3 and all(p.isdigit() for p in parts)


def test_seed_references_from_the_clicked_pixel():
    src = image(h=9, w=11, seed=8)
    b, g, r = (int(v) for v in src[4, 6, :3])
    brightness = int((b * 0.011 + g * 0.813) + r * 0.176)  # the wand's documented measure
    auto, given = np.zeros_like(src), np.zeros_like(src)
    kivrel.MagicWandSelectBrightness(auto, src, x=6, y=4, startval=None, tol=30,
                                     startvalr=None, startvalg=None, startvalb=None, rtol=5,
                                     gtol=5, btol=5)
    kivrel.MagicWandSelectBrightness(given, src, x=6, y=4, startval=brightness, tol=30,
                                     startvalr=r, startvalg=g, startvalb=b, rtol=5, gtol=5, btol=5)
    np.testing.assert_array_equal(auto, given)
    # With no tolerance the seed's own colour passes: the reference is exact.
    two = np.zeros((1, 2, 3), np.uint8)
    two[0, :] = (40, 200, 90)
    sel = np.zeros_like(two)
    kivrel.MagicWandSelectBrightness(sel, two, x=0, y=0, startval=None, tol=0)
    assert sel[0, 1, 0] == 255
    sel[:] = 0
    kivrel.MagicWandSelectBrightness(sel, two, x=0, y=0, tol=-1, startvalhue=None, huetol=0)
    assert sel[0, 1, 0] == 255
    with pytest.raises(ValueError, match=r"startval=None: the seed \(20, 4\) is outside the 11 x 9"):
        kivrel.MagicWandSelectBrightness(auto, src, x=20, y=4, startval=None)
    with pytest.raises(TypeError, match="tol must be an integer"):
        kivrel.MagicWandSelectBrightness(auto, src, x=2, y=4, tol=None)
    assert "None: the brightness of the pixel at x, y" in kivrel.MagicWandSelectBrightness.__doc__


@pytest.mark.parametrize("name, window, area", [
    ("FastRegularBlurImage", 5, None),
    ("FastSharpImage", 3, (2, 0, 6, 9)),
    ("AppalyMedianFilter", 5, None),
])
def test_edges_extend_filters_every_pixel(name, window, area):
    src = image(h=9, w=12, seed=11)
    fn = getattr(kivrel, name)
    # By hand: pad by the window with edge pixels, filter over the area grown
    # by the pad, copy the area back.
    p = np.pad(src, ((window, window), (window, window), (0, 0)), mode="edge")
    expected = src.copy()
    if name == "AppalyMedianFilter":
        got, d = src.copy(), src.copy()
        fn(got.copy(), d, 3, 5, edges="extend")
        pd = p.copy()
        fn(p, pd, 3, 5)
        expected[:] = pd[window:window + 9, window:window + 12]
        got = d
    else:
        x, y, w, h = area or (0, 0, 12, 9)
        got = src.copy()
        extra = [9] if name == "FastSharpImage" else []
        if area:
            fn(got, x, y, w, h, window, *extra, edges="extend")
        else:
            fn(got, filter_size=window, edges="extend")
        fn(p, x, y, w + 2 * window, h + 2 * window, window, *extra)
        expected[y:y + h, x:x + w] = p[window + y:window + y + h, window + x:window + x + w]
    np.testing.assert_array_equal(got, expected)
    if name == "FastRegularBlurImage":  # exact leaves the top row; extend filters it
        exact = src.copy()
        fn(exact, filter_size=window)
        assert (exact[0] == src[0]).all() and not (got[0] == src[0]).all()


def test_edges_only_for_neighbourhood_filters():
    a = image()
    with pytest.raises(TypeError, match="no neighbourhood filter"):
        kivrel.GrayScale(a, edges="extend")
    with pytest.raises(ValueError, match='edges must be "exact" or "extend"'):
        kivrel.BlurImage(a, edges="wrap")
    np.testing.assert_array_equal(a, image())
    assert 'edges="exact"' in kivrel.BlurImage.__doc__
