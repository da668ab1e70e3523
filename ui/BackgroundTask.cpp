// Reading a file on a thread of its own while the window goes on.
#include "ui/BackgroundTask.h"

#include <QMetaObject>

namespace purmok {

BackgroundTask::BackgroundTask(std::function<void(const ReadProgress&)> work, ReadHook hook,
                               QObject* parent)
    : QObject(parent), m_work(std::move(work)), m_hook(std::move(hook))
{
}

BackgroundTask::~BackgroundTask()
{
    cancel();
    join();
}

void BackgroundTask::start()
{
    m_thread = std::thread([this] {
        const ReadProgress progress = [this](double done) {
            if (m_hook) {
                m_hook(done);
            }
            m_done.store(done);
            // Posted to the window only when it shows: a long file reports thousands of blocks.
            const int thousandth = static_cast<int>(done * 1000);
            if (m_shown.exchange(thousandth) != thousandth) {
                QMetaObject::invokeMethod(
                    this, [this] { emit progressed(m_done.load()); }, Qt::QueuedConnection);
            }
            return !m_cancel.load();
        };
        try {
            m_work(progress);
        } catch (...) {
            m_error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                join();
                emit finished();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundTask::cancel()
{
    m_cancel.store(true);
}

void BackgroundTask::rethrow() const
{
    if (m_error) {
        std::rethrow_exception(m_error);
    }
}

void BackgroundTask::join()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace purmok
