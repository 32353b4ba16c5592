// The captcha that the portal's web-service calls share while they want a
// token. One stands at a time. The client whose call needed it first holds
// it: that client asks for its pictures and sends the codes typed on its
// screen. A call that needs a captcha while one stands waits on it rather
// than asking for a picture of its own.
//
// The captcha knows every way it can end, and each end decides here what
// becomes of the calls that wait on it:
// - it brought a token: the holder's call, then each waiting call, goes
//   again with it;
// - the call that went with its code was served without a token: each
//   waiting call takes its own turn, as if it had come alone (still one
//   screen at a time: the first that needs a captcha holds the next, and the
//   others wait on that one);
// - it was left: the user left its screen, the holder's service ended, or a
//   request of it failed, was refused before it was sent, was cancelled or
//   brought an error. The waiting calls end quietly.
// A waiting call whose own service has ended goes without a word at any end.
//
// The screen stands in front of the pages of the host while the captcha
// stands, whatever page a service shows meanwhile.
#pragma once

#include <QString>

#include <memory>

class Corvel0WebRequestManager;

class PortalCaptcha {
public:
    enum class Ending { WithToken, Served, Left };

    // Whether `client` holds the standing captcha.
    static bool isHeldBy(const Corvel0WebRequestManager* client);
    // `client` needs a captcha: it holds a new one (answers true), or waits
    // on the one that stands.
    static bool holdOrWait(const std::shared_ptr<Corvel0WebRequestManager>& client);
    // The holder's picture: on the standing screen in place of the one
    // shown, else on a new screen in front of the host's pages. Without a
    // host to show it on, the captcha is left.
    static void showPicture(const std::shared_ptr<Corvel0WebRequestManager>& holder, const QString& picture,
        const QString& captchaKey);
    // The holder's captcha ends; nothing happens for a client that holds none.
    static void end(const Corvel0WebRequestManager* holder, Ending how);
};
