#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/<target>/: small, well-formed
examples of what each decoder reads, laid out as the simulated player and the tests make
them. Run it again after changing a layout; the files are kept in the tree."""

import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"
REPLY_SIZE = 64
RECORD_SIZE = 640
UNIT_OFFSETS = (1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30)
LONG_NAME_UNITS = 19 * 13


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(bytes(data))


def reply(fields):
    """A zero-filled 64-byte reply with bytes set at their offsets."""
    out = bytearray(REPLY_SIZE)
    for offset, value in fields.items():
        out[offset : offset + len(value)] = value
    return out


def record(short11, size, long_name=None, fill=0xFFFF):
    """A directory record: 8.3 name, size at 28, the long name's units over the slots."""
    out = bytearray(RECORD_SIZE)
    out[0:11] = short11
    out[28:32] = struct.pack("<I", size)
    if long_name is not None:
        units = list(long_name)
        for k in range(LONG_NAME_UNITS):
            slot = 32 + 32 * (k // 13)
            unit = units[k] if k < len(units) else fill
            out[slot + UNIT_OFFSETS[k % 13] : slot + UNIT_OFFSETS[k % 13] + 2] = struct.pack("<H", unit)
            out[slot] = k // 13 + 1
            out[slot + 11] = 0x0F
    return out


def utf16_units(text):
    data = text.encode("utf-16-le")
    return [data[i] | data[i + 1] << 8 for i in range(0, len(data), 2)]


def directory_records():
    t = "directory_record"
    write(t, "short-only", record(b"SONG    MP3", 4000))
    write(t, "long-name", record(b"MORNIN~1MP3", 1_500_000, utf16_units("Morning Tune.mp3") + [0]))
    write(t, "long-name-fills-slots", record(b"LONGNA~1MP3", 1024, utf16_units("x" * LONG_NAME_UNITS)))
    write(t, "lone-surrogate", record(b"ODD     MP3", 0, [0x41, 0xD800, 0x42, 0]))
    write(t, "korean-short", record(bytes([0xB0, 0xA1, 0xB3, 0xAA]) + b"    MP3", 77))
    write(t, "del-in-type", record(b"MEMO01  G\x7f6", 5000))


def link_replies():
    write("read_file_reply", "read-file", reply({2: bytes([9]), 6: struct.pack(">I", 123456), 10: bytes([3])}))
    write("read_file_reply", "read-file-n-62", reply({2: bytes([62]), 59: struct.pack(">I", 4096), 63: bytes([7])}))
    write("read_file_reply", "write-file", reply({9: bytes([4])}))
    write("listing_replies", "identify-both", reply({4: bytes([3])}))
    write("listing_replies", "directory-3", reply({6: struct.pack(">H", 8 + 32 * 3)}))
    write("listing_replies", "finish", reply({0: struct.pack(">II", 64_000_000, 12_345_678)}))


def mp3_heads():
    t = "mp3_scan"
    frame = bytes([0xFF, 0xFB, 0x90, 0x64])
    xing = frame + bytes(32) + b"Xing" + bytes(8)
    tag = b"ID3\x03\x00\x00\x00\x00\x02\x00" + bytes(256)
    write(t, "tag-then-frame", tag + frame + bytes(60))
    write(t, "xing-frame", xing)
    write(t, "odd-sync", bytes([0x00]) + frame + bytes(16))


def wma_files():
    t = "wma_bitrate"
    codec_list = bytes([0x40, 0x52, 0xD1, 0x86, 0x1D, 0x31, 0xD0, 0x11, 0xA3,
                        0xA4, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0xF6])
    for name, description in (("kbps", "Audio 48 kbps, 44 kHz"), ("vbr", "Quality VBR 90")):
        data = bytearray(b"\x11" * 400)
        data[40 : 40 + len(codec_list)] = codec_list
        text = description.encode("utf-16-le")
        at = 41 + 14 + 30
        data[at : at + len(text)] = text
        write(t, name, data)


def bus_frames():
    def frame(body):
        return struct.pack("<I", len(body)) + body

    def text(s):
        return struct.pack("<H", len(s)) + s

    hello = frame(bytes([1]) + struct.pack("<II", 1, 0x31424450) + text(b"SoundShift") + text(b"PlayerDesk"))
    welcome = frame(bytes([2]) + struct.pack("<I", 1) + text(b"SoundShift"))
    request = frame(bytes([3]) + struct.pack("<IIQqB", 2, 0x0400 + 7, 5, -1, 0))
    record = frame(bytes([3]) + struct.pack("<IIQqBII", 3, 0x004A, 0, 0, 1, 0x11, 5) + b"a.mp3")
    answer = frame(bytes([4]) + struct.pack("<Iq", 2, 42))
    # The first byte picks the piece size the stream is fed in.
    write("bus_frame", "handshake", bytes([0]) + hello + welcome)
    write("bus_frame", "requests", bytes([3]) + request + record + answer)
    write("bus_frame", "record-only", bytes([15]) + record)


if __name__ == "__main__":
    directory_records()
    link_replies()
    mp3_heads()
    wma_files()
    bus_frames()
