#!/usr/bin/env python3
"""The data link and the NMEA output through the real programs.

1. `bathyra --headless --simulate` runs pings in real time with its data link
   in a private runtime folder, until it is sent SIGTERM. Meanwhile
   velmora-datalink reads "Depths" and "Heave", and every value it prints is
   one that bathyra printed for a ping (--print-pings); another topic is
   refused (exit 3), an unknown item has no data (exit 4); and a client
   written in Python from docs/data-link.md alone reads the depths too.
2. `bathyra --headless --simulate --fast --nmea-udp 127.0.0.1:PORT` sends its
   datagrams to a UDP socket here; every sentence is parsed by pynmea2 with
   its checksum checked, and the SDDBT depths equal those bathyra printed.

Usage: check_programs.py BATHYRA VELMORA_DATALINK
"""
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

import pynmea2

BOUND_S = 60


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


PING = re.compile(r"^ping +(\d+) \S+ HF +(\S+) LF +(\S+) heave +(\S+) (\S+) ")


def printed_pings(text):
    pings = []
    for line in text.splitlines():
        m = PING.match(line)
        if m:
            pings.append((int(m.group(1)), m.group(2), m.group(3), m.group(4)))
    return pings


def run_tool(tool, env, *args):
    return subprocess.run([tool, *args], env=env, capture_output=True, text=True, timeout=BOUND_S)


def name(text):
    raw = text.encode("ascii")
    return bytes([len(raw)]) + raw


def frame(kind, payload):
    return struct.pack("<BBH", kind, 0, len(payload)) + payload


def read_frame(conn):
    def exactly(n):
        data = b""
        while len(data) < n:
            chunk = conn.recv(n - len(data))
            if not chunk:
                fail("the link closed the connection")
            data += chunk
        return data
    kind, reserved, length = struct.unpack("<BBH", exactly(4))
    if reserved != 0:
        fail("reserved byte %d" % reserved)
    return kind, exactly(length)


def python_client(socket_path):
    """A client written from docs/data-link.md alone: the depths as floats."""
    conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    conn.settimeout(BOUND_S)
    conn.connect(socket_path)
    conn.sendall(frame(0x01, name("VMR740EXE") + name("HypackData")))
    if read_frame(conn) != (0x81, b""):
        fail("python client: not connected")
    conn.sendall(frame(0x02, struct.pack("<H", 1) + name("Depths")))
    kind, payload = read_frame(conn)
    if kind != 0x83:
        fail("python client: answer type %#x" % kind)
    fmt, = struct.unpack_from("<H", payload, 0)
    item = payload[3:3 + payload[2]].decode("ascii")
    data = payload[3 + payload[2]:]
    if fmt != 128 or item != "Depths" or len(data) != 16:
        fail("python client: format %d item %r %d bytes" % (fmt, item, len(data)))
    hf, lf, zero, undefined = struct.unpack("<ffiI", data)
    if zero != 0 or undefined != 0:
        fail("python client: bytes 8..15 not zero: %r" % data)
    conn.sendall(frame(0x06, b""))
    conn.close()
    return hf, lf


def check_data_link(bathyra, tool):
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        socket_path = os.path.join(runtime, "VMR740EXE")
        proc = subprocess.Popen([bathyra, "--headless", "--simulate", "--pings", "100000", "--print-pings"],
                                env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            deadline = time.monotonic() + BOUND_S
            while not os.path.exists(socket_path):
                if time.monotonic() > deadline or proc.poll() is not None:
                    fail("bathyra's data link socket never appeared")
                time.sleep(0.05)
            mode = os.stat(socket_path).st_mode & 0o777
            if mode != 0o600:
                fail("socket mode %o, expected 600" % mode)
            # Wait for the first ping so that the values are real ones.
            seen_depths = []
            seen_heave = []
            while time.monotonic() < deadline and len(seen_depths) < 5:
                r = run_tool(tool, env, "--count", "5", "--interval-ms", "40", "Depths")
                if r.returncode != 0:
                    fail("velmora-datalink Depths: exit %d: %s" % (r.returncode, r.stderr))
                for line in r.stdout.splitlines():
                    m = re.match(r"^Depths HF (\S+) LF (\S+)$", line)
                    if not m:
                        fail("unexpected output: " + line)
                    if m.group(1) != "0.00":
                        seen_depths.append((m.group(1), m.group(2)))
            r = run_tool(tool, env, "--count", "3", "--interval-ms", "40", "Heave")
            if r.returncode != 0:
                fail("velmora-datalink Heave: exit %d: %s" % (r.returncode, r.stderr))
            for line in r.stdout.splitlines():
                m = re.match(r"^Heave (\S+)$", line)
                if not m:
                    fail("unexpected output: " + line)
                seen_heave.append(m.group(1))
            hf, lf = python_client(socket_path)
            if hf <= 0 or lf <= 0:
                fail("python client: depths %r %r" % (hf, lf))
            r = run_tool(tool, env, "--topic", "Elsewhere", "Depths")
            if r.returncode != 3 or "refused" not in r.stderr:
                fail("another topic: exit %d, %r" % (r.returncode, r.stderr))
            r = run_tool(tool, env, "Tide")
            if r.returncode != 4:
                fail("unknown item: exit %d, %r" % (r.returncode, r.stderr))
            # Ended as an operator would: SIGTERM, taken between messages.
            proc.send_signal(signal.SIGTERM)
            out, err = proc.communicate(timeout=BOUND_S)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if proc.returncode != 0:
            fail("bathyra exit %d: %s" % (proc.returncode, err))
        if os.path.exists(socket_path):
            fail("the socket was left behind")
        pings = printed_pings(out)
        printed_depths = {(hf, lf) for _, hf, lf, _ in pings}
        printed_heave = {h for _, _, _, h in pings}
        if len(seen_depths) < 5:
            fail("only %d depth readings" % len(seen_depths))
        for d in seen_depths:
            if d not in printed_depths:
                fail("depths %s were never printed by bathyra" % (d,))
        for h in seen_heave:
            # The tool prints "-0.00" for a tiny negative heave, bathyra " -0.00" too.
            if h not in printed_heave:
                fail("heave %s was never printed by bathyra" % h)
        print("data link: %d depth and %d heave readings, all of printed pings" % (len(seen_depths), len(seen_heave)))


def check_nmea(bathyra):
    listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    listener.bind(("127.0.0.1", 0))
    listener.settimeout(0.5)
    port = listener.getsockname()[1]
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        proc = subprocess.run([bathyra, "--headless", "--simulate", "--fast", "--pings", "60", "--print-pings",
                               "--nmea-udp", "127.0.0.1:%d" % port],
                              env=env, capture_output=True, text=True, timeout=BOUND_S)
    if proc.returncode != 0:
        fail("bathyra --nmea-udp: exit %d: %s" % (proc.returncode, proc.stderr))
    datagrams = []
    while True:
        try:
            datagrams.append(listener.recv(1024).decode("ascii"))
        except socket.timeout:
            break
    pings = printed_pings(proc.stdout)
    valid = [p for p in pings if p[1] not in ("-", "0.00")]
    if len(pings) != 60:
        fail("%d pings printed" % len(pings))
    if len(datagrams) != len(valid):
        fail("%d datagrams for %d pings with a depth" % (len(datagrams), len(valid)))
    m = re.search(r"NMEA output: (\d+) datagrams sent, 0 failed", proc.stderr)
    if not m or int(m.group(1)) != len(datagrams):
        fail("bathyra's count: %r" % proc.stderr)
    for datagram, ping in zip(datagrams, valid):
        if not datagram.endswith("\r\n"):
            fail("datagram without CR LF: %r" % datagram)
        lines = datagram.split("\r\n")[:-1]
        if len(lines) != 2:
            fail("expected two sentences: %r" % datagram)
        dbt = pynmea2.parse(lines[0], check=True)
        dpt = pynmea2.parse(lines[1], check=True)
        if dbt.sentence_type != "DBT" or dbt.talker != "SD" or dpt.sentence_type != "DPT" or dpt.talker != "SD":
            fail("sentence types: %r" % datagram)
        shown = float(ping[1])
        if abs(float(dbt.depth_meters) - shown) > 0.0051:
            fail("ping %d: SDDBT %s m, bathyra printed %s" % (ping[0], dbt.depth_meters, ping[1]))
        # The printed depth is rounded to 0.005 m, each field to half its last digit.
        if (abs(float(dbt.depth_feet) - shown / 0.3048) > 0.005 / 0.3048 + 0.0501
                or abs(float(dbt.depth_fathoms) - shown / 1.8288) > 0.005 / 1.8288 + 0.0501):
            fail("ping %d: feet or fathoms wrong: %r" % (ping[0], lines[0]))
        if abs(float(dpt.depth) - shown) > 0.0051 or float(dpt.offset) < 0:
            fail("ping %d: SDDPT %r" % (ping[0], lines[1]))
    print("NMEA: %d datagrams parsed and checked against %d pings" % (len(datagrams), len(pings)))


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    check_data_link(sys.argv[1], sys.argv[2])
    check_nmea(sys.argv[1])
    print("ok")


if __name__ == "__main__":
    main()
