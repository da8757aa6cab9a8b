#ifndef TARVO_RUNTIME_ERROR_H
#define TARVO_RUNTIME_ERROR_H

/// \file
/// The error function and ErrorException.

#include <exception>
#include <string>

/// The exception that error() throws when errors are catchable.
class ErrorException : public std::exception {
public:
    /// An exception carrying message.
    explicit ErrorException(std::string message);
    virtual ~ErrorException() noexcept;
    /// A copy of the message the exception was built with.
    virtual std::string getMessage() const;
    /// The message, as getMessage() gives it.
    const char* what() const noexcept override;

private:
    std::string message;
};

/// Set once by mainWrapper; when true, error() throws instead of exiting.
extern bool _errorsAreCatchable;

/// Reports a failure: throws ErrorException(msg) when errors are catchable,
/// otherwise writes "Error: msg" to standard error and exits with status 1.
[[noreturn]] void error(std::string msg);

#endif
