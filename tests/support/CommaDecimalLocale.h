#pragma once
// Switches the process's LC_NUMERIC to a locale that writes the decimal point
// as a comma (de_DE and the like) for as long as the object lives, so that a
// test can show that numbers are read and written without regard to it. The
// machine may have no such locale: isActive() then says so, and the test
// skips with the message of skipReason().

#include <string>

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool isActive() const { return !m_name.empty(); }
    const std::string& name() const { return m_name; }
    static const char* skipReason();

private:
    std::string m_previous;
    std::string m_name;
};
