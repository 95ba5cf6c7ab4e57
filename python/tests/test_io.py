"""kivrel.load, save and encode: arrays in the library's order with what the
file held, for every format; grey pictures; damaged data; how files are written."""
import os
import pathlib
import re

import numpy as np
import pytest

import kivrel

ROOT = pathlib.Path(__file__).resolve().parents[2]


def picture(h=9, w=13, c=3, seed=1):
    shape = (h, w) if c == 1 else (h, w, c)
    return np.random.default_rng(seed).integers(0, 256, shape, dtype=np.uint8)


def profile(space=b"RGB "):
    """A small ICC profile: header, a white point tag, noise (so that the PNG
    chunk is not too small for libpng)."""
    p = bytearray(400)
    p[0:4] = (400).to_bytes(4, "big")
    p[8:12] = bytes([2, 0x10, 0, 0])
    p[12:16], p[16:20], p[20:24], p[36:40] = b"mntr", space, b"XYZ ", b"acsp"
    d50 = bytes([0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D])
    p[68:80] = d50
    p[128:132] = (1).to_bytes(4, "big")
    p[132:144] = b"wtpt" + (144).to_bytes(4, "big") + (20).to_bytes(4, "big")
    p[144:164] = b"XYZ " + bytes(4) + d50
    p[164:] = np.random.default_rng(5).integers(0, 256, 236, dtype=np.uint8).tobytes()
    return bytes(p)


def exif(orientation=1):
    """A little-endian EXIF block: IFD0 with a description and the orientation."""
    return (b"II*\0\x08\0\0\0" + b"\x02\0"
            + b"\x0e\x01\x02\0\x04\0\0\0kiv\0"
            + b"\x12\x01\x03\0\x01\0\0\0" + bytes([orientation, 0, 0, 0]) + bytes(4))


def info_with(grey=False, orientation=1):
    info = kivrel.ImageInfo()
    info.icc = profile(b"GRAY" if grey else b"RGB ")
    info.exif = exif(orientation)
    info.grey = grey
    return info


# (extension, exact pixels, keeps alpha, keeps grey, keeps EXIF, quality)
FORMATS = [("png", True, True, True, True, 92), ("tif", True, True, True, False, 92),
           ("webp", True, True, False, True, 100), ("jpg", False, False, True, True, 95)]


@pytest.mark.parametrize("ext,exact,alpha,grey,keeps_exif,quality", FORMATS)
def test_every_format_keeps_pixels_and_metadata(tmp_path, ext, exact, alpha, grey, keeps_exif,
                                                quality):
    smooth = np.zeros((24, 32, 4), np.uint8)
    smooth[..., 0] = np.arange(32)[None, :] * 4
    smooth[..., 1] = np.arange(24)[:, None] * 5
    smooth[..., 2] = 90
    smooth[..., 3] = 255
    for channels in (1, 3, 4):
        if channels == 1:
            a = picture(24, 32, 1) if exact else smooth[..., 1].copy()
        else:
            a = picture(24, 32, channels) if exact else smooth[..., :channels].copy()
        info = info_with(grey=channels == 1)
        path = tmp_path / f"a{channels}.{ext}"
        assert kivrel.save(path, a, info, quality=quality) == []
        b, got = kivrel.load(path)
        assert got.format == {"jpg": "jpeg", "tif": "tiff"}.get(ext, ext)
        assert got.icc == (info.icc if channels != 1 or grey else b"")
        if keeps_exif:
            assert got.exif == info.exif
        assert got.grey == (channels == 1 and grey)
        assert got.alpha == (channels == 4 and alpha)
        want = a
        if channels == 1 and not grey:
            want = np.repeat(a[:, :, None], 3, axis=2)
        if channels == 4 and not alpha:
            want = a[..., :3]
        assert b.shape == want.shape and b.dtype == np.uint8
        if exact:
            np.testing.assert_array_equal(b, want)
        else:
            assert np.abs(b.astype(int) - want).max() <= 12


def test_grey_pictures(tmp_path):
    g = picture(5, 6, 1)
    kivrel.save(tmp_path / "g.png", g)
    back, info = kivrel.load(tmp_path / "g.png")
    assert back.shape == (5, 6) and info.grey
    np.testing.assert_array_equal(back, g)
    # As colour for the operations, and back to grey when still grey.
    colour = kivrel.from_rgb(back)
    assert colour.shape == (5, 6, 3) and (colour == g[:, :, None]).all()
    kivrel.ApplyBrightness(colour, 10)
    kivrel.save(tmp_path / "g2.png", colour, info)
    again, info2 = kivrel.load(tmp_path / "g2.png")
    assert info2.grey and again.shape == (5, 6)
    np.testing.assert_array_equal(again, colour[..., 0])
    # Coloured, it is written as colour.
    kivrel.ApplayHSLabs(colour, 0, 40, 0)
    kivrel.save(tmp_path / "g3.png", colour, info)
    assert kivrel.load(tmp_path / "g3.png")[0].shape == (5, 6, 3)
    np.testing.assert_array_equal(kivrel.to_rgb(g), g)
    # channels= asks for a layout whatever the file.
    assert kivrel.load(tmp_path / "g.png", channels=3)[0].shape == (5, 6, 3)
    four = kivrel.load(tmp_path / "g.png", channels=4)[0]
    assert four.shape == (5, 6, 4) and (four[..., 3] == 255).all()
    rgb = picture(4, 4, 3)
    kivrel.save(tmp_path / "c.png", rgb)
    assert kivrel.load(tmp_path / "c.png", channels=1)[0].shape == (4, 4)
    with pytest.raises(ValueError):
        kivrel.load(tmp_path / "c.png", channels=2)


def test_turned_jpeg_is_loaded_upright_and_saved_with_orientation_one(tmp_path):
    a = np.zeros((30, 40, 3), np.uint8)
    a[:, :20] = 200
    kivrel.save(tmp_path / "t.jpg", a, info_with(orientation=6))
    up, info = kivrel.load(tmp_path / "t.jpg")
    assert up.shape == (40, 30, 3) and info.rotated and info.orientation == 6
    stored, kept = kivrel.load(tmp_path / "t.jpg", autorotate=False)
    assert stored.shape == (30, 40, 3) and not kept.rotated
    kivrel.save(tmp_path / "u.jpg", up, info)
    again, info2 = kivrel.load(tmp_path / "u.jpg")
    assert again.shape == (40, 30, 3) and info2.orientation == 1 and not info2.rotated
    assert info2.icc == info.icc and b"kiv" in info2.exif


def test_bytes_in_and_out_match_files(tmp_path):
    a = picture(7, 9, 4)
    for fmt in ("png", "tiff", "webp", "jpeg"):
        data = kivrel.encode(a, fmt, quality=100)
        kivrel.save(tmp_path / "x", a, quality=100, format=fmt)
        assert (tmp_path / "x").read_bytes() == data
        for source in (data, bytearray(data), memoryview(data)):
            np.testing.assert_array_equal(kivrel.load(source)[0], kivrel.load(tmp_path / "x")[0])
        assert kivrel.load(str(tmp_path / "x"))[1].format == fmt


def test_damaged_data_is_an_error_unless_lenient(tmp_path):
    data = kivrel.encode(picture(64, 64, 3), "png")
    cut = data[: len(data) * 6 // 10]
    with pytest.raises(kivrel.ImageFileError) as e:
        kivrel.load(cut)
    assert e.value.kind == "damaged" and isinstance(e.value, OSError)
    a, info = kivrel.load(cut, lenient=True)
    assert info.partial and a.shape == (64, 64, 3) and info.notices
    for junk, kind in ((b"", "not_an_image"), (b"hello", "not_an_image")):
        with pytest.raises(kivrel.ImageFileError) as e:
            kivrel.load(junk)
        assert e.value.kind == kind
    with pytest.raises(kivrel.ImageFileError) as e:
        kivrel.load(tmp_path / "missing.png")
    assert e.value.kind == "read" and "missing.png" in str(e.value)


def test_bad_arrays_and_names_are_refused_with_nothing_written(tmp_path):
    for bad in (np.zeros((4, 4, 3), np.float32), np.zeros((4, 4, 2), np.uint8),
                np.zeros((4,), np.uint8), np.zeros((0, 4, 3), np.uint8)):
        with pytest.raises(ValueError):
            kivrel.save(tmp_path / "x.png", bad)
    for name, fmt in (("x.bmp", None), ("x.png", "gif")):
        with pytest.raises(ValueError):
            kivrel.save(tmp_path / name, picture(), format=fmt)
    with pytest.raises(ValueError):
        kivrel.save(tmp_path / "q.jpg", picture(), quality=0)
    with pytest.raises(kivrel.ImageFileError) as e:
        kivrel.save(tmp_path / "no" / "dir.png", picture())
    assert e.value.kind == "write"
    assert list(tmp_path.iterdir()) == []


def test_strided_views_are_saved_as_seen(tmp_path):
    a = picture(20, 30, 4)
    view = a[2:15:2, 3:25, :3]
    kivrel.save(tmp_path / "v.png", view)
    np.testing.assert_array_equal(kivrel.load(tmp_path / "v.png")[0], view)


def test_jpeg_notes_dropped_transparency(tmp_path):
    a = picture(6, 6, 4)
    a[..., 3] = 255
    assert kivrel.save(tmp_path / "o.jpg", a) == []
    a[0, 0, 3] = 0
    notes = kivrel.save(tmp_path / "t.jpg", a)
    assert len(notes) == 1 and "alpha" in notes[0]


def test_files_get_the_usual_mode(tmp_path):
    old = os.umask(0o027)
    try:
        kivrel.save(tmp_path / "m.png", picture())
    finally:
        os.umask(old)
    assert (tmp_path / "m.png").stat().st_mode & 0o777 == 0o640


def test_version_is_the_projects():
    cmake = (ROOT / "CMakeLists.txt").read_text()
    assert kivrel.__version__ == re.search(r"project\(kivrel VERSION ([\d.]+)", cmake).group(1)


def test_info_is_plain_data():
    info = kivrel.ImageInfo()
    assert (info.format, info.icc, info.exif, info.orientation, info.grey) == ("", b"", b"", 1, False)
    info.icc = b"abc"
    info.notices = ["x"]
    assert info.icc == b"abc" and info.notices == ["x"] and "icc=3 bytes" in repr(info)
