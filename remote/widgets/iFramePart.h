#pragma once
// A part of the screen frame: created at link-up, then told every notification.
class cAsyncMsg;

class iFramePart {
 public:
  virtual ~iFramePart() = default;
  virtual void CreatePart() = 0;
  virtual void OnFrameSignal(const cAsyncMsg& message) = 0;
};
