#!/usr/bin/python3
"""Real metafiles drawn by the tree's picture decoder beside LibreOffice.

    scripts/compare-metafiles.py [options] DIR...

Every .wmf and .emf under the DIRs (tests/data/metafiles/real, and what
scripts/fetch-real-metafiles.sh fetched) is drawn twice at the size the
picture browser shows it: by build/.../bin/metafile_render (the tree's own
decoder, each file in a process of its own) and by LibreOffice headless
through its graphic filter (UNO, python3-uno). Both pictures are laid over
white, fitted into one box of the reference's shape and compared; each file
is judged right, mostly, partly or wrong, and the table goes to
docs/METAFILE_COMPARISON.md (--table). Pictures of both and their
difference are kept under --out for a look with an image viewer: the score
is a guide, the eye decides.

Files in a folder whose name starts with "damaged-" were made to break
readers: they must not crash or hang; being refused is fine. They count
apart.

Needs: /usr/bin/python3 with numpy and PIL (python3-numpy, python3-pil),
libreoffice-draw and python3-uno.
"""

import argparse
import concurrent.futures
import json
import os
import selectors
import struct
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOX = 256  # side of the box both pictures are fitted into for scoring
WHITE_INK = 40  # distance from white (0..441) past which a pixel is drawn on
SHIFT = 2  # pixels of the box a shape may move and still match

# Thresholds, set by looking at the pictures side by side: (ink overlap at
# least, colour error at most) for each verdict, best first.
VERDICTS = [("right", 0.95, 0.05), ("mostly", 0.85, 0.12), ("partly", 0.60, 0.25)]

# Files on which LibreOffice is seen to differ from what GDI draws, and the
# verdict the eye gave ours instead of the score's, with the reason.
BY_EYE = {
    "libemf2svg/emf/test-%03d.emf" % n: ("right", "pens 4 logical units wide at a scale of 0.04 are one pixel "
                                                  "in GDI, as ours; LibreOffice draws a faint hairline")
    for n in range(25, 30)
}
BY_EYE.update({
    "libemf2svg/emf/test-%03d.emf" % n: ("mostly", "the dotted grid circles and the wedges' 1-px outlines (pens 1 unit "
                                                   "wide at a scale of 1/19) are drawn by GDI, as ours; LibreOffice "
                                                   "draws faint hairlines")
    for n in range(156, 160)
})
BY_EYE.update({
    "calligra/tests/%s.emf" % name: ("right", "pens 1 unit wide at a scale of 0.32 are one pixel in GDI, as ours; "
                                              "LibreOffice draws them so faint they hardly show")
    for name in ("pyemf-1", "pyemf-optimize16bit")
})


# ---- the files ----


def emf_records(data):
    """(type, offset, size) of each EMF record while the structure holds."""
    pos = 0
    while pos + 8 <= len(data):
        kind, size = struct.unpack_from("<II", data, pos)
        if size < 8 or size % 4 or pos + size > len(data):
            return
        yield kind, pos, size
        if kind == 14:  # EMR_EOF
            return
        pos += size


def emf_plus_kind(data):
    """'emf', 'emf+' (EMF+ only) or 'dual' from the EMF+ header's flags."""
    plus = None
    drawing = 0
    for kind, pos, size in emf_records(data):
        if kind == 70 and size >= 20 and data[pos + 12:pos + 16] == b"EMF+":
            if plus is None and size >= 22:
                rtype, flags = struct.unpack_from("<HH", data, pos + 16)
                plus = flags & 1 if rtype == 0x4001 else 0
        elif kind not in (1, 14, 70):
            drawing += 1
    if plus is None:
        return "emf"
    return "dual" if plus or drawing > 4 else "emf+"


def file_kind(data):
    if data[:4] == b"\xd7\xcd\xc6\x9a":
        return "wmf placeable"
    if len(data) >= 44 and struct.unpack_from("<I", data, 0)[0] == 1 and data[40:44] == b" EMF":
        return emf_plus_kind(data)
    if len(data) >= 18 and data[:2] in (b"\x01\x00", b"\x02\x00") and data[2:4] == b"\x09\x00":
        return "wmf plain"
    return "other"


def gather(dirs):
    files = []
    for top in dirs:
        top = os.path.abspath(top)
        for folder, _, names in os.walk(top):
            for name in sorted(names):
                if os.path.splitext(name)[1].lower() not in (".wmf", ".emf"):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, top)
                with open(path, "rb") as f:
                    data = f.read()
                files.append({
                    "id": rel,
                    "path": path,
                    "source": rel.split(os.sep)[0],
                    "kind": file_kind(data),
                    "damaged": any(p.startswith("damaged-") for p in rel.split(os.sep)),
                    "bytes": len(data),
                })
    files.sort(key=lambda f: f["id"])
    return files


def flat(file_id):
    return file_id.replace(os.sep, "__")


# ---- the reference: LibreOffice's graphic filter ----


def lo_worker(listfile, outdir, pipe):
    """Runs inside a child: connects to soffice and stores each graphic as a
    PNG at its own pixel size, one JSON line per file on stdout."""
    import uno
    from com.sun.star.beans import PropertyValue

    def pv(name, value):
        p = PropertyValue()
        p.Name = name
        p.Value = value
        return p

    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    ctx = None
    for _ in range(300):
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            break
        except Exception:
            time.sleep(0.1)
    if ctx is None:
        sys.exit(3)
    provider = ctx.ServiceManager.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    print(json.dumps({"ready": True}), flush=True)
    for line in open(listfile):
        file_id, path = line.rstrip("\n").split("\t")
        out = os.path.join(outdir, flat(file_id) + ".png")
        start = time.monotonic()
        result = {"id": file_id, "png": None}
        try:
            graphic = provider.queryGraphic((pv("URL", uno.systemPathToFileUrl(path)),))
            if graphic is not None:
                size = graphic.SizePixel
                result["size"] = [size.Width, size.Height]
                provider.storeGraphic(graphic, (pv("URL", uno.systemPathToFileUrl(out)),
                                                pv("MimeType", "image/png")))
                if os.path.exists(out):
                    result["png"] = out
        except Exception as e:  # the filter's refusal of the file
            result["error"] = str(e)[:200]
        result["ms"] = (time.monotonic() - start) * 1000
        print(json.dumps(result), flush=True)


def render_reference(files, outdir, timeout):
    """LibreOffice's pictures, cached in outdir across runs."""
    os.makedirs(outdir, exist_ok=True)
    cache_file = os.path.join(outdir, "results.json")
    cache = json.load(open(cache_file)) if os.path.exists(cache_file) else {}
    todo = [f for f in files if f["id"] not in cache]
    pipe = "bqsmfcmp%d" % os.getpid()
    profile = tempfile.mkdtemp(prefix="bqs-lo-profile-")
    while todo:
        listfile = os.path.join(outdir, "todo.tsv")
        with open(listfile, "w") as f:
            for item in todo:
                f.write("%s\t%s\n" % (item["id"], item["path"]))
        office = subprocess.Popen(["soffice", "--headless", "--invisible", "--nologo", "--norestore",
                                   "-env:UserInstallation=file://" + profile,
                                   "--accept=pipe,name=%s;urp;" % pipe],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        worker = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--lo-worker", listfile, outdir, pipe],
                                  stdout=subprocess.PIPE, text=True)
        done = 0
        sel = selectors.DefaultSelector()
        sel.register(worker.stdout, selectors.EVENT_READ)
        deadline = time.monotonic() + 60
        while True:
            if not sel.select(timeout=max(0.1, deadline - time.monotonic())):
                if time.monotonic() >= deadline:
                    break  # hung on todo[done]
                continue
            line = worker.stdout.readline()
            if not line:
                break
            result = json.loads(line)
            deadline = time.monotonic() + timeout
            if result.get("ready"):
                continue
            cache[result["id"]] = result
            done += 1
        worker.kill()
        office.kill()
        worker.wait()
        office.wait()
        if done < len(todo):  # the file it stopped on is the reference's failure
            stuck = todo[done]
            cache[stuck["id"]] = {"id": stuck["id"], "png": None, "error": "hung or crashed", "ms": timeout * 1000}
            done += 1
        todo = todo[done:]
        json.dump(cache, open(cache_file, "w"), indent=1)
    subprocess.run(["rm", "-rf", profile])
    return cache


# ---- ours ----


def render_ours(renderer, item, outdir, timeout, ref_size):
    """Ours at the picture browser's size, timed; where the reference came
    out at another size, also at that size (as the preview draws: a pen
    of one pixel stays one pixel), for the comparison."""
    out = os.path.join(outdir, flat(item["id"]) + ".png")
    same = os.path.join(outdir, flat(item["id"]) + ".ref-size.png")
    for old in (out, same):
        if os.path.exists(old):
            os.remove(old)
    result = {"id": item["id"], "png": None}
    try:
        proc = subprocess.run([renderer, item["path"], out], capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        result.update(status="hung", ms=timeout * 1000)
        return result
    if proc.returncode != 0:
        result.update(status="crashed (%d)" % proc.returncode, ms=0, stderr=proc.stderr[-300:])
        return result
    _, w, h, how, ms = proc.stdout.split()
    ms = float(ms)
    # A busy machine slows a run now and then: a slow file is timed twice
    # more and the fastest run counts.
    for _ in range(2 if ms > 200 else 0):
        again = subprocess.run([renderer, item["path"], out], capture_output=True, text=True, timeout=timeout)
        if again.returncode == 0:
            ms = min(ms, float(again.stdout.split()[4]))
    result.update(status=how, size=[int(w), int(h)], ms=ms)
    if how in ("drawn", "scaled") and os.path.exists(out):
        result["png"] = result["compared"] = out
        drawn = Image.open(out).size
        if ref_size and min(ref_size) > 0 and max(ref_size) < max(drawn):
            try:
                subprocess.run([renderer, item["path"], same, str(max(ref_size))], capture_output=True,
                               timeout=timeout)
            except subprocess.TimeoutExpired:
                pass
            if os.path.exists(same):
                result["compared"] = same
    return result


def render_sequence(renderer, files, timeout):
    """All files drawn one after another in one process: what one file leaves
    behind must not break another. Returns a sentence for the table."""
    try:
        proc = subprocess.run([renderer, "--sequence"] + [f["path"] for f in files], capture_output=True,
                              text=True, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode() if isinstance(e.stdout, bytes) else (e.stdout or "")
        last = out.strip().splitlines()[-1:] or ["(none)"]
        return "hung after %d s; last line: %s" % (timeout, last[0])
    lines = proc.stdout.strip().splitlines()
    if proc.returncode != 0:
        return "ended with code %d after %d of %d files; last line: %s" % (
            proc.returncode, len(lines), len(files), lines[-1] if lines else "(none)")
    return "all %d drawn, nothing crashed" % len(files)


# ---- comparing ----


def over_white(path):
    image = Image.open(path).convert("RGBA")
    base = Image.new("RGBA", image.size, (255, 255, 255, 255))
    base.alpha_composite(image)
    return base.convert("RGB")


def fitted(width, height):
    scale = BOX / max(width, height)
    return max(1, round(width * scale)), max(1, round(height * scale))


def near_match(a, b, ink_a):
    """For each drawn pixel of a, the colour distance (0..1) to the nearest
    match in b within SHIFT pixels: small where b draws the same there or
    close by, 1 where b left white what a drew black."""
    best = np.full(a.shape[:2], np.inf, dtype=np.float32)
    h, w = a.shape[:2]
    pad = np.pad(b, ((SHIFT, SHIFT), (SHIFT, SHIFT), (0, 0)), mode="edge")
    for dy in range(-SHIFT, SHIFT + 1):
        for dx in range(-SHIFT, SHIFT + 1):
            moved = pad[SHIFT + dy:SHIFT + dy + h, SHIFT + dx:SHIFT + dx + w]
            best = np.minimum(best, np.sqrt(((a - moved) ** 2).sum(axis=2)))
    return best[ink_a] / 441.7


def compare(ref_png, our_png, side_png):
    ref = over_white(ref_png)
    ours = over_white(our_png)
    size = fitted(*ref.size)
    a = np.asarray(ref.resize(size, Image.LANCZOS), dtype=np.float32)
    b = np.asarray(ours.resize(size, Image.LANCZOS), dtype=np.float32)
    ink_a = np.sqrt(((255 - a) ** 2).sum(axis=2)) > WHITE_INK
    ink_b = np.sqrt(((255 - b) ** 2).sum(axis=2)) > WHITE_INK
    if not ink_a.any() and not ink_b.any():
        overlap, error = 1.0, 0.0
    elif not ink_a.any() or not ink_b.any():
        overlap, error = 0.0, 1.0
    else:
        # Both ways: what the reference draws that ours misses, and what
        # ours draws that the reference has not. A shift of SHIFT pixels
        # (about 1% of the box) is forgiven: fonts and rounding differ.
        miss = near_match(a, b, ink_a)
        extra = near_match(b, a, ink_b)
        error = float(max(miss.mean(), extra.mean()))
        found = float((miss < 0.25).mean())
        real = float((extra < 0.25).mean())
        overlap = 2 * found * real / (found + real) if found + real else 0.0
    # The overlap says whether the shapes are there; the error, whether
    # they have the right colours as well.
    verdict = "wrong"
    for name, min_overlap, max_error in VERDICTS:
        if overlap >= min_overlap and error <= max_error:
            verdict = name
            break
    if side_png:
        view = [ref.resize(size, Image.LANCZOS), ours.resize(size, Image.LANCZOS)]
        d = np.abs(np.asarray(view[0], dtype=np.int16) - np.asarray(view[1], dtype=np.int16)).astype(np.uint8)
        view.append(Image.fromarray(255 - d))
        sheet = Image.new("RGB", (size[0] * 3 + 20, size[1]), (128, 128, 128))
        for i, im in enumerate(view):
            sheet.paste(im, (i * (size[0] + 10), 0))
        sheet.save(side_png)
    return verdict, overlap, error, list(ours.size)


def judge(item, ref, ours, sidedir):
    """The verdict of one file."""
    row = {"ref": ref, "ours": ours}
    status = ours.get("status", "")
    if status == "hung" or status.startswith("crashed"):
        row["verdict"] = status.split()[0]
        return row
    if ref.get("png"):
        try:
            Image.open(ref["png"]).verify()
        except Exception:  # LibreOffice writes a broken PNG for some damaged files
            ref = dict(ref, png=None)
            row["ref"] = ref
    if not ref.get("png"):
        row["verdict"] = "not drawn by the reference" if ours.get("png") else "refused by both"
        return row
    if not ours.get("png"):
        row["verdict"] = "refused"
        return row
    side = os.path.join(sidedir, flat(item["id"]) + ".png")
    verdict, overlap, error, size = compare(ref["png"], ours.get("compared", ours["png"]), side)
    row.update(verdict=verdict, overlap=overlap, error=error, side=side)
    if item["id"] in BY_EYE and BY_EYE[item["id"]][0] != verdict:
        row.update(score_verdict=verdict, verdict=BY_EYE[item["id"]][0], note=BY_EYE[item["id"]][1])
    return row


# ---- the table ----

ORDER = ["right", "mostly", "partly", "wrong", "refused", "crashed", "hung"]


def totals(rows):
    count = {k: 0 for k in ORDER}
    for r in rows:
        v = r["verdict"]
        if v in count:
            count[v] += 1
    return count


def size_text(row):
    ours = row["ours"].get("size")
    ref = row["ref"].get("size")
    if not ours:
        text = "?"
    else:
        text = "%d x %d" % tuple(ours)
    # LibreOffice's pixel size of a metafile is at its own resolution (often
    # 72 per inch): only a different shape is worth a note.
    if ref and ours and min(ref) > 0 and min(ours) > 0:
        if abs((ours[0] / ours[1]) / (ref[0] / ref[1]) - 1) > 0.03:
            text += " (ref %d x %d)" % tuple(ref)
    return text


def before_label(before):
    return next(iter(before.values())).get("label", "earlier run")


def write_table(path, files, rows, title, renderer_name, sequence, before=None, load=None, before_sequence=None):
    real = [(f, rows[f["id"]]) for f in files if not f["damaged"]]
    damaged = [(f, rows[f["id"]]) for f in files if f["damaged"]]
    lines = ["# " + title, ""]
    lines += [
        "Written by scripts/compare-metafiles.py. Each real metafile is drawn at the picture browser's size by the",
        "tree's picture decoder (%s, bench/metafile_render) and by LibreOffice's graphic filter; both are" % renderer_name,
        "fitted into a %d px box and compared (ours drawn again at the reference's size where that is smaller)." % BOX,
        "*overlap*: how much of what each draws the other draws too, within %d px (fonts and rounding differ);" % SHIFT,
        "*error*: the mean colour distance (0..1) from each drawn pixel to its best match that near in the other",
        "picture, the worse of both ways. right: overlap >= %.2f and error <= %.2f; mostly: >= %.2f, <= %.2f;" % (
            VERDICTS[0][1], VERDICTS[0][2], VERDICTS[1][1], VERDICTS[1][2]),
        "partly: >= %.2f, <= %.2f; wrong otherwise. The thresholds were set by looking at the pictures side by" % (
            VERDICTS[2][1], VERDICTS[2][2]),
        "side. LibreOffice is a reference, not the truth: where the eye found it differing from what GDI draws,",
        "the verdict is the eye's and the line says why.",
        "",
        "Files in folders named damaged-... were made to break readers: they must not crash or hang. A file that",
        "took over 200 ms is timed three times, the fastest run counting. The size is the one the picture browser",
        "shows; the reference's follows in brackets where its shape differs.",
        "",
        "The files: tests/data/metafiles/real (sources and licences in LICENSES.md there) and those",
        "scripts/fetch-real-metafiles.sh fetches. Run again: `scripts/setup-deps.sh --metafile-comparison`,",
        "`scripts/fetch-real-metafiles.sh /tmp/metafiles-real`, then `scripts/compare-metafiles.py",
        "tests/data/metafiles/real /tmp/metafiles-real --table docs/METAFILE_COMPARISON.md`.",
        "",
    ]
    reals = [r for _, r in real]
    counted = [r for f, r in real if r["verdict"] not in ("not drawn by the reference", "refused by both")]
    t = totals(counted)
    good = t["right"] + t["mostly"]
    times = [r["ours"].get("ms", 0) for r in reals] + [r["ours"].get("ms", 0) for _, r in damaged]
    lines += ["## Totals", ""]
    lines += ["| files | right | mostly | partly | wrong | refused | crashed | hung | right or mostly | time max (ms) |",
              "|---|---|---|---|---|---|---|---|---|---|"]

    def total_line(label, group):
        c = totals(group)
        n = len(group)
        gm = c["right"] + c["mostly"]
        tmax = max([r["ours"].get("ms", 0) for r in group] or [0])
        return "| %s (%d) | %d | %d | %d | %d | %d | %d | %d | %s | %.0f |" % (
            label, n, c["right"], c["mostly"], c["partly"], c["wrong"], c["refused"], c["crashed"], c["hung"],
            "%d%%" % round(100 * gm / n) if n else "-", tmax)

    for kind in ["wmf placeable", "wmf plain", "emf", "dual", "emf+"]:
        group = [r for f, r in real if f["kind"] == kind and r in counted]
        if group:
            lines.append(total_line(kind, group))
    lines.append(total_line("**all real files**", counted))
    if before:
        # The same files judged the same way in an earlier run (--before).
        earlier = [before[f["id"]] for f, r in real if r in counted and f["id"] in before]
        lines.append(total_line("all real files, %s" % before_label(before), earlier))
    lines.append(total_line("damaged (must not crash or hang)", [r for _, r in damaged]))
    skipped = [f["id"] for f, r in real if r not in counted]
    lines += ["", "Real files that LibreOffice does not draw either, not counted above: %d%s." % (
        len(skipped), (" (" + ", ".join(skipped) + ")") if skipped else ""),
        "Time max over all files, damaged ones included: %.0f ms." % max(times or [0]), ""]
    if load:
        lines += ["The machine's load average while ours drew: %s to %s on %s cores (other work ran beside)." % tuple(
            load.split()), ""]
    if sequence:
        lines += ["All files one after another in one process (metafile_render --sequence): %s." % sequence, ""]
    if before and before_sequence:
        lines += ["The same, %s: %s." % (before_label(before), before_sequence), ""]

    lines += ["## Files", "", "| file | kind | size | picture | overlap / error | time (ms) |", "|---|---|---|---|---|---|"]
    for f, r in real + damaged:
        score = "%.2f / %.2f" % (r["overlap"], r["error"]) if "overlap" in r else ""
        if "note" in r:
            score += " (score: %s; by eye: %s)" % (r["score_verdict"], r["note"])
        lines.append("| %s | %s | %s | %s | %s | %.0f |" % (
            f["id"], f["kind"] + (" (damaged)" if f["damaged"] else ""), size_text(r), r["verdict"], score,
            r["ours"].get("ms", 0)))
    lines.append("")
    with open(path, "w") as out:
        out.write("\n".join(lines))
    return t, good, len(counted)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--lo-worker":
        lo_worker(*sys.argv[2:5])
        return
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("dirs", nargs="*", default=[os.path.join(ROOT, "tests/data/metafiles/real")])
    ap.add_argument("--renderer", default=os.path.join(ROOT, "build/release/bin/metafile_render"))
    ap.add_argument("--out", default="/tmp/metafile-comparison", help="pictures and results.json")
    ap.add_argument("--reference-cache", default="/tmp/metafile-comparison-lo",
                    help="LibreOffice's pictures, kept across runs")
    ap.add_argument("--table", default=None, help="the markdown table to write (e.g. docs/METAFILE_COMPARISON.md)")
    ap.add_argument("--title", default="Real metafiles: the picture decoder beside LibreOffice")
    ap.add_argument("--timeout", type=float, default=20, help="seconds one file may take in either renderer")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--before", help="results.json of an earlier run, whose totals join the table")
    ap.add_argument("--before-label", default="earlier run", help="what the earlier run drew with")
    ap.add_argument("--match", default="", help="only the files whose id contains this")
    ap.add_argument("--rejudge", action="store_true", help="judge the pictures of the last run in --out again")
    args = ap.parse_args()

    files = [f for f in gather(args.dirs) if args.match in f["id"]]
    if not files:
        sys.exit("no metafiles under " + " ".join(args.dirs))
    ours_dir = os.path.join(args.out, "ours")
    side_dir = os.path.join(args.out, "side")
    os.makedirs(ours_dir, exist_ok=True)
    os.makedirs(side_dir, exist_ok=True)
    print("%d files; reference pictures..." % len(files), flush=True)
    ref = render_reference(files, args.reference_cache, args.timeout)
    load_file = os.path.join(args.out, "load.txt")
    if args.rejudge:
        last = json.load(open(os.path.join(args.out, "results.json")))
        ours = {f["id"]: last[f["id"]]["ours"] for f in files}
    else:
        print("our pictures...", flush=True)
        load = os.getloadavg()[0]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            ours = dict(zip([f["id"] for f in files],
                            pool.map(lambda f: render_ours(args.renderer, f, ours_dir, args.timeout,
                                                     ref[f["id"]].get("size")), files)))
        with open(load_file, "w") as f:
            f.write("%.1f %.1f %d\n" % (load, os.getloadavg()[0], os.cpu_count()))
    sequence_file = os.path.join(args.out, "sequence.txt")
    if args.rejudge:
        sequence = open(sequence_file).read().strip() if os.path.exists(sequence_file) else None
    else:
        sequence = render_sequence(args.renderer, files, 300)
        with open(sequence_file, "w") as f:
            f.write(sequence + "\n")
        print("one process:", sequence, flush=True)
    rows = {f["id"]: judge(f, ref[f["id"]], ours[f["id"]], side_dir) for f in files}
    for f in files:
        rows[f["id"]].update(kind=f["kind"], damaged=f["damaged"], path=f["path"])
    json.dump(rows, open(os.path.join(args.out, "results.json"), "w"), indent=1)
    if args.table:
        before = before_sequence = None
        if args.before:
            before_sequence_file = os.path.join(os.path.dirname(args.before), "sequence.txt")
            if os.path.exists(before_sequence_file):
                before_sequence = open(before_sequence_file).read().strip()
            before = json.load(open(args.before))
            for r in before.values():
                r["label"] = args.before_label
        load = open(load_file).read().strip() if os.path.exists(load_file) else None
        t, good, n = write_table(args.table, files, rows, args.title, os.path.basename(args.renderer), sequence,
                                 before, load, before_sequence)
        print("table: %s" % args.table)
    counted = [r for r in rows.values() if not r["damaged"]]
    t = totals(counted)
    print(" ".join("%s %d" % (k, v) for k, v in t.items()),
          "| time max %.0f ms" % max(r["ours"].get("ms", 0) for r in rows.values()))


if __name__ == "__main__":
    main()
