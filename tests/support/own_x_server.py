#!/usr/bin/env python3
"""Runs a command under a virtual X server of its own: own_x_server.py WxHxD COMMAND...

The server picks a free display itself (-displayfd), so tests started side by side never race
for one number the way a probe-then-start does (one of them fell back to headless)."""
import os
import signal
import subprocess
import sys


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    screen, command = sys.argv[1], sys.argv[2:]
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
                               "-noreset"], pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        server.kill()
        print("the virtual X server did not start: " + server.stderr.read().decode(errors="replace"),
              file=sys.stderr)
        return 1
    env = dict(os.environ, DISPLAY=":" + number.strip().decode())
    try:
        return subprocess.call(command, env=env)
    finally:
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()


if __name__ == "__main__":
    sys.exit(main())
