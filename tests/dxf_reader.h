// Reads a DXF file back with an independent reader (python3 with ezdxf, through
// data/tools/dxf_entities.py). Standard library only, for the core's tests and the GUI's.
#pragma once

#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "test_support.h"

namespace quor::test {

// One entity line of the reader's output; trueColor stays -1 and aci stays 256 unless the line
// sets them.
struct DxfReadEntity {
    std::string type, layer;
    long trueColor = -1;  // 0xRRGGBB, -1 when none
    int aci = 256;
    bool closed = false;
    std::vector<std::pair<double, double>> points;
    std::string text;
    double height = 0.0;
    int hAlign = 0, vAlign = 0;
};

// ok turns true only once the reader has exited with status 0; until then error holds the reason
// or the reader's whole output.
struct DxfReadFile {
    bool ok = false;
    std::string error;
    std::string version;
    std::vector<std::string> layers;
    std::vector<DxfReadEntity> entities;

    // Pointers into entities, valid only as long as this object lives and entities is not changed.
    std::vector<const DxfReadEntity*> of(const std::string& type, const std::string& layer) const {
        std::vector<const DxfReadEntity*> out;
        for (const DxfReadEntity& e : entities)
            if (e.type == type && e.layer == layer) out.push_back(&e);
        return out;
    }
};

// Empty fields are kept: "a\t\tb" gives three fields and "" gives one empty field.
inline std::vector<std::string> SplitDxfFields(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Numbers as the reader prints them, whatever the process' locale.
inline double DxfNumber(const std::string& text) {
    double v = 0.0;
    // A text that is not a number leaves the value at 0.0.
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

inline DxfReadFile ReadDxfFile(const std::string& path) {
    DxfReadFile f;
    // Debian's interpreter, which has python3-ezdxf, before any other python3 on the path.
    const std::string python = std::ifstream("/usr/bin/python3").good() ? "/usr/bin/python3" : "python3";
    // The paths go inside single quotes so that spaces survive the shell; stderr is merged so that
    // a failure leaves the reader's message in output.
    const std::string cmd = python + " '" + dataPath("tools/dxf_entities.py") + "' '" + path + "' 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) {
        f.error = "cannot start python3";
        return f;
    }
    std::string output;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        f.error = output;
        return f;
    }
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> w = SplitDxfFields(line, '\t');
        if (w.empty()) continue;
        if (w[0] == "VERSION" && w.size() > 1) {
            f.version = w[1];
        } else if (w[0] == "LAYERS") {
            f.layers.assign(w.begin() + 1, w.end());
        } else if (w.size() >= 10) {
            DxfReadEntity e;
            e.type = w[0];
            e.layer = w[1];
            e.trueColor = std::stol(w[2]);
            e.aci = std::stoi(w[3]);
            e.closed = w[4] == "1";
            if (!w[5].empty())
                for (const std::string& p : SplitDxfFields(w[5], ';')) {
                    const std::vector<std::string> xy = SplitDxfFields(p, ',');
                    // A point part without exactly two coordinates is skipped.
                    if (xy.size() == 2) e.points.emplace_back(DxfNumber(xy[0]), DxfNumber(xy[1]));
                }
            e.text = w[6];
            e.height = DxfNumber(w[7]);
            e.hAlign = std::stoi(w[8]);
            e.vAlign = std::stoi(w[9]);
            f.entities.push_back(std::move(e));
        }
    }
    // Also set when the output held no entity lines at all.
    f.ok = true;
    return f;
}

}  // namespace quor::test
