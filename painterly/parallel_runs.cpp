#include "painterly/parallel_runs.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr size_t max_threads = 16;

// Threads started on first use and kept for the process: a frame shares out
// several short passes, and starting threads for each would cost about as
// much as the passes themselves.  One loop at a time is shared; a call that
// finds the pool busy (another thread's, or from inside a run) runs alone.
class RunPool {
public:
    static RunPool& get() {
        // Never destroyed: its threads sleep until the process ends.
        static RunPool* pool = new RunPool;
        return *pool;
    }
    size_t threads() const { return workers_.size() + 1; }
    // False when the pool is busy; then nothing was run.
    bool share(size_t count, size_t runs, const std::function<void(size_t, size_t)>& run);

private:
    RunPool();
    void loop(size_t index);
    void take_runs();

    std::vector<std::thread> workers_;
    std::mutex busy_;  // held by the caller that shares a loop
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;
    const std::function<void(size_t, size_t)>* run_ = nullptr;
    size_t count_ = 0, chunk_ = 0, runs_ = 0, next_run_ = 0, pending_ = 0;
};

thread_local bool inside_pool = false;

RunPool::RunPool() {
    const size_t cores = std::max<size_t>(std::thread::hardware_concurrency(), 1);
    const size_t wanted = std::min(cores, max_threads) - 1;
    try {
        for (size_t i = 0; i < wanted; ++i) workers_.emplace_back(&RunPool::loop, this, i);
    } catch (const std::system_error&) {
        // Fewer threads than cores (a process or thread limit): the ones
        // started share the work.
    }
}

void RunPool::take_runs() {
    for (;;) {
        size_t k;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_run_ >= runs_) return;
            k = next_run_++;
        }
        const size_t begin = std::min(count_, k * chunk_);
        (*run_)(begin, std::min(count_, begin + chunk_));
        std::lock_guard<std::mutex> lock(mutex_);
        if (--pending_ == 0) done_.notify_all();
    }
}

void RunPool::loop(size_t) {
    inside_pool = true;
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this, seen] { return generation_ != seen; });
            seen = generation_;
        }
        take_runs();
    }
}

bool RunPool::share(size_t count, size_t runs, const std::function<void(size_t, size_t)>& run) {
    if (inside_pool) return false;
    std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        run_ = &run;
        count_ = count;
        runs_ = runs;
        chunk_ = (count + runs - 1) / runs;
        next_run_ = 0;
        pending_ = runs;
        ++generation_;
    }
    wake_.notify_all();
    inside_pool = true;
    take_runs();
    inside_pool = false;
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    run_ = nullptr;
    return true;
}

}  // namespace

void parallel_runs(size_t count, size_t min_run, const std::function<void(size_t, size_t)>& run) {
    if (count == 0) return;
    const size_t by_size = count / std::max<size_t>(min_run, 1);
    if (by_size >= 2) {
        RunPool& pool = RunPool::get();
        const size_t runs = std::min(pool.threads(), by_size);
        if (runs >= 2 && pool.share(count, runs, run)) return;
    }
    run(0, count);
}
