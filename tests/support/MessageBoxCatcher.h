#pragma once
// Answers every message box that appears while it lives (modal or not) by pressing its
// first button, and records what each box said.

#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

struct CaughtBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
    bool modal;
    Qt::TextFormat format; // how the box reads its text
};

class MessageBoxCatcher : public QObject
{
    Q_OBJECT
public:
    MessageBoxCatcher();

    const std::vector<CaughtBox> &Boxes() const { return m_boxes; }

    // Runs `act` on each box once it is recorded and before it is answered, while it is
    // still up (to make something happen while a box is shown).
    void SetBeforeAnswer(std::function<void(QMessageBox &)> act) { m_beforeAnswer = std::move(act); }

private:
    void Poll();

    QTimer m_timer;
    std::vector<CaughtBox> m_boxes;
    std::function<void(QMessageBox &)> m_beforeAnswer;
};
