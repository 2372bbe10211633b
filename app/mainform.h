// The program's main window: an MDI frame with the status bar the core reports into.
#pragma once

#include <QMainWindow>
#include <QString>

class QMdiArea;
class QLabel;

namespace quor {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* mdiArea() const { return mdiArea_; }
    // The status bar has six panels (0..5).
    void setStatusPanelText(int panel, const QString& text);
    QString statusPanelText(int panel) const;

private:
    QMdiArea* mdiArea_ = nullptr;
    QLabel* panels_[6] = {};
};

}  // namespace quor
