#pragma once
// A network of the test's own, for the tests that need this machine to have
// an address other than loopback (a host that the proxy rules must reach
// straight). A machine in a private network may have loopback alone; there
// the test runs again in a child process of the same program that enters a
// new network namespace before anything else starts, brings its loopback
// interface up and gives it kAddress, which is not a loopback address. The
// namespace goes with the child: nothing of the machine's network changes.
//
// In the test:
//     const QString address = ProxyEnvironment::otherAddressOfThisMachine();
//     if (address.isEmpty())
//         return PrivateNetwork::runThisTestThere();

#include <QString>

class PrivateNetwork {
public:
    // A documentation address (TEST-NET-2), never one of a real network.
    static inline const QString kAddress = QStringLiteral("198.51.100.1");

    // Runs the current test in a child in a network of its own and reports
    // its result as this test's. Inside such a child it fails instead: the
    // address should have been there.
    static void runThisTestThere();

    // Called first thing in main(): when this process is such a child, it
    // enters its network or ends at once, saying why it could not.
    static void enterWhenAsked();
};
