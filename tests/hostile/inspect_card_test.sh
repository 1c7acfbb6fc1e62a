#!/usr/bin/env bash
# The installed korvane-inspect on a hostile card: every playlist, href,
# source folder and audio file of make_hostile_card.py loaded, listed,
# generated from and inspected. Nothing hangs, crashes or changes anything
# outside the card; the malformed files are skipped, the sound ones read.
#   inspect_card_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/lib.sh"
hostile_init "$1"

out=$scratch/out
# loaded_playlists: the playlist file of every album loaded, in row order
# (control characters, a line break too, show as "?").
loaded_playlists() { sed -n 's|^PlaylistPath: .*/||p' "$out" | tr '\n' ' '; }

# Loading: the files that are no playlist are left out, the readable ones
# (however odd their names and lines, with a Name or named after the file)
# load, and the table-full album comes last.
guarded "catalogue" "$inspect" catalogue "$card"
check "catalogue exits 0" 0 $?
check "albums loaded" "badutf8.asx controls.asx file?line.asx file"$'\xff\xfe'".asx hrefs.asx long.asx longname.asx \
newline.asx no-name.asx oneline.asx quotes.asx truncated-param.asx truncated.asx utf16be.asx utf16bom.asx \
zld-ab.asx zld-absolute.asx zld-back.asx zld-dot.asx zld-dotdot.asx zld-entity.asx zld-link.asx zld-nul.asx \
zld-slash.asx zld-up.asx zld-victim.asx zz-table.asx " "$(loaded_playlists)"
check "the title table fills up and stops" "TrackCount: 500" "$(grep '^TrackCount' "$out")"
check "no control character of the card reaches the terminal" 0 "$(tr -d '\n' <"$out" | tr -cd '\000-\037\177' | wc -c)"
guarded "catalogue --json" "$inspect" catalogue "$card" --json
check "catalogue --json exits 0" 0 $?
python3 -m json.tool "$out" >/dev/null || fail_plain "catalogue --json is not JSON"

# Of the hrefs that are no audio file (FIFOs, devices, folders, /proc, loops,
# 5 GB of nothing), none gets a duration; the handset path and the file
# outside the card are estimated.
guarded "catalogue --tree" "$inspect" catalogue "$card" --tree
check "catalogue --tree exits 0" 0 $?
check "only real audio files are estimated" "  title: H18 (00'02\")|  title: H20 (00'01\")|" \
  "$(sed -n '/^album: Hrefs$/,/^album/p' "$out" | grep '^  title' | tr '\n' '|')"
check "a long title cut to its field, never inside a character" \
  "  title: $(printf 'a%.0s' {1..28}) (00'02\")" "$(grep -m1 '^  title: aaa' "$out")"
guarded "catalogue --tree --json" "$inspect" catalogue "$card" --tree --json
python3 -m json.tool "$out" >/dev/null || fail_plain "catalogue --tree --json is not JSON"

# Sources: plain folders holding music; not the link to a folder outside,
# not a folder of folders.
guarded "sources" "$inspect" sources "$card"
check "sources" "root: card|folder: many|folder: odd|folder: victim|" "$(tr '\n' '|' <"$out")"

# Generation from the odd folder: the FIFOs, devices, loops, links, folders,
# cut and empty files and broken ASF objects are rejected, the names that a
# playlist cannot hold whole are left out, the rest is written and reads
# back with every path naming its file.
for mode in "" --precise; do
  guarded "generate odd $mode" "$inspect" generate "$card" odd "Odd $mode" $mode
  check "generate odd $mode exits 0" 0 $?
  check "generate odd $mode accepts the sound files" \
    "good.mp3|quote\"amp&lt.mp3|$(printf 'x%.0s' {1..240}).mp3|fieldmax.wma|good.wma|headermax.wma|Result: 6|" \
    "$(sed 's/^Accepted: //' "$out" | tr '\n' '|')"
done
guarded "catalogue after generating" "$inspect" catalogue "$card" --json
python3 - "$out" "$card" <<'EOF' || fail_plain "the odd album reads back"
import json, os, sys
cat = json.load(open(sys.argv[1]))
odd = [a for a in cat["Albums"] if a["PlaylistPath"] == sys.argv[2] + "/odd.asx"][0]
assert odd["SourceFolder"] == "odd", odd
assert len(odd["Titles"]) == 6, odd
for t in odd["Titles"]:
    assert os.path.isfile(t["Href"]) and not os.path.islink(t["Href"]), t
EOF

# Generation from 10 000 files, fast and precise: the empty tenth is left out.
for mode in "" --precise; do
  guarded "generate many $mode" "$inspect" generate "$card" many "Many $mode" $mode
  check "generate many $mode exits 0" 0 $?
  check "generate many $mode result" "Result: 9000" "$(tail -1 "$out")"
  check "generate many $mode entries" 9000 "$(grep -c '^<Entry>$' "$card/many.asx")"
done

# A title typed for the loose files of the root becomes a folder: every one
# that leads elsewhere is refused before anything moves.
ls -a "$card" >"$scratch/root-before"
for name in ../escape a/b .hidden $'x\ny' . .. /abs "$(printf 'y%.0s' {1..300})"; do
  guarded "generate root '$name'" "$inspect" generate "$card" card "$name"
  check "generate root '$name' refused" 1 $?
done
ls -a "$card" >"$scratch/root-after"
diff "$scratch/root-before" "$scratch/root-after" >/dev/null || fail_plain "a refused title changed the root"
guarded "generate root" "$inspect" generate "$card" card Gathered
check "generate root" "Accepted: loose.mp3|Result: 1|" "$(tr '\n' '|' <"$out")"
[ -f "$card/Gathered/loose.mp3" ] || fail_plain "the loose file moved into the album folder"
[ -p "$card/loose-fifo.mp3" ] && [ -L "$card/loose-link.mp3" ] || fail_plain "only regular files are gathered"

# Every odd file and device through each inspection, in one run per mode;
# only the sound ones are accepted.
odd_files=("$card"/odd/* /dev/zero /dev/urandom /dev/null /proc/self/mem /proc/self/status "$card/x.asx" "$card/y.asx")
for mode in --fast --precise --estimate; do
  guarded "audio $mode" "$inspect" audio "${odd_files[@]}" "$mode" --json
  check "audio $mode exits 0" 0 $?
  check "audio $mode accepts" "bad\\ufffd\\ufffdutf8.mp3 fieldmax.wma good.mp3 good.wma headermax.wma \
new\\nline.mp3 outside.mp3 quote\"amp&lt.mp3 $(printf 'x%.0s' {1..240}).mp3" \
    "$(python3 -c '
import json, os, sys
accepted = [os.path.basename(f["file"]) for f in json.load(open(sys.argv[1])) if f["Result"]]
print(" ".join(sorted(a.encode("unicode_escape").decode() for a in accepted)))
' "$out")"
done

# Playlists that are no regular files are refused without blocking.
for name in x.asx y.asx z.asx linked.asx empty.asx nul.asx oneline.asx utf16nobom.asx long.asx longname.asx; do
  guarded "playlist $name" "$inspect" playlist "$card/$name"
done

hostile_finish
