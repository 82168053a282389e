#pragma once
// What the gallery benchmarks share: photograph-like pictures written under several
// names, a probe of how long the window's thread does not answer, a watch on the picture
// area's paints, the gallery window shown, a held key, percentiles.

#include "ImageAspect.h"
#include "PhotoGallery.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// A photograph-like picture: smooth light over the frame, larger shapes and fine grain,
// so that it compresses about as a camera's photograph does.
inline QImage FieldPhotograph(QSize size, unsigned seed)
{
    QImage picture(size, QImage::Format_RGB32);
    unsigned noise = seed * 2654435761U + 1;
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const double v = double(y) / size.height();
        for (int x = 0; x < size.width(); ++x) {
            const double u = double(x) / size.width();
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise % 25) - 12;
            const double shape = 40 * std::sin(u * 23 + seed) * std::cos(v * 17 - seed);
            const int r = int(120 + 90 * u + shape) + grain;
            const int g = int(100 + 80 * v - shape / 2) + grain;
            const int b = int(150 - 60 * u * v + shape / 3) + grain;
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return picture;
}

// Events posted to the window's thread every 2 ms from another thread: the longest any
// waited is the longest time the thread did not answer.
class Probe : public QObject
{
public:
    Probe()
        : m_thread([this] {
            while (!m_stop) {
                QCoreApplication::postEvent(this, new Ping(Clock::now()));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~Probe() override
    {
        m_stop = true;
        m_thread.join();
        QCoreApplication::removePostedEvents(this);
    }
    void Restart() { m_longest = {}; }
    Clock::duration Longest() const { return m_longest; }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != kPingType)
            return QObject::event(event);
        m_longest = std::max(m_longest, Clock::now() - static_cast<Ping *>(event)->posted);
        return true;
    }

private:
    static constexpr QEvent::Type kPingType = QEvent::Type(QEvent::User + 7);
    struct Ping : QEvent {
        explicit Ping(Clock::time_point at)
            : QEvent(kPingType), posted(at)
        {
        }
        Clock::time_point posted;
    };
    std::atomic<bool> m_stop = false;
    Clock::duration m_longest{};
    std::thread m_thread;
};

// When the picture area was last painted, and with which picture.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(TImageAspect *area)
        : m_area(area)
    {
        area->installEventFilter(this);
    }
    // Takes the window's events until the picture area has been painted with a picture
    // other than `before` and `done` holds; the time it was painted.
    template <class Done>
    Clock::time_point PaintedOtherThan(qint64 before, Done done)
    {
        for (;;) {
            m_painted = false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (m_painted && m_paintedKey != before && done())
                return Clock::now(); // the paint has been made and flushed
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            m_painted = true;
            m_paintedKey = m_area->Picture().cacheKey();
        }
        return false;
    }

private:
    TImageAspect *m_area;
    bool m_painted = false;
    qint64 m_paintedKey = 0;
};

inline double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(fraction * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Writes `jpeg` in `folder` as f<file>.jpg, and links it there under the names
// f<file + distinct>.jpg, f<file + 2 distinct>.jpg, ... below f<total>.jpg: the same
// picture under several names, a decode (and on a drive, a read) each.
inline void WriteUnderNames(const QString &folder, const QByteArray &jpeg, int file, int distinct, int total)
{
    const QString first = folder + QStringLiteral("f%1.jpg").arg(file);
    QFile out(first);
    if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(first));
    out.close();
    for (int name = file + distinct; name < total; name += distinct)
        if (::link(QFile::encodeName(first).constData(),
                   QFile::encodeName(folder + QStringLiteral("f%1.jpg").arg(name)).constData())
            != 0)
            std::fprintf(stderr, "cannot link f%d.jpg\n", name);
}

// A gallery window made, shown and with its photograph list focused, a probe on its
// thread and a watch on its picture area.
struct ShownGallery {
    ShownGallery()
    {
        window = std::make_unique<TPhotoForm>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            std::fprintf(stderr, "the gallery was not shown\n");
        window->ui.jpgListBox->setFocus();
        watch = std::make_unique<PaintWatch>(window->ui.ImageAspect1);
    }
    QWidget *List() const { return window->ui.jpgListBox; }
    qint64 ShownKey() const { return window->ui.ImageAspect1->Picture().cacheKey(); }

    Probe probe;
    std::unique_ptr<TPhotoForm> window;
    std::unique_ptr<PaintWatch> watch;
};

// The last of `count` photographs (named F0.JPG to F<count - 1>.JPG) is chosen and shown.
inline bool LastPhotographShown(const TPhotoForm &window, int count)
{
    return window.ui.jpgListBox->ItemIndex() == count - 1 && !window.PhotoAwaited()
        && window.ui.ImageAspect1->accessibleName() == QStringLiteral("Photograph F%1.JPG").arg(count - 1);
}

// Down held on `list`: the key repeats 30 times a second from another thread, as the
// display server's repeats come, whether the window's thread takes them or not; `presses`
// presses, then the release. The time of the last press is kept in `lastPress`.
class HeldDown
{
public:
    HeldDown(QWidget *list, int presses)
        : m_thread([this, list, presses] {
            const Clock::time_point start = Clock::now();
            for (int repeat = 0; repeat < presses; ++repeat) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(33'333) * repeat);
                QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, {}, repeat > 0));
                m_lastPress = Clock::now().time_since_epoch().count();
            }
            QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
        })
    {
    }
    ~HeldDown() { Released(); }
    // Waits until the key is let go; the time of the last press.
    Clock::time_point Released()
    {
        if (m_thread.joinable())
            m_thread.join();
        return Clock::time_point(Clock::duration(m_lastPress.load()));
    }

private:
    std::atomic<long long> m_lastPress{};
    std::thread m_thread;
};

// Down held through `count` photographs from the first, shown: the longest time the
// window's thread did not answer, and the time from the key let go to the last photograph
// painted.
struct HeldThrough {
    double stallMs;
    double releaseMs;
};
inline HeldThrough HoldDownThrough(ShownGallery &gallery, int count)
{
    const qint64 before = gallery.ShownKey();
    gallery.probe.Restart();
    HeldDown key(gallery.List(), count - 1);
    const TPhotoForm &window = *gallery.window;
    const Clock::time_point painted =
        gallery.watch->PaintedOtherThan(before, [&window, count] { return LastPhotographShown(window, count); });
    return {Milliseconds(gallery.probe.Longest()), Milliseconds(painted - key.Released())};
}

} // namespace bench
