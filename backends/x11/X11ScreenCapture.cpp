/*
 * Captures images of X windows. X11ScreenCapture lists windows from the session's state and hands
 * capture requests to a Worker, which owns a separate xcb connection and a background thread. The
 * worker redirects top-level windows with Composite and keeps a named pixmap per frame, kept
 * current from map, configure, unmap, destroy and reparent events. Queued requests are answered in
 * batches: each client's frame is found, the client is located inside the frame pixmap, scaled on
 * the server with RENDER when possible, and read back, through a shared-memory segment when SHM
 * works. Requests pass through a mutex-guarded queue, an eventfd wakes the thread, and completions
 * run on the worker thread except when a request is refused at once.
 */
#include "backends/x11/X11ScreenCapture.h"

#include "backends/x11/X11Geometry.h"
#include "backends/x11/X11Session.h"

#include <QPainter>
#include <QSet>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/composite.h>
#include <xcb/render.h>
#include <xcb/shm.h>

namespace swivra {

namespace {

// Owns one malloc'd xcb reply and frees it at end of scope, so early returns do not leak; a failed
// request leaves it null, which free accepts.
template<typename Reply> struct Freed
{
    Reply *reply = nullptr;
    ~Freed() { std::free(reply); }
    Reply *operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

xcb_render_fixed_t fixed(double value)
{
    // RENDER fixed-point values are 16.16, so 1.5 becomes 98304.
    return xcb_render_fixed_t(value * 65536.0);
}

// The largest shared segment: a batch that needs more is read in parts.
constexpr size_t segmentCap = 32u << 20;

} // namespace

class X11ScreenCapture::Worker
{
public:
    // One capture: the window to read, the exact output size, and the callback that receives the
    // image or nullopt.
    struct Request
    {
        xcb_window_t window = 0;
        QSize pixelSize;
        std::function<void(std::optional<QImage>)> completion;
    };

    explicit Worker(const QByteArray &display);
    ~Worker();
    void enqueue(Request request);
    Capabilities capabilities;

private:
    // Per frame: the Composite-named pixmap, its size, the frame's depth (used to choose a picture
    // format) and whether the frame is viewable.
    struct Stored
    {
        xcb_pixmap_t pixmap = 0;
        QSize size;
        uint8_t depth = 0;
        bool mapped = false;
        // The pixmap before the last resize: window managers shrink a frame while they iconify it
        // (an animation), and the picture before that is the one worth keeping.
        xcb_pixmap_t previous = 0;
        QSize previousSize;
    };

    void run();
    void handleEvent(xcb_generic_event_t *event);
    void name(xcb_window_t frame);
    void forget(xcb_window_t frame);
    void captureBatch(std::vector<Request> batch);
    xcb_window_t frameOf(xcb_window_t client);
    bool ensureSegment(size_t bytes);
    void releaseSegment();
    xcb_render_pictformat_t formatFor(uint8_t depth) const;

    xcb_connection_t *conn = nullptr;
    xcb_window_t root = 0;
    // An eventfd written by enqueue and the destructor to wake the poll in run.
    int wakeFd = -1;
    std::thread thread;
    std::atomic<bool> stopping { false };
    QMutex lock;
    // Guarded by lock; swapped out whole by run and refilled at the front by captureBatch for
    // requests that must be retried.
    std::vector<Request> queue;

    // Keyed by frame window, the child of root that Composite redirects.
    QHash<xcb_window_t, Stored> pixmaps;
    // Caches each client window's frame so the parent walk runs once per client.
    QHash<xcb_window_t, xcb_window_t> frames;
    // Direct RGB picture formats by depth; only the first match per depth is kept.
    QHash<uint8_t, xcb_render_pictformat_t> formats;
    xcb_render_pictformat_t argbFormat = 0;

    // The attached SHM segment, reused while it is large enough for the batch.
    xcb_shm_seg_t segment = 0;
    int segmentId = -1;
    uint8_t *segmentData = nullptr;
    size_t segmentSize = 0;
};

X11ScreenCapture::Worker::Worker(const QByteArray &display)
{
    int screenNumber = 0;
    // An empty display name lets xcb use the DISPLAY environment variable.
    conn = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (xcb_connection_has_error(conn)) {
        xcb_disconnect(conn);
        conn = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn));
    // Steps to the screen named in the display string, so root is that screen's root window.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    root = screens.data->root;

    if (const auto *ext = xcb_get_extension_data(conn, &xcb_composite_id); ext && ext->present) {
        Freed<xcb_composite_query_version_reply_t> version { xcb_composite_query_version_reply(
            conn, xcb_composite_query_version(conn, 0, 4), nullptr) };
        // Composite 0.2 brings NameWindowPixmap, which everything below needs.
        capabilities.composite = version && (version->major_version > 0 || version->minor_version >= 2);
    }
    if (const auto *ext = xcb_get_extension_data(conn, &xcb_render_id); ext && ext->present) {
        Freed<xcb_render_query_version_reply_t> version { xcb_render_query_version_reply(
            conn, xcb_render_query_version(conn, 0, 11), nullptr) };
        Freed<xcb_render_query_pict_formats_reply_t> reply { xcb_render_query_pict_formats_reply(
            conn, xcb_render_query_pict_formats(conn), nullptr) };
        if (version && reply) {
            // RENDER 0.6 brings picture transforms and filters, which the server-side scaling
            // uses.
            capabilities.render = version->minor_version >= 6;
            for (auto it = xcb_render_query_pict_formats_formats_iterator(reply.reply); it.rem;
                 xcb_render_pictforminfo_next(&it)) {
                const xcb_render_pictforminfo_t &info = *it.data;
                if (info.type != XCB_RENDER_PICT_TYPE_DIRECT)
                    continue;
                // Only formats with red at bit 16, green at 8 and blue at 0 are taken, which
                // matches Qt's 32-bit layouts when the data is read back.
                const bool standardRgb = info.direct.red_shift == 16 && info.direct.green_shift == 8
                    && info.direct.blue_shift == 0 && info.direct.red_mask == 0xFF;
                if (!standardRgb)
                    continue;
                if (info.depth == 32 && info.direct.alpha_mask == 0xFF && info.direct.alpha_shift == 24)
                    argbFormat = info.id;
                if (!formats.contains(info.depth))
                    formats.insert(info.depth, info.id);
            }
            // Server-side scaling also needs a 32-bit ARGB format for its target pixmaps.
            capabilities.render = capabilities.render && argbFormat != 0;
        }
    }
    if (const auto *ext = xcb_get_extension_data(conn, &xcb_shm_id); ext && ext->present) {
        Freed<xcb_shm_query_version_reply_t> version { xcb_shm_query_version_reply(
            conn, xcb_shm_query_version(conn), nullptr) };
        // SHM is reported available here; ensureSegment turns it off if the server cannot attach a
        // segment.
        capabilities.shm = bool(version);
    }
    if (capabilities.composite) {
        // Automatic redirection keeps windows shown as before while giving each top-level window
        // its own off-screen storage, and substructure notification on root reports changes to
        // every top-level window. Windows already mapped are named now, since no map event will
        // come for them.
        xcb_composite_redirect_subwindows(conn, root, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
        Freed<xcb_query_tree_reply_t> tree { xcb_query_tree_reply(conn, xcb_query_tree(conn, root), nullptr) };
        if (tree) {
            const xcb_window_t *children = xcb_query_tree_children(tree.reply);
            for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i)
                name(children[i]);
        }
    }
    xcb_flush(conn);
    // Several writes add up in one counter and a single read drains it, so wake-ups never pile up.
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread = std::thread([this] { run(); });
}

X11ScreenCapture::Worker::~Worker()
{
    // stopping is set before the wake-up write, so run sees it as soon as poll returns.
    stopping = true;
    if (wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
    }
    if (thread.joinable())
        thread.join();
    // Any request still queued after the thread has joined is answered with nullopt, so its caller
    // still hears back.
    for (const std::vector<Request> &left : { queue }) {
        for (const Request &request : left)
            request.completion(std::nullopt);
    }
    if (conn) {
        // The segment is released before disconnecting, since detaching it goes through the
        // connection.
        releaseSegment();
        xcb_disconnect(conn);
    }
    if (wakeFd >= 0)
        ::close(wakeFd);
}

void X11ScreenCapture::Worker::enqueue(Request request)
{
    // With no connection, or while shutting down, the completion runs at once on the caller's
    // thread.
    if (!conn || stopping) {
        request.completion(std::nullopt);
        return;
    }
    {
        QMutexLocker locker(&lock);
        queue.push_back(std::move(request));
    }
    const uint64_t one = 1;
    // Wakes the poll in run so the request is taken without waiting for an X event.
    [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
}

// Names a frame's Composite pixmap. The map entry is created even for an unmapped frame, which
// lets later events find it; input-only windows have no content and get none.
void X11ScreenCapture::Worker::name(xcb_window_t frame)
{
    Freed<xcb_get_window_attributes_reply_t> attributes { xcb_get_window_attributes_reply(
        conn, xcb_get_window_attributes(conn, frame), nullptr) };
    Freed<xcb_get_geometry_reply_t> geometry { xcb_get_geometry_reply(conn, xcb_get_geometry(conn, frame), nullptr) };
    if (!attributes || !geometry || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
        return;
    Stored &stored = pixmaps[frame];
    stored.mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    if (!stored.mapped)
        return; // an unmapped window has no pixmap; the one named while it was mapped stays
    const QSize size(geometry->width, geometry->height);
    // The pixmap is kept while the size is unchanged; a resize gives the window new storage, so a
    // new pixmap is named only then.
    if (stored.pixmap && stored.size == size)
        return;
    const xcb_pixmap_t pixmap = xcb_generate_id(conn);
    // A checked request, so a failure, such as the window being unmapped in the meantime, leaves
    // the stored entry as it was.
    xcb_void_cookie_t cookie = xcb_composite_name_window_pixmap_checked(conn, frame, pixmap);
    if (xcb_generic_error_t *error = xcb_request_check(conn, cookie)) {
        std::free(error);
        return;
    }
    // Only one previous pixmap is kept; the one before it is freed.
    if (stored.previous)
        xcb_free_pixmap(conn, stored.previous);
    stored.previous = stored.pixmap;
    stored.previousSize = stored.size;
    stored.pixmap = pixmap;
    stored.size = size;
    stored.depth = geometry->depth;
}

void X11ScreenCapture::Worker::forget(xcb_window_t frame)
{
    const auto found = pixmaps.find(frame);
    if (found != pixmaps.end()) {
        if (found->pixmap)
            xcb_free_pixmap(conn, found->pixmap);
        if (found->previous)
            xcb_free_pixmap(conn, found->previous);
        pixmaps.erase(found);
    }
    // Drops every cached client-to-frame pair in which this window is either the client or the
    // frame.
    frames.removeIf([frame](const auto &entry) { return entry.value() == frame || entry.key() == frame; });
}

void X11ScreenCapture::Worker::handleEvent(xcb_generic_event_t *event)
{
    // The mask clears the bit that marks events sent with SendEvent.
    switch (event->response_type & 0x7F) {
    case XCB_MAP_NOTIFY: {
        auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
        if (map->event == root)
            name(map->window);
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
        if (configure->event != root)
            break;
        const auto found = pixmaps.constFind(configure->window);
        // Only known, mapped frames whose size changed are renamed; a move alone keeps the current
        // pixmap.
        if (found != pixmaps.cend() && found->mapped && found->size != QSize(configure->width, configure->height))
            name(configure->window);
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        auto *unmap = reinterpret_cast<xcb_unmap_notify_event_t *>(event);
        if (unmap->event == root && pixmaps.contains(unmap->window))
            pixmaps[unmap->window].mapped = false;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        auto *destroy = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
        forget(destroy->window);
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        auto *reparent = reinterpret_cast<xcb_reparent_notify_event_t *>(event);
        // A reparent makes the cached frame stale; a window moved away from root is no longer a
        // top-level window, so its pixmaps are freed.
        frames.remove(reparent->window);
        if (reparent->parent != root)
            forget(reparent->window);
        break;
    }
    default:
        break;
    }
}

void X11ScreenCapture::Worker::run()
{
    // Waits on both the X connection and the eventfd, so either a server event or a new request
    // ends the wait.
    pollfd fds[2] = { { xcb_get_file_descriptor(conn), POLLIN, 0 }, { wakeFd, POLLIN, 0 } };
    while (!stopping) {
        // xcb may already have read events into its own buffer, where poll on the socket would not
        // see them, so they are drained before every wait.
        while (xcb_generic_event_t *event = xcb_poll_for_event(conn)) {
            handleEvent(event);
            std::free(event);
        }
        std::vector<Request> batch;
        {
            QMutexLocker locker(&lock);
            batch.swap(queue);
        }
        if (!batch.empty()) {
            captureBatch(std::move(batch));
            // After a batch the loop runs again without waiting, since retried requests may be
            // back in the queue.
            continue;
        }
        xcb_flush(conn);
        if (xcb_connection_has_error(conn))
            break;
        // No timeout; an EINTR return simply loops again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            // Draining the counter lets the next poll block again.
            [[maybe_unused]] const auto read = ::read(wakeFd, &count, sizeof count);
        }
    }
    std::vector<Request> left;
    {
        QMutexLocker locker(&lock);
        left.swap(queue);
    }
    for (const Request &request : left)
        request.completion(std::nullopt);
}

xcb_window_t X11ScreenCapture::Worker::frameOf(xcb_window_t client)
{
    if (const auto found = frames.constFind(client); found != frames.cend())
        return *found;
    xcb_window_t window = client;
    // Walks up parents until the parent is root, giving up after 16 levels or on a failed query; a
    // window whose parent is root is its own frame.
    for (int depth = 0; depth < 16; ++depth) {
        Freed<xcb_query_tree_reply_t> tree { xcb_query_tree_reply(conn, xcb_query_tree(conn, window), nullptr) };
        if (!tree)
            return 0;
        if (tree->parent == root || tree->parent == 0) {
            frames.insert(client, window);
            return window;
        }
        window = tree->parent;
    }
    return 0;
}

xcb_render_pictformat_t X11ScreenCapture::Worker::formatFor(uint8_t depth) const
{
    return formats.value(depth, 0);
}

bool X11ScreenCapture::Worker::ensureSegment(size_t bytes)
{
    if (!capabilities.shm)
        return false;
    if (segmentData && segmentSize >= bytes)
        return true;
    releaseSegment();
    // At least 2 MiB, so small batches keep reusing one segment.
    const size_t size = std::max<size_t>(bytes, 2u << 20);
    segmentId = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (segmentId < 0)
        return false;
    void *data = shmat(segmentId, nullptr, 0);
    // shmat reports failure as (void *)-1, not null.
    if (data == reinterpret_cast<void *>(-1)) {
        shmctl(segmentId, IPC_RMID, nullptr);
        segmentId = -1;
        return false;
    }
    segment = xcb_generate_id(conn);
    xcb_void_cookie_t cookie = xcb_shm_attach_checked(conn, segment, uint32_t(segmentId), 0);
    xcb_generic_error_t *error = xcb_request_check(conn, cookie);
    // Marked for removal at once: the segment goes away with the last process attached to it.
    shmctl(segmentId, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(data);
        segmentId = -1;
        segment = 0;
        // A server that cannot attach (another machine, another namespace) is read without SHM.
        capabilities.shm = false;
        return false;
    }
    segmentData = static_cast<uint8_t *>(data);
    segmentSize = size;
    return true;
}

void X11ScreenCapture::Worker::releaseSegment()
{
    if (segment) {
        xcb_shm_detach(conn, segment);
        segment = 0;
    }
    if (segmentData) {
        shmdt(segmentData);
        segmentData = nullptr;
    }
    segmentSize = 0;
}

// Answers a batch in phases: sync with the server and apply events, find frames and each client's
// place in them, set up server-side scaling within segmentCap, send every image read, then collect
// the replies. Requests that did not fit are put back in the queue, and every other request gets
// exactly one completion here.
void X11ScreenCapture::Worker::captureBatch(std::vector<Request> batch)
{
    struct Job
    {
        Request request;
        xcb_window_t frame = 0;
        xcb_pixmap_t source = 0;
        QRect clientInFrame;
        QSize scaled;
        xcb_pixmap_t target = 0;
        size_t offset = 0;
        xcb_shm_get_image_cookie_t shmCookie {};
        xcb_get_image_cookie_t imageCookie {};
        bool sent = false;
    };
    // One round trip first: every map and resize that happened before the request is then known,
    // so a window mapped a moment ago has its pixmap named before it is looked for.
    std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(conn)) {
        handleEvent(event);
        std::free(event);
    }
    std::vector<Job> jobs;
    jobs.reserve(batch.size());
    // First the geometry of every client in its frame: one pipelined round.
    struct Where
    {
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t offset;
    };
    std::vector<Where> where;
    for (Request &request : batch) {
        Job job;
        job.request = std::move(request);
        // Sizes above 8192 are refused, which keeps every scaled size within the 16-bit sizes the
        // requests below take.
        if (job.request.pixelSize.isEmpty() || job.request.pixelSize.width() > 8192
            || job.request.pixelSize.height() > 8192) {
            job.request.completion(std::nullopt);
            continue;
        }
        job.frame = frameOf(job.request.window);
        if (!job.frame) {
            job.request.completion(std::nullopt);
            continue;
        }
        // The events read above keep the pixmaps current (named on map and resize); only a frame
        // seen for the first time costs the round trips of naming it here.
        if (const auto stored = pixmaps.constFind(job.frame); stored == pixmaps.cend() || !stored->pixmap)
            name(job.frame);
        jobs.push_back(std::move(job));
    }
    for (Job &job : jobs)
        where.push_back({ xcb_get_geometry(conn, job.request.window),
            xcb_translate_coordinates(conn, job.request.window, job.frame, 0, 0) });
    for (size_t i = 0; i < jobs.size(); ++i) {
        Job &job = jobs[i];
        Freed<xcb_get_geometry_reply_t> geometry { xcb_get_geometry_reply(conn, where[i].geometry, nullptr) };
        Freed<xcb_translate_coordinates_reply_t> offset { xcb_translate_coordinates_reply(
            conn, where[i].offset, nullptr) };
        const auto stored = pixmaps.constFind(job.frame);
        if (!geometry || !offset || stored == pixmaps.cend() || !stored->pixmap)
            continue;
        // The translated origin is the client's top-left corner inside its frame.
        const QRect client(offset->dst_x, offset->dst_y, geometry->width, geometry->height);
        job.source = stored->pixmap;
        // Clipped to the frame pixmap's current size.
        job.clientInFrame = client.intersected(QRect(QPoint(0, 0), stored->size));
        // Example: while iconifying, a frame shrinks to 100x20, so a 300x200 client at (5, 25) is
        // clipped; if the previous pixmap, 400x300, holds the whole client, that older picture is
        // used instead.
        if (job.clientInFrame != client && stored->previous
            && QRect(QPoint(0, 0), stored->previousSize).contains(client)) {
            job.source = stored->previous;
            job.clientInFrame = client;
        }
        if (job.clientInFrame.isEmpty())
            job.source = 0;
    }

    // Then, for each window, a scaled copy made on the server and read back: all sent first.
    size_t used = 0;
    const bool render = capabilities.render;
    for (Job &job : jobs) {
        if (!job.source)
            continue;
        // Example: an 800x600 client and a 200x200 request give 200x150. expandedTo keeps each
        // side at least 1, so the scale divisions below never divide by zero.
        job.scaled = job.clientInFrame.size().scaled(job.request.pixelSize, Qt::KeepAspectRatio);
        job.scaled = job.scaled.expandedTo(QSize(1, 1));
        const size_t bytes = size_t(job.scaled.width()) * size_t(job.scaled.height()) * 4;
        // The loop stops at the first job that would exceed the cap.
        if (used + bytes > segmentCap)
            break; // the rest waits for the next batch
        const auto stored = pixmaps.constFind(job.frame);
        const xcb_render_pictformat_t sourceFormat = formatFor(stored->depth);
        if (render && sourceFormat) {
            job.target = xcb_generate_id(conn);
            // A 32-bit target of exactly the scaled size, on the root's screen.
            xcb_create_pixmap(conn, 32, job.target, root, uint16_t(job.scaled.width()), uint16_t(job.scaled.height()));
            const xcb_render_picture_t from = xcb_generate_id(conn);
            const xcb_render_picture_t to = xcb_generate_id(conn);
            xcb_render_create_picture(conn, from, job.source, sourceFormat, 0, nullptr);
            xcb_render_create_picture(conn, to, job.target, argbFormat, 0, nullptr);
            const double sx = double(job.clientInFrame.width()) / job.scaled.width();
            const double sy = double(job.clientInFrame.height()) / job.scaled.height();
            // The transform maps target pixels to source pixels: source x = sx times x plus the
            // client's x. With sx = 4 and a client x of 10, target pixel 1 samples source x 14.
            const xcb_render_transform_t transform { fixed(sx), 0, fixed(job.clientInFrame.x()), 0, fixed(sy),
                fixed(job.clientInFrame.y()), 0, 0, fixed(1) };
            xcb_render_set_picture_transform(conn, from, transform);
            static const char filter[] = "bilinear";
            // Bilinear filtering blends neighbouring source pixels instead of picking one per
            // target pixel.
            xcb_render_set_picture_filter(conn, from, sizeof filter - 1, filter, 0, nullptr);
            // The Src operator replaces the target's contents, alpha included.
            xcb_render_composite(conn, XCB_RENDER_PICT_OP_SRC, from, 0, to, 0, 0, 0, 0, 0, 0,
                uint16_t(job.scaled.width()), uint16_t(job.scaled.height()));
            xcb_render_free_picture(conn, from);
            xcb_render_free_picture(conn, to);
        }
        job.offset = used;
        used += bytes;
    }
    // One segment is sized for the sum of all reserved jobs; when SHM cannot be used, the scaled
    // targets are read with plain GetImage instead.
    const bool shm = used > 0 && ensureSegment(used);
    for (Job &job : jobs) {
        if (!job.source || job.scaled.isEmpty())
            continue;
        // Skips a job whose bytes would reach past the reserved total.
        if (job.offset + size_t(job.scaled.width()) * job.scaled.height() * 4 > used)
            continue;
        if (job.target) {
            if (shm)
                job.shmCookie = xcb_shm_get_image(conn, job.target, 0, 0, uint16_t(job.scaled.width()),
                    uint16_t(job.scaled.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, uint32_t(job.offset));
            else
                job.imageCookie = xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, job.target, 0, 0,
                    uint16_t(job.scaled.width()), uint16_t(job.scaled.height()), ~0u);
        } else {
            // No server-side scaling: the client area at full size, scaled here.
            job.imageCookie = xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, job.source, int16_t(job.clientInFrame.x()),
                int16_t(job.clientInFrame.y()), uint16_t(job.clientInFrame.width()),
                uint16_t(job.clientInFrame.height()), ~0u);
        }
        job.sent = true;
    }
    xcb_flush(conn);
    QSet<size_t> answered;
    for (size_t i = 0; i < jobs.size(); ++i) {
        Job &job = jobs[i];
        if (!job.sent)
            continue;
        QImage pixels;
        if (job.target && shm) {
            Freed<xcb_shm_get_image_reply_t> reply { xcb_shm_get_image_reply(conn, job.shmCookie, nullptr) };
            // Only a depth-32 reply matches the ARGB target, so any other depth leaves the image
            // null.
            if (reply && reply->depth == 32) {
                QImage view(segmentData + job.offset, job.scaled.width(), job.scaled.height(), job.scaled.width() * 4,
                    QImage::Format_ARGB32_Premultiplied);
                pixels = view.copy();
            }
        } else {
            Freed<xcb_get_image_reply_t> reply { xcb_get_image_reply(conn, job.imageCookie, nullptr) };
            if (reply && (reply->depth == 24 || reply->depth == 32)) {
                const QSize size = job.target ? job.scaled : job.clientInFrame.size();
                const int length = xcb_get_image_data_length(reply.reply);
                // The reply's length is checked before its data is wrapped as an image.
                if (length >= size.width() * size.height() * 4) {
                    QImage view(xcb_get_image_data(reply.reply), size.width(), size.height(), size.width() * 4,
                        job.target ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
                    pixels = job.target ? view.copy()
                                        : view.scaled(job.scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                }
            }
        }
        // The target is freed once its reply has been read, whether or not the read succeeded.
        if (job.target)
            xcb_free_pixmap(conn, job.target);
        if (pixels.isNull())
            continue;
        // A smaller aspect-kept result is centred on a transparent canvas of the requested size:
        // 200x150 in 200x200 is drawn at (0, 25).
        if (pixels.size() != job.request.pixelSize) {
            QImage framed(job.request.pixelSize, QImage::Format_ARGB32_Premultiplied);
            framed.fill(Qt::transparent);
            QPainter painter(&framed);
            const QPoint at((framed.width() - pixels.width()) / 2, (framed.height() - pixels.height()) / 2);
            painter.drawImage(at, pixels);
            painter.end();
            pixels = std::move(framed);
        }
        job.request.completion(std::move(pixels));
        answered.insert(i);
    }
    xcb_flush(conn);
    std::vector<Request> retry;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (answered.contains(i))
            continue;
        // A job that has a source and a scaled size but was never sent ran out of segment space;
        // it is retried, and every other unanswered job gets nullopt.
        if (!jobs[i].sent && jobs[i].source && !jobs[i].scaled.isEmpty())
            retry.push_back(std::move(jobs[i].request)); // did not fit in this batch's segment
        else
            jobs[i].request.completion(std::nullopt);
    }
    if (!retry.empty()) {
        QMutexLocker locker(&lock);
        for (Request &request : retry)
            queue.insert(queue.begin(), std::move(request));
    }
}

X11ScreenCapture::X11ScreenCapture(X11Session &session)
    : session(session)
    , worker(std::make_unique<Worker>(session.displayName()))
{ }

X11ScreenCapture::~X11ScreenCapture() = default;

X11ScreenCapture::Capabilities X11ScreenCapture::capabilities() const
{
    return worker->capabilities;
}

void X11ScreenCapture::fetchShareableContent(
    ContentOptions options, std::function<void(std::optional<QList<ShareableWindow>>)> completion)
{
    const auto state = session.state();
    const X11Geometry geometry(*state);
    QList<ShareableWindow> windows;
    // The state's front-to-back order is kept in the list.
    for (xcb_window_t window : state->frontToBack) {
        const X11WindowRecord *record = state->record(window);
        if (!record)
            continue;
        const bool onScreen = state->isOnScreen(*record);
        if ((options.excludeDesktopWindows && record->kind == X11WindowRecord::Kind::desktop)
            || (options.onScreenWindowsOnly && !onScreen))
            continue;
        windows.append(
            ShareableWindow { window, geometry.toWindowSpace(record->frame()), record->title, record->pid, onScreen });
    }
    if (completion)
        completion(std::move(windows));
}

void X11ScreenCapture::captureWindow(
    const ShareableWindow &window, QSize pixelSize, std::function<void(std::optional<QImage>)> completion)
{
    if (!completion)
        completion = [](std::optional<QImage>) {};
    const auto state = session.state();
    // Only windows known to the session's state are captured; others fail at once on the caller's
    // thread.
    if (pixelSize.isEmpty() || !state->record(window.windowID)) {
        completion(std::nullopt);
        return;
    }
    worker->enqueue(Worker::Request { window.windowID, pixelSize, std::move(completion) });
}

} // namespace swivra
