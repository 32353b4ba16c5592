#pragma once
// A lowered limit on the size of the files this process writes, as a full
// disk would set one: for tests of writes that fail part way.

#include <algorithm>
#include <csignal>

#include <sys/resource.h>

// While it lives, a file of this process cannot grow past `bytes`: a write
// beyond fails (EFBIG) instead of raising SIGXFSZ, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
        : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit lowered { std::min(bytes, m_limit.rlim_max), m_limit.rlim_max };
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*m_signal)(int);
    rlimit m_limit {};
};
