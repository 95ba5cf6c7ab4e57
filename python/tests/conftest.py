"""Finds the kivrel package and the reference program in the build tree.

KIVREL_PYTHON_DIR names the directory holding the built package (default
<repository>/build/python); the reference program kivrel_pyref lies beside it.
"""
import os
import pathlib
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
PYTHON_DIR = pathlib.Path(os.environ.get("KIVREL_PYTHON_DIR", ROOT / "build" / "python"))
if str(PYTHON_DIR) not in sys.path:
    sys.path.insert(0, str(PYTHON_DIR))


@pytest.fixture(scope="session")
def pyref():
    path = PYTHON_DIR / "kivrel_pyref"
    if not path.exists():
        pytest.fail(f"reference program not built: {path}")
    return path
