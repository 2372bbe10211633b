// Shows the recent-files list (TFileMenuOpens) as actions of a Qt menu.
#pragma once

#include <QPointer>

#include "core/settings/filemenuopens.h"

class QMenu;

namespace quor {

class QtRecentFilesMenu : public RecentFilesMenu {
public:
    // list receives the clicks of the items; both must outlive the items' use.
    QtRecentFilesMenu(QMenu* menu, const TFileMenuOpens* list) : menu_(menu), list_(list) {}

    int count() const override;
    void insertItem(int index, const std::string& name, const std::string& caption) override;
    void removeItem(const std::string& name) override;

private:
    QPointer<QMenu> menu_;
    const TFileMenuOpens* list_;
};

}  // namespace quor
