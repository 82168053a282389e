#pragma once
// The gallery's pictures, decoded away from the window's thread: first the photograph the
// user chose, then the next ones in the direction the user is moving. Each is made at the
// size the picture area draws it, in device pixels, and the last few are kept, so that
// stepping back and forth shows them at once. A decode that is no longer wanted is stopped
// where it is and its picture never delivered as the wanted one.

#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A picture file to be drawn in a box of `area` logical pixels on a screen of
// `devicePixelRatio`.
struct PictureRequest {
    std::string path; // a native path
    QSize area;
    qreal devicePixelRatio = 1.0;
    bool operator==(const PictureRequest &) const = default;
};

struct LoadedPicture {
    QImage picture;      // null when the file could not be loaded
    QSize proportions;   // the decoded picture's size, which the drawn size is fitted from
    std::string failure; // why the picture is null, in plain words
    QSize fullSize;      // the picture's upright size at full scale (its file's own), when known
};

// What one decode came to: the picture at the size the picture area draws it, in device
// pixels (the same smooth scale the area would make), or its failure; nothing when
// `cancel` was set before it was done, and then `stopped`, whether the flag stopped the
// reading or the picture was dropped after it. A file that fails for a reason of its own
// is not stopped, flag or not.
struct DecodedPicture {
    std::optional<LoadedPicture> loaded;
    bool stopped = false;
};
DecodedPicture DecodePicture(const PictureRequest &request, const std::atomic<bool> &cancel);

class PictureLoader : public QObject
{
    Q_OBJECT
public:
    // Pictures kept at their drawn size, the one shown included.
    static constexpr std::size_t kKept = 8;

    // How pictures are loaded: in the background (the program's way), or at once on the
    // calling thread with nothing kept or decoded ahead (the gallery's first way, kept for
    // measuring the two against each other). Set before a loader is made.
    enum class Form { Background, OnCallingThread };
    static void SetForm(Form form);
    static Form CurrentForm();

    // `kept`: how many pictures to keep (a loader of full-size pictures keeps fewer).
    explicit PictureLoader(QObject *parent = nullptr, std::size_t kept = kKept);
    // Stops the decodes under way and waits for none of them: a read stuck on a slow or
    // spun-down drive is left to end by itself, and what it brings is dropped.
    ~PictureLoader() override;

    // Decoder threads still running, those of loaders gone included.
    static std::size_t WorkersRunning();

    // Asks for `wanted`, then for `ahead` in that order; whatever was asked for before and
    // is in neither is dropped, and its decode stopped. A decode under way that is among
    // them goes on, so `wanted` may wait for one decode ahead to finish first. Returns the
    // picture when it is at hand (kept, or loaded here in the calling-thread form);
    // otherwise nothing, and Loaded follows unless something else is wanted first.
    std::optional<LoadedPicture> Want(const PictureRequest &wanted, const std::vector<PictureRequest> &ahead);
    // Nothing is wanted any more: every decode stops.
    void Forget();
    // A wanted picture has not been delivered yet: it is waiting, being decoded, or
    // ready and on its way to the window's thread.
    bool Awaiting() const { return m_wanted.has_value(); }
    // Decodes are waiting or under way (their pictures may not have been delivered yet).
    bool Busy() const;
    // How many decodes were stopped because their pictures were no longer wanted: cut
    // short by their flag, or dropped once read (DecodedPicture's `stopped`); decodes
    // that failed on their own are not counted.
    std::size_t Stopped() const;

    // The pictures kept, and their pixels' bytes.
    std::size_t KeptCount() const { return m_kept.size(); }
    qint64 KeptBytes() const;

signals:
    // The wanted picture is ready, or could not be loaded (a null picture).
    void Loaded(const PictureRequest &request, const LoadedPicture &picture);

private:
    struct Job {
        PictureRequest request;
        std::shared_ptr<std::atomic<bool>> cancel;
    };

    // What the loader shares with its decoder threads, which may outlive it.
    struct Shared {
        std::mutex lock;
        std::condition_variable work;
        std::deque<PictureRequest> waiting;
        std::vector<Job> running;
        bool stopping = false;
        std::size_t stopped = 0;
        PictureLoader *owner = nullptr; // null once the loader is gone
    };

    // Sets the waiting decodes to `requests`, in order, and stops the running ones that
    // are not among them. Starts the workers the first time.
    void Schedule(std::vector<PictureRequest> requests);
    static void Work(std::shared_ptr<Shared> shared);
    // On the window's thread: a finished decode.
    void Deliver(const PictureRequest &request, const LoadedPicture &picture);
    LoadedPicture *Kept(const PictureRequest &request); // and makes it the newest
    void Keep(const PictureRequest &request, const LoadedPicture &picture);

    const std::shared_ptr<Shared> m_shared;
    const std::size_t m_keepCount;
    bool m_started = false;

    // The window's thread only.
    std::optional<PictureRequest> m_wanted;
    std::list<std::pair<PictureRequest, LoadedPicture>> m_kept; // newest first
};
