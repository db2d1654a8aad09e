// The place of a gradient stop along its gradient.
#pragma once

namespace vv {

class TStopPosition {
 public:
  double Position() const { return position_; }
  // A position outside 0-1 raises core message 5.
  void SetPosition(double position);

 protected:
  double position_ = 0;
};

}  // namespace vv
