"""Prints where the kivrel package goes under an install prefix, relative to
it, as this interpreter lays out its site-packages (used by CMake)."""
import os
import sys
import sysconfig

prefix = os.path.normpath(sys.argv[1])
scheme = sysconfig.get_default_scheme()
base = prefix
if scheme == "posix_local":
    # Debian: the scheme adds /local to the base it is given.
    if prefix.endswith("/local"):
        base = prefix[: -len("/local")]
    else:
        scheme = "posix_prefix"
path = sysconfig.get_path("platlib", scheme, vars={"platbase": base, "base": base})
print(os.path.relpath(path, prefix))
