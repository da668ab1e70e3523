// Reading a file on a thread of its own while the window goes on: a long import, or the count of
// a length the file does not state. The window shows the progress and may stop it.
#pragma once

#include "exchange/SoundFile.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace purmok {

/// Called on the reading thread at each report of progress, before the report reaches the
/// window. Empty in the program; a test holds the read there to look at the window meanwhile.
using ReadHook = std::function<void(double done)>;

/// Runs `work` on its own thread. `work` reads with the ReadProgress it is given, which keeps
/// the progress for the window and answers false once cancel() was called. The signals come on
/// the window's thread. Destroying the task stops the work and waits for it.
class BackgroundTask : public QObject
{
    Q_OBJECT
public:
    BackgroundTask(std::function<void(const ReadProgress&)> work, ReadHook hook, QObject* parent);
    ~BackgroundTask() override;

    void start();
    /// Asks the work to stop at its next report; finished() still comes.
    void cancel();
    bool cancelled() const { return m_cancel.load(); }
    bool running() const { return m_thread.joinable(); }
    /// How far the work has come, 0..1.
    double done() const { return m_done.load(); }
    /// Throws what the work threw, on the window's thread, once it has finished.
    void rethrow() const;

signals:
    /// The progress moved by at least a thousandth.
    void progressed(double done);
    void finished();

private:
    void join();

    std::function<void(const ReadProgress&)> m_work;
    ReadHook m_hook;
    std::atomic<bool> m_cancel{false};
    std::atomic<double> m_done{0};
    std::atomic<int> m_shown{-1}; ///< the last thousandth posted to the window
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace purmok
