// Who reads what FFmpeg logs on a thread. FFmpeg has one log callback for the
// process and calls it on whatever thread logs, which for a source's reads is
// the thread that reads; so a decoder hears its own lines by naming itself the
// reader of its thread around its FFmpeg calls.
//
// This is a shared library of its own because a process may hold the media
// code twice (the plugin's copy beside a test program's or the benchmark's
// own), each copy with decoders of its own: the callback and the thread's
// reader must be one for the process, or one copy's callback takes the other
// copy's lines and drops them. The callback is installed once, before the
// first reading, and never taken back; a line logged on a thread that names
// no reader is dropped.
#pragma once

#include <cstdarg>

class [[gnu::visibility("default")]] FfmpegLogReading {
public:
    // Called on the logging thread, for each line, before FFmpeg goes on.
    using Reader = void (*)(void* reader, void* context, const char* format, va_list arguments);

    // While it lives, what FFmpeg logs on this thread goes to `read` with
    // `reader`; after it, to the reading it was made inside, if any.
    FfmpegLogReading(Reader read, void* reader);
    ~FfmpegLogReading();
    FfmpegLogReading(const FfmpegLogReading&) = delete;
    FfmpegLogReading& operator=(const FfmpegLogReading&) = delete;

private:
    static void route(void* context, int level, const char* format, va_list arguments);

    const Reader m_read;
    void* const m_reader;
    FfmpegLogReading* const m_outer;
};
