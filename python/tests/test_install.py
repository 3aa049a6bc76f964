"""`pip install ./python` on a machine that cannot reach a package index."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE = Path(__file__).resolve().parents[1]


def test_pip_installs_the_client_without_a_package_index(tmp_path):
    venv = tmp_path / "venv"
    made = subprocess.run([sys.executable, "-m", "venv", str(venv)], capture_output=True, text=True)
    if made.returncode != 0:
        pytest.skip(f"no venv with pip here: {made.stderr.strip()}")
    python = str(venv / "bin" / "python")
    # No index, no configured links: whatever pip would fetch fails.
    offline = dict(os.environ, PIP_NO_INDEX="1", PIP_CONFIG_FILE=os.devnull, PIP_DISABLE_PIP_VERSION_CHECK="1",
                   PIP_INDEX_URL="http://127.0.0.1:9/simple")
    offline.pop("PYTHONPATH", None)
    installed = subprocess.run([python, "-m", "pip", "install", str(SOURCE)], cwd=tmp_path, env=offline,
                               capture_output=True, text=True)
    assert installed.returncode == 0, installed.stdout + installed.stderr
    shown = subprocess.run([python, "-c", "import orvane, os; print(orvane.__version__); "
                            "print(os.path.exists(os.path.join(os.path.dirname(orvane.__file__), 'py.typed')))"],
                           cwd=tmp_path, env=offline, capture_output=True, text=True, check=True).stdout.split()
    sys.path.insert(0, str(SOURCE))
    import orvane
    assert shown == [orvane.__version__, "True"]
    assert not (SOURCE / "build").exists() and not list(SOURCE.glob("*.egg-info"))  # the source tree stays clean
