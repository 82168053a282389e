/*
 * Decodes and scales pictures on a detached worker thread and hands them back to the loader's own
 * thread. A request is first looked up among the kept pictures; otherwise it joins the waiting
 * queue, a worker decodes it with the lock released, and the result returns as a queued call that
 * keeps it and announces it if it is still wanted. The queue, the running jobs and the owner
 * pointer are shared under one lock, while the kept pictures and the current wish belong to the
 * loader's thread and need none.
 */
#include "PictureLoader.h"

#include "FittedSize.h"
#include "PictureFile.h"

#include <algorithm>

namespace {

std::atomic<PictureLoader::Form> g_form{PictureLoader::Form::Background};
std::atomic<std::size_t> g_workersRunning{0};

// One decode at a time, the chosen photograph first: it keeps up with a key held down on
// photographs of 24 megapixels, leaves the window's thread a processor of its own on a
// two-core machine, and a second decoder's working memory would cost more than the
// pictures kept (measured by bench_gallery_keys).
constexpr unsigned kWorkers = 1;

} // namespace

DecodedPicture DecodePicture(const PictureRequest &request, const std::atomic<bool> &cancel)
{
    const PictureLoad load = LoadPictureFileReport(request.path, request.area, request.devicePixelRatio, &cancel);
    const QImage &decoded = load.image;
    // A file that failed for a reason of its own has come to its end, flag or not.
    if (cancel.load(std::memory_order_relaxed))
        return {std::nullopt, !decoded.isNull() || load.cancelled};
    if (decoded.isNull())
        return {LoadedPicture{{}, {}, load.failure, {}}};
    // Fitted in logical pixels, then turned into device pixels: a fitted size of 600 by 400 at a
    // ratio of 1.5 is scaled to 900 by 600.
    const QSize drawn = FittedSize(decoded.size(), request.area) * request.devicePixelRatio;
    const QSize full = load.fullSize.isEmpty() ? decoded.size() : load.fullSize;
    if (drawn.isEmpty())
        return {LoadedPicture{decoded, decoded.size(), {}, full}};
    QImage scaled = decoded.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scaling does not look at the flag, so it is read again here, and a picture dropped at this
    // point counts as stopped.
    if (cancel.load(std::memory_order_relaxed))
        return {std::nullopt, true};
    return {LoadedPicture{std::move(scaled), decoded.size(), {}, full}};
}

void PictureLoader::SetForm(Form form)
{
    g_form = form;
}

PictureLoader::Form PictureLoader::CurrentForm()
{
    return g_form;
}

PictureLoader::PictureLoader(QObject *parent, std::size_t kept)
    : QObject(parent), m_shared(std::make_shared<Shared>()), m_keepCount(kept)
{
    m_shared->owner = this;
}

PictureLoader::~PictureLoader()
{
    {
        // A worker posts its result under this same lock, so it either posts before the owner is
        // cleared or finds it null; it can never post to a loader already gone.
        std::lock_guard lock(m_shared->lock);
        m_shared->stopping = true;
        m_shared->owner = nullptr;
        m_shared->waiting.clear();
        for (Job &job : m_shared->running)
            job.cancel->store(true);
    }
    m_shared->work.notify_all();
}

std::size_t PictureLoader::WorkersRunning()
{
    return g_workersRunning.load();
}

std::optional<LoadedPicture> PictureLoader::Want(const PictureRequest &wanted, const std::vector<PictureRequest> &ahead)
{
    // This form returns the picture at the size it was decoded, without the smooth scaling, and
    // leaves the wish and the queue untouched.
    if (CurrentForm() == Form::OnCallingThread) {
        PictureLoad load = LoadPictureFileReport(wanted.path, wanted.area, wanted.devicePixelRatio);
        return LoadedPicture{load.image, load.image.size(), std::move(load.failure),
                             load.fullSize.isEmpty() ? load.image.size() : load.fullSize};
    }
    std::vector<PictureRequest> decodes;
    for (const PictureRequest &next : ahead)
        if (!Kept(next))
            decodes.push_back(next);
    const LoadedPicture *kept = Kept(wanted); // the newest kept, after those ahead
    if (kept) {
        // With no wish left, a decode that arrives later is kept but not announced.
        m_wanted.reset();
        const LoadedPicture ready = *kept;
        Schedule(std::move(decodes));
        return ready;
    }
    m_wanted = wanted;
    // Workers take from the front of the queue, so the wanted picture goes before those ahead.
    decodes.insert(decodes.begin(), wanted);
    Schedule(std::move(decodes));
    return std::nullopt;
}

void PictureLoader::Forget()
{
    m_wanted.reset();
    Schedule({});
}

bool PictureLoader::Busy() const
{
    std::lock_guard lock(m_shared->lock);
    return !m_shared->waiting.empty() || !m_shared->running.empty();
}

std::size_t PictureLoader::Stopped() const
{
    std::lock_guard lock(m_shared->lock);
    return m_shared->stopped;
}

qint64 PictureLoader::KeptBytes() const
{
    qint64 bytes = 0;
    for (const auto &[request, loaded] : m_kept)
        bytes += loaded.picture.sizeInBytes();
    return bytes;
}

void PictureLoader::Schedule(std::vector<PictureRequest> requests)
{
    Shared &shared = *m_shared;
    {
        std::lock_guard lock(shared.lock);
        shared.waiting.clear();
        for (Job &job : shared.running)
            if (std::find(requests.begin(), requests.end(), job.request) == requests.end())
                job.cancel->store(true);
        for (PictureRequest &request : requests) {
            // A cancelled job does not count as under way, since its flag is never cleared: if A
            // is running, B is asked for and then A again, A is queued anew.
            const bool underWay = std::any_of(shared.running.begin(), shared.running.end(), [&request](const Job &job) {
                return job.request == request && !job.cancel->load();
            });
            if (!underWay)
                shared.waiting.push_back(std::move(request));
        }
    }
    if (!m_started && !requests.empty()) {
        // The threads hold the shared part, not the loader: they may outlive it.
        m_started = true;
        for (unsigned i = 0; i < kWorkers; ++i) {
            // Counted before the thread exists, so the count never misses a worker that has yet to
            // run.
            ++g_workersRunning;
            std::thread(&PictureLoader::Work, m_shared).detach();
        }
    }
    shared.work.notify_all();
}

void PictureLoader::Work(std::shared_ptr<Shared> shared)
{
    std::unique_lock lock(shared->lock);
    for (;;) {
        // The condition is tested under the lock before sleeping, so work queued before the worker
        // got here is not missed and a stray wake-up does no harm.
        shared->work.wait(lock, [&shared] { return shared->stopping || !shared->waiting.empty(); });
        if (shared->stopping)
            break;
        Job job{std::move(shared->waiting.front()), std::make_shared<std::atomic<bool>>(false)};
        shared->waiting.pop_front();
        shared->running.push_back(job);
        // Released for the whole decode, so that asking for another picture, or destroying the
        // loader, never waits on a file being read.
        lock.unlock();

        const DecodedPicture decoded = DecodePicture(job.request, *job.cancel);

        lock.lock();
        // Jobs are told apart by the address of their flag, which is unique to each, and not by
        // their requests, which can be equal.
        shared->running.erase(std::find_if(shared->running.begin(), shared->running.end(),
                                           [&job](const Job &running) { return running.cancel == job.cancel; }));
        shared->stopped += decoded.stopped;
        // Posted to the loader while it lives (the lock keeps it from going meanwhile); a
        // call still queued when it goes is dropped with it.
        if (PictureLoader *owner = shared->owner; owner && decoded.loaded && !job.cancel->load())
            QMetaObject::invokeMethod(
                owner, [owner, request = job.request, picture = *decoded.loaded] { owner->Deliver(request, picture); },
                Qt::QueuedConnection);
    }
    // The order matters: once the loader is gone, the reset may destroy the shared part with its
    // mutex, which must not be locked then. The count falls last, after this worker has let go of
    // it.
    lock.unlock();
    shared.reset();
    --g_workersRunning;
}

void PictureLoader::Deliver(const PictureRequest &request, const LoadedPicture &picture)
{
    // A picture no longer wanted is still kept, as it was decoded ahead or may be returned to. A
    // failure is not kept, so asking again tries the file again.
    if (!picture.picture.isNull())
        Keep(request, picture);
    if (m_wanted == request) {
        // Cleared before the signal, so that a receiver may ask for another picture at once
        // without its new wish being wiped.
        m_wanted.reset();
        emit Loaded(request, picture);
    }
}

LoadedPicture *PictureLoader::Kept(const PictureRequest &request)
{
    const auto found = std::find_if(m_kept.begin(), m_kept.end(), [&request](const auto &kept) { return kept.first == request; });
    if (found == m_kept.end())
        return nullptr;
    // Relinks the entry at the front without copying it, so the back of the list is the one unused
    // for longest.
    m_kept.splice(m_kept.begin(), m_kept, found);
    return &m_kept.front().second;
}

void PictureLoader::Keep(const PictureRequest &request, const LoadedPicture &picture)
{
    if (LoadedPicture *kept = Kept(request)) {
        *kept = picture;
        return;
    }
    // Added before the count is checked: with 8 to keep, a ninth picture pushes out the oldest.
    m_kept.emplace_front(request, picture);
    if (m_kept.size() > m_keepCount)
        m_kept.pop_back();
}
