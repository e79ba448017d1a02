#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/<target>/: small, well-formed
examples of what each decoder reads, laid out as the simulated player and the tests make
them. Run it again after changing a layout; the files are kept in the tree."""

import os
import pathlib
import struct
import subprocess
import tempfile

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
    # A v2.4 tag with an extended header and a footer, the frame behind the footer.
    footer_tag = b"ID3\x04\x00\x50\x00\x00\x00\x10" + b"\x00\x00\x00\x06\x01\x00" + bytes(10)
    write(t, "tag-footer-then-frame", footer_tag + b"3DI\x04\x00\x50\x00\x00\x00\x10" + frame + bytes(60))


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


def fat_layout(image):
    """Offsets of a FAT image from its boot sector: FATs, fixed root, data area."""
    reserved, fats = struct.unpack_from("<HB", image, 14)
    root_entries, _, _, fat_sectors = struct.unpack_from("<HHBH", image, 17)
    if fat_sectors == 0:
        fat_sectors = struct.unpack_from("<I", image, 36)[0]
    spc = image[13]
    fat = [(reserved + k * fat_sectors) * 512 for k in range(fats)]
    root = (reserved + fats * fat_sectors) * 512
    data = root + root_entries * 32
    root_cluster = struct.unpack_from("<I", image, 44)[0] if root_entries == 0 else None
    return {"fat": fat, "root": root, "data": data, "cluster": spc * 512, "root_cluster": root_cluster}


def fat_bits(image):
    return {b"FAT12   ": 12, b"FAT16   ": 16}.get(bytes(image[54:62]), 32)


def set_fat_entry(image, fat_offset, bits, index, value):
    if bits == 12:
        at = fat_offset + index * 3 // 2
        pair = struct.unpack_from("<H", image, at)[0]
        pair = (pair & 0x000F) | (value << 4) if index & 1 else (pair & 0xF000) | value
        struct.pack_into("<H", image, at, pair & 0xFFFF)
    elif bits == 16:
        struct.pack_into("<H", image, fat_offset + index * 2, value)
    else:
        struct.pack_into("<I", image, fat_offset + index * 4, value)


def root_entries_offset(image):
    layout = fat_layout(image)
    if layout["root_cluster"] is None:
        return layout["root"]
    return layout["data"] + (layout["root_cluster"] - 2) * layout["cluster"]


def short_checksum(name11):
    total = 0
    for byte in name11:
        total = (((total & 1) << 7) + (total >> 1) + byte) & 0xFF
    return total


def long_name_entries(text, name11):
    """The long-name entries of `text` in directory order (highest part first)."""
    units = utf16_units(text)
    count = (len(units) + 12) // 13
    units = units + [0] + [0xFFFF] * (count * 13 - len(units) - 1) if len(units) % 13 else units
    entries = []
    for part in range(count, 0, -1):
        e = bytearray(32)
        e[0] = part | (0x40 if part == count else 0)
        e[11] = 0x0F
        e[13] = short_checksum(name11)
        for k in range(13):
            struct.pack_into("<H", e, UNIT_OFFSETS[k], units[(part - 1) * 13 + k])
        entries.append(e)
    return entries


def free_run(image, count):
    """The offset of the first `count` free root entries in a row."""
    at = root_entries_offset(image)
    while any(image[at + 32 * k] not in (0x00, 0xE5) for k in range(count)):
        at += 32
    return at


def cut_commit(image, chain_from):
    """What a commit killed after its first FAT and two of its three long-name entries
    leaves: a chain only the first FAT holds, long-name entries without their short entry."""
    layout, bits = fat_layout(image), fat_bits(image)
    end = {12: 0xFFF, 16: 0xFFFF, 32: 0x0FFFFFFF}[bits]
    for k in range(3):
        set_fat_entry(image, layout["fat"][0], bits, chain_from + k, chain_from + k + 1 if k < 2 else end)
    entries = long_name_entries("A Commit Cut Short By A Kill.mp3", b"ACOMMI~1MP3")
    at = free_run(image, len(entries) + 1)
    for e in entries[:2]:
        image[at : at + 32] = e
        at += 32


def cut_erase(image):
    """What an erase killed right after its first write leaves: the long-name entries of the
    first file whose short entry is marked deleted, its chain still in both FATs."""
    at = root_entries_offset(image)
    while image[at] == 0xE5 or image[at + 11] == 0x0F or image[at + 11] & 0x18:
        at += 32
    image[at] = 0xE5


def fat_image(name, bits, size_kb, fats=2, damage=None):
    """An image made by mkfs.fat with files and a folder put in by mtools, 512-byte clusters;
    kept up to its last byte that is not zero (the target fills the rest with zeros)."""
    env = dict(os.environ, SOURCE_DATE_EPOCH="1700000000", MTOOLS_SKIP_CHECK="1")
    with tempfile.TemporaryDirectory() as scratch:
        img = os.path.join(scratch, "volume.img")
        subprocess.run(["mkfs.fat", "-C", "--invariant", "-F", str(bits), "-S", "512", "-s", "1", "-f", str(fats),
                        img, str(size_kb)], check=True, stdout=subprocess.DEVNULL)
        files = (("song.mp3", 1500), ("A Song With A Long Name.mp3", 2600), ("empty.txt", 0),
                 ("Folder/Inside The Folder.mp3", 700))
        subprocess.run(["mmd", "-i", img, "::Folder"], check=True, env=env)
        for k, (target, size) in enumerate(files):
            source = os.path.join(scratch, "source")
            pathlib.Path(source).write_bytes(bytes((k * 31 + i) & 0xFF for i in range(size)))
            subprocess.run(["mcopy", "-i", img, source, "::" + target], check=True, env=env)
        subprocess.run(["mdel", "-i", img, "::song.mp3"], check=True, env=env)
        image = bytearray(pathlib.Path(img).read_bytes())
    if damage:
        damage(image)
    write("fat_image_open", name, image.rstrip(b"\0"))


def fat_images():
    fat_image("fat12", 12, 1024)
    fat_image("fat12-cut-commit", 12, 1024, damage=lambda image: cut_commit(image, 100))
    fat_image("fat16", 16, 4096)
    fat_image("fat16-cut-erase", 16, 4096, damage=cut_erase)
    # One FAT keeps the seed to a few hundred KB: the FAT of 65525 clusters and more takes 256 KB.
    # The cut-short states are the smaller seeds': each FAT32 input costs a pass over that FAT,
    # and one the open repaired costs a second open.
    fat_image("fat32-one-fat", 32, 34 * 1024, fats=1)


if __name__ == "__main__":
    directory_records()
    link_replies()
    mp3_heads()
    wma_files()
    bus_frames()
    fat_images()
