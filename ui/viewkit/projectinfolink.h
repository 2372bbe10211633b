// How a window outside the shell reaches the project's information table: the shell installs
// the table of its information window and the way to edit it, so that a printout can carry the
// project's stamp without including the shell. Empty until the shell installs them.
#pragma once

#include <functional>

namespace quor {

class PrintPanel;
class StringGrid;

struct ProjectInfoLink {
    // The information window's table (null when there is none).
    std::function<StringGrid*()> grid;
    // Shows the information window modally for editing; the panel (may be null) gets its
    // picture freed, so that it is drawn again with the edited table.
    std::function<void(PrintPanel*)> edit;
};

inline ProjectInfoLink& projectInfoLink() {
    static ProjectInfoLink link;
    return link;
}

}  // namespace quor
