// The one error that ends a run. Whatever finds it (an unreadable input, an
// invalid key, a failing scratch file) throws it; the driver catches it, prints
// the message on its stream exactly as given, cleans up and exits with the
// status. Nothing below the driver ends the process.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace varno {

enum class MessageStream { Out, Err };

class RunError : public std::exception {
 public:
  RunError(int status, std::string message, MessageStream stream)
      : status_(status), message_(std::move(message)), stream_(stream) {}

  int status() const { return status_; }
  // Printed as it stands: the message carries its own line ends, if any.
  const std::string& message() const { return message_; }
  MessageStream stream() const { return stream_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int status_;
  std::string message_;
  MessageStream stream_;
};

}  // namespace varno
