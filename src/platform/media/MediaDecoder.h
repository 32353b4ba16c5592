// One media source opened with FFmpeg and decoded a piece at a time: audio
// to interleaved signed 16-bit samples at the source's own rate (mono stays
// mono, anything wider becomes stereo), video to RGB32
// pictures at the source's own size, each with its place on the media's time
// line (which starts at 0). It owns every FFmpeg object it makes and frees
// them all when it goes.
//
// It has no thread of its own: the media engine runs it on its worker thread
// and the benchmark runs it in place. Every blocking FFmpeg call polls
// `interrupted`, so a decoder waiting on the network gives up as soon as its
// owner asks. Only the protocols of the source's whitelist are opened, for the
// source and for whatever it opens in turn (playlists, segments, keys); a
// file source opens further files only from the folders it may come from;
// every TLS connection verifies its peer; and every network address goes
// straight or through the proxy that the app's other requests to it would
// take (EnvironmentProxy), told to FFmpeg outright so that FFmpeg's own
// reading of the proxy variables plays no part.
//
// A chunked HTTP answer is whole only with its closing chunk. FFmpeg's http
// reader takes a connection that closes between two chunks (or inside one,
// when the server said it would close) for the end of the body, exactly as
// it takes the closing chunk: the end of input, with no error and no
// reconnection. What it read is told only in its log, one trace line for each
// chunk head; the decoder reads those lines of its own source's connection,
// and an input that ends while the last chunk head read was not the closing
// one was cut short: a read error.
#pragma once

#include "platform/MediaBackend.h"
#include "platform/MediaSource.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdarg>
#include <functional>
#include <optional>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;

class MediaDecoder {
public:
    struct Piece {
        enum class Kind { Audio, Video };
        Kind kind = Kind::Audio;
        qint64 startUs = 0;
        qint64 durationUs = 0;
        QByteArray pcm;   // audio: interleaved 16-bit samples
        QImage picture;   // video: RGB32

        qint64 endUs() const { return startUs + durationUs; }
    };

    explicit MediaDecoder(std::function<bool()> interrupted);
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Opens the source and the decoders of its best audio stream and, when
    // asked, its best video stream; false when nothing playable opened.
    bool open(const MediaSource& source, MediaStreams streams);

    bool hasAudio() const { return m_audio.context != nullptr; }
    bool hasVideo() const { return m_video.context != nullptr; }
    // The rate of the decoded audio, samples per second, and its channels (1 or 2).
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    int bytesPerFrame() const { return m_channels * 2; }
    // 0 when the source does not say (a live stream).
    qint64 durationUs() const;
    QSize videoSize() const;

    // The next decoded piece; nothing once the source is at its end (or
    // cannot be read any further, or the owner interrupted).
    std::optional<Piece> next();
    // After next() gave nothing: whether the input stopped at a read error
    // (a broken connection, a chunked answer without its closing chunk, a
    // file that cannot be read to its end, a container that needs to jump
    // back where its source cannot) rather than at the media's end.
    bool readFailed() const { return m_readFailed; }
    // Moves to the key frame at or before the time; pieces from there follow.
    bool seek(qint64 us);

private:
    struct Decoder {
        AVStream* stream = nullptr;
        AVCodecContext* context = nullptr;
        bool flushSent = false;
        bool drained = false;
        qint64 nextStartUs = 0;
    };
    // What the resampler was made for; a frame that differs makes a new one.
    struct ResamplerInput {
        int format = -1;
        int rate = 0;
        int channels = 0;
        quint64 mask = 0;
        bool operator==(const ResamplerInput&) const = default;
    };

    static int interruptCallback(void* decoder);
    static void logLine(void* decoder, void* context, const char* format, va_list arguments);
    void readLogLine(void* context, const char* format, va_list arguments);
    static int openNested(AVFormatContext* format, struct AVIOContext** io, const char* url, int flags,
        struct AVDictionary** options);

    bool openStream(Decoder& decoder, int mediaType);
    bool configureResampler();
    // A frame of `decoder` is waiting in m_frame: its piece, or nothing when it cannot be converted.
    std::optional<Piece> pieceFromFrame(Decoder& decoder);
    std::optional<Piece> audioPiece(Decoder& decoder);
    std::optional<Piece> videoPiece(Decoder& decoder);
    qint64 frameStartUs(const Decoder& decoder) const;
    bool isEndOfInput(int readResult) const;
    // Takes one frame out of a decoder: 0, AVERROR(EAGAIN) or AVERROR_EOF.
    int receive(Decoder& decoder);
    // After the last packet: each decoder gives up what it still holds.
    std::optional<Piece> drain();

    std::function<bool()> m_interrupted;
    std::optional<MediaSource> m_source;
    AVFormatContext* m_format = nullptr;
    int (*m_defaultOpen)(AVFormatContext*, struct AVIOContext**, const char*, int, struct AVDictionary**) = nullptr;
    Decoder m_audio;
    Decoder m_video;
    Decoder* m_receiving = nullptr;
    bool m_endOfInput = false;
    bool m_readFailed = false;
    // The last chunk head read on the source's own connection announced
    // data: the closing chunk has not come.
    bool m_awaitingClosingChunk = false;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwrContext* m_resampler = nullptr;
    ResamplerInput m_resamplerInput;
    int m_sampleRate = 0;
    int m_channels = 2;
    SwsContext* m_scaler = nullptr;
    qint64 m_startUs = 0;
};
