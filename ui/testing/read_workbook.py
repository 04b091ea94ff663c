"""Reads an .xlsx workbook with openpyxl (and its sheet XML directly) and prints what a test checks, as JSON.

Usage: python3 read_workbook.py <file.xlsx>
Out: {"sheets": [...], "rows": [[[type, value], ...], ...], "widths": {"A": w, ...},
      "cell_kinds": ["s", "n", ...] (the t attribute of every cell as stored), "formulas": n}
"""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"

path = sys.argv[1]
book = openpyxl.load_workbook(path)
sheet = book.worksheets[0]
rows = [[[cell.data_type, cell.value] for cell in row] for row in sheet.iter_rows()]
widths = {letter: dim.width for letter, dim in sheet.column_dimensions.items() if dim.customWidth}

with zipfile.ZipFile(path) as archive:
    xml = ET.fromstring(archive.read("xl/worksheets/sheet1.xml"))
cells = list(xml.iter(NS + "c"))
kinds = sorted({cell.get("t", "n") for cell in cells})
formulas = sum(1 for _ in xml.iter(NS + "f"))

json.dump(
    {"sheets": book.sheetnames, "rows": rows, "widths": widths, "cell_kinds": kinds, "formulas": formulas},
    sys.stdout,
    ensure_ascii=False,
)
