#pragma once
// One console that receives the diagnostics console's text: the view, the serial terminal
// or the remote.
#include <string>

class iOutputSink {
 public:
  virtual ~iOutputSink() = default;
  virtual void Write(const std::string& text) = 0;
};
