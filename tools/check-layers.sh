#!/bin/sh
# The layers of src/, from the ground up: a file includes headers of its own
# layer or lower ones only, and no two folders include each other, neither
# directly nor round a longer circle. And the event class holds the event:
# no member of a class that src/event declares is defined outside src/event.
# Names every include and every definition that breaks this, every folder of
# src/ the table below does not know, and exits 1.
#
# Usage: check-layers.sh [SRC_FOLDER]   (default: the src/ beside tools/)
set -eu
src=${1:-"$(dirname "$0")/../src"}
cd "$src"

# Layer of each folder; a folder's subfolders (printing/standings) are its own.
layers='
platform 0
core 1
event 2
results 3
eventfile 3
controls 4
entry 5
settings 5
printing 5
pdf 5
clubdata 5
view 6
app 7
'

folders=$(for d in */; do [ -d "$d" ] && printf '%s ' "${d%/}"; done)
status=0

{
    printf '%s\n' "$layers" | awk 'NF == 2 { print "L", $1, $2 }'
    for f in $folders; do echo "F $f"; done
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' --include='*.h' --include='*.cpp' . || true
} |
awk '
$1 == "L" && NF == 3 { layer[$2] = $3 + 0; next }
$1 == "F" && NF == 2 {
    if (!($2 in layer)) { print "src/" $2 ": a folder without a layer in tools/check-layers.sh"; bad = 1 }
    next
}
{
    line = $0; sub(/^\.\//, "", line)
    from = line; sub(/\/.*/, "", from)
    target = line; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    if (target ~ /(^|\/)\.\.(\/|$)/) { print "src/" line "  (a path with \"..\": name the folder from src/)"; bad = 1; next }
    to = target; sub(/\/.*/, "", to)
    if (!(from in layer)) next # reported with the folders
    if (!(to in layer)) { print "src/" line "  (" to "/ is no folder of src/ with a layer)"; bad = 1; next }
    if (from == to) next
    if (!((from SUBSEP to) in edge)) edge[from, to] = line
    if (layer[to] > layer[from]) {
        print "src/" line "  (" from " includes " to ", a higher layer)"
        bad = 1
    }
}
END {
    # Which folder reaches which through includes (transitive closure).
    for (e in edge) reach[e] = 1
    for (k in layer) for (i in layer) if ((i SUBSEP k) in reach) for (j in layer) if ((k SUBSEP j) in reach) reach[i, j] = 1
    for (e in edge) {
        split(e, p, SUBSEP)
        if (p[1] < p[2] && ((p[2] SUBSEP p[1]) in edge)) {
            print "src/" p[1] " and src/" p[2] " include each other:"
            print "    src/" edge[p[1], p[2]]
            print "    src/" edge[p[2], p[1]]
            bad = 1
        }
    }
    # Longer circles: folders that reach each other without a direct pair.
    for (i in layer) {
        if (!((i SUBSEP i) in reach) || (i in done)) continue
        circle = ""; direct = 1
        for (j in layer)
            if ((i SUBSEP j) in reach && (j SUBSEP i) in reach) {
                circle = circle " src/" j; done[j] = 1
                if (j != i && !((i SUBSEP j) in edge && (j SUBSEP i) in edge)) direct = 0
            }
        if (!direct) { print "a circle of includes joins" circle; bad = 1 }
    }
    if (!bad) print "layers: every include points to its own layer or a lower one, and no folders include each other"
    exit bad
}' || status=1

# The classes that src/event declares (not the ones it only names), and every
# definition of a member of theirs elsewhere: a line that begins, before any
# "=", with a return type or the class itself and goes on "Class::name(" (or
# "=", ";", "{" for static data), nested classes included. Uses of the class's
# names (&Class::m_field, Class::Enum, Class::* pointers, indented code) are
# no definitions.
classes=$(sed -nE 's/^(class|struct|union)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*(final)?[[:space:]]*(:[^;]*)?(\{.*)?$/\2/p' \
    event/*.h | sort -u)
outside=$(for c in $classes; do
    grep -rnE --include='*.cpp' --include='*.h' \
        "^([^=/#[:space:]][^=]*)?\\b$c::([A-Za-z_][A-Za-z0-9_]*::)*~?[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[(=;{]" . |
        grep -vE '^\./event/|^[^:]*:[0-9]+:using ' |
        sed -E "s#^\./([^:]*):([0-9]+):.*\\b($c::([A-Za-z_][A-Za-z0-9_]*::)*~?[A-Za-z_][A-Za-z0-9_]*)[[:space:]]*[(=;{].*#src/\\1:\\2  (\\3, a member of a class of src/event, is defined outside src/event)#"
done)
if [ -n "$outside" ]; then
    printf '%s\n' "$outside"
    status=1
else
    echo "layers: every member of a class of src/event is defined in src/event"
fi
exit $status
