#!/usr/bin/env python3
"""The mask file the survey's matrix window writes after the brushed cases of its reference
brush (matrix_reference.inc's kRefBrushed) were masked: struct '<ii' of the 18 cases of the file
and the 18 plotted ones, a byte 1 for every case of the file (all entered the data set), then a
byte per plotted case, 0 for the masked ones. Writes mask_reference.inc beside itself."""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

with open(os.path.join(HERE, "matrix_reference.inc")) as f:
    text = f.read()
brushed = [int(x) for x in re.search(r"kRefBrushed = \{([^}]*)\}", text).group(1).replace(" ", "").split(",") if x]
CASES = 18
data = struct.pack("<ii", CASES, CASES) + bytes([1] * CASES) + bytes(0 if i in brushed else 1 for i in range(CASES))
with open(os.path.join(HERE, "mask_reference.inc"), "w") as f:
    f.write("// Written by mask_reference.py; do not edit.\n")
    f.write("inline const std::vector<unsigned char> kRefMaskFile = {" + ", ".join(map(str, data)) + "};\n")
