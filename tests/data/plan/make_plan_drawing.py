#!/usr/bin/env python3
"""Writes plan_drawing.dxf, the drawing of the station plan's background tests (python3-ezdxf).

Entities and what they decide:
  LINE        (250, 80) - (350, 150)        the smallest Y
  ARC         centre (300, 300), r 100, 45..135 degrees: the largest Y (400) lies inside the sweep
  LWPOLYLINE  (100, 150) (150, 200) (200, 150)  the smallest X
  INSERT      of block MARK (a line (0, 0) - (10, 0)) at (500, 200), x scale 3, rotated 90 degrees:
              the line (500, 200) - (500, 230), the largest X
  TEXT        "A1" at (150, 250), height 20
Extents: X 100 .. 500, Y 80 .. 400.
"""
import os
import ezdxf

doc = ezdxf.new("R2000")
block = doc.blocks.new(name="MARK")
block.add_line((0, 0), (10, 0))
msp = doc.modelspace()
msp.add_line((250, 80), (350, 150))
msp.add_arc(center=(300, 300), radius=100, start_angle=45, end_angle=135)
msp.add_lwpolyline([(100, 150), (150, 200), (200, 150)])
msp.add_blockref("MARK", (500, 200), dxfattribs={"xscale": 3, "yscale": 3, "rotation": 90})
msp.add_text("A1", dxfattribs={"height": 20, "insert": (150, 250)})
doc.saveas(os.path.join(os.path.dirname(os.path.abspath(__file__)), "plan_drawing.dxf"))
