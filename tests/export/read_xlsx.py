"""Reads an exported workbook with openpyxl, a spreadsheet library of its own,
and prints what it found as JSON for tst_export to compare with the database.

    read_xlsx.py FILE
"""
import json
import re
import sys
import zipfile

import openpyxl


def unescape(text):
    # Office Open XML writes characters XML cannot carry as _xHHHH_; openpyxl
    # leaves them to the caller, as a spreadsheet program decodes them.
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def main(path):
    with zipfile.ZipFile(path) as archive:
        damaged = archive.testzip()  # every member inflated, its CRC-32 checked
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = []
    for row in sheet.iter_rows():
        cells = []
        for cell in row:
            if cell.value is None:
                continue
            found = {"column": cell.column - 1, "bold": bool(cell.font.b), "format": cell.number_format}
            if isinstance(cell.value, str):
                found["text"] = unescape(cell.value)
            else:
                found["number"] = cell.value
            cells.append(found)
        rows.append(cells)
    json.dump({
        "damaged": damaged,
        "sheets": book.sheetnames,
        "rightToLeft": bool(sheet.sheet_view.rightToLeft),
        "frozen": sheet.freeze_panes,
        "rows": rows,
    }, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
