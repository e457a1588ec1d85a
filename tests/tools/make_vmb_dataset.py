#!/usr/bin/env python3
"""Writes VMB data sets (the binary line files of one recorded line and their
log file) from scratch, plain or Huffman coded, and can damage them in named
ways. It is a second, independent implementation of the format: its own ping
record layout, index entries, log entries, file naming and Huffman coder, all
written from the format description, sharing no code with the C++ reader.

Next to the data it writes expected.json: what the reader and the tool must
find (files, ping counts, record and fix number ranges, every ping's decoded
values, a digest of every record) and, for a damaged data set, the problems a
check must report.

    make_vmb_dataset.py OUTDIR [--coding plain|huffman] [--pings N]
                        [--pings-per-file K] [--damage NAME] [--seed S]
    make_vmb_dataset.py --self-test
    make_vmb_dataset.py --list-damage

Only the Python 3 standard library is used.
"""

import argparse
import hashlib
import json
import os
import random
import struct
import sys

# ----------------------------------------------------------------------------
# Format constants

HEADER_SIZE = 32
ENTRY_SIZE = 32
ENTRIES = 512
INDEX_SIZE = ENTRY_SIZE * ENTRIES
FIRST_RECORD = HEADER_SIZE + INDEX_SIZE  # 16416
LOG_ENTRY = 13
PING_TYPE = 0xB2
BLOCK_SIZE = 1624
SAMPLES = 1600
VERSION = 2.01
SOURCE_LETTERS = "MSRTEP"
PLAIN_RECORD_LIMIT = 6625


def header_text(huffman):
    text = "VMB Q71-58146 V%4.2f" % VERSION
    return text + " Huffman" if huffman else text


def header_bytes(huffman):
    return header_text(huffman).encode("ascii").ljust(HEADER_SIZE, b"\0")


def vmb_name(root, letter, hour, minute):
    return "%s%c%02d%02d.vmb" % (root, letter, hour, minute)


def next_letter(letter):
    if letter == "_":
        return "a"
    if "a" <= letter < "z":
        return chr(ord(letter) + 1)
    return None


def log_entry(name):
    raw = name.encode("latin-1")[:LOG_ENTRY]
    return raw.ljust(LOG_ENTRY, b"\0")


# ----------------------------------------------------------------------------
# Ping records

class Ping:
    """The fields of one ping record, in working units as stored."""

    def __init__(self):
        self.record_number = 0
        self.hour = self.minute = self.second = 0
        self.milliseconds = 0
        self.units = 0
        self.sound_speed = 1500
        self.window_start = 0
        self.window_end = 50
        self.heave = 0
        self.tide = 0
        self.latitude = 0.0
        self.longitude = 0.0
        self.event_source = 0
        self.event_number = 0
        self.event_text = b""
        self.event_length = 2  # N: bytes after the N byte, event number included
        self.layout = 0  # 0 HF and LF, 1 HF only, 2 LF only
        self.hf_depth = 0.0
        self.lf_depth = 0.0
        self.hf_samples = b""
        self.lf_samples = b""
        self.length_field_delta = 0  # a wrong record length field, for damage


def f32(value):
    """The value as a stored IEEE single would give it back."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def channel_block(lf, depth, samples, seed_byte):
    block = bytearray(BLOCK_SIZE)
    block[0] = (0x80 if lf else 0x00) | (seed_byte & 0x07)
    block[4] = 3  # transmit power
    block[5] = 7  # receive gain
    block[6] = 1  # pulse type
    block[7] = 2  # filter type
    struct.pack_into("<H", block, 8, 45)  # draft, hundredths
    struct.pack_into("<f", block, 10, depth)
    block[14] = 1  # multiplexer channel
    struct.pack_into("<b", block, 15, -12)  # echo strength
    block[16] = 4
    block[17] = 80
    struct.pack_into("<H", block, 18, 5)
    struct.pack_into("<H", block, 20, 60)
    block[24:24 + len(samples)] = samples
    return bytes(block)


def build_record(p):
    n = p.event_length
    blocks = []
    if p.layout in (0, 1):
        blocks.append(channel_block(False, p.hf_depth, p.hf_samples, p.record_number))
    if p.layout in (0, 2):
        blocks.append(channel_block(True, p.lf_depth, p.lf_samples, p.record_number))
    rec = bytearray(52 + n + BLOCK_SIZE * len(blocks))
    rec[0] = PING_TYPE
    struct.pack_into("<H", rec, 1, (len(rec) + p.length_field_delta) & 0xFFFF)
    struct.pack_into("<H", rec, 3, p.record_number)
    rec[5] = 2 if p.layout == 0 else 1
    rec[6], rec[7], rec[8] = p.hour, p.minute, p.second
    struct.pack_into("<H", rec, 9, p.milliseconds)
    rec[11] = p.units
    struct.pack_into("<H", rec, 12, p.sound_speed)
    struct.pack_into("<H", rec, 14, p.window_start)
    struct.pack_into("<H", rec, 16, p.window_end)
    struct.pack_into("<h", rec, 18, p.heave)
    struct.pack_into("<H", rec, 20, 10)  # heave latency
    struct.pack_into("<H", rec, 22, p.tide)
    rec[24] = 5  # tide latency
    struct.pack_into("<d", rec, 25, p.latitude)
    struct.pack_into("<d", rec, 33, p.longitude)
    struct.pack_into("<H", rec, 41, 20)  # position latency
    struct.pack_into("<H", rec, 43, 30)  # ping latency
    rec[45] = 0  # pinger mode
    rec[46] = 0  # primary channel
    rec[50] = p.event_source
    rec[51] = n
    if n >= 2:
        struct.pack_into("<H", rec, 52, p.event_number)
        rec[54:54 + len(p.event_text)] = p.event_text
    offset = 52 + n
    for block in blocks:
        rec[offset:offset + BLOCK_SIZE] = block
        offset += BLOCK_SIZE
    return bytes(rec)


def index_entry(p, offset):
    hf = p.hf_depth if p.layout in (0, 1) else 0.0
    lf = p.lf_depth if p.layout in (0, 2) else 0.0
    event = p.event_number if p.event_source not in (0, 5) and p.event_length >= 2 else 0
    return struct.pack("<IIBBffHH10x", 0, offset, PING_TYPE, p.layout, hf, lf, p.record_number, event)


def expected_text(p):
    """The event text as a reader shows it: up to its 0, within N - 2 bytes."""
    if p.event_length <= 2:
        return ""
    raw = p.event_text[:p.event_length - 2]
    return raw.split(b"\0", 1)[0].decode("latin-1")


def expected_ping(p, number, file_name, entry):
    hf = f32(p.hf_depth) if p.layout in (0, 1) else 0.0
    lf = f32(p.lf_depth) if p.layout in (0, 2) else 0.0
    return {
        "ping": number,
        "file": file_name,
        "entry": entry,
        "status": "ok",
        "record": p.record_number,
        "time": "%02d:%02d:%02d.%03d" % (p.hour, p.minute, p.second, p.milliseconds),
        "units": p.units,
        "window_start": p.window_start,
        "window_end": p.window_end,
        "hf_depth": hf,
        "lf_depth": lf,
        "heave": p.heave / 100,
        "event_source": None if p.event_source == 0 else
        (SOURCE_LETTERS[p.event_source - 1] if 1 <= p.event_source <= 6 else "?"),
        "event_number": p.event_number if p.event_length >= 2 else 0,
        "event_text": expected_text(p),
    }


# ----------------------------------------------------------------------------
# Huffman coder: one compressor per line, raw counts kept over every record.

EOS = 256
SENTINEL = 513


class Compressor:
    def __init__(self):
        self.raw = [0] * 256

    def scale_counts(self):
        biggest = max(self.raw)
        if biggest == 0:
            self.raw[0] = 1
            biggest = 1
        divisor = biggest // 255 + 1
        counts = [0] * 514
        for value in range(256):
            scaled = self.raw[value] // divisor
            counts[value] = 1 if scaled == 0 and self.raw[value] != 0 else scaled
        counts[EOS] = 1
        return counts

    def compress(self, data, with_end=True):
        for byte in data:
            self.raw[byte] += 1
        counts = self.scale_counts()
        out = bytearray(count_table(counts))
        codes = assign_codes(build_tree(counts))
        bits = "".join(codes[b] for b in data)
        if with_end:
            bits += codes[EOS]
        if len(bits) % 8:
            bits += "0" * (8 - len(bits) % 8)
        if bits:
            out += int(bits, 2).to_bytes(len(bits) // 8, "big")
        return bytes(out)


def count_table(counts):
    out = bytearray()
    first = next((v for v in range(255) if counts[v]), 255)
    while first < 256:
        last = first + 1
        while True:
            while last < 256 and counts[last]:
                last += 1
            last -= 1
            following = next((v for v in range(last + 1, 256) if counts[v]), 256)
            if following > 255 or following - last > 3:
                break
            last = following
        out += bytes([first, last]) + bytes(counts[first:last + 1])
        first = following
    out.append(0)
    return bytes(out)


def build_tree(counts):
    """Returns (children, root) after merging the two smallest nodes until one is left."""
    counts = list(counts) + [0] * (514 - len(counts))
    counts[SENTINEL] = 65535
    children = {}
    next_free = 257
    while True:
        smallest = second = SENTINEL
        for i in range(next_free):
            c = counts[i]
            if c == 0:
                continue
            if c < counts[smallest]:
                second, smallest = smallest, i
            elif c < counts[second]:
                second = i
        if second == SENTINEL:
            break
        counts[next_free] = counts[smallest] + counts[second]
        children[next_free] = (smallest, second)
        counts[smallest] = 0
        counts[second] = 0
        next_free += 1
    return children, next_free - 1


def assign_codes(tree):
    children, root = tree
    codes = {}
    stack = [(root, "")]
    while stack:
        node, code = stack.pop()
        if node <= EOS:
            codes[node] = code
        else:
            zero, one = children[node]
            stack.append((zero, code + "0"))
            stack.append((one, code + "1"))
    return codes


def expand(block):
    """Returns (record, complete, used bytes)."""
    counts = [0] * 514
    pos = 0

    def byte():
        nonlocal pos
        if pos >= len(block):
            raise ValueError("count table runs past the block")
        value = block[pos]
        pos += 1
        return value

    first = byte()
    last = byte()
    while True:
        if last < first:
            raise ValueError("count table run ends before it starts")
        for v in range(first, last + 1):
            counts[v] = byte()
        first = byte()
        if first == 0:
            break
        last = byte()
    counts[EOS] = 1
    children, root = build_tree(counts)
    out = bytearray()
    bit = pos * 8
    total = len(block) * 8
    while True:
        node = root
        while node > EOS:
            if bit >= total:
                return bytes(out), False, len(block)
            value = (block[bit // 8] >> (7 - bit % 8)) & 1
            bit += 1
            node = children[node][value]
        if node == EOS:
            return bytes(out), True, (bit + 7) // 8
        out.append(node)


def self_test():
    fresh = Compressor()
    assert fresh.compress(b"abc").hex() == "6163010101001b"
    assert Compressor().compress(b"").hex() == "0000010080"
    table = [0] * 257
    for v in (10, 13):  # two zeros between: one run
        table[v] = 1
    assert count_table(table) == bytes([10, 13, 1, 0, 0, 1, 0])
    table[13] = 0
    table[14] = 1  # three zeros between: two runs
    assert count_table(table) == bytes([10, 10, 1, 14, 14, 1, 0])
    rng = random.Random(7)
    coder = Compressor()
    for size in (1, 2, 255, 3300):
        data = bytes(rng.randrange(40) for _ in range(size))
        record, complete, used = expand(coder.compress(data))
        assert complete and record == data
    print("self-test passed")


# ----------------------------------------------------------------------------
# A line

EVENT_PLAN = [
    (1, b""),
    (2, b'FIX "7" \\ next'),
    (3, b""),
    (5, b"Lat 52\xb0N"),  # source 5: the index stores event number 0
    (6, b""),
    (7, b"odd\tsource"),  # shown as "?"
    (4, b""),
]


def make_pings(count, rng, start_hms=(14, 32, 0), interval_ms=100):
    pings = []
    clock = (start_hms[0] * 3600 + start_hms[1] * 60 + start_hms[2]) * 1000
    event_number = 3
    for i in range(count):
        p = Ping()
        p.record_number = (17 + i) & 0xFFFF
        now = clock + i * interval_ms + rng.randrange(3)
        p.hour = now // 3600000 % 24
        p.minute = now // 60000 % 60
        p.second = now // 1000 % 60
        p.milliseconds = now % 1000
        p.units = (i // 97) % 3
        p.window_start = (i // 50) * 5
        p.window_end = p.window_start + 50
        p.heave = rng.randrange(-300, 301)
        p.tide = 120
        p.latitude = 52.1 + i * 1e-5
        p.longitude = -4.2 - i * 1e-5
        p.layout = 1 if i % 11 == 5 else 2 if i % 13 == 7 else 0
        p.hf_depth = round(12.0 + 3.0 * ((i % 40) / 40.0), 3)
        p.lf_depth = round(12.5 + 3.0 * ((i % 40) / 40.0), 3)
        bottom = 800 + (i % 40) * 10
        p.hf_samples = envelope(rng, bottom)
        p.lf_samples = envelope(rng, bottom + 20)
        if i % 37 == 4:
            source, text = EVENT_PLAN[(i // 37) % len(EVENT_PLAN)]
            p.event_source = source
            p.event_number = event_number
            event_number += 1
            p.event_text = text + b"\0" if text else b""
            p.event_length = 2 + len(p.event_text)
        elif i % 29 == 3:
            p.event_length = 0  # no event bytes at all
        pings.append(p)
    return pings


def envelope(rng, bottom):
    samples = bytearray(SAMPLES)
    for r in range(SAMPLES):
        level = max(0, 60 - r // 4) if r < 240 else rng.randrange(6)
        if bottom <= r < bottom + 30:
            level = 200 - 4 * (r - bottom) + rng.randrange(8)
        samples[r] = level
    return bytes(samples)


class DataSet:
    def __init__(self, outdir, root, coding, pings_per_file):
        self.outdir = outdir
        self.root = root
        self.huffman = coding == "huffman"
        self.pings_per_file = pings_per_file
        self.files = []  # (name, [(ping, stored bytes)])
        self.compressor = Compressor()

    def path(self, name):
        return os.path.join(self.outdir, name)

    def record(self, pings, no_end_at=None):
        """Groups pings into files named as the recorder names them."""
        taken = set()
        for start in range(0, len(pings), self.pings_per_file):
            first = pings[start]
            letter = "_"
            name = vmb_name(self.root, letter, first.hour, first.minute)
            while name in taken:
                letter = next_letter(letter)
                if letter is None:
                    raise SystemExit("too many files in one minute")
                name = vmb_name(self.root, letter, first.hour, first.minute)
            taken.add(name)
            stored = []
            for i, p in enumerate(pings[start:start + self.pings_per_file]):
                raw = build_record(p)
                if self.huffman:
                    raw = self.compressor.compress(raw, with_end=(start + i) != no_end_at)
                stored.append((p, raw))
            self.files.append((name, stored))

    def write(self):
        with open(self.path(self.root + "_vmb.log"), "wb") as log:
            for name, _ in self.files:
                log.write(log_entry(name))
        for name, stored in self.files:
            index = bytearray(INDEX_SIZE)
            body = bytearray()
            for e, (p, raw) in enumerate(stored):
                index[e * ENTRY_SIZE:(e + 1) * ENTRY_SIZE] = index_entry(p, FIRST_RECORD + len(body))
                body += raw
            with open(self.path(name), "wb") as f:
                f.write(header_bytes(self.huffman) + bytes(index) + bytes(body))

    def expected(self, pick):
        files, pings, records = [], [], []
        number = 0
        fixes = []
        for name, stored in self.files:
            files.append({"name": name, "pings": len(stored), "first": number})
            for e, (p, _) in enumerate(stored):
                pings.append(expected_ping(p, number, name, e))
                raw = build_record(p)
                records.append({"ping": number, "record": p.record_number,
                                "sha256": hashlib.sha256(raw).hexdigest()})
                fix = struct.unpack_from("<H", index_entry(p, 0), 20)[0]
                if fix:
                    fixes.append(fix)
                number += 1
        return {
            "coding": "Huffman" if self.huffman else "plain",
            "line": self.root,
            "pick": pick,
            "files": files,
            "total": number,
            "record_range": [pings[0]["record"], pings[-1]["record"]] if pings else None,
            "fix_range": [fixes[0], fixes[-1]] if fixes else None,
            "pings": pings,
            "records": records,
        }


# ----------------------------------------------------------------------------
# Damage. Each takes the data set already written and the expectations, changes
# the files, and says what a check must report (file, entry or -1, words the
# problem line contains) and how the reading commands end: "exit" for dump and
# export-records, "info_exit" for info when it differs (info reads only the
# indexes), "message" for a text the reader must show, "pings_intact" when
# every ping must still read back exactly as written.

def read(path):
    with open(path, "rb") as f:
        return bytearray(f.read())


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def entry_offset(data, e):
    return struct.unpack_from("<I", data, HEADER_SIZE + e * ENTRY_SIZE + 4)[0]


def set_entry_offset(data, e, offset):
    struct.pack_into("<I", data, HEADER_SIZE + e * ENTRY_SIZE + 4, offset)


def problem(file, entry, words):
    return {"file": file, "entry": entry, "contains": words}


def damage_log_missing(ds, exp):
    os.remove(ds.path(ds.root + "_vmb.log"))
    exp["verify"] = [problem(ds.root + "_vmb.log", -1, "log file is missing")]
    exp["read"] = {"exit": [1], "message": "Error: the log file for this data set is missing; unable to proceed!"}


def damage_log_partial_entry(ds, exp):
    with open(ds.path(ds.root + "_vmb.log"), "ab") as log:
        log.write(b"001_1")
    exp["verify"] = [problem(ds.root + "_vmb.log", -1, "is not a multiple of 13; the last 5 byte(s) are ignored")]
    exp["read"] = {"exit": [0], "pings_intact": True}


def damage_log_unterminated_name(ds, exp):
    path = ds.path(ds.root + "_vmb.log")
    log = read(path)
    last = len(ds.files) - 1
    log[last * LOG_ENTRY + 12] = ord("x")
    write(path, log)
    name = ds.files[last][0] + "x"
    exp["verify"] = [problem(ds.root + "_vmb.log", last, "name has no terminating zero"),
                     problem(name, -1, "file is missing")]
    exp["read"] = {"exit": [1], "message": "ERROR: A file in the data set is missing"}


def damage_file_missing(ds, exp):
    name = ds.files[1][0]
    os.remove(ds.path(name))
    exp["verify"] = [problem(name, -1, "file is missing")]
    exp["read"] = {"exit": [1], "message": "ERROR: A file in the data set is missing"}


def damage_not_vmb(ds, exp):
    name = ds.files[1][0]
    data = read(ds.path(name))
    data[0:3] = b"XYZ"
    write(ds.path(name), data)
    exp["verify"] = [problem(name, -1, "not a VMB file")]
    exp["read"] = {"exit": [1], "message": "Error: A file that is not VMB type was encountered"}


def damage_truncated_index(ds, exp):
    name = ds.files[1][0]
    write(ds.path(name), read(ds.path(name))[:10000])
    exp["verify"] = [problem(name, -1, "file is truncated: 10000 bytes")]
    exp["read"] = {"exit": [1], "message": "The end-of-file was reached."}


def damage_truncated_record(ds, exp):
    name, stored = ds.files[-1]
    write(ds.path(name), read(ds.path(name))[:-100])
    last = len(stored) - 1
    words = "end-of-stream" if ds.huffman else "differs from the stored length"
    exp["verify"] = [problem(name, last, words)]
    exp["read"] = {"exit": [1] if ds.huffman else [0], "info_exit": [0]}


def damage_offset_backwards(ds, exp):
    name = ds.files[0][0]
    data = read(ds.path(name))
    set_entry_offset(data, 5, entry_offset(data, 3))
    write(ds.path(name), data)
    exp["verify"] = [problem(name, 4, "next entry's offset is not above this one")]
    exp["read"] = {"exit": [1], "info_exit": [0]}


def damage_offset_past_end(ds, exp):
    name, stored = ds.files[-1]
    data = read(ds.path(name))
    last = len(stored) - 1
    set_entry_offset(data, last, len(data) + 1000)
    write(ds.path(name), data)
    exp["verify"] = [problem(name, last - 1, "next entry's offset lies past the end of the file"),
                     problem(name, last, "offset lies at or past the end of the file")]
    exp["read"] = {"exit": [1], "info_exit": [0]}


def damage_record_too_long(ds, exp):
    name, stored = ds.files[-1]
    with open(ds.path(name), "ab") as f:
        f.write(bytes(40000))  # longer than any record or coded block the reader holds
    exp["verify"] = [problem(name, len(stored) - 1, "longer than the largest record the buffers hold")]
    exp["read"] = {"exit": [1], "info_exit": [0]}


def damage_index_mismatch(ds, exp):
    name, stored = ds.files[0]
    data = read(ds.path(name))
    base = HEADER_SIZE
    depth_entry = next(e for e, (p, _) in enumerate(stored) if p.layout in (0, 1))
    at = base + depth_entry * ENTRY_SIZE + 10
    struct.pack_into("<f", data, at, struct.unpack_from("<f", data, at)[0] + 1.0)
    struct.pack_into("<H", data, base + 6 * ENTRY_SIZE + 18, 60000)
    event_entry = next(e for e, (p, _) in enumerate(stored) if p.event_source not in (0, 5) and p.event_length >= 2)
    struct.pack_into("<H", data, base + event_entry * ENTRY_SIZE + 20, 4321)
    data[base + 8 * ENTRY_SIZE + 9] = 3
    write(ds.path(name), data)
    exp["verify"] = [problem(name, depth_entry, "HF depth"),
                     problem(name, 6, "record number 60000 differs"),
                     problem(name, event_entry, "event number 4321 differs"),
                     problem(name, 8, "channel layout 3 differs")]
    exp["read"] = {"exit": [0]}


def damage_stray_entry(ds, exp):
    name, stored = ds.files[-1]
    if len(stored) == ENTRIES:
        raise SystemExit("stray-entry needs a last file with fewer than 512 pings")
    data = read(ds.path(name))
    first = HEADER_SIZE
    data[first + 511 * ENTRY_SIZE:first + 512 * ENTRY_SIZE] = data[first:first + ENTRY_SIZE]
    write(ds.path(name), data)
    exp["verify"] = [problem(name, 511, "entries after the last record must be zero")]
    exp["read"] = {"exit": [0], "pings_intact": True}


def damage_later_header_huffman(ds, exp):
    name = ds.files[1][0]
    data = read(ds.path(name))
    data[0:HEADER_SIZE] = header_bytes(True)
    write(ds.path(name), data)
    exp["verify"] = [problem(name, -1, "header says Huffman but the data set is read as plain")]
    # The first file's header decides: everything reads as plain, unchanged.
    exp["read"] = {"exit": [0], "pings_intact": True}


def damage_bad_header_text(ds, exp):
    name = ds.files[0][0]
    data = read(ds.path(name))
    text = b"VMB garbage" + (b" Huffman" if ds.huffman else b"")
    data[0:HEADER_SIZE] = text.ljust(HEADER_SIZE, b"\0")
    write(ds.path(name), data)
    exp["verify"] = [problem(name, -1, "is not valid")]
    exp["read"] = {"exit": [0], "pings_intact": True}


def damage_first_header_plain(ds, exp):
    name = ds.files[0][0]
    data = read(ds.path(name))
    data[0:HEADER_SIZE] = header_bytes(False)
    write(ds.path(name), data)
    exp["verify"] = [problem(ds.files[1][0], -1, "header says Huffman but the data set is read as plain"),
                     problem(name, 0, "record length field")]
    exp["read"] = {"exit": [0, 1]}


def damage_garbage_records(ds, exp):
    rng = random.Random(99)
    name = ds.files[0][0]
    data = read(ds.path(name))
    for at in range(FIRST_RECORD, len(data)):
        data[at] = rng.randrange(256)
    write(ds.path(name), data)
    exp["verify"] = [problem(name, 0, "")]
    exp["read"] = {"exit": [0, 1]}


def damage_garbage_index(ds, exp):
    rng = random.Random(98)
    name = ds.files[0][0]
    data = read(ds.path(name))
    for at in range(HEADER_SIZE, FIRST_RECORD):
        data[at] = rng.randrange(256)
    write(ds.path(name), data)
    exp["verify"] = [problem(name, 0, "")]
    exp["read"] = {"exit": [0, 1]}


DAMAGE = {
    "log-missing": damage_log_missing,
    "log-partial-entry": damage_log_partial_entry,
    "log-unterminated-name": damage_log_unterminated_name,
    "file-missing": damage_file_missing,
    "not-vmb": damage_not_vmb,
    "truncated-index": damage_truncated_index,
    "truncated-record": damage_truncated_record,
    "offset-backwards": damage_offset_backwards,
    "offset-past-end": damage_offset_past_end,
    "record-too-long": damage_record_too_long,
    "index-mismatch": damage_index_mismatch,
    "stray-entry": damage_stray_entry,
    "later-header-huffman": damage_later_header_huffman,
    "bad-header-text": damage_bad_header_text,
    "first-header-plain": damage_first_header_plain,
    "garbage-records": damage_garbage_records,
    "garbage-index": damage_garbage_index,
}

# Damage made while the records are written.
GENERATION_DAMAGE = ("length-field", "no-end-of-stream", "unused-block-bytes")

PLAIN_ONLY = ("later-header-huffman",)
HUFFMAN_ONLY = ("first-header-plain", "no-end-of-stream", "unused-block-bytes")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("outdir", nargs="?")
    parser.add_argument("--coding", choices=("plain", "huffman"), default="plain")
    parser.add_argument("--pings", type=int, default=1300)
    parser.add_argument("--pings-per-file", type=int, default=512)
    parser.add_argument("--damage", choices=sorted(list(DAMAGE) + list(GENERATION_DAMAGE)))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--root", default="001")
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--list-damage", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        self_test()
        return 0
    if args.list_damage:
        for name in sorted(list(DAMAGE) + list(GENERATION_DAMAGE)):
            print(name)
        return 0
    if not args.outdir:
        parser.error("OUTDIR is required")
    if not 1 <= args.pings_per_file <= ENTRIES:
        parser.error("--pings-per-file must be 1 to 512")
    huffman = args.coding == "huffman"
    if args.damage in PLAIN_ONLY and huffman or args.damage in HUFFMAN_ONLY and not huffman:
        parser.error("damage %s does not apply to %s data sets" % (args.damage, args.coding))
    os.makedirs(args.outdir, exist_ok=True)

    rng = random.Random(args.seed)
    pings = make_pings(args.pings, rng)
    ds = DataSet(args.outdir, args.root, args.coding, args.pings_per_file)
    victim = min(2, len(pings) - 1)
    if args.damage == "length-field":
        pings[victim].length_field_delta = 1
    ds.record(pings, no_end_at=victim if args.damage == "no-end-of-stream" else None)
    if args.damage == "unused-block-bytes":
        p, raw = ds.files[0][1][victim]
        ds.files[0][1][victim] = (p, raw + b"\x55\x55\x55")
    ds.write()

    pick = ds.files[1][0] if len(ds.files) > 1 else ds.files[0][0]
    exp = ds.expected(pick)
    exp["verify"] = []
    exp["read"] = {"exit": [0], "pings_intact": True}
    first = ds.files[0][0]
    if args.damage == "length-field":
        exp["verify"] = [problem(first, victim, "record length field")]
        exp["read"] = {"exit": [0]}
    elif args.damage == "no-end-of-stream":
        exp["verify"] = [problem(first, victim, "end-of-stream")]
        exp["read"] = {"exit": [1], "info_exit": [0]}
    elif args.damage == "unused-block-bytes":
        exp["verify"] = [problem(first, victim, "unused byte(s) after the end-of-stream code")]
        exp["read"] = {"exit": [0], "pings_intact": True}
    elif args.damage:
        if args.damage in ("file-missing", "not-vmb", "truncated-index", "later-header-huffman",
                           "first-header-plain") and len(ds.files) < 2:
            parser.error("damage %s needs at least two files" % args.damage)
        if args.damage in ("file-missing",):
            exp["pick"] = first
        DAMAGE[args.damage](ds, exp)
    exp["damage"] = args.damage
    with open(os.path.join(args.outdir, "expected.json"), "w") as f:
        json.dump(exp, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
