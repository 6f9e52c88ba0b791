/*
 * Plays lab battles in child processes and gathers their results over pipes. play_all forks up to
 * a set number of workers; each writes one outcome line and its script as text, and the parent
 * polls the read ends, collects what arrives, and at end of file reaps the child and parses the
 * text back into the job. play_here fills the same job fields without forking, and write_replay
 * forks one child and waits for it. The SIGINT counter ties the signal handler to the loop in
 * play_all.
 */
#include "session/lab/pool.h"

#include "session/lab/lab_host.h"

#include "session/base/say.h"

#include "kit/errors.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace lab {

namespace {

// A count, not a flag, because play_all treats the first signal and the second differently. The
// handler does nothing but raise it.
volatile std::sig_atomic_t interrupts = 0;

extern "C" void on_interrupt(int) { interrupts = interrupts + 1; }

struct worker {
    pid_t pid;
    int fd;   // the read end of its pipe
    size_t job;
    // Grows over several reads, since a long script may arrive in pieces; it is parsed only after
    // end of file.
    std::string got;
};

// A pipe may take only part of the text, so the rest is offered again from `at`; a signal in
// mid-write is no failure.
bool write_all(int fd, const std::string &text)
{
    size_t at = 0;
    while (at < text.size()) {
        ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// In the new process: plays the job and writes its outcome, then the
// script, into the pipe.
[[noreturn]] void work(const job &j, const pool_settings &s, int fd)
{
    (void)std::signal(SIGINT, SIG_IGN);   // cannot fail for SIGINT
    // The game's count line is not the lab's to print.
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    // Must come before play_plan, because a stage's map path may be relative to the data folder.
    if (chdir(s.data_dir.c_str()) != 0) {
        session::say("vorn-lab: cannot change into %s: %s\n", s.data_dir.c_str(), kit::error_text(errno).c_str());
        // _exit, unlike exit, skips the exit handlers and buffers inherited from the parent.
        _exit(1);
    }
    const stage &st = s.stages[j.stage];
    played p = play_plan(j.drawn, st.g, st.map_path, s.limit, st.battle ? &st.battle->entry().def : nullptr);
    std::ostringstream out;
    // The order of these six fields must match read_outcome. `held` is not sent, as the parent
    // works it out from the script.
    out << "outcome " << p.result.winner << " " << p.result.passes << " " << p.result.player_left << " "
        << p.result.computer_left << " " << p.result.actions << " " << p.result.objective << "\n"
        << p.script;
    // A result cut short exits with 1, so the parent does not accept it.
    _exit(write_all(fd, out.str()) ? 0 : 1);
}

}

bool held_with_i(const std::string &script)
{
    std::istringstream lines(script);
    bool held = false;
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find(" type ");
        std::string typed = at == std::string::npos ? "" : line.substr(at);
        if (typed == " type I" || typed == " type i")
            held = !held;
    }
    return held;
}

namespace {

// The script is all that follows the first newline. When this returns false the result may be
// partly overwritten, so only `done` tells whether a job's fields hold.
bool read_outcome(const std::string &text, job &j)
{
    std::istringstream in(text);
    std::string word;
    outcome &o = j.result;
    if (!(in >> word >> o.winner >> o.passes >> o.player_left >> o.computer_left >> o.actions >> o.objective) ||
        word != "outcome")
        return false;
    size_t line_end = text.find('\n');
    j.script = line_end == std::string::npos ? "" : text.substr(line_end + 1);
    o.held = held_with_i(j.script);
    return true;
}

}

void catch_interrupts()
{
    struct sigaction act {};
    act.sa_handler = on_interrupt;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;   // no restart: poll wakes up to look
    sigaction(SIGINT, &act, nullptr);
}

bool interrupted() { return interrupts > 0; }

// Each round fills the free places, waits in poll, then reads from the workers that are ready.
// `told` is called in the order battles finish, which need not be the order of the jobs. After a
// failure no new battle starts, but those under way are still read to their end and recorded.
pool_end play_all(std::vector<job> &jobs, const pool_settings &settings,
                  const std::function<void(size_t, int, int)> &told, std::string &problem)
{

    std::vector<worker> running;
    size_t next = 0;
    int done = 0;
    bool failed = false;
    for (;;) {
        bool stopping = interrupts > 0 || failed;
        while (!stopping && next < jobs.size() && static_cast<int>(running.size()) < settings.jobs) {
            int ends[2];
            if (pipe(ends) != 0) {
                problem = std::string("cannot make a pipe: ") + kit::error_text(errno);
                failed = stopping = true;
                break;
            }
            // Nothing waiting in a buffer is written twice, by both.
            (void)std::fflush(nullptr);
            pid_t pid = fork();
            if (pid < 0) {
                problem = std::string("cannot start a worker: ") + kit::error_text(errno);
                close(ends[0]);
                close(ends[1]);
                failed = stopping = true;
                break;
            }
            // The child drops its copies of the other workers' read ends. work() never returns, so
            // the child cannot go on with this loop.
            if (pid == 0) {
                close(ends[0]);
                for (const worker &w : running)
                    close(w.fd);
                work(jobs[next], settings, ends[1]);
            }
            // While the parent held the write end open, read would never report end of file.
            // Closing it before the next fork also keeps later workers from inheriting it.
            close(ends[1]);
            running.push_back({pid, ends[0], next, {}});
            next++;
        }
        if (running.empty())
            break;
        if (interrupts > 1) {
            // Asked twice: the battles under way are dropped.
            for (worker &w : running) {
                // Workers ignore SIGINT, so they need a signal that cannot be ignored; the wait
                // afterwards leaves no zombie behind.
                kill(w.pid, SIGKILL);
                close(w.fd);
                waitpid(w.pid, nullptr, 0);
            }
            running.clear();
            break;
        }
        std::vector<pollfd> fds;
        fds.reserve(running.size());
        for (const worker &w : running)
            fds.push_back({w.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            problem = std::string("poll: ") + kit::error_text(errno);
            failed = true;
            continue;
        }
        // fds[i] belongs to running[i], so the walk goes backwards: if workers 0 and 2 of three
        // have ended, erasing 2 first leaves 0 in its place, while erasing 0 first would move 2
        // away from its entry.
        for (size_t i = fds.size(); i-- > 0;) {
            // A hangup must count as ready too: a closed pipe with nothing left may report only
            // that, and the read below then returns 0.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            worker &w = running[i];
            char buffer[65536];
            ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                w.got.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // The worker has said all it will.
            close(w.fd);
            int status = 0;
            // SIGINT is caught without restart, so it can break off this wait before the child is
            // reaped.
            while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            job &j = jobs[w.job];
            // A clean exit alone is not enough; the text must parse as well before the job counts
            // as done.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && read_outcome(w.got, j)) {
                j.done = true;
                told(w.job, ++done, static_cast<int>(jobs.size()));
            } else if (!failed) {
                std::ostringstream why;
                why << "the battle of plan " << family_name(j.drawn.fam) << " " << j.drawn.index
                    << " could not be played";
                if (WIFEXITED(status))
                    why << " (the game stopped with status " << WEXITSTATUS(status) << ")";
                else if (WIFSIGNALED(status))
                    why << " (the game was ended by signal " << WTERMSIG(status) << ")";
                // Only the first job to fail gets here, so later ones do not replace its message.
                problem = why.str();
                failed = true;
            }
            running.erase(running.begin() + static_cast<long>(i));
        }
    }
    if (failed)
        return pool_end::failed;
    // A Ctrl+C that comes after the last battle still gives `interrupted`, though every job is
    // done. An empty job list is complete at once.
    bool all = !interrupted() && next == jobs.size() && done == static_cast<int>(jobs.size());
    return all ? pool_end::complete : pool_end::interrupted;
}

// Does not look at the interrupt counter and leaves the working folder as it is.
pool_end play_here(std::vector<job> &jobs, const pool_settings &settings,
                   const std::function<void(size_t, int, int)> &told, std::string &)
{
    int done = 0;
    for (size_t k = 0; k < jobs.size(); k++) {
        job &j = jobs[k];
        const stage &st = settings.stages[j.stage];
        played p = play_plan(j.drawn, st.g, st.map_path, settings.limit, st.battle ? &st.battle->entry().def : nullptr);
        j.result = p.result;
        j.script = std::move(p.script);
        j.result.held = held_with_i(j.script);
        j.done = true;
        told(k, ++done, static_cast<int>(jobs.size()));
    }
    return pool_end::complete;
}

// Waits until the child has finished. The child's memory is its own, so it prints the detailed
// reason itself, and the parent learns only the exit status and gives a general `why`.
bool write_replay(const job &j, const pool_settings &settings, const std::string &path, std::string &why)
{
    // Nothing waiting in a buffer is written twice, by both.
    (void)std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        why = std::string("cannot start a worker: ") + kit::error_text(errno);
        return false;
    }
    if (pid == 0) {
        (void)std::signal(SIGINT, SIG_IGN);   // cannot fail for SIGINT
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
        const stage &st = settings.stages[j.stage];
        std::string problem;
        if (chdir(settings.data_dir.c_str()) != 0 ||
            !record_plan(j.drawn, j.script, st.map_path, st.battle, settings.limit, path, problem)) {
            // When chdir fails, record_plan is not called and `problem` is still empty, so errno
            // holds the reason.
            session::say("vorn-lab: %s\n", (problem.empty() ? kit::error_text(errno) : problem).c_str());
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    why = "the replay " + path + " could not be written";
    return false;
}

}
