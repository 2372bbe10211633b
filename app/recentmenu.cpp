/*
 * Adapts a Qt menu to the RecentFilesMenu interface. Each recent file becomes an action named by
 * its item name. The action shows the path shortened in the middle, and carries the whole path as
 * data, tooltip and status tip. A click hands the caption back to the list, and removal finds the
 * action again by object name.
 */
#include "app/recentmenu.h"

#include <algorithm>

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>

namespace quor {

int RecentItemWidth(const QWidget* menu) {
    const QScreen* screen = menu ? menu->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Without any screen the width falls back to 1024 pixels, so the item width becomes max(300,
    // 1024 / 3) = 341.
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    return std::max(300, screenWidth / 3);
}

QString RecentItemText(const QString& path, const QFontMetrics& metrics, int width) {
    return metrics.elidedText(path, Qt::ElideMiddle, width);
}

QtRecentFilesMenu::QtRecentFilesMenu(QMenu* menu, const TFileMenuOpens* list) : menu_(menu), list_(list) {
    if (menu_) menu_->setToolTipsVisible(true);
}

int QtRecentFilesMenu::count() const { return menu_ ? static_cast<int>(menu_->actions().size()) : 0; }

void QtRecentFilesMenu::insertItem(int index, const std::string& name, const std::string& caption) {
    if (!menu_) return;
    const QString path = QString::fromStdString(caption);
    auto* action = new QAction(menu_);
    action->setObjectName(QString::fromStdString(name));
    // '&' would mark a shortcut letter in a menu text.
    action->setText(RecentItemText(path, QFontMetrics(menu_->font()), RecentItemWidth(menu_)).replace(QLatin1Char('&'), QLatin1String("&&")));
    action->setData(path);
    action->setToolTip(path);
    action->setStatusTip(path);
    const TFileMenuOpens* list = list_;
    // The caption is captured by value, so a click reports the text the item was inserted with,
    // even after the menu text was shortened.
    QObject::connect(action, &QAction::triggered, action, [list, caption] {
        if (list) list->itemClicked(caption);
    });
    const auto actions = menu_->actions();
    // A negative index, or one at or past the end, appends the action instead.
    if (index >= 0 && index < actions.size()) menu_->insertAction(actions[index], action);
    else menu_->addAction(action);
}

void QtRecentFilesMenu::removeItem(const std::string& name) {
    if (!menu_) return;
    const QString objectName = QString::fromStdString(name);
    for (QAction* a : menu_->actions())
        if (a->objectName() == objectName && a->parent() == menu_) {
            menu_->removeAction(a);
            delete a;
            return;
        }
}

}  // namespace quor
