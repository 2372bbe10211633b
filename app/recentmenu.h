// Shows the recent-files list (TFileMenuOpens) as actions of a Qt menu.
#pragma once

#include <QPointer>
#include <QString>

#include "core/settings/filemenuopens.h"

class QFontMetrics;
class QMenu;
class QWidget;

namespace quor {

// The widest text (pixels) of a recent-file item of the menu: a third of its screen, at least
// 300, so that the submenu never covers the menu it opens from.
int RecentItemWidth(const QWidget* menu);
// The path as a recent-file item shows it: whole when it fits the width, else with its middle
// left out (its beginning and its file name stay, joined by an ellipsis), as the caption does.
QString RecentItemText(const QString& path, const QFontMetrics& metrics, int width);

class QtRecentFilesMenu : public RecentFilesMenu {
public:
    // list receives the clicks of the items; both must outlive the items' use. The menu shows
    // the tooltips of its items: a shortened item's tooltip is its whole path.
    QtRecentFilesMenu(QMenu* menu, const TFileMenuOpens* list);

    int count() const override;
    void insertItem(int index, const std::string& name, const std::string& caption) override;
    void removeItem(const std::string& name) override;

private:
    QPointer<QMenu> menu_;
    const TFileMenuOpens* list_;
};

}  // namespace quor
