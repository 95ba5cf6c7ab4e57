"""Builds the kivrel extension module with CMake for `pip install .` (see
pyproject.toml): the library, kivrel::io and python/ are configured for the
interpreter running the build, and the package directory CMake lays out
(module, _version.py, stubs) goes into the wheel."""
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
VERSION = re.search(r"project\(kivrel VERSION ([\d.]+)", (ROOT / "CMakeLists.txt").read_text()).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        target_dir = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        jobs = os.environ.get("KIVREL_BUILD_JOBS", str(os.cpu_count() or 2))
        # KIVREL_CMAKE_BUILD: a build folder already configured for this
        # interpreter (scripts/test.sh passes its release build), used as it is.
        reuse = os.environ.get("KIVREL_CMAKE_BUILD")
        if reuse:
            build = pathlib.Path(reuse).resolve()
        else:
            build = pathlib.Path(self.build_temp).resolve() / "cmake"
            subprocess.check_call(
                ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                 "-DKIVREL_BUILD_TESTS=OFF", "-DKIVREL_BUILD_TOOLS=OFF", "-DKIVREL_BUILD_PYTHON=ON",
                 f"-DPython3_EXECUTABLE={sys.executable}"]
                + shlex.split(os.environ.get("CMAKE_ARGS", "")))
        subprocess.check_call(["cmake", "--build", str(build), "--target", "kivrel_python",
                               "-j", jobs])
        target_dir.mkdir(parents=True, exist_ok=True)
        for f in (build / "python" / "kivrel").iterdir():
            if f.is_file():
                shutil.copy2(f, target_dir / f.name)


setup(
    version=VERSION,
    ext_modules=[Extension("kivrel._kivrel", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Not build/, which is the CMake build folder of a checkout.
    options={"build": {"build_base": "build-pip"}, "egg_info": {"egg_base": "build-pip"}},
)
