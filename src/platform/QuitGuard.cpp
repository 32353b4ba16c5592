#include "platform/QuitGuard.h"

namespace {

QuitGuard::Check& installed()
{
    static QuitGuard::Check check;
    return check;
}

} // namespace

void QuitGuard::install(Check check)
{
    installed() = std::move(check);
}

bool QuitGuard::mayQuit(const Quit& quit)
{
    return !installed() || installed()(quit);
}
