#include "SampleMediaGenerator.h"

#include "Pictures.h"

#include <QFile>

#include <deque>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace {

[[noreturn]] void fail(const std::string& what, int code = 0)
{
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code < 0)
        av_strerror(code, reason, sizeof reason);
    throw std::runtime_error(code < 0 ? what + ": " + reason : what);
}

// A tune as samples: each tone a few harmonics under a short rise and fall,
// so that the notes neither click nor buzz.
class Tune {
public:
    Tune(std::span<const Tone> tones, int rate) : m_tones(tones), m_rate(rate) {}

    bool done() const { return m_tone >= m_tones.size(); }

    float next()
    {
        if (done())
            return 0;
        const Tone& tone = m_tones[m_tone];
        const int64_t length = int64_t(tone.milliseconds) * m_rate / 1000;
        const double t = double(m_sample) / m_rate;
        const double edge = 0.01 * m_rate;
        const double envelope = std::min({ 1.0, m_sample / edge, (length - m_sample) / edge });
        const double w = 2 * std::numbers::pi * tone.frequency * t;
        const double value = tone.frequency > 0
            ? 0.45 * envelope * (0.7 * std::sin(w) + 0.2 * std::sin(2 * w) + 0.1 * std::sin(3 * w))
            : 0.0;
        if (++m_sample >= length) {
            m_sample = 0;
            ++m_tone;
        }
        return float(value);
    }

private:
    std::span<const Tone> m_tones;
    int m_rate;
    std::size_t m_tone = 0;
    int64_t m_sample = 0;
};

struct EncodedStream {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    int64_t nextPts = 0;
};

// One file being written: its streams, their encoders and frames; all freed
// however the writing ends.
class OutputFile {
public:
    OutputFile(const QString& path, const char* formatName)
        : m_path(QFile::encodeName(path))
    {
        // The encoders' statistics are no news; failures are raised.
        if (av_log_get_level() > AV_LOG_ERROR)
            av_log_set_level(AV_LOG_ERROR);
        const int made = avformat_alloc_output_context2(&m_format, nullptr, formatName, m_path.constData());
        if (made < 0 || !m_format)
            fail("cannot make " + m_path.toStdString(), made);
    }

    ~OutputFile()
    {
        for (EncodedStream& stream : m_streams) {
            avcodec_free_context(&stream.codec);
            av_frame_free(&stream.frame);
        }
        if (m_format && m_format->pb)
            avio_closep(&m_format->pb);
        avformat_free_context(m_format);
        av_packet_free(&m_packet);
    }

    EncodedStream& addAudio(const char* encoderName, int rate, AVSampleFormat sampleFormat, int bitRate)
    {
        EncodedStream& encoded = addStream(encoderName);
        AVCodecContext* codec = encoded.codec;
        codec->sample_rate = rate;
        codec->sample_fmt = sampleFormat;
        codec->bit_rate = bitRate;
        codec->time_base = AVRational { 1, rate };
        av_channel_layout_default(&codec->ch_layout, 1);
        openEncoder(encoded);
        encoded.frame->format = sampleFormat;
        encoded.frame->sample_rate = rate;
        encoded.frame->nb_samples = codec->frame_size > 0 ? codec->frame_size : 1024;
        av_channel_layout_copy(&encoded.frame->ch_layout, &codec->ch_layout);
        allocateFrame(encoded);
        return encoded;
    }

    EncodedStream& addVideo(int width, int height, int framesPerSecond)
    {
        const bool h264 = avcodec_find_encoder_by_name("libx264") != nullptr;
        EncodedStream& encoded = addStream(h264 ? "libx264" : "mpeg4");
        AVCodecContext* codec = encoded.codec;
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = AVRational { 1, framesPerSecond };
        codec->framerate = AVRational { framesPerSecond, 1 };
        codec->gop_size = framesPerSecond;
        codec->max_b_frames = 0;
        codec->bit_rate = 400000;
        // One thread keeps the output the same from build to build.
        codec->thread_count = 1;
        if (h264)
            av_opt_set(codec->priv_data, "preset", "veryfast", 0);
        openEncoder(encoded);
        encoded.frame->format = codec->pix_fmt;
        encoded.frame->width = width;
        encoded.frame->height = height;
        allocateFrame(encoded);
        return encoded;
    }

    void begin(const char* muxerOptions = nullptr)
    {
        int opened = avio_open(&m_format->pb, m_path.constData(), AVIO_FLAG_WRITE);
        if (opened < 0)
            fail("cannot write " + m_path.toStdString(), opened);
        AVDictionary* options = nullptr;
        if (muxerOptions)
            av_dict_parse_string(&options, muxerOptions, "=", ":", 0);
        opened = avformat_write_header(m_format, &options);
        av_dict_free(&options);
        if (opened < 0)
            fail("cannot start " + m_path.toStdString(), opened);
    }

    // The stream's frame, ready to be filled.
    AVFrame* frameToFill(EncodedStream& encoded)
    {
        if (av_frame_make_writable(encoded.frame) < 0)
            fail("out of memory");
        return encoded.frame;
    }

    // Encodes the stream's frame (null: the encoder's last packets) and writes what comes out.
    void encode(EncodedStream& encoded, AVFrame* frame)
    {
        if (frame) {
            frame->pts = encoded.nextPts;
            encoded.nextPts += encoded.codec->codec_type == AVMEDIA_TYPE_AUDIO ? frame->nb_samples : 1;
        }
        int result = avcodec_send_frame(encoded.codec, frame);
        if (result < 0)
            fail("cannot encode " + m_path.toStdString(), result);
        while ((result = avcodec_receive_packet(encoded.codec, m_packet)) >= 0) {
            // Without its length the last picture falls outside the MP4's edit list.
            if (m_packet->duration == 0 && encoded.codec->codec_type == AVMEDIA_TYPE_VIDEO)
                m_packet->duration = 1;
            av_packet_rescale_ts(m_packet, encoded.codec->time_base, encoded.stream->time_base);
            m_packet->stream_index = encoded.stream->index;
            result = av_interleaved_write_frame(m_format, m_packet);
            if (result < 0)
                fail("cannot write " + m_path.toStdString(), result);
        }
        if (result != AVERROR(EAGAIN) && result != AVERROR_EOF)
            fail("cannot encode " + m_path.toStdString(), result);
    }

    void end()
    {
        for (EncodedStream& stream : m_streams)
            encode(stream, nullptr);
        const int written = av_write_trailer(m_format);
        if (written < 0)
            fail("cannot finish " + m_path.toStdString(), written);
        avio_closep(&m_format->pb);
    }

private:
    EncodedStream& addStream(const char* encoderName)
    {
        const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
        if (!encoder)
            fail(std::string("FFmpeg has no encoder ") + encoderName);
        EncodedStream encoded;
        encoded.stream = avformat_new_stream(m_format, nullptr);
        encoded.codec = avcodec_alloc_context3(encoder);
        encoded.frame = av_frame_alloc();
        if (!m_packet)
            m_packet = av_packet_alloc();
        // Kept first, so that a failure below still frees them.
        m_streams.push_back(encoded);
        if (!encoded.stream || !encoded.codec || !encoded.frame || !m_packet)
            fail("out of memory");
        return m_streams.back();
    }

    void openEncoder(EncodedStream& encoded)
    {
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            encoded.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int opened = avcodec_open2(encoded.codec, encoded.codec->codec, nullptr);
        if (opened >= 0)
            opened = avcodec_parameters_from_context(encoded.stream->codecpar, encoded.codec);
        if (opened < 0)
            fail("cannot open the encoder for " + m_path.toStdString(), opened);
        encoded.stream->time_base = encoded.codec->time_base;
    }

    static void allocateFrame(EncodedStream& encoded)
    {
        if (av_frame_get_buffer(encoded.frame, 0) < 0)
            fail("out of memory");
    }

    QByteArray m_path;
    AVFormatContext* m_format = nullptr;
    AVPacket* m_packet = nullptr;
    // A deque: the streams handed out keep their places as more are added.
    std::deque<EncodedStream> m_streams;
};

// Fills the stream's next frame from the tune (a short last frame at its end).
void fillFromTune(OutputFile& file, EncodedStream& audio, Tune& tune)
{
    AVFrame* frame = file.frameToFill(audio);
    frame->nb_samples = audio.codec->frame_size > 0 ? audio.codec->frame_size : 1024;
    int count = 0;
    for (; count < frame->nb_samples && !tune.done(); ++count) {
        const float sample = tune.next();
        if (frame->format == AV_SAMPLE_FMT_FLTP)
            reinterpret_cast<float*>(frame->data[0])[count] = sample;
        else
            reinterpret_cast<int16_t*>(frame->data[0])[count] = int16_t(std::lround(sample * 32767));
    }
    frame->nb_samples = count;
    file.encode(audio, frame);
}

std::vector<Tone> scale(int seconds)
{
    static constexpr double kNotes[] = { 261.63, 293.66, 329.63, 349.23, 392.00, 440.00, 493.88, 523.25 };
    std::vector<Tone> tones;
    for (int ms = 0; ms < seconds * 1000; ms += 250)
        tones.push_back({ kNotes[(ms / 250) % std::size(kNotes)], 250 });
    return tones;
}

// The clip's picture at time t of `length` seconds: a turquoise dome under a
// sky the sun crosses, and a bar along the bottom that fills as the clip plays.
quint32 clipPixel(int x, int y, int width, int height, double t, double length)
{
    const double u = double(x) / width;
    const double v = double(y) / height;
    if (v > 0.94)
        return u < t / length ? 0xFF1FA0AAu : 0xFF303030u;
    const double sunU = 0.1 + 0.8 * t / length;
    const double du = (u - sunU) * width / height;
    const double dv = v - 0.25;
    if (du * du + dv * dv < 0.01)
        return 0xFFFFD24Au;
    const double domeU = (u - 0.5) / 0.22;
    const double domeV = (v - 0.62) / 0.3;
    if (v <= 0.62 && domeU * domeU + domeV * domeV <= 1)
        return blend(0xFF3FB7C2u, 0xFF1C7F8Bu, (0.62 - v) / 0.3);
    if (v > 0.62 && std::abs(u - 0.5) < 0.3)
        return 0xFF2C8F9Au;
    if (v > 0.8)
        return 0xFFC9A66Bu;
    return blend(0xFF6FB7E9u, 0xFFF3E7C9u, v / 0.8);
}

void drawClipFrame(AVFrame* frame, double t, double length)
{
    const int width = frame->width;
    const int height = frame->height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const quint32 argb = clipPixel(x, y, width, height, t, length);
            const double r = (argb >> 16) & 0xFF;
            const double g = (argb >> 8) & 0xFF;
            const double b = argb & 0xFF;
            frame->data[0][y * frame->linesize[0] + x] = uint8_t(0.257 * r + 0.504 * g + 0.098 * b + 16);
            if (x % 2 == 0 && y % 2 == 0) {
                frame->data[1][y / 2 * frame->linesize[1] + x / 2] = uint8_t(-0.148 * r - 0.291 * g + 0.439 * b + 128);
                frame->data[2][y / 2 * frame->linesize[2] + x / 2] = uint8_t(0.439 * r - 0.368 * g - 0.071 * b + 128);
            }
        }
    }
}

// The sound player's buttons: white signs on a clear ground.
quint32 clear() { return 0x00000000u; }
quint32 white() { return 0xFFFFFFFFu; }

bool inTriangle(double u, double v, double left, double right, bool pointsRight)
{
    if (u < left || u > right)
        return false;
    const double reach = pointsRight ? (u - left) / (right - left) : (right - u) / (right - left);
    return std::abs(v - 0.5) <= 0.3 * (1 - reach);
}

quint32 playSign(int x, int y, int w, int h)
{
    return inTriangle(double(x) / w, double(y) / h, 0.28, 0.78, true) ? white() : clear();
}

quint32 pauseSign(int x, int y, int w, int h)
{
    const double u = double(x) / w;
    const double v = double(y) / h;
    const bool bar = (u > 0.27 && u < 0.42) || (u > 0.58 && u < 0.73);
    return bar && v > 0.22 && v < 0.78 ? white() : clear();
}

quint32 nextSign(int x, int y, int w, int h)
{
    const double u = double(x) / w;
    const double v = double(y) / h;
    const bool bar = u > 0.7 && u < 0.78 && v > 0.22 && v < 0.78;
    return bar || inTriangle(u, v, 0.22, 0.7, true) ? white() : clear();
}

quint32 previousSign(int x, int y, int w, int h)
{
    return nextSign(w - 1 - x, y, w, h);
}

quint32 soundSign(int x, int y, int w, int h)
{
    const double u = double(x) / w;
    const double v = double(y) / h;
    const bool box = u > 0.18 && u < 0.32 && v > 0.38 && v < 0.62;
    const bool cone = u >= 0.32 && u < 0.5 && std::abs(v - 0.5) <= 0.12 + (u - 0.32);
    const double r = std::hypot(u - 0.45, v - 0.5);
    const bool waves = u > 0.55 && ((r > 0.16 && r < 0.21) || (r > 0.27 && r < 0.32)) && std::abs(v - 0.5) < (u - 0.45);
    return box || cone || waves ? white() : clear();
}

const Picture kButtons[] = {
    { "player_play.png", 64, 64, &playSign },
    { "player_pause.png", 64, 64, &pauseSign },
    { "player_next.png", 64, 64, &nextSign },
    { "player_previous.png", 64, 64, &previousSign },
    { "player_sound.png", 64, 64, &soundSign },
};

struct SampleTune {
    const char* name;
    std::vector<Tone> tones;
};

std::vector<SampleTune> sampleTunes()
{
    // Three little tunes: a rising and falling arpeggio, a stepwise song, a call and answer.
    std::vector<SampleTune> tunes;
    std::vector<Tone> first;
    for (int round = 0; round < 4; ++round) {
        for (double f : { 392.00, 493.88, 587.33, 783.99, 587.33, 493.88 })
            first.push_back({ f, 300 });
    }
    tunes.push_back({ "sound1.mp3", first });
    std::vector<Tone> second;
    for (int round = 0; round < 3; ++round) {
        for (double f : { 329.63, 349.23, 392.00, 349.23, 329.63, 293.66, 261.63, 0.0 })
            second.push_back({ f, 400 });
    }
    tunes.push_back({ "sound2.mp3", second });
    std::vector<Tone> third;
    for (int round = 0; round < 4; ++round) {
        for (double f : { 440.00, 523.25, 440.00, 0.0, 329.63, 392.00, 329.63, 0.0 })
            third.push_back({ f, 350 });
    }
    tunes.push_back({ "sound3.mp3", third });
    return tunes;
}

void writeMp3(const QString& path, std::span<const Tone> tones, int sampleRate, int bitRate, const char* muxerOptions)
{
    OutputFile file(path, "mp3");
    EncodedStream& audio = file.addAudio("libmp3lame", sampleRate, AV_SAMPLE_FMT_S16P, bitRate);
    file.begin(muxerOptions);
    Tune tune(tones, sampleRate);
    while (!tune.done())
        fillFromTune(file, audio, tune);
    file.end();
}

void writeAacSound(const QString& path, int seconds, const char* muxerOptions)
{
    constexpr int kRate = 44100;
    OutputFile file(path, "mp4");
    EncodedStream& audio = file.addAudio("aac", kRate, AV_SAMPLE_FMT_FLTP, 64000);
    file.begin(muxerOptions);
    const std::vector<Tone> tones = scale(seconds);
    Tune tune(tones, kRate);
    while (!tune.done())
        fillFromTune(file, audio, tune);
    file.end();
}

constexpr const char* kClipName = "clip.mp4";
constexpr int kClipSeconds = 8;

} // namespace

void writeToneSound(const QString& path, std::span<const Tone> tones, int sampleRate)
{
    writeMp3(path, tones, sampleRate, 64000, nullptr);
}

void writeBareToneSound(const QString& path, std::span<const Tone> tones, int bitRate, int sampleRate)
{
    writeMp3(path, tones, sampleRate, bitRate, "id3v2_version=0:write_xing=0");
}

void writeScaleSound(const QString& path, int seconds, int sampleRate)
{
    const std::vector<Tone> tones = scale(seconds);
    writeToneSound(path, tones, sampleRate);
}

void writeIndexLastSound(const QString& path, int seconds)
{
    writeAacSound(path, seconds, nullptr);
}

void writeIndexFirstSound(const QString& path, int seconds)
{
    writeAacSound(path, seconds, "movflags=+faststart");
}

void writeSampleClip(const QString& path, int seconds)
{
    constexpr int kWidth = 320;
    constexpr int kHeight = 180;
    constexpr int kFramesPerSecond = 25;
    constexpr int kRate = 44100;
    OutputFile file(path, "mp4");
    EncodedStream& video = file.addVideo(kWidth, kHeight, kFramesPerSecond);
    EncodedStream& audio = file.addAudio("aac", kRate, AV_SAMPLE_FMT_FLTP, 64000);
    file.begin("movflags=+faststart");
    const std::vector<Tone> tones = scale(seconds);
    Tune tune(tones, kRate);
    const int frames = seconds * kFramesPerSecond;
    // Both streams are written in time order, so the file interleaves them evenly.
    while (video.nextPts < frames || !tune.done()) {
        const double videoTime = double(video.nextPts) / kFramesPerSecond;
        const double audioTime = double(audio.nextPts) / kRate;
        if (video.nextPts < frames && (tune.done() || videoTime <= audioTime)) {
            AVFrame* frame = file.frameToFill(video);
            drawClipFrame(frame, videoTime, seconds);
            file.encode(video, frame);
        } else {
            fillFromTune(file, audio, tune);
        }
    }
    file.end();
}

void generateSampleMedia(const QString& outDir)
{
    for (const SampleTune& tune : sampleTunes())
        writeToneSound(outDir + QLatin1Char('/') + QString::fromLatin1(tune.name), tune.tones);
    writeSampleClip(outDir + QLatin1Char('/') + QString::fromLatin1(kClipName), kClipSeconds);
    writePictures(kButtons, outDir);
}
