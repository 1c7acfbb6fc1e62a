#!/usr/bin/env python3
"""Checks the audio readers on files made by the tools people use.

Usage: real_files_test.py KORVANE_INSPECT

Generates short MP3, MP2 and WMA files with ffmpeg and lame in a temporary
folder, inspects them with `korvane-inspect audio --json` and compares what
the readers say with what ffprobe says and with the tags that were written.
Every difference is printed with its file and figure. Exits 77 (skipped)
when ffmpeg, lame or ffprobe is missing, naming its Debian package; where
the environment variable CI is set that is a failure, for CI must prove
that every test ran.
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SKIPPED = 77
# The tools, each with the Debian package that gives it.
TOOLS = {"ffmpeg": "ffmpeg", "lame": "lame", "ffprobe": "ffmpeg"}

# The fallback texts in English and French, for track n.
FALLBACK_AUTHOR = {"en": "Unkown Artist", "fr": "Artiste Inconnu"}
FALLBACK_TITLE = {"en": "Track n°%02d", "fr": "Piste n°%02d"}

# lame reads its tag arguments in the locale's encoding and writes ISO 8859-1.
TOOL_ENV = dict(os.environ, LC_ALL="C.UTF-8")

# 3.5 seconds of two tones and a chirp, so that VBR frames differ in size.
SOURCE = ("aevalsrc=exprs=0.3*sin(2*PI*440*t)+0.1*sin(2*PI*(200+900*t)*t)"
          "|0.3*sin(2*PI*660*t):s=44100:d=3.5")
# 24.5 seconds of tones and chirps whose loudness swells and fades, after
# half a second of silence (which VBR encoders code at their lowest rate):
# what a duration taken from the first frames gets wrong.
LONG_SOURCE = ("aevalsrc=exprs=if(gt(t\\,0.5)\\,(0.3+0.7*abs(sin(t/5)))*(0.3*sin(2*PI*440*t)"
               "+0.1*sin(2*PI*(300+2400*mod(t\\,0.5))*t))\\,0)"
               "|if(gt(t\\,0.5)\\,0.3*sin(2*PI*660*t)+0.05*sin(2*PI*(3000-2000*mod(t\\,0.7))*t)\\,0)"
               ":s=44100:d=24.5")

failures = []


def check(file, figure, expected, actual):
    if expected != actual:
        failures.append(f"{file}: {figure}: expected {expected!r}, got {actual!r}")


def check_near(file, figure, expected, actual, tolerance):
    if abs(expected - actual) >= tolerance:
        failures.append(f"{file}: {figure}: expected {expected} within {tolerance}, got {actual}")


def run(args):
    done = subprocess.run(args, capture_output=True, text=True, env=TOOL_ENV)
    if done.returncode != 0:
        sys.exit(f"{' '.join(args)} exited {done.returncode}: {done.stderr}")
    return done


def made(cases, work, src):
    """Makes each case's file in `work` from `src` with the case's maker (its
    second field), in order; their paths."""
    paths = []
    for case in cases:
        paths.append(os.path.join(work, case[0]))
        case[1](src, paths[-1])
    return paths


def inspect(tool, files, *options):
    """The JSON reports of `korvane-inspect audio`, one per file."""
    out = subprocess.run([tool, "audio", *files, *options, "--json"], capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"korvane-inspect audio {' '.join(options)} exited {out.returncode}: {out.stderr}")
    return json.loads(out.stdout)


def probe(path):
    out = run(["ffprobe", "-v", "error", "-count_packets", "-select_streams", "a:0",
               "-show_entries", "stream=codec_name,sample_rate,channels,bit_rate,nb_read_packets",
               "-show_entries", "format=duration", "-of", "json", path])
    info = json.loads(out.stdout)
    return info["streams"][0], float(info["format"]["duration"])


# ---------------------------------------------------------------- tags

def id3v1_text(written):
    """What an ID3v1 field holding `written` reads back as: 30 bytes of
    ISO 8859-1, trailing spaces trimmed, more than 26 characters cut to 26
    and "..."."""
    text = written.encode("latin-1")[:30].split(b"\0")[0].decode("latin-1").rstrip(" ")
    return text if len(text) <= 26 else text[:26] + "..."


def asf_text(written):
    """What a WMA title or author reads back as: 29 characters, trailing
    spaces trimmed, more than 26 cut to 26 and "..."."""
    text = written[:29].rstrip(" ")
    return text if len(text) <= 26 else text[:26] + "..."


def shortened(text):
    """A tag text as the readers store it: trailing spaces trimmed, more than
    26 characters cut to 26 and "..."."""
    text = text.rstrip(" ")
    return text if len(text) <= 26 else text[:26] + "..."


def id3v2_text(written):
    """What an ID3v2 title or artist reads back as: the 30 characters of an
    ID3v1 field's room, then trimmed and shortened (texts of the Basic
    Multilingual Plane, where a character is one UTF-16 unit)."""
    return shortened(written[:30])


def utf8_id3v1_text(written):
    """What an ID3v1 field that ffmpeg filled with UTF-8 reads back as: its
    first 30 bytes less a character they cut, trimmed and shortened."""
    return shortened(written.encode("utf-8")[:30].decode("utf-8", errors="ignore"))


def syncsafe(value):
    return bytes((value >> shift) & 0x7F for shift in (21, 14, 7, 0))


def decoy_id3v2_tag(frames):
    """An ID3v2.3 tag whose private frame holds `frames` back-to-back copies
    of a 417-byte MPEG-1 Layer III frame (FF FB 90 64 and zeros): a sync
    search that does not step over the tag finds a whole chain of frames."""
    payload = b"korvane-decoy\0" + (b"\xff\xfb\x90\x64" + bytes(413)) * frames
    frame = b"PRIV" + struct.pack(">I", len(payload)) + b"\0\0" + payload
    body = frame + bytes(1000)  # padding
    return b"ID3\x03\x00\x00" + syncsafe(len(body)) + body


def id3v2_length(data, at=0):
    """Bytes of an ID3v2 tag at `at`, footer included; 0 when none."""
    if data[at:at + 3] != b"ID3":
        return 0
    size = 0
    for b in data[at + 6:at + 10]:
        size = size * 128 + b
    return 10 + size + (10 if data[at + 5] & 0x10 else 0)


def id3v2_tags(data):
    """The (start, length) of each ID3v2 tag at the start of `data`, one
    right after the other."""
    tags, at = [], 0
    while id3v2_length(data, at):
        tags.append((at, id3v2_length(data, at)))
        at += tags[-1][1]
    return tags


def leading_tags_length(data):
    return sum(length for _, length in id3v2_tags(data))


def starts_with_xing_frame(data):
    """True when the first frame holds a Xing or Info header, which ffprobe
    reads as file information and does not count as a packet. It follows the
    side information, which a checksum may or may not come before (lame
    writes it at the place without one)."""
    at = leading_tags_length(data)
    header = int.from_bytes(data[at:at + 4], "big")
    if header & 0xFFE00000 != 0xFFE00000 or (header >> 17) & 3 != 1:  # Layer III only
        return False
    mpeg1 = (header >> 19) & 3 == 3
    mono = (header >> 6) & 3 == 3
    side_info = (17 if mono else 32) if mpeg1 else (9 if mono else 17)
    places = [4 + side_info] + ([] if header & 0x10000 else [6 + side_info])
    return any(data[at + place:at + place + 4] in (b"Xing", b"Info") for place in places)


def decoded_seconds(stream):
    """The duration of the frames ffprobe decodes. Without a Xing header
    ffprobe's own duration of a VBR file is an estimate from a bitrate."""
    rate = int(stream["sample_rate"])
    samples = 1152 if stream["codec_name"] == "mp2" or VERSION_BY_RATE[rate] == 3 else 576
    return int(stream["nb_read_packets"]) * samples / rate


# ---------------------------------------------------------------- files

def lame(*options):
    return lambda src, out: run(["lame", "--quiet", *options, src, out])


def ffmpeg(*options):
    return lambda src, out: run(["ffmpeg", "-v", "error", "-y", "-i", src, *options, out])


def with_decoy_tag(make):
    def build(src, out):
        make(src, out)
        with open(out, "rb") as f:
            audio = f.read()
        with open(out, "wb") as f:
            f.write(decoy_id3v2_tag(80) + audio)
    return build


def with_new_tag(make):
    """The file that `make` writes, with a small ID3v2 tag made by ffmpeg in
    front of the one it has, as taggers that do not remove the old tag
    leave it."""
    def build(src, out):
        make(src, out)
        tagged = out + ".tag.mp3"
        run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "anullsrc=r=44100", "-t", "0.05",
             "-metadata", "album=Newer Tag", "-id3v2_version", "4", "-write_xing", "0", tagged])
        with open(tagged, "rb") as f:
            tag = f.read()
        with open(out, "rb") as f:
            audio = f.read()
        with open(out, "wb") as f:
            f.write(tag[:id3v2_length(tag)] + audio)
    return build


def with_cover(src, out):
    """ffmpeg's ID3v2 tag with a JPEG picture of noise (its markers FF E0 ...
    pass the sync test) and an ID3v1 tag."""
    cover = out + ".jpg"
    run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "nullsrc=s=240x240,geq=random(1)*255:128:128",
         "-frames:v", "1", "-q:v", "3", cover])
    run(["ffmpeg", "-v", "error", "-y", "-i", src, "-i", cover, "-map", "0:a", "-map", "1:v",
         "-c:a", "libmp3lame", "-b:a", "128k", "-c:v", "copy", "-disposition:v", "attached_pic",
         "-id3v2_version", "3", "-write_id3v1", "1",
         "-metadata", "title=Cover Art Song", "-metadata", "artist=Picture Band", out])


# name, how it is made, constant bitrate, (title, artist) written to ID3v1 or None
MP3_CASES = [
    # MPEG-1 Layer III
    ("cbr128_info.mp3", lame("-b", "128", "--cbr"), True, None),
    ("cbr128_latin1_v1.mp3",
     lame("-b", "128", "-t", "--id3v1-only", "--tt", "Chanson déjà trop longue pour v1",
          "--ta", "Björk Guðmundsdóttir"), True, ("Chanson déjà trop longue pour v1", "Björk Guðmundsdóttir")),
    ("vbr_v1_v2.mp3", lame("-V", "2", "--add-id3v2", "--tt", "Exactly twenty-six letters", "--ta", "Renée Fleming"),
     False, ("Exactly twenty-six letters", "Renée Fleming")),
    ("vbr_32k_ffmpeg.mp3", ffmpeg("-ar", "32000", "-c:a", "libmp3lame", "-q:a", "5"), False, None),
    # MPEG-2 and MPEG-2.5 Layer III
    ("mpeg2_22k.mp3", lame("--resample", "22.05", "-b", "64"), True, None),
    ("mpeg2_16k_mono.mp3", lame("-m", "m", "--resample", "16", "-b", "24"), True, None),
    ("mpeg25_8k.mp3", lame("--resample", "8", "-b", "16", "--id3v1-only", "--tt", "Huit kilohertz", "--ta", "Éric"),
     True, ("Huit kilohertz", "Éric")),
    ("mpeg25_11k_ffmpeg.mp3",
     ffmpeg("-ar", "11025", "-ac", "1", "-c:a", "libmp3lame", "-b:a", "32k", "-id3v2_version", "0"), True, None),
    # Layer II
    ("layer2_48k.mp2", ffmpeg("-ar", "48000", "-c:a", "mp2", "-b:a", "192k"), True, None),
    ("layer2_24k_mono.mp2", ffmpeg("-ar", "24000", "-ac", "1", "-c:a", "mp2", "-b:a", "64k"), True, None),
    # Large ID3v2 tags whose bytes pass the sync test
    ("cover_art.mp3", with_cover, True, ("Cover Art Song", "Picture Band")),
    ("decoy_tag.mp3", with_decoy_tag(lame("-b", "128", "-t")), True, None),
    ("two_tags.mp3", with_new_tag(with_decoy_tag(lame("-b", "128", "-t"))), True, None),
]

# name, how it is made from LONG_SOURCE, whether its first frame gives the
# frame count (lame -t writes no Xing header)
DURATION_CASES = [
    ("long_cbr_info.mp3", lame("-b", "128"), True),
    ("long_cbr_bare.mp3", lame("-b", "128", "-t"), False),
    ("long_abr.mp3", lame("--abr", "96"), True),
    ("long_abr_bare.mp3", lame("--abr", "96", "-t"), False),
    ("long_vbr.mp3", lame("-V", "2"), True),
    ("long_vbr_crc.mp3", lame("-V", "2", "-p"), True),
    ("long_vbr_bare.mp3", lame("-V", "2", "-t"), False),
    ("long_vbr0_bare.mp3", lame("-V", "0", "-t"), False),
    ("long_vbr_ffmpeg.mp3", ffmpeg("-c:a", "libmp3lame", "-q:a", "4"), True),
    ("long_abr_ffmpeg.mp3", ffmpeg("-c:a", "libmp3lame", "-abr", "1", "-b:a", "128k"), True),
    ("long_cbr48_ffmpeg.mp3", ffmpeg("-ar", "48000", "-c:a", "libmp3lame", "-b:a", "192k"), True),
    # MPEG-2 and MPEG-2.5
    ("long_mpeg2_vbr.mp3", lame("--resample", "22.05", "-V", "4"), True),
    ("long_mpeg2_vbr_bare.mp3", lame("--resample", "22.05", "-V", "4", "-t"), False),
    ("long_mpeg2_mono_bare.mp3", lame("-m", "m", "--resample", "16", "-V", "6", "-t"), False),
    ("long_mpeg25_vbr.mp3", lame("--resample", "8", "-V", "6"), True),
    ("long_mpeg25_vbr_bare.mp3", lame("--resample", "11.025", "-V", "6", "-t"), False),
    ("long_mpeg25_cbr_bare.mp3", lame("--resample", "8", "-b", "16", "-t"), False),
]

# name, ffmpeg options, title written, artist written
WMA_CASES = [
    ("plain.wma", ("-b:a", "128k"), None, None),
    ("long_latin.wma", ("-ac", "1", "-ar", "22050", "-b:a", "48k"),
     "Café del Mar – Été à Paris, très long titre", "Sigur Rós"),
    ("artist_only.WMA", ("-ar", "32000", "-b:a", "64k"), None, "Zoë Keating"),
    ("exact26.wma", ("-ar", "48000", "-b:a", "96k"), "Ünïcödé title: twenty-six!", "Ø"),
]

VERSION_BY_RATE = {44100: 3, 48000: 3, 32000: 3, 22050: 2, 24000: 2, 16000: 2, 11025: 1, 12000: 1, 8000: 1}
LAYER_BY_CODEC = {"mp3": 3, "mp2": 2}


def make_wma(src, out, options, title, artist):
    tags = []
    if title:
        tags += ["-metadata", "title=" + title]
    if artist:
        tags += ["-metadata", "artist=" + artist]
    run(["ffmpeg", "-v", "error", "-y", "-i", src, *options, "-c:a", "wmav2", *tags, "-f", "asf", out])


# ---------------------------------------------------------------- checks

def check_usage(tool, work):
    """Exit statuses: usage errors are 1, a file that is no audio is 0."""
    not_audio = os.path.join(work, "notes.mp3")
    with open(not_audio, "w") as f:
        f.write("not audio\n" * 50)
    for args, status in [((), 1), (("--bogus", not_audio), 1), (("--precise", "--fast", not_audio), 1),
                         (("--lang", "de", not_audio), 1), (("--lang",), 1), (("--help",), 0),
                         ((not_audio, os.path.join(work, "missing.wma")), 0)]:
        rc = subprocess.run([tool, "audio", *args], capture_output=True).returncode
        check("usage", "exit status of audio " + " ".join(os.path.basename(a) for a in args), status, rc)
    report = inspect(tool, [not_audio, os.path.join(work, "missing.wma")], "--precise")
    check("notes.mp3", "Result", False, report[0]["Result"])
    check("notes.mp3", "Title", FALLBACK_TITLE["en"] % 1, report[0]["Title"])
    check("missing.wma", "Result", False, report[1]["Result"])
    check("missing.wma", "Reader", "wma", report[1]["Reader"])
    plain = subprocess.run([tool, "audio", not_audio, not_audio], capture_output=True, text=True).stdout
    blocks = [block.splitlines()[:4] for block in plain.split("\n\n")]
    check("notes.mp3", "plain text blocks", [["[" + not_audio + "]", "Reader: mp3", "TrackNumber: %d" % n,
                                              "Result: false"] for n in (1, 2)], blocks)


def check_mp3(tool, work, src):
    paths = made(MP3_CASES, work, src)
    precise = inspect(tool, paths, "--precise")
    fast = inspect(tool, paths, "--fast")
    estimate = inspect(tool, paths, "--estimate")
    for number, (path, (name, _, cbr, tags)) in enumerate(zip(paths, MP3_CASES), start=1):
        with open(path, "rb") as f:
            data = f.read()
        stream, duration = probe(path)
        report = precise[number - 1]
        check(name, "file", path, report["file"])
        check(name, "Reader", "mp3", report["Reader"])
        check(name, "precise Result", True, report["Result"])
        xing = starts_with_xing_frame(data)
        check(name, "precise FrameCount (ffprobe packets%s)" % (" + Xing/Info frame" if xing else ""),
              int(stream["nb_read_packets"]) + xing, report["FrameCount"])
        check_near(name, "precise DurationSeconds", duration, report["DurationSeconds"], 1.0)
        check(name, "SampleRate", int(stream["sample_rate"]), report["SampleRate"])
        check(name, "VersionCode", VERSION_BY_RATE[int(stream["sample_rate"])], report["VersionCode"])
        check(name, "Layer", LAYER_BY_CODEC[stream["codec_name"]], report["Layer"])
        title, artist = (id3v1_text(tags[0]), id3v1_text(tags[1])) if tags else ("", "")
        check(name, "Title", title or FALLBACK_TITLE["en"] % number, report["Title"])
        check(name, "Author", artist or FALLBACK_AUTHOR["en"], report["Author"])
        if cbr:
            check(name, "precise AverageBitrate", int(stream["bit_rate"]) // 1000, report["AverageBitrate"])
        if cbr or xing:
            check(name, "fast Result", True, fast[number - 1]["Result"])
            check_near(name, "fast DurationSeconds", duration, fast[number - 1]["DurationSeconds"], 1.0)
        check(name, "fast Title", report["Title"], fast[number - 1]["Title"])
        check(name, "fast FrameCount", 0, fast[number - 1]["FrameCount"])
        for field, value in [("Title", ""), ("Author", ""), ("DurationSeconds", fast[number - 1]["DurationSeconds"])]:
            check(name, "estimate " + field, value, estimate[number - 1][field])
    french = inspect(tool, [paths[0]], "--lang", "fr")[0]
    check(MP3_CASES[0][0], "French Title", FALLBACK_TITLE["fr"] % 1, french["Title"])
    check(MP3_CASES[0][0], "French Author", FALLBACK_AUTHOR["fr"], french["Author"])


def check_durations(tool, work, src):
    """Fast and estimated durations against those of the frames ffprobe
    decodes: within 1 s or 2 % when the first frame gives the frame count,
    within 10 % when the bitrate is sampled from the frames."""
    paths = made(DURATION_CASES, work, src)
    precise = inspect(tool, paths, "--precise")
    fast = inspect(tool, paths, "--fast")
    estimate = inspect(tool, paths, "--estimate")
    for number, (path, (name, _, counted)) in enumerate(zip(paths, DURATION_CASES)):
        with open(path, "rb") as f:
            check(name, "fixture: first frame holds a frame count", counted, starts_with_xing_frame(f.read()))
        stream, _ = probe(path)
        seconds = decoded_seconds(stream)
        tolerance = max(1.0, 0.02 * seconds) if counted else 0.10 * seconds
        check_near(name, "precise DurationSeconds", seconds, precise[number]["DurationSeconds"], 1.0)
        check(name, "fast Result", True, fast[number]["Result"])
        check_near(name, "fast DurationSeconds", seconds, fast[number]["DurationSeconds"], tolerance)
        check(name, "estimate DurationSeconds", fast[number]["DurationSeconds"], estimate[number]["DurationSeconds"])


# Titles and artists of files tagged as most are today: name, how it is
# made, what the reader gives for a text that ffprobe reads, whether the
# file ends with an ID3v1 tag. Texts whose UTF-8 is cut by ID3v1's 30 bytes
# inside a character of two and of three bytes.
UTF8_TITLE, UTF8_ARTIST = "Crème brûlée et thé à Noël", "Crème brûlée à la fête d’été"
TAG_CASES = [
    ("v2_only_ffmpeg24.mp3", ffmpeg("-c:a", "libmp3lame", "-b:a", "128k", "-metadata", "title=" + UTF8_TITLE,
                                    "-metadata", "artist=Zoë Ørsted"), id3v2_text, False),
    ("v2_only_ffmpeg23.mp3", ffmpeg("-c:a", "libmp3lame", "-b:a", "128k", "-id3v2_version", "3",
                                    "-metadata", "title=Déjà vu, encore une fois et toujours", "-metadata",
                                    "artist=Ἀφροδίτη"), id3v2_text, False),
    ("v2_only_lame_latin1.mp3", lame("-b", "128", "--id3v2-only", "--tt", "Été indien", "--ta", "Joë Dassin"),
     id3v2_text, False),
    ("v2_only_lame_utf16.mp3", lame("-b", "128", "--id3v2-only", "--id3v2-utf16", "--tt", "Łódź nocą",
                                    "--ta", "Dvořák"), id3v2_text, False),
    ("utf8_v1_ffmpeg.mp3", ffmpeg("-c:a", "libmp3lame", "-b:a", "128k", "-id3v2_version", "3", "-write_id3v1", "1",
                                  "-metadata", "title=" + UTF8_TITLE, "-metadata", "artist=" + UTF8_ARTIST),
     utf8_id3v1_text, True),
]


def check_tag_names(tool, work, src):
    """Title and artist against ffprobe's, in both inspections that read
    them; the files must hold the tags their names say."""
    paths = made(TAG_CASES, work, src)
    precise = inspect(tool, paths, "--precise")
    fast = inspect(tool, paths, "--fast")
    for number, (path, (name, _, stored, v1)) in enumerate(zip(paths, TAG_CASES)):
        with open(path, "rb") as f:
            data = f.read()
        check(name, "fixture: ID3v2 tag in front", True, id3v2_length(data) > 0)
        check(name, "fixture: ID3v1 tag at the end", v1, data[-128:-125] == b"TAG")
        for at, written in ((3, UTF8_TITLE), (33, UTF8_ARTIST)) if v1 else ():
            field = written.encode("utf-8")[:30]
            check(name, "fixture: ID3v1 field of UTF-8 cut inside a character", (field, True),
                  (data[-128 + at:-128 + at + 30], len(field.decode("utf-8", errors="ignore").encode()) < 30))
        out = run(["ffprobe", "-v", "error", "-show_entries", "format_tags=title,artist", "-of", "json", path])
        tags = json.loads(out.stdout)["format"]["tags"]
        for mode, report in (("precise", precise[number]), ("fast", fast[number])):
            check(name, mode + " Title", stored(tags["title"]), report["Title"])
            check(name, mode + " Author", stored(tags["artist"]), report["Author"])


def check_wma(tool, work, src):
    paths = []
    for name, options, title, artist in WMA_CASES:
        paths.append(os.path.join(work, name))
        make_wma(src, paths[-1], options, title, artist)
    reports = inspect(tool, paths, "--precise")
    for number, (path, (name, _, title, artist)) in enumerate(zip(paths, WMA_CASES), start=1):
        stream, _ = probe(path)
        report = reports[number - 1]
        check(name, "Reader", "wma", report["Reader"])
        check(name, "Result", True, report["Result"])
        check(name, "Valid", 1, report["Valid"])
        check(name, "Title", asf_text(title) if title else FALLBACK_TITLE["en"] % number, report["Title"])
        check(name, "Author", asf_text(artist) if artist else FALLBACK_AUTHOR["en"], report["Author"])
        check(name, "SampleRate", int(stream["sample_rate"]), report["SampleRate"])
        check(name, "Channels", stream["channels"], report["Channels"])
        check(name, "AverageBitrate", int(stream["bit_rate"]) // 1000, report["AverageBitrate"])
        check(name, "FileSize", os.path.getsize(path), report["FileSize"])


def check_fixtures(work):
    """The large-tag files must be what their names say, or they prove
    nothing: their last tag is large and holds what looks like frames."""
    for name, tags in (("cover_art.mp3", 1), ("decoy_tag.mp3", 1), ("two_tags.mp3", 2)):
        with open(os.path.join(work, name), "rb") as f:
            data = f.read()
        check(name, "fixture: ID3v2 tags in a row", tags, len(id3v2_tags(data)))
        start, length = id3v2_tags(data)[-1]
        tag = data[start:start + length]
        check(name, "fixture: ID3v2 tag longer than 10000 bytes", True, len(tag) > 10000)
        check(name, "fixture: tag holds bytes passing the sync test", True,
              any(tag[i] == 0xFF and tag[i + 1] >= 0xE0 for i in range(len(tag) - 1)))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tool = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="korvane-audio-") as work:
        check_usage(tool, work)
        missing = [f"{tool} is not installed (Debian package {package})"
                   for tool, package in TOOLS.items() if shutil.which(tool) is None]
        if missing and os.environ.get("CI"):
            failures.extend(missing)
        elif missing and not failures:
            print("; ".join(missing) + ": skipped")
            return SKIPPED
        if not missing:
            src = os.path.join(work, "source.wav")
            run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", SOURCE, src])
            check_mp3(tool, work, src)
            check_fixtures(work)
            check_tag_names(tool, work, src)
            long_src = os.path.join(work, "long_source.wav")
            run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", LONG_SOURCE, long_src])
            check_durations(tool, work, long_src)
            check_wma(tool, work, src)
    for line in failures:
        print("FAIL " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
