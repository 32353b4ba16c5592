#include "support/PrivateNetwork.h"

#include "support/Waits.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace {

constexpr const char* kAskedVariable = "BRINDLE_TEST_PRIVATE_NETWORK";

[[noreturn]] void giveUp(const char* step)
{
    std::fprintf(stderr, "tests: no network of the test's own (%s: %s)\n", step, std::strerror(errno));
    std::fflush(stderr);
    std::_Exit(3);
}

void writeProcFile(const char* path, const std::string& text)
{
    const int file = ::open(path, O_WRONLY);
    if (file < 0 || ::write(file, text.data(), text.size()) != ssize_t(text.size()))
        giveUp(path);
    ::close(file);
}

// A user without root gets a namespace of users too, in which it is root and
// may change the network it has just made.
void unshareNetwork()
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNET) != 0)
            giveUp("unshare");
        return;
    }
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        giveUp("unshare");
    writeProcFile("/proc/self/setgroups", "deny");
    writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// A new namespace's loopback interface is down and has only its loopback
// addresses: it goes up, and an alias of it takes the test's address.
void bringUpLoopbackWithTheAddress()
{
    const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (control < 0)
        giveUp("socket");
    ifreq loopback {};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    if (::ioctl(control, SIOCGIFFLAGS, &loopback) != 0)
        giveUp("SIOCGIFFLAGS");
    loopback.ifr_flags |= IFF_UP;
    if (::ioctl(control, SIOCSIFFLAGS, &loopback) != 0)
        giveUp("SIOCSIFFLAGS");
    ifreq alias {};
    std::strncpy(alias.ifr_name, "lo:1", IFNAMSIZ - 1);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    if (::inet_pton(AF_INET, PrivateNetwork::kAddress.toLatin1().constData(), &address.sin_addr) != 1)
        giveUp("inet_pton");
    std::memcpy(&alias.ifr_addr, &address, sizeof address);
    if (::ioctl(control, SIOCSIFADDR, &alias) != 0)
        giveUp("SIOCSIFADDR");
    ::close(control);
}

} // namespace

void PrivateNetwork::enterWhenAsked()
{
    if (!std::getenv(kAskedVariable))
        return;
    // A namespace of users can only be entered while the process has one thread: before Qt starts any.
    unshareNetwork();
    bringUpLoopbackWithTheAddress();
}

void PrivateNetwork::runThisTestThere()
{
    if (qEnvironmentVariableIsSet(kAskedVariable)) {
        ADD_FAILURE() << "in a network of its own the test still has no address but loopback";
        return;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test->test_suite_name()) + u'.' + QString::fromLatin1(test->name());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kAskedVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + name });
    ASSERT_TRUE(child.waitForStarted(kComesWithinMs));
    const bool ended = child.waitForFinished(2 * kComesWithinMs);
    if (!ended)
        child.kill();
    const QByteArray output = child.readAll();
    std::printf("tests: %s ran in a network of its own (this machine has no address but loopback):\n%s\n",
        qPrintable(name), output.constData());
    ASSERT_TRUE(ended) << "the test did not end in its own network";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "the test failed in its own network";
    // A child that ran nothing (a filter that matched no test) would end well too.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << "the test did not run in its own network";
}
