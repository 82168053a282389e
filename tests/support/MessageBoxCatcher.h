#pragma once
// Answers every message box that appears while it lives (modal or not) by pressing its
// first button, and records what each box said.

#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <vector>

struct CaughtBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
    bool modal;
};

class MessageBoxCatcher : public QObject
{
    Q_OBJECT
public:
    MessageBoxCatcher();

    const std::vector<CaughtBox> &Boxes() const { return m_boxes; }

private:
    void Poll();

    QTimer m_timer;
    std::vector<CaughtBox> m_boxes;
};
