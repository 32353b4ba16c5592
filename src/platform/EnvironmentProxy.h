#pragma once
// The proxy that the environment names for a request, read the way command-line
// clients such as curl and wget read it:
//
//   http_proxy / HTTP_PROXY     the proxy of plain http requests
//   https_proxy / HTTPS_PROXY   the proxy of https requests (tunnelled through it)
//   no_proxy / NO_PROXY         hosts that are reached straight: a list, separated
//                               by commas, blanks or both, of names (a name covers
//                               its subdomains; a leading "." or "*." changes
//                               nothing), addresses, address blocks ("10.0.0.0/8")
//                               or "*" for all
//
// The lower-case name wins when both are set. A proxy is written
// "[scheme://][user:password@]host[:port]", with http (the default) or socks5
// as its scheme and 1080 as its default port; a proxy the app cannot speak to
// (an https or socks4 one, say) names no proxy. Loopback hosts (an address of
// 127.0.0.0/8 or ::1, "localhost") are always reached straight.
//
// It is the one reading of the app: the engine's network stacks ask it for
// every request, and the stream player for every address FFmpeg opens, so
// that a stream goes the way a picture from the same server would.

#include <QNetworkProxy>

class QUrl;

class EnvironmentProxy {
public:
    // The proxy for a request to `url`; NoProxy when it goes straight.
    static QNetworkProxy forUrl(const QUrl& url);
};
