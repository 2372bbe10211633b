#!/usr/bin/env python3
"""Prints the cells of the first sheet of a workbook as JSON: {"A1": ["s", "text"], ...}.

The first item is openpyxl's data type of the cell ("s" string, "n" number, ...). The number
formats of the number cells follow under "formats": {"B2": "0.00", ...}."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = {}
formats = {}
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is not None:
            cells[cell.coordinate] = [cell.data_type, cell.value]
            if cell.data_type == "n":
                formats[cell.coordinate] = cell.number_format
print(json.dumps({"sheets": book.sheetnames, "cells": cells, "formats": formats}, ensure_ascii=False))
