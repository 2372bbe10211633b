#!/usr/bin/env python3
"""Prints the cells of the first sheet of a workbook as JSON: {"A1": ["s", "text"], ...}.

The first item is openpyxl's data type of the cell ("s" string, "n" number, ...)."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = {}
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is not None:
            cells[cell.coordinate] = [cell.data_type, cell.value]
print(json.dumps({"sheets": book.sheetnames, "cells": cells}, ensure_ascii=False))
