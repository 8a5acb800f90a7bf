// zita-convolver 4 in its zero-latency configuration: the smallest partition is the host block,
// computed in the calling thread; the longer ones run on zita's own worker threads.

#include "bench/Bench_peer.h"
#include "bench/Cpu_clock.h"

#include <zita-convolver.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace side_by_side
{
namespace
{
constexpr int stereo = 2;
constexpr float automatic_density = 0.0f;

// Worker priority above the lowest real-time one, as jconvolver's users run it.
constexpr int worker_priority_above_minimum = 10;

void* nothing (void*) { return nullptr; }

/** SCHED_FIFO where this process may create real-time threads (its workers then keep up under
    load, as in a real-time host), otherwise SCHED_OTHER. */
int worker_policy()
{
    pthread_attr_t attributes;
    sched_param parameters{};
    parameters.sched_priority = sched_get_priority_min (SCHED_FIFO);
    pthread_attr_init (&attributes);
    pthread_attr_setinheritsched (&attributes, PTHREAD_EXPLICIT_SCHED);
    pthread_attr_setschedpolicy (&attributes, SCHED_FIFO);
    pthread_attr_setschedparam (&attributes, &parameters);
    pthread_t probe{};
    const auto allowed = pthread_create (&probe, &attributes, nothing, nullptr) == 0;
    pthread_attr_destroy (&attributes);

    if (allowed)
        pthread_join (probe, nullptr);

    return allowed ? SCHED_FIFO : SCHED_OTHER;
}

int worker_priority (int policy)
{
    return policy == SCHED_FIFO
               ? sched_get_priority_min (SCHED_FIFO) + worker_priority_above_minimum
               : 0;
}

class Zita_peer : public Peer
{
public:
    explicit Zita_peer (const Setup& setup) : block ((unsigned) setup.cell.block)
    {
        const auto& ir = *setup.resampled_ir;
        const auto length = (unsigned) ir.getNumSamples();

        // What a user tuning it would choose: measured FFTW plans and the vectorised
        // multiply-accumulate; late workers are counted, not allowed to stop the convolver.
        convolver.set_options (Convproc::OPT_FFTW_MEASURE | Convproc::OPT_VECTOR_MODE
                               | Convproc::OPT_LATE_CONTIN);
        check (convolver.configure (stereo,
                                    stereo,
                                    length,
                                    block,
                                    block,
                                    Convproc::MAXPART,
                                    automatic_density),
               "configure");
        check (convolver.impdata_create (0,
                                         0,
                                         1,
                                         const_cast<float*> (ir.getReadPointer (0)),
                                         0,
                                         (int) length),
               "impdata_create");
        // The second channel shares the first one's spectra, as a stereo user would set it up.
        check (convolver.impdata_link (0, 0, 1, 1), "impdata_link");
        static const auto policy = worker_policy();
        const auto threads_before = thread_ids();
        check (convolver.start_process (worker_priority (policy), policy), "start_process");
        wait_for_workers (threads_before, worker_levels());
    }

    ~Zita_peer() override
    {
        convolver.stop_process();
        convolver.cleanup();
    }

    void process (juce::AudioBuffer<float>& buffer) override
    {
        for (int c = 0; c < stereo; ++c)
            juce::FloatVectorOperations::copy (convolver.inpdata ((unsigned) c),
                                               buffer.getReadPointer (c),
                                               (int) block);

        if ((convolver.process (! paced) & Convproc::FL_LATE) != 0)
            ++late;

        for (int c = 0; c < stereo; ++c)
            juce::FloatVectorOperations::copy (buffer.getWritePointer (c),
                                               convolver.outdata ((unsigned) c),
                                               (int) block);
    }

    void set_paced (bool on) override
    {
        paced = on;
        late = 0;
    }
    int late_blocks() const override { return late; }

    // Its longest partitions (MAXPART samples) are transformed once every MAXPART / block calls.
    int schedule_period() const override { return (int) (Convproc::MAXPART / block); }

private:
    // A level whose worker has not yet started is computed in the caller instead, and a worker
    // that starts later delivers a cycle out of step; a worker that starts after stop_process
    // never ends. zita-convolver expects its workers running before the first long partition is
    // due, which in real time is several block periods away; here it may come at once, so the
    // peer waits until every new thread sleeps on its trigger.
    void wait_for_workers (const std::set<pid_t>& threads_before, std::size_t workers)
    {
        using namespace std::chrono_literals;
        constexpr auto poll = 50us;
        constexpr auto give_up = 5s;
        const auto deadline = std::chrono::steady_clock::now() + give_up;

        while (sleeping_new_threads (threads_before) < workers)
        {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error ("zita-convolver's worker threads did not start");

            std::this_thread::sleep_for (poll);
        }
    }

    /** Levels run by worker threads: every one but the first, which the caller computes. */
    std::size_t worker_levels()
    {
        char* text = nullptr;
        std::size_t size = 0;
        auto* stream = open_memstream (&text, &size);
        convolver.print (stream);
        std::fclose (stream);
        const auto lines = (std::size_t) std::count (text, text + size, '\n');
        std::free (text);
        return lines > 0 ? lines - 1 : 0;
    }

    /** Threads not in `before` that are asleep (state S in their stat line). */
    static std::size_t sleeping_new_threads (const std::set<pid_t>& before)
    {
        std::size_t sleeping = 0;

        for (const auto id : new_thread_ids (before))
        {
            std::ifstream stat ("/proc/self/task/" + std::to_string (id) + "/stat");
            std::string line;
            std::getline (stat, line);
            const auto after_name = line.rfind (") ");

            if (after_name != std::string::npos && line.size() > after_name + 2
                && line[after_name + 2] == 'S')
                ++sleeping;
        }

        return sleeping;
    }

    static void check (int result, const char* step)
    {
        if (result != 0)
            throw std::runtime_error (std::string ("zita-convolver ") + step
                                      + " failed: " + std::to_string (result));
    }

    Convproc convolver;
    unsigned block;
    bool paced = false;
    int late = 0;
};
} // namespace

std::string zita_version()
{
    return std::to_string (zita_convolver_major_version()) + "."
           + std::to_string (zita_convolver_minor_version());
}

std::unique_ptr<Peer> make_zita_peer (const Setup& setup)
{
    return std::make_unique<Zita_peer> (setup);
}
} // namespace side_by_side
