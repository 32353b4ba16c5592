#!/usr/bin/python3
# Writes the app's font into the resources folder: Vazirmatn in its Farsi-digits
# cut, taken from the npm package that scripts/deps keeps in the cache folder,
# with its character map changed so that the Arabic yeh and kaf (U+064A, U+0643)
# draw the glyphs of the Persian yeh and kaf (U+06CC, U+06A9). The engine keeps
# and compares service texts with the Arabic letters; a Persian reader must see
# the Persian ones, as the original's fonts drew them. Only the font changes,
# never a text.
#
# Without the package or without fontTools the build goes on: the app then
# draws its text in the Noto fallback, and this script says so.
#
# usage: derive-app-font.py --package vazirmatn-33.0.3.tgz --out DIR

import argparse
import io
import os
import sys
import tarfile

FACES = {
    "package/misc/Farsi-Digits/fonts/ttf/Vazirmatn-FD-Regular.ttf": "Vazirmatn-FD-Regular.ttf",
    "package/misc/Farsi-Digits/fonts/ttf/Vazirmatn-FD-Bold.ttf": "Vazirmatn-FD-Bold.ttf",
}
LICENCE = ("package/OFL.txt", "Vazirmatn-OFL.txt")
# Arabic letter -> the Persian letter whose glyph it takes.
PERSIAN_FORMS = {0x064A: 0x06CC, 0x0643: 0x06A9}


def fallback(reason):
    print("derive-app-font: %s; the app draws its text in the Noto fallback font "
          "(run scripts/deps with npm and python3-fonttools for Vazirmatn)." % reason)
    return 0


def persian_cmap(font):
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for arabic, persian in PERSIAN_FORMS.items():
            if persian in table.cmap:
                table.cmap[arabic] = table.cmap[persian]


def note_change(font):
    # The licence asks a modified font to say so; the family name stays, as the
    # font has no reserved name.
    for record in font["name"].names:
        if record.nameID == 5:
            text = record.toUnicode()
            if "Brindle" not in text:
                record.string = text + "; Brindle: U+064A and U+0643 drawn as U+06CC and U+06A9"


def write_atomically(path, data):
    partial = path + ".part"
    with open(partial, "wb") as out:
        out.write(data)
    os.replace(partial, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--package", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    if not os.path.isfile(args.package):
        return fallback("the font package %s is missing" % args.package)
    try:
        from fontTools.ttLib import TTFont
    except ImportError:
        return fallback("python3-fonttools is not installed")

    os.makedirs(args.out, exist_ok=True)
    try:
        with tarfile.open(args.package, "r:gz") as package:
            for member, name in FACES.items():
                font = TTFont(io.BytesIO(package.extractfile(member).read()))
                persian_cmap(font)
                note_change(font)
                derived = io.BytesIO()
                font.save(derived)
                write_atomically(os.path.join(args.out, name), derived.getvalue())
            write_atomically(os.path.join(args.out, LICENCE[1]), package.extractfile(LICENCE[0]).read())
    except (OSError, KeyError, tarfile.TarError) as error:
        return fallback("the font package %s cannot be read (%s)" % (args.package, error))
    return 0


if __name__ == "__main__":
    sys.exit(main())
