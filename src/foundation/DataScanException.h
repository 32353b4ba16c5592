#pragma once
// The data-scan error: raised by every binary read that needs more bytes than
// the buffer has left. Its reason text is fixed; callers that catch it (the
// text readers, the options loader) rely on nothing else.

#include <stdexcept>

class DataScanException : public std::runtime_error {
public:
    static constexpr const char* kName = "BinaryDataScannerException";
    static constexpr const char* kReason = "Failure scanning desired information from the bytes.";

    DataScanException() : std::runtime_error(kReason) {}
    const char* name() const { return kName; }
};
