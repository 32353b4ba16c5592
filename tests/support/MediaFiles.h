// Sounds and clips for the media tests, made once per test program by the
// generator's encoders and copied into a test's own folders on request: the
// media rules open files only where the app keeps its resources and downloads.
#pragma once

#include <QString>

class MediaFiles {
public:
    // An MP3 tune of that many seconds (44.1 kHz).
    static QString tune(int seconds);
    // An MP3 of that many seconds that does not state its length: its first
    // second at 320 kbit/s, the rest at 32 kbit/s, so that FFmpeg, estimating
    // the length from the first rate, takes it for far shorter than it is.
    static QString bareTune(int seconds);
    // An AAC tune of that many seconds in an ".m4a" whose index follows the sound.
    static QString indexLastTune(int seconds);
    // The same with its index before the sound, as a stream is served.
    static QString indexFirstTune(int seconds);
    // An MP4 clip of that many seconds: 320 by 180 pictures at 25 a second and a tune.
    static QString clip(int seconds);
    // Copies a made file into `folder` as `name`; the path of the copy.
    static QString copyInto(const QString& made, const QString& folder, const QString& name);
    // The bytes of a made file.
    static QByteArray bytes(const QString& made);
};
