// Which media the app lets FFmpeg open, decided before FFmpeg sees the name.
// Network streams come over http, https, rtmp or rtmps (HLS playlists over
// http or https); files come only from the resources folder and the
// Downloads folder of Documents, named by a bare file name, a "!" Downloads
// name, a full path or a "file:" URL. Everything else ("concat:", "subfile:",
// "pipe:", "data:", a file anywhere else) is refused here, and FFmpeg is told
// the same through its protocol whitelist, so that a playlist or a redirect
// cannot reach further than the source itself; a playlist among the files may
// name further files only from the same two folders.
#pragma once

#include "platform/PlatformPaths.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class MediaSource {
public:
    enum class Kind { Network, File };

    // Nothing for a source the app does not open (or a file that is not there).
    // The folders are those of `paths`; the class reads nothing else of the
    // app, so that the media plugin, which has no paths of its own, carries it too.
    static std::optional<MediaSource> resolve(const QString& nameOrUrl, const PlatformPaths& paths = PlatformPaths::instance());

    Kind kind() const { return m_kind; }
    // What FFmpeg opens: a network URL as given, or "file:" and the file's full path.
    const QByteArray& url() const { return m_url; }
    // The protocols FFmpeg may use for the source and for whatever it opens from it.
    const char* protocolWhitelist() const;
    // Whether a file that the source names in turn (a path or a "file:" URL,
    // as FFmpeg writes it) lies in one of the two folders.
    bool allowsNestedFile(const QByteArray& pathOrFileUrl) const;

private:
    MediaSource(Kind kind, QByteArray url, QStringList folders = {})
        : m_kind(kind)
        , m_url(std::move(url))
        , m_folders(std::move(folders))
    {
    }
    static bool isWithin(const QString& path, const QStringList& folders);

    static std::optional<MediaSource> network(const QString& url);
    static std::optional<MediaSource> file(const QString& path, const PlatformPaths& paths);

    Kind m_kind;
    QByteArray m_url;
    // The allowed folders as they were when the source was resolved (canonical).
    QStringList m_folders;
};
