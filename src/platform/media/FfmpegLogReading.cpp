#include "platform/media/FfmpegLogReading.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// The innermost reading of this thread, if any.
thread_local FfmpegLogReading* t_innermost = nullptr;

} // namespace

FfmpegLogReading::FfmpegLogReading(Reader read, void* reader)
    : m_read(read)
    , m_reader(reader)
    , m_outer(t_innermost)
{
    // Every FFmpeg call made under a reading comes after this, on any thread.
    // The app keeps no log: what fails reaches the user through the players'
    // reports, and FFmpeg's lines are read only for what they alone tell.
    static std::once_flag installed;
    std::call_once(installed, [] {
        av_log_set_level(AV_LOG_QUIET);
        av_log_set_callback(&route);
    });
    t_innermost = this;
}

FfmpegLogReading::~FfmpegLogReading()
{
    t_innermost = m_outer;
}

void FfmpegLogReading::route(void* context, int, const char* format, va_list arguments)
{
    if (const FfmpegLogReading* reading = t_innermost)
        reading->m_read(reading->m_reader, context, format, arguments);
}
