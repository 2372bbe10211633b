"""Lists a DXF file as the independent reader ezdxf sees it, one tab-separated line per item:
VERSION <dxf version>
LAYERS <name> <name> ...            (the layer table in order)
<type> <layer> <true colour or -1> <colour index> <closed 0/1> <x,y;x,y;...> <text> <height> <h> <v>
Texts are decoded from their \\U+XXXX escapes; a text's point is its alignment point when it has
an alignment, else its insertion point."""
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode


def main(path):
    doc = ezdxf.readfile(path)
    out = sys.stdout
    out.write("VERSION\t%s\n" % doc.dxfversion)
    # ezdxf adds a "Defpoints" layer to every file it reads that has none.
    names = [layer.dxf.name for layer in doc.layers if layer.dxf.name != "Defpoints"]
    out.write("LAYERS\t" + "\t".join(names) + "\n")
    for e in doc.modelspace():
        kind = e.dxftype()
        closed = 0
        text = ""
        height = 0.0
        h = v = 0
        if kind == "SOLID":
            points = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
        elif kind == "LINE":
            points = [e.dxf.start, e.dxf.end]
        elif kind == "LWPOLYLINE":
            points = [(p[0], p[1]) for p in e.get_points("xy")]
            closed = 1 if e.closed else 0
        elif kind == "TEXT":
            h = e.dxf.get("halign", 0)
            v = e.dxf.get("valign", 0)
            points = [e.dxf.align_point if (h or v) else e.dxf.insert]
            text = decode_dxf_unicode(e.dxf.text)
            height = e.dxf.height
        else:
            points = []
        true_color = e.dxf.get("true_color", -1)
        coords = ";".join("%.17g,%.17g" % (p[0], p[1]) for p in points)
        out.write("%s\t%s\t%d\t%d\t%d\t%s\t%s\t%.17g\t%d\t%d\n"
                  % (kind, e.dxf.layer, true_color, e.dxf.get("color", 256), closed, coords, text, height, h, v))


if __name__ == "__main__":
    main(sys.argv[1])
