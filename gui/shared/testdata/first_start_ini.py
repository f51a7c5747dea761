#!/usr/bin/env python3
# The settings file a windowed program writes at its first start in an empty directory: the five
# colour sections the colour loader writes back (defaults, decimal), then the fifteen font
# sections with their default fonts, CR LF lines, no blank lines. Run: python3 first_start_ini.py
# (writes first_start.ini; ksv.ini and datavista.ini hold the same text).
colours = [
    ("MATPLOT_BASIC_COLORS", [("BACKGROUND", 0xFFFFFF), ("MARGINS", 0xC0C0C0), ("DIAGONALS", 0xC0C0C0)]),
    ("CROSSCORR_BASIC_COLORS", [("BACKGROUND", 0xFFFFFF), ("MARGINS", 0xC0C0C0), ("DIAGONALS", 0x00FFFF),
                                ("CELL_MARGINS", 0xC0C0C0), ("BARS", 0x0000FF), ("LIMITS", 0x000000)]),
    ("BOXPLOT_COLORS", [("BODY", 0xC0C0C0), ("BACKGROUND", 0xFFFFFF), ("WISKERS", 0x0000FF),
                        ("MEDIAN", 0xFF0000), ("MEAN", 0x00FF00), ("MARGINS", 0xC0C0C0)]),
    ("3DHISTCOLORS", [("POSITIVE", 0x0000FF), ("WALLS", 0xC0C0C0), ("FLOOR", 0xFF0000),
                      ("VTEST_POS", 0xFFFFFF), ("VTEST_NEG", 0xFFFFFF), ("MARGINALS", 0x000000)]),
    ("KSVWINCOLORS", [("BKGR", 0xFFFFFF), ("MARGINS", 0xC0C0C0), ("GRID", 0xC0C0C0),
                      ("SCALES", 0x000000), ("LABELS", 0x000000)]),
]
fonts = ["MATPLOT_FONTS_LABELS", "MATPLOT_FONTS_SCALE", "CROSSCORR_FONTS_LABELS", "CROSSCORR_FONTS_SCALE",
         "2DGRAPH_FONTS_LABELS", "2DGRAPH_FONTS_SCALE", "CUMWIN_FONTS_LABELS", "CUMWIN_FONTS_SCALE",
         "LINES_FONTS_LABELS", "LINES_FONTS_SCALE", "3DHIST_FONTS_LABELS", "3DHIST_FONTS_SCALE",
         "BOX_PLOT_FONTS_LABELS", "BOX_PLOT_FONTS_SCALE", "BOX_PLOT_FONTS_VAR"]


def font_keys(height):
    return [("lfHeight", height), ("lfWidth", 0), ("lfEscapement", 0), ("lfOrientation", 0), ("lfWeight", 400),
            ("lfItalic", 0), ("lfUnderline", 0), ("lfStrikeOut", 0), ("lfCharSet", 0), ("lfOutPrecision", 7),
            ("lfClipPrecision", 0), ("lfQuality", 0), ("lfPitchAndFamily", 0), ("lfFaceName", "Times New Roman")]


lines = []
for section, keys in colours:
    lines.append("[%s]" % section)
    lines += ["%s=%d" % (k, v) for k, v in keys]
for section in fonts:
    lines.append("[%s]" % section)
    lines += ["%s=%s" % (k, v) for k, v in font_keys(-8 if section.endswith("_SCALE") else -12)]
with open("first_start.ini", "wb") as f:
    f.write("".join(line + "\r\n" for line in lines).encode("ascii"))
