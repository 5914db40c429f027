#include "core/platform/spread_thread.h"

#include <pthread.h>
#include <sched.h>

#include <cerrno>
#include <system_error>

namespace morvane {

struct SpreadThread::Started {
    std::function<void()> work;
    cpu_set_t cores;  // the process's cores when the thread was started, all of them its own once it runs
    bool placed = false;
    pthread_t thread{};
    bool joinable = false;
};

void* SpreadThread::run(void* started) {
    auto& s = *static_cast<Started*>(started);
    if (s.placed) ::pthread_setaffinity_np(::pthread_self(), sizeof s.cores, &s.cores);
    s.work();
    return nullptr;
}

SpreadThread::SpreadThread(std::function<void()> work) : started_(std::make_unique<Started>()) {
    Started& s = *started_;
    s.work = std::move(work);
    pthread_attr_t attr;
    if (const int e = ::pthread_attr_init(&attr)) throw std::system_error(e, std::generic_category());
    CPU_ZERO(&s.cores);
    if (::sched_getaffinity(0, sizeof s.cores, &s.cores) == 0) {
        cpu_set_t elsewhere = s.cores;
        const int here = ::sched_getcpu();
        if (here >= 0 && here < CPU_SETSIZE) CPU_CLR(here, &elsewhere);
        // Only where another core is there: on one core the thread starts where it can.
        s.placed = CPU_COUNT(&elsewhere) > 0 && ::pthread_attr_setaffinity_np(&attr, sizeof elsewhere, &elsewhere) == 0;
    }
    int e = ::pthread_create(&s.thread, &attr, run, &s);
    ::pthread_attr_destroy(&attr);
    // Cores that went away since they were read (a container's limit changed): anywhere then.
    if (e == EINVAL && s.placed) {
        s.placed = false;
        e = ::pthread_create(&s.thread, nullptr, run, &s);
    }
    if (e) throw std::system_error(e, std::generic_category());
    s.joinable = true;
}

SpreadThread::SpreadThread(SpreadThread&&) noexcept = default;

SpreadThread::~SpreadThread() { join(); }

void SpreadThread::join() {
    if (!started_ || !started_->joinable) return;
    ::pthread_join(started_->thread, nullptr);
    started_->joinable = false;
}

}  // namespace morvane
