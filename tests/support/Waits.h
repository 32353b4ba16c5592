#pragma once
// How long a test waits for what must come: a page, a thread, an answer, a
// signal. A wait ends as soon as what it waits for holds, so a passing test
// never waits this out; it is long because a machine whose every core is busy
// (a build beside the suite) can take tens of seconds to start a web engine,
// a child program or a decoder thread. Waits for what must not come keep
// their own short deadlines.
inline constexpr int kComesWithinMs = 60000;
