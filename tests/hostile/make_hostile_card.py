#!/usr/bin/env python3
"""Builds a hostile storage card for the hostile_* tests.

    make_hostile_card.py CARD OUTSIDE

CARD is filled with playlists, folders and audio files that are malformed
in every way the tests know of; OUTSIDE is a sentinel folder beside the card
that the card points into (by links, absolute paths and "..") and that
Korvane must never change. Both folders must exist and be empty. Nothing
large is written: the 5 GB file is sparse, the 10 000 files are tiny.
"""
import os
import struct
import sys

# One MPEG-2.5 layer III frame of silence: 8 kbit/s, 8000 Hz, mono, 72 bytes
# lasting 72 ms. Fourteen of them are one second, in the fast estimate from
# the size as in the precise count of frames; twenty leave room for a tag.
FRAME = b"\xFF\xE3\x18\xC4" + bytes(68)
ONE_SECOND_MP3 = FRAME * 20


def id3v1(title, artist):
    return b"TAG" + title.ljust(30, b"\0")[:30] + artist.ljust(30, b"\0")[:30] + bytes(30 + 4 + 30) + b"\xFF"


# ASF: GUIDs as the file holds them, objects as GUID, 64-bit size, body.
HEADER_GUID = bytes.fromhex("3026B2758E66CF11A6D900AA0062CE6C")
FILE_PROPERTIES_GUID = bytes.fromhex("A1DCAB8C47A9CF118EE400C00C205365")
STREAM_PROPERTIES_GUID = bytes.fromhex("9107DCB7B7A9CF118EE600C00C205365")
CONTENT_DESCRIPTION_GUID = bytes.fromhex("3326B2758E66CF11A6D900AA0062CE6C")


def asf_object(guid, body, size=None):
    return guid + struct.pack("<Q", 24 + len(body) if size is None else size) + body


def file_properties(size=None):
    return asf_object(FILE_PROPERTIES_GUID, bytes(76) + struct.pack("<I", 128000), size)


def stream_properties():
    return asf_object(STREAM_PROPERTIES_GUID, bytes(54) + struct.pack("<HHIIHH", 0x161, 2, 44100, 16000, 4, 16))


def content_description(title, author):
    t, a = title.encode("utf-16-le"), author.encode("utf-16-le")
    return asf_object(CONTENT_DESCRIPTION_GUID, struct.pack("<HHHHH", len(t), len(a), 0, 0, 0) + t + a)


def asf_header(children, count=None, size=None):
    body = b"".join(children)
    return (HEADER_GUID + struct.pack("<Q", 30 + len(body) if size is None else size) +
            struct.pack("<I", len(children) if count is None else count) + b"\x01\x02" + body)


def good_wma(title):
    return asf_header([file_properties(), stream_properties(), content_description(title, "Hostile")]) + bytes(3000)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def playlist(name, entries, zld=b"", raw_header=None):
    """A playlist in the writer's line forms, values inserted raw (bytes)."""
    lines = [b'<Asx Version = "3.0" >']
    lines += raw_header if raw_header is not None else [
        b'<Param Name = "ZLDPath" Value = "' + zld + b'" />',
        b'<Param Name = "Name" Value = "' + name + b'" />',
        b'<Param Name = "PlaylistAttribute" Value = "0" />',
        b'<Param Name = "AllowShuffle" Value = "yes" />',
    ]
    for title, href, duration in entries:
        lines += [b"<Entry>", b"<Title>" + title + b"</Title>", b"<Author>Hostile</Author>",
                  b'<Ref href = "' + href + b'"/>']
        if duration is not None:
            lines.append(b'<Duration value = "' + duration + b'"/>')
        lines.append(b"</Entry>")
    return b"\n".join(lines) + b"\n</Asx>"


def make_outside(outside):
    write(os.path.join(outside, "keep.mp3"), ONE_SECOND_MP3)
    write(os.path.join(outside, "keep.txt"), b"must survive\n")
    os.mkdir(os.path.join(outside, "sub"))
    write(os.path.join(outside, "sub", "deep.wma"), good_wma("Deep"))


def make_many(card):
    # A music source of 10 000 files: nine in ten a second of audio, the rest
    # empty; some names in capitals.
    many = os.path.join(card, "many")
    os.mkdir(many)
    for i in range(10000):
        name = "T%05d.%s" % (i, "MP3" if i % 7 == 0 else "mp3")
        write(os.path.join(many, name), b"" if i % 10 == 0 else ONE_SECOND_MP3)


def make_odd(card, outside):
    # A music source of odd files, each one a way for an inspection to fail.
    odd = os.path.join(card, "odd")
    os.mkdir(odd)
    p = lambda name: os.path.join(odd, name)
    write(p("good.mp3"), ONE_SECOND_MP3 * 2 + id3v1(b"Good", b"Hostile"))
    write(p("good.wma"), good_wma("Good WMA"))
    with open(p("huge.mp3"), "wb") as f:  # 5 GB, sparse: no frame anywhere
        f.truncate(5 << 30)
    with open(p("huge-framed.mp3"), "wb") as f:  # 5 GB, one frame at the start
        f.write(FRAME)
        f.truncate(5 << 30)
    write(p("empty.mp3"), b"")
    write(p("empty.wma"), b"")
    write(p("cut-header.mp3"), FRAME[:3])
    write(p("cut-frame.mp3"), ONE_SECOND_MP3[:200])
    write(p("cut-tag.mp3"), b"ID3\x04\x00\x00\x7F\x7F\x7F\x7F" + FRAME)  # ID3v2 tag of 256 MB
    write(p("all-ff.mp3"), b"\xFF" * 70000)
    write(p("cut.wma"), good_wma("Cut")[:40])
    write(p("size0.wma"), asf_header([file_properties(size=0), stream_properties()]))
    write(p("sizemax.wma"), asf_header([file_properties(size=2**64 - 1), stream_properties()]))
    write(p("header0.wma"), asf_header([file_properties(), stream_properties()], size=0))
    write(p("headermax.wma"), asf_header([file_properties(), stream_properties()], size=2**64 - 1) + bytes(100))
    write(p("countmax.wma"), asf_header([file_properties(), stream_properties()], count=2**32 - 1))
    write(p("fieldmax.wma"), asf_header([file_properties(), stream_properties(),
                                         asf_object(CONTENT_DESCRIPTION_GUID, struct.pack("<HHHHH", 65535, 65535, 65535, 65535, 65535))]))
    os.mkfifo(p("fifo.mp3"))
    os.mkfifo(p("fifo.wma"))
    os.mkdir(p("folder.mp3"))
    os.symlink("/dev/zero", p("zero.mp3"))
    os.symlink("/dev/urandom", p("urandom.wma"))
    os.symlink("loop.mp3", p("loop.mp3"))
    os.symlink(os.path.join(outside, "keep.mp3"), p("outside.mp3"))
    write(p('quote"amp&lt.mp3'), ONE_SECOND_MP3)
    write(os.path.join(odd.encode(), b"bad\xff\xfeutf8.mp3"), ONE_SECOND_MP3)
    write(p("new\nline.mp3"), ONE_SECOND_MP3)
    write(p("x" * 240 + ".mp3"), ONE_SECOND_MP3)


def make_playlists(card, outside):
    c = lambda name: os.path.join(card, name)
    cardb = card.encode()
    outb = outside.encode()
    # Two titles out of order, for the albums that get sorted.
    entry_b = [(b"B", cardb + b"/odd/good.mp3", b"00:00:02.000"), (b"A", cardb + b"/odd/good.mp3", b"00:00:03.000")]

    # Names and titles.
    write(c("quotes.asx"), playlist(b'Say "hi" & <bye>', [
        (b'a "quoted" & title', cardb + b"/odd/good.mp3", b"00:00:02.000"),
        (b"amp &amp; &#10; &#0; &#x1B; &#xD800; &#1114112; &bogus;", cardb + b"/odd/good.mp3", b"00:00:02.000")]))
    write(c("controls.asx"), playlist(b"Ctl\x01\x1b[2J\x7f\x08\rEnd", [
        (b"esc\x1b]0;owned\x07 \x1b[31mred", cardb + b"/odd/good.mp3", b"00:00:02.000"),
        (b"nul\x00after", cardb + b"/odd/good.mp3", b"00:00:03.000")]))
    write(c("newline.asx"), playlist(b"Two\nLines", [(b"split\ntitle", cardb + b"/odd/good.mp3", b"00:00:02.000")]))
    # A 10 000-character name line is read in pieces: the album takes the file's name.
    write(c("longname.asx"), playlist(b"L" * 10000, [(b"Lost", cardb + b"/odd/good.mp3", b"00:00:02.000")]))
    write(c("long.asx"), playlist(b"Long", [
        (b"T" * 10000, cardb + b"/odd/good.mp3", b"00:00:02.000"),
        (b"\xc3\xa9" * 5000, cardb + b"/odd/good.mp3", b"00:00:02.000"),
        (b"a" * 28 + "\U0001F3B5".encode() * 100, cardb + b"/odd/good.mp3", b"00:00:02.000"),
        (b"Long href", b"/" + b"h" * 10000 + b".mp3", None),
        (b"Long duration", cardb + b"/odd/good.mp3", b"9" * 10000),
        (b"Odd duration", cardb + b"/odd/good.mp3", b"-1:4294967295:99999999999.-5")]))
    write(c("oneline.asx"), b'<Asx Version = "3.0" >' + b"<" * (3 << 20))  # 3 MB without a line end
    write(c("badutf8.asx"), playlist(b"Bad \xc3\x28 \xed\xa0\x80 \xc0\xaf \xff\xfe \xe2\x82", [
        (b"\x80\x81\x9b\xfe", cardb + b"/odd/good.mp3", b"00:00:02.000")]))
    good = playlist(b"Sixteen", [(b"Wide", cardb + b"/odd/good.mp3", b"00:00:02.000")]).decode("latin-1")
    write(c("utf16nobom.asx"), good.encode("utf-16-le"))
    write(c("utf16bom.asx"), b"\xff\xfe" + good.encode("utf-16-le") + b"\x00\xd8\x41")  # lone surrogate, odd byte
    write(c("utf16be.asx"), b"\xfe\xff" + good.encode("utf-16-be")[:-7])
    write(c("empty.asx"), b"")
    write(c("bom-only.asx"), b"\xef\xbb\xbf")
    write(c("nul.asx"), bytes(4096))
    full = playlist(b"Truncated", [(b"One", cardb + b"/odd/good.mp3", None), (b"Two", cardb + b"/odd/good.mp3", None)])
    write(c("truncated.asx"), full[: len(full) * 2 // 3])
    write(c("truncated-param.asx"), b'<Asx Version = "3.0" >\n<Param Name = "Name" Value = "Cut')
    write(c("no-name.asx"), playlist(b"", [(b"Orphan", cardb + b"/odd/good.mp3", b"00:00:02.000")],
                                      raw_header=[b'<Param Name = "ZLDPath" Value = "odd" />']))
    # Playlists whose file names are no UTF-8 or hold a line break.
    write(os.path.join(cardb, b"file\xff\xfe.asx"), playlist(b"Bad file name", entry_b))
    write(c("file\nline.asx"), playlist(b"Broken file name", entry_b))
    os.mkdir(c("x.asx"))
    os.mkfifo(c("y.asx"))
    os.symlink("z.asx", c("z.asx"))
    write(os.path.join(outside, "linked.asx"), playlist(b"Linked", []))
    os.symlink(os.path.join(outside, "linked.asx"), c("linked.asx"))

    # Hrefs that are not audio files, without durations: the loader tries to
    # estimate each.
    os.mkfifo(c("href-fifo.mp3"))
    os.mkdir(c("href-dir.mp3"))
    os.symlink("href-loop.mp3", c("href-loop.mp3"))
    hrefs = [cardb + b"/href-fifo.mp3", b"/dev/zero", b"/dev/urandom", b"/dev/null", b"/dev/tty",
             cardb + b"/href-dir.mp3", b"/proc/self/mem", b"/proc/self/status", b"/proc/self/fd/0",
             b"/sys/kernel/notes", cardb + b"/href-loop.mp3", cardb + b"/missing.mp3", b"",
             cardb + b"/odd/huge.mp3", cardb + b"/odd/huge-framed.mp3", cardb + b"/odd/fifo.mp3",
             cardb + b"/odd/cut-tag.mp3", cardb + b"/odd/all-ff.mp3", b"\\Card\\odd\\good.mp3", b"\\",
             outb + b"/keep.mp3"]
    write(c("hrefs.asx"), playlist(b"Hrefs", [(b"H%02d" % i, h, None) for i, h in enumerate(hrefs)]))
    # More entries than the title table holds, every one to be estimated.
    write(c("zz-table.asx"), playlist(b"Table", [(b"M%04d" % i, cardb + b"/many/T%05d.mp3" % i, None)
                                             for i in range(1, 800)]))

    # Source folders an album deletion must not follow out of its folder.
    os.makedirs(c("a/b"))
    write(c("a/b/in-ab.mp3"), ONE_SECOND_MP3)
    os.mkdir(c("victim"))
    write(c("victim/in-victim.mp3"), ONE_SECOND_MP3)
    os.symlink(os.path.join(outside, "keep.txt"), c("victim/link-out.mp3"))  # the link goes, not its file
    os.symlink(outside, c("victim/folder-out"))
    os.mkfifo(c("victim/fifo.wma"))
    os.symlink(outside, c("outlink"))
    entry = [(b"Only", cardb + b"/odd/good.mp3", b"00:00:02.000")]
    for name, zld in [(b"Zld dotdot", b".."), (b"Zld dot", b"."), (b"Zld up", b"../" + os.path.basename(outb)),
                      (b"Zld absolute", outb), (b"Zld ab", b"a/b"), (b"Zld link", b"outlink"),
                      (b"Zld entity", b"..&#47;" + os.path.basename(outb)), (b"Zld nul", b"victim&#0;"),
                      (b"Zld slash", b"victim/"), (b"Zld back", b"..\\" + os.path.basename(outb)),
                      (b"Zld victim", b"victim")]:
        write(c(name.decode().replace(" ", "-").lower() + ".asx"), playlist(name, entry, zld=zld))

    # The selection playlist as a link out of the card: saving the selection
    # must replace the link, not write into the file it points to.
    os.symlink(os.path.join(outside, "keep.txt"), c("MySelection.asx"))

    # Loose music at the root, for the root source.
    write(c("loose.mp3"), ONE_SECOND_MP3)
    os.mkfifo(c("loose-fifo.mp3"))
    os.symlink(os.path.join(outside, "keep.mp3"), c("loose-link.mp3"))


def main():
    card, outside = map(os.path.abspath, sys.argv[1:3])
    make_outside(outside)
    make_many(card)
    make_odd(card, outside)
    make_playlists(card, outside)


if __name__ == "__main__":
    main()
