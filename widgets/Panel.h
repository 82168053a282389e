#pragma once
// A panel: a caption drawn in its middle (under whatever covers it) inside optional
// inner and outer bevels.

#include <QFrame>

class TPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE setCaption)
    Q_PROPERTY(int bevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int bevelInner READ BevelInner WRITE setBevelInner)
public:
    enum Bevel { None = 0, Lowered = 1, Raised = 2 };

    explicit TPanel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; update(); }
    int BevelOuter() const { return m_outer; }
    void setBevelOuter(int bevel) { m_outer = bevel; update(); }
    int BevelInner() const { return m_inner; }
    void setBevelInner(int bevel) { m_inner = bevel; update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    int m_outer = Raised;
    int m_inner = None;
};
