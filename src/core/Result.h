#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orvantis {

enum class ErrorCode
{
    CannotOpen,  // file missing, unreadable, or not what it claims to be
    CannotWrite, // file or folder not writable, disk full
    FileLocked,  // an existing target could not be replaced
    BadFormat,   // the content is damaged or of an unsupported kind
    Encrypted,   // a password-protected workbook
    Unsupported, // a valid file of a kind we do not read (e.g. BIFF5)
    InvalidArgument,
    OutOfMemory, // the content does not fit: memory ran out, or more rows or columns than a table holds
};

// An expected failure. Texts are Windows-1251 (they reach the user as they are).
struct Error
{
    ErrorCode Code = ErrorCode::BadFormat;
    std::string Path;
    std::string Detail;
};

// A non-fatal finding beside a result (skipped row, guessed column).
struct Issue
{
    std::string Text;
    int Row = -1;
    int Column = -1;
};

template <typename T> class [[nodiscard]] Result
{
  public:
    Result(T value) : m_value(std::move(value)) {}     // NOLINT(google-explicit-constructor)
    Result(Error error) : m_value(std::move(error)) {} // NOLINT(google-explicit-constructor)

    bool has_value() const noexcept { return m_value.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    T& value() & { return std::get<0>(m_value); }
    const T& value() const& { return std::get<0>(m_value); }
    T&& value() && { return std::get<0>(std::move(m_value)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<1>(m_value); }

  private:
    std::variant<T, Error> m_value;
};

// For operations that succeed without a value.
struct Done
{};

} // namespace orvantis
