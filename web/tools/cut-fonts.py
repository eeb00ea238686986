#!/usr/bin/python3
"""Cuts the game's fonts down to the characters it shows, for the browser build.

Every character outside plain ASCII in the given files (content, scenes, the game's texts) is kept, with what
the fonts' layout tables build from them (joined emoji such as a firefighter, skin tones, flags). The text fonts
also keep all of Latin-1 and common punctuation, for names and numbers the player brings.
"""
import argparse
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Always kept in the text fonts: ASCII, Latin-1, general punctuation, the euro sign, the replacement character.
TEXT_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x20AC, 0x20AC), (0xFFFD, 0xFFFD)]
# Emoji sequences are joined and varied with these; they have no picture of their own.
EMOJI_JOINERS = [0x200D, 0xFE0E, 0xFE0F, 0x20E3] + list(range(0x1F3FB, 0x1F400)) + list(range(0xE0020, 0xE0080))


def used_characters(paths):
    chars = set()
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except (OSError, UnicodeDecodeError) as e:
            sys.exit(f"cut-fonts: cannot read {path}: {e}")
        chars.update(ord(c) for c in text if ord(c) > 0x7E)
    return chars


def cut(source, target, unicodes, keep_colour):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = not keep_colour
    options.drop_tables += ["FFTM"]
    font = TTFont(source)
    cmap = font.getBestCmap() or {}
    present = sorted(u for u in unicodes if u in cmap)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=present)
    subsetter.subset(font)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    font.save(target)
    # The cut font is read back: every character asked for that the font has must still be there.
    kept = TTFont(target).getBestCmap() or {}
    lost = [u for u in present if u not in kept]
    if lost:
        sys.exit(f"cut-fonts: {target} lost {' '.join(f'U+{u:04X}' for u in lost)}")
    return present


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="folder that receives dejavu/ and noto/")
    parser.add_argument("--text-font", required=True)
    parser.add_argument("--bold-font", required=True)
    parser.add_argument("--emoji-font", required=True)
    parser.add_argument("--report", help="file that lists what was kept and what no font has")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    for font in (args.text_font, args.bold_font, args.emoji_font):
        if not os.path.isfile(font):
            sys.exit(f"cut-fonts: the font {font} is missing (Debian: fonts-dejavu-core, fonts-noto-color-emoji)")

    used = used_characters(args.sources)
    text = set(used)
    for first, last in TEXT_RANGES:
        text.update(range(first, last + 1))
    kept_text = cut(args.text_font, os.path.join(args.out, "dejavu", "DejaVuSans.ttf"), text, False)
    cut(args.bold_font, os.path.join(args.out, "dejavu", "DejaVuSans-Bold.ttf"), text, False)
    kept_emoji = cut(args.emoji_font, os.path.join(args.out, "noto", "NotoColorEmoji.ttf"),
                     used | set(EMOJI_JOINERS) | {0x20, 0x23, 0x2A} | set(range(0x30, 0x3A)), True)
    missing = sorted(used - set(kept_text) - set(kept_emoji))
    if args.report:
        with open(args.report, "w", encoding="utf-8") as f:
            f.write(f"characters used: {len(used)}\n")
            f.write(f"emoji font keeps: {''.join(chr(u) for u in kept_emoji if u > 0x7E and u not in EMOJI_JOINERS)}\n")
            f.write(f"in neither font: {' '.join(f'U+{u:04X}' for u in missing)}\n")


if __name__ == "__main__":
    main()
