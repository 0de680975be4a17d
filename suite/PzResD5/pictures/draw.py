#!/usr/bin/env python3
"""Draws the pictures of the bitmap resource library and writes them as PNG files.

    python3 draw.py [output folder]        (default: the folder of this script)
    python3 draw.py --preview FOLDER       (also writes every picture scaled up 8 times, on the
                                            grey of a button face and beside its disabled look,
                                            into FOLDER)

The build embeds the PNG files, not this script: run it after changing a drawing and commit the
pictures it writes. Only the standard library is used, so the output is the same everywhere.

Conventions every picture keeps (checked before anything is written):
- The background is the key colour fuchsia, RGB(255, 0, 255); it is the transparent colour.
- The bottom-left pixel is background, so a reader that takes the transparent colour from that
  pixel finds the same colour.
- Pictures are stored as 8-bit RGB without an alpha channel.

File names carry the key the library finds a picture by: "NNN-name.png" is glyph number NNN,
"box-name.png" is the check-box picture NAME (upper case).
"""

import os
import struct
import sys
import zlib

KEY = (255, 0, 255)
BUTTON_FACE = (212, 208, 200)

# One character per pixel. "." is the key colour.
PALETTE = {
    ".": KEY,
    "K": (0, 0, 0),
    "d": (64, 64, 64),
    "h": (96, 96, 96),
    "s": (192, 192, 192),
    "W": (255, 255, 255),
    "n": (0, 0, 128),
    "b": (0, 64, 224),
    "c": (160, 208, 255),
    "C": (96, 160, 240),
    "r": (232, 16, 16),
    "R": (255, 112, 96),
    "m": (128, 0, 0),
    "G": (0, 128, 0),
    "l": (32, 192, 32),
    "L": (144, 240, 128),
    "Y": (255, 248, 176),
    "o": (136, 80, 16),
    "O": (200, 136, 56),
    "p": (248, 152, 168),
    "f": (252, 204, 156),
}


class TPicture:
    """A picture as rows of RGB tuples."""

    def __init__(self, width, height):
        self.Width = width
        self.Height = height
        self.Pixels = [[KEY] * width for _ in range(height)]

    @staticmethod
    def FromArt(rows):
        width = len(rows[0])
        picture = TPicture(width, len(rows))
        for y, row in enumerate(rows):
            if len(row) != width:
                raise ValueError(f"row {y} is {len(row)} wide, not {width}: {row!r}")
            for x, char in enumerate(row):
                picture.Pixels[y][x] = PALETTE[char]
        return picture

    def Get(self, x, y):
        return self.Pixels[y][x]

    def Set(self, x, y, colour):
        if 0 <= x < self.Width and 0 <= y < self.Height:
            self.Pixels[y][x] = colour

    def SideBySide(self, other):
        joined = TPicture(self.Width + other.Width, self.Height)
        for y in range(self.Height):
            joined.Pixels[y] = self.Pixels[y] + other.Pixels[y]
        return joined


def Disabled(source):
    """The greyed-out look of a picture: its dark pixels and the light pixels on its outline,
    embossed in white one pixel down-right under grey, on the key colour."""
    width, height = source.Width, source.Height

    def marked(x, y):
        colour = source.Get(x, y)
        if colour == KEY:
            return False
        if sum(colour) < 384:
            return True
        neighbours = [(x, max(y - 1, 0)), (x, min(y + 1, height - 1)),
                      (max(x - 1, 0), y), (min(x + 1, width - 1), y)]
        return any(source.Get(nx, ny) == KEY for nx, ny in neighbours)

    marks = [(x, y) for y in range(height) for x in range(width) if marked(x, y)]
    result = TPicture(width, height)
    for x, y in marks:
        result.Set(x + 1, y + 1, (255, 255, 255))
    for x, y in marks:
        result.Set(x, y, (128, 128, 128))
    return result


# ---- the glyphs ------------------------------------------------------------------------------

CLEAR_LIST = TPicture.FromArt([
    "................",
    ".KKKKKKKKKKKK...",
    ".KWWWWWWWWWWK...",
    ".KWnWhhhhhhWK...",
    ".KWWWWWWWWWWK...",
    ".KWnWhhhhhhWK...",
    ".KWWWWWWWWWWKK..",
    ".KWnWhhhhhhKppK.",
    ".KWWWWWWWWKppppK",
    ".KWnWhhhhKppppK.",
    ".KWWWWWWKCpppK..",
    ".KKKKKKKCCCpK...",
    "......KCCCCK....",
    ".......KCCK.....",
    "........KK......",
    "................",
])

LOOKUP = TPicture.FromArt([
    "................",
    "....KKKKK.......",
    "..KKcWWccKK.....",
    ".KcWWccccccK....",
    ".KcWccccccsK....",
    "KcWcccccccssK...",
    "KccccccccccsK...",
    "KcccccccccssK...",
    "KccccccccsssK...",
    ".KccccccsssK....",
    ".KscsssssssKK...",
    "..KKsssssKKoOK..",
    "....KKKKK.KooOK.",
    "...........KooOK",
    "............KooK",
    ".............KK.",
])

DATE_SHORTCUT = TPicture.FromArt([
    "...dh......dh...",
    ".KKdhKKKKKKdhKK.",
    ".KrrRrrrrrrrRrK.",
    ".KrrrrrrrrrrrrK.",
    ".KmmmmmmmmmmmmK.",
    ".KWWWWWWWWWWWWK.",
    ".KWhhWhhWhhWhhK.",
    ".KWhhWhhWhhWhhK.",
    ".KWWWWWWWWWWWWK.",
    ".KWhhWhhWrrWhhK.",
    ".KWhhWhhWrrWhhK.",
    ".KWWWWWWWWWWWWK.",
    ".KWhhWhhWhhWWWK.",
    ".KWhhWhhWhhWWWK.",
    ".KWWWWWWWWWWWWK.",
    ".KKKKKKKKKKKKKK.",
])

NOTIFY_USERS = TPicture.FromArt([
    ".........KKK....",
    "........KfffK...",
    "...KKK..KfffK...",
    "..KfffK.KfffK...",
    "..KfffK..KKK....",
    "..KfffK.KlllK...",
    "...KKK.KGllllK..",
    "..KbbbKGllllllK.",
    ".KbCCbbKllllllK.",
    "KbCbbbbbKKKKKKKK",
    "KbbbbbbbKoYYYYoK",
    "KbbbbbbbKYoYYoYK",
    "KbbbbbbbKYYooYYK",
    "KbbbbbbbKYYYYYYK",
    "KKKKKKKKKYYYYYYK",
    ".........KKKKKKK",
])

DELETE_ROW = TPicture.FromArt([
    "................",
    ".mmm........mmm.",
    "mrrrm......mrrrm",
    ".mrrrm....mrrrm.",
    "..mrrrm..mrrrm..",
    "...mrrrmmrrrm...",
    "....mrrrrrrm....",
    ".....mrrrrm.....",
    ".....mrrrrm.....",
    "....mrrrrrrm....",
    "...mrrrmmrrrm...",
    "..mrrrm..mrrrm..",
    ".mrrrm....mrrrm.",
    "mrrrm......mrrrm",
    ".mmm........mmm.",
    "................",
])

FOOTER_SIGNOFF = TPicture.FromArt([
    "..KKKKKKKKK.....",
    "..KWWWWWWWKK....",
    "..KWhhhhWWKsK...",
    "..KWWWWWWWKKKK..",
    "..KWhhhhhhhhWK..",
    "..KWWWWWWWWWWK..",
    "..KWhhhhhhhhWK..",
    "..KWWWWWWWWWWK..",
    "..KWhhhhhhWWWK..",
    "..KWWWWWWWWWWK..",
    "..KWWnWWWWWWWK..",
    "..KWnWnWWWnWWK..",
    "..KnWWWnWnWnnK..",
    "..KWWWWWnWWWWK..",
    "..KWhhhhhhhhhK..",
    "..KKKKKKKKKKKK..",
])

OK = TPicture.FromArt([
    "................",
    "................",
    "............KK..",
    "...........KlLK.",
    "..........KllLK.",
    ".........KlllK..",
    "..KK....KlllK...",
    ".KlLK..KlllK....",
    ".KllLKKlllK.....",
    "..KllLlllK......",
    "...KllllK.......",
    "....KllK........",
    ".....KK.........",
    "................",
    "................",
    "................",
])

OK_AND_EXIT = TPicture.FromArt([
    "............KK..",
    "...........KlLK.",
    "..........KllK..",
    "....KK...KllK...",
    "...KlLK.KllK....",
    "....KllKllK.....",
    ".....KlllK......",
    "......KKK.......",
    ".ooooo.....KK...",
    ".oddKo.....KbK..",
    ".oddKoKKKKKKbbK.",
    ".oddKoKccccCbbbK",
    ".oddKoKbbbbbbbbK",
    ".oddKoKKKKKKbbK.",
    ".oddKo.....KbK..",
    "..oooo.....KK...",
])


# ---- the check-box pictures ------------------------------------------------------------------

def CheckBox(state):
    """A sunken 13 x 13 box at the left of a 19 x 14 picture: unchecked, checked or grayed."""
    picture = TPicture(19, 14)
    left, top, size = 2, 0, 13
    right, bottom = left + size - 1, top + size - 1
    inner = (192, 192, 192) if state == "grayed" else (255, 255, 255)
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            picture.Set(x, y, inner)
    for i in range(size):
        picture.Set(left + i, top, (128, 128, 128))
        picture.Set(left, top + i, (128, 128, 128))
        picture.Set(left + i, bottom, (255, 255, 255))
        picture.Set(right, top + i, (255, 255, 255))
    for i in range(1, size - 1):
        picture.Set(left + i, top + 1, (0, 0, 0))
        picture.Set(left + 1, top + i, (0, 0, 0))
        picture.Set(left + i, bottom - 1, (192, 192, 192))
        picture.Set(right - 1, top + i, (192, 192, 192))
    picture.Set(right - 1, top + 1, (192, 192, 192))
    picture.Set(left + 1, bottom - 1, (192, 192, 192))
    if state != "unchecked":
        mark = (0, 0, 0) if state == "checked" else (128, 128, 128)
        # The tick: down from (3, 4) to (5, 6), then up to (9, 2), three pixels tall.
        for x, y in [(3, 4), (4, 5), (5, 6), (6, 5), (7, 4), (8, 3), (9, 2)]:
            for dy in range(3):
                picture.Set(left + x, top + y + dy, mark)
    return picture


# ---- output ---------------------------------------------------------------------------------

PICTURES = {
    "004-clear-list.png": CLEAR_LIST.SideBySide(Disabled(CLEAR_LIST)),
    "008-lookup.png": LOOKUP,
    "009-date-shortcut.png": DATE_SHORTCUT,
    "039-notify-users.png": NOTIFY_USERS,
    "047-delete-row.png": DELETE_ROW,
    "081-footer-signoff.png": FOOTER_SIGNOFF,
    "082-ok.png": OK,
    "083-ok-and-exit.png": OK_AND_EXIT,
    "box-checked.png": CheckBox("checked"),
    "box-unchecked.png": CheckBox("unchecked"),
    "box-grayed.png": CheckBox("grayed"),
}


def Chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def EncodePng(picture, scale=1, background=KEY):
    rows = bytearray()
    for row in picture.Pixels:
        line = bytearray()
        for colour in row:
            line.extend(bytes(background if colour == KEY else colour) * scale)
        for _ in range(scale):
            rows.append(0)  # filter: none
            rows.extend(line)
    header = struct.pack(">IIBBBBB", picture.Width * scale, picture.Height * scale, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + Chunk(b"IHDR", header)
            + Chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + Chunk(b"IEND", b""))


def Check(name, picture):
    if picture.Get(0, picture.Height - 1) != KEY:
        raise ValueError(f"{name}: the bottom-left pixel is not the key colour")
    if name[0].isdigit() and picture.Width % picture.Height != 0:
        raise ValueError(f"{name}: a glyph is a strip of square images")


def WritePreview(folder, name, picture):
    """The picture scaled up on a button face; a single glyph beside the greyed-out look that
    buttons give it when disabled."""
    if name[0].isdigit() and picture.Width == picture.Height:
        picture = picture.SideBySide(Disabled(picture))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as file:
        file.write(EncodePng(picture, 8, BUTTON_FACE))


def Main(arguments):
    preview = None
    if arguments[:1] == ["--preview"]:
        preview, arguments = arguments[1], arguments[2:]
    folder = arguments[0] if arguments else os.path.dirname(os.path.abspath(__file__))
    for name, picture in PICTURES.items():
        Check(name, picture)
        with open(os.path.join(folder, name), "wb") as file:
            file.write(EncodePng(picture))
        if preview:
            WritePreview(preview, name, picture)


if __name__ == "__main__":
    Main(sys.argv[1:])
