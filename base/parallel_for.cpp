#include "base/parallel_for.h"

#include "base/usable_cores.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr size_t max_threads = 16;

// One job at a time is shared; a caller that finds the pool busy (another
// thread's job, or from inside a run) is refused and runs alone.  A job is
// either runs of a loop, taken by whichever thread is free (the caller
// too), or one item per kept thread, item k on thread k.
class ThreadPool {
public:
    static ThreadPool& get() {
        // Never destroyed: its threads sleep until the process ends.
        static ThreadPool* pool = new ThreadPool;
        return *pool;
    }
    size_t kept() const { return workers_.size(); }
    bool share(size_t count, size_t runs, const std::function<void(size_t, size_t)>& body);
    bool share_by_thread(size_t count, const std::function<void(size_t)>& item);

private:
    ThreadPool();
    void loop(size_t index);
    void take_runs();
    void finish_one();
    template <typename Publish>
    bool start_job(Publish publish, bool caller_takes_runs);

    std::vector<std::thread> workers_;
    std::mutex busy_;  // held by the caller that shares a job
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;
    const std::function<void(size_t, size_t)>* body_ = nullptr;
    const std::function<void(size_t)>* item_ = nullptr;  // set for a job by thread
    size_t count_ = 0, chunk_ = 0, runs_ = 0, next_run_ = 0, pending_ = 0;
};

thread_local bool inside_pool = false;

ThreadPool::ThreadPool() {
    const size_t cores = static_cast<size_t>(std::max(usable_cores(), 1));
    const size_t wanted = std::min(cores, max_threads) - 1;
    try {
        for (size_t i = 0; i < wanted; ++i) workers_.emplace_back(&ThreadPool::loop, this, i);
    } catch (const std::system_error&) {
        // Fewer threads than cores (a process or thread limit): the ones
        // started share the work.
    }
}

void ThreadPool::finish_one() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--pending_ == 0) done_.notify_all();
}

void ThreadPool::take_runs() {
    for (;;) {
        size_t k;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_run_ >= runs_) return;
            k = next_run_++;
        }
        const size_t begin = std::min(count_, k * chunk_);
        (*body_)(begin, std::min(count_, begin + chunk_));
        finish_one();
    }
}

void ThreadPool::loop(size_t index) {
    inside_pool = true;
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(size_t)>* item;
        size_t count;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this, seen] { return generation_ != seen; });
            seen = generation_;
            item = item_;
            count = count_;
        }
        if (!item) {
            take_runs();
        } else if (index < count) {
            (*item)(index);
            finish_one();
        }
    }
}

template <typename Publish>
bool ThreadPool::start_job(Publish publish, bool caller_takes_runs) {
    if (inside_pool) return false;
    std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        publish();
        ++generation_;
    }
    wake_.notify_all();
    if (caller_takes_runs) {
        inside_pool = true;
        take_runs();
        inside_pool = false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    body_ = nullptr;
    item_ = nullptr;
    return true;
}

bool ThreadPool::share(size_t count, size_t runs, const std::function<void(size_t, size_t)>& body) {
    return start_job(
        [&] {
            body_ = &body;
            item_ = nullptr;
            count_ = count;
            runs_ = runs;
            chunk_ = (count + runs - 1) / runs;
            next_run_ = 0;
            pending_ = runs;
        },
        true);
}

bool ThreadPool::share_by_thread(size_t count, const std::function<void(size_t)>& item) {
    return start_job(
        [&] {
            body_ = nullptr;
            item_ = &item;
            count_ = count;
            runs_ = next_run_ = 0;
            pending_ = count;
        },
        false);
}

}  // namespace

void parallel_for(size_t count, size_t min_run, const std::function<void(size_t, size_t)>& body) {
    if (count == 0) return;
    const size_t by_size = count / std::max<size_t>(min_run, 1);
    if (by_size >= 2) {
        ThreadPool& pool = ThreadPool::get();
        const size_t runs = std::min(pool.kept() + 1, by_size);
        if (runs >= 2 && pool.share(count, runs, body)) return;
    }
    body(0, count);
}

size_t kept_thread_count() { return ThreadPool::get().kept(); }

bool run_on_kept_threads(size_t count, const std::function<void(size_t)>& item) {
    ThreadPool& pool = ThreadPool::get();
    if (count == 0 || count > pool.kept()) return false;
    return pool.share_by_thread(count, item);
}
