#pragma once
// A picture area that draws its picture scaled by the smaller of the two ratios, so the
// picture keeps its proportions, anchored at the top-left corner, smoothly scaled. With
// no picture it draws nothing, or the words it was given in place of a picture (why a
// picture cannot be shown), wrapped to its width. A double click on the picture, or Enter while the area
// has the keyboard, asks for it to be opened (Activated); with the keyboard it shows a
// focus frame.

#include <QImage>
#include <QPixmap>
#include <QWidget>

class TImageAspect : public QWidget
{
    Q_OBJECT
public:
    explicit TImageAspect(QWidget *parent = nullptr);

    // `proportions` is the size the drawn size is fitted from: the picture's own by
    // default, or, for a picture already scaled to its drawn size in device pixels, the
    // size it was scaled from (so that it is drawn as it is, not scaled a second time).
    void SetPicture(const QImage &picture, QSize proportions = {});
    void ClearPicture() { SetPicture(QImage()); }
    const QImage &Picture() const { return m_picture; }

    // No picture, and `text` in its place.
    void SetMessage(const QString &text);
    const QString &Message() const { return m_message; }

    // The size the picture is drawn at in a `area` box: both sides times the smaller
    // ratio, truncated, so that one side equals the area's (FittedSize).
    static QSize DrawnSize(QSize picture, QSize area);

signals:
    void Activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_picture;
    QSize m_proportions;
    QPixmap m_scaled; // the picture at its drawn size, made once per size
    QString m_message;
};
