#!/usr/bin/env python3
"""Every folder that a command changes on the card is synced after its last
change, before the command is done: a card is FAT or exFAT, without a
journal, and the user pulls it the moment Korvane says done.

Each command runs under strace on a card of its own; the log is read back
and, for every folder of the card that got a create, rename, unlink, mkdir
or rmdir and still exists, an fsync (or fdatasync) of a descriptor opened on
that very folder must come after the last such change. A syncfs does not
count: on an exFAT card through FUSE it never reaches the card's driver,
which writes the card only when it is told of a folder's own fsync.

usage: card_syncs_test.py KORVANE_INSPECT KORVANE_CARD_COMMANDS
Exit 77 (skipped) where strace cannot trace, or is missing and CI is not set.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

SKIP = 77

# One MPEG-1 Layer III frame at 128 kbit/s, 44100 Hz (417 bytes), 100 times.
MP3 = (struct.pack(">I", 0xFFFB9064) + bytes(413)) * 100

LINE = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)")
UNFINISHED = re.compile(r"^(\d+)\s+(.*) <unfinished \.\.\.>$")
RESUMED = re.compile(r"^(\d+)\s+<\.\.\. \w+ resumed>(.*)$")

# Which arguments of a call name what it changes, as (folder fd, path)
# index pairs; a folder fd of None means the path is taken as it is.
CHANGES = {
    "mkdir": [(None, 0)],
    "mkdirat": [(0, 1)],
    "rmdir": [(None, 0)],
    "unlink": [(None, 0)],
    "unlinkat": [(0, 1)],
    "rename": [(None, 0), (None, 1)],
    "renameat": [(0, 1), (2, 3)],
    "renameat2": [(0, 1), (2, 3)],
    "link": [(None, 1)],
    "linkat": [(2, 3)],
    "symlink": [(None, 1)],
    "symlinkat": [(1, 2)],
    "creat": [(None, 0)],
    "open": [(None, 0)],
    "openat": [(0, 1)],
}
OPENS = {"open": 1, "openat": 2}  # where their flags are: only O_CREAT changes a folder
SYNCS = {"fsync", "fdatasync"}


def split_arguments(text):
    """The top-level arguments of a call as strace prints them."""
    arguments, depth, quoted, escaped, current = [], 0, False, False, ""
    for c in text:
        if quoted:
            current += c
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                quoted = False
            continue
        if c == '"':
            quoted = True
        elif c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == "," and depth == 0:
            arguments.append(current.strip())
            current = ""
            continue
        current += c
    if current.strip():
        arguments.append(current.strip())
    return arguments


def unescape(text):
    """The bytes of a string as strace escapes them, as a file name."""
    out, i = bytearray(), 0
    simple = {"n": 10, "t": 9, "r": 13, "v": 11, "f": 12, '"': 34, "\\": 92}
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode()
            i += 1
        elif text[i + 1] == "x":
            out.append(int(text[i + 2 : i + 4], 16))
            i += 4
        elif text[i + 1] in simple:
            out.append(simple[text[i + 1]])
            i += 2
        else:
            digits = re.match(r"[0-7]{1,3}", text[i + 1 :]).group()
            out.append(int(digits, 8))
            i += 1 + len(digits)
    return os.fsdecode(bytes(out))


def string_argument(argument):
    return unescape(argument[1:-1]) if argument.startswith('"') and argument.endswith('"') else None


def descriptor_path(argument):
    """The path strace -y gives a descriptor argument: 3</a/b> -> /a/b."""
    match = re.match(r"^(?:\d+|AT_FDCWD)<(.*)>$", argument, re.S)
    return unescape(match.group(1)) if match else None


def read_calls(log):
    """Every finished call of the log as (name, arguments, result), in order."""
    pending, calls = {}, []
    for line in log.splitlines():
        unfinished = UNFINISHED.match(line)
        if unfinished:
            pending[unfinished.group(1)] = unfinished.group(2)
            continue
        resumed = RESUMED.match(line)
        if resumed:
            line = resumed.group(1) + " " + pending.pop(resumed.group(1), "") + resumed.group(2)
        match = LINE.match(line)
        if match:
            calls.append((match.group(2), split_arguments(match.group(3)), match.group(4)))
    return calls


def folder_changes(log, card):
    """The folders under `card` (and `card` itself) that the calls of `log`
    changed and that still exist, and of them those without an fsync of
    their own after their last change."""
    last_change, last_sync = {}, {}
    for at, (name, arguments, result) in enumerate(read_calls(log)):
        if result == "?" or int(result) < 0:
            continue
        if name in SYNCS and arguments:
            path = descriptor_path(arguments[0])
            if path:
                last_sync[os.path.normpath(path)] = at
            continue
        if name in OPENS and (len(arguments) <= OPENS[name] or "O_CREAT" not in arguments[OPENS[name]]):
            continue
        for folder_at, path_at in CHANGES.get(name, []):
            path = string_argument(arguments[path_at]) if path_at < len(arguments) else None
            if path is None:
                continue
            if not path.startswith("/"):
                base = descriptor_path(arguments[folder_at]) if folder_at is not None else None
                if base is None:
                    raise AssertionError("cannot place %r of %s(%s)" % (path, name, ", ".join(arguments)))
                path = os.path.join(base, path)
            last_change[os.path.dirname(os.path.normpath(path))] = at
    card = os.path.normpath(card)
    changed = sorted(folder for folder in last_change
                     if (folder == card or folder.startswith(card + "/")) and os.path.isdir(folder))
    return changed, [folder for folder in changed if last_sync.get(folder, -1) < last_change[folder]]


class Run:
    def __init__(self, inspect, commands):
        self.inspect, self.commands = inspect, commands
        self.failures = 0

    def check(self, what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what + ("" if ok else "\n     " + str(detail)))
        self.failures += 0 if ok else 1

    def card(self, scratch, name):
        """A fresh card, and the environment of a Korvane on it."""
        home = os.path.join(scratch, name)
        card = os.path.join(home, "card")
        for folder in ("card", "config", "tmp", "run"):
            os.makedirs(os.path.join(home, folder), mode=0o700)
        env = dict(os.environ, HOME=home, KORVANE_CARDS=card, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   TMPDIR=os.path.join(home, "tmp"), XDG_RUNTIME_DIR=os.path.join(home, "run"), LC_ALL="C.UTF-8")
        # LeakSanitizer cannot work under ptrace, and ends a sanitized build's
        # program when it tries; the other sanitizers still run.
        asan = env.get("ASAN_OPTIONS", "")
        env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
        return card, env

    def traced(self, what, card, env, command, expect_status=0):
        """Runs `command` under strace and checks its changes are synced."""
        log = os.path.join(os.path.dirname(card), "strace.log")
        done = subprocess.run(["strace", "-f", "-y", "-qq", "-e", "trace=%file,%desc,fsync,fdatasync,syncfs",
                               "-o", log] + command, env=env, capture_output=True, text=True)
        self.check(what + ": runs", done.returncode == expect_status,
                   "exit %d\n%s%s" % (done.returncode, done.stdout, done.stderr))
        with open(log, errors="surrogateescape") as traced_log:
            text = traced_log.read()
        changed, unsynced = folder_changes(text, card)
        self.check(what + ": changed the card", card in changed, changed)
        self.check(what + ": every folder it changed is synced after its last change", not unsynced,
                   "not synced: %s" % unsynced)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not shutil.which("strace"):
        if os.environ.get("CI"):
            print("FAIL strace is not installed (Debian package strace)")
            return 1
        print("strace is not installed (Debian package strace): skipped")
        return SKIP
    # A machine that forbids tracing (a container's seccomp, say) is not
    # mended by any package: skipped there, also under CI.
    if subprocess.run(["strace", "-o", os.devnull, "true"], capture_output=True).returncode != 0:
        print("strace cannot trace here: skipped")
        return SKIP
    run = Run(sys.argv[1], sys.argv[2])

    # The reading of a log, on a change that is synced and one that is not.
    sample = ('1 mkdir("/c/a", 0777) = 0\n'
              '1 renameat2(AT_FDCWD</w>, "/c/x.mp3", 3</c/a>, "x.mp3", RENAME_NOREPLACE) = 0\n'
              '1 fsync(3</c/a>) = 0\n'
              '1 unlink("/c/gone") = -1 ENOENT (No such file or directory)\n')
    with tempfile.TemporaryDirectory() as scratch:
        os.makedirs(os.path.join(scratch, "c", "a"))
        found = folder_changes(sample.replace("/c", scratch + "/c"), scratch + "/c")
        run.check("a log: the folder synced passes, the one not synced is found",
                  found == ([scratch + "/c", scratch + "/c/a"], [scratch + "/c"]), found)

    with tempfile.TemporaryDirectory() as scratch:
        card, env = run.card(scratch, "folder")
        os.makedirs(os.path.join(card, "Jazz"))
        with open(os.path.join(card, "Jazz", "one.mp3"), "wb") as f:
            f.write(MP3)
        run.traced("generation from a folder", card, env, [run.inspect, "generate", card, "Jazz", "Le jazz"])
        run.check("generation from a folder: the playlist is there", os.path.isfile(os.path.join(card, "Jazz.asx")))

        card, env = run.card(scratch, "root")
        for name in ("a.mp3", "b.mp3"):
            with open(os.path.join(card, name), "wb") as f:
                f.write(MP3)
        run.traced("gathering from the root", card, env, [run.inspect, "generate", card, "card", "Korvane 01"])
        run.check("gathering from the root: the files moved",
                  sorted(os.listdir(os.path.join(card, "Korvane 01"))) == ["a.mp3", "b.mp3"])

        # Deleting that album with its folder, from the main window.
        run.traced("deleting an album and its folder", card, env, [run.commands, "delete"])
        run.check("deleting: the album and its folder are gone", os.listdir(card) == [], os.listdir(card))

        card, env = run.card(scratch, "undone")
        with open(os.path.join(card, "loose.mp3"), "wb") as f:
            f.write(MP3)
        os.mkdir(os.path.join(card, "Korvane 01.asx"))  # in the way of the playlist
        run.traced("gathering undone", card, env, [run.inspect, "generate", card, "card", "Korvane 01"],
                   expect_status=1)
        run.check("gathering undone: the file is back at the root",
                  sorted(os.listdir(card)) == ["Korvane 01.asx", "loose.mp3"], sorted(os.listdir(card)))

        card, env = run.card(scratch, "dialog")
        with open(os.path.join(card, "loose.mp3"), "wb") as f:
            f.write(MP3)
        run.traced("gathering in the generation dialog", card, env, [run.commands, "generate", "Mix"])
        run.check("gathering in the dialog: the album is there",
                  sorted(os.listdir(card)) == ["Mix", "Mix.asx"], sorted(os.listdir(card)))

        # Renaming that album in the album name dialog.
        run.traced("renaming an album", card, env, [run.commands, "rename", "Remix"])
        run.check("renaming: the album has its new file only",
                  sorted(os.listdir(card)) == ["Mix", "Remix.asx"], sorted(os.listdir(card)))

    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
