#ifndef TARVO_RUNTIME_ERROR_H
#define TARVO_RUNTIME_ERROR_H

/// \file
/// The error function and ErrorException.

#include <exception>
#include <string>

/// The exception that error() throws when errors are catchable.
/// \example_of{strings,error}
class ErrorException : public std::exception {
public:
    /// An exception carrying message.
    /// \example_of{strings,error}
    explicit ErrorException(std::string message);
    virtual ~ErrorException() noexcept;
    /// A copy of the message the exception was built with.
    /// \example_of{strings,error}
    virtual std::string getMessage() const;
    /// The message, as getMessage() gives it.
    /// \example_of{strings,error}
    const char* what() const noexcept override;

private:
    std::string message;
};

/// Set once by mainWrapper; when true, error() throws instead of exiting.
extern bool _errorsAreCatchable;

/// Reports a failure: throws ErrorException(msg) when errors are catchable,
/// otherwise writes "Error: msg" to standard error and exits with status 1.
/// \example_of{strings,error-own}
[[noreturn]] void error(std::string msg);

#endif
