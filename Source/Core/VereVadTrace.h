// Notes about problems that loading worked around, and the hook that may receive them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vv {

class TVereVadErrorInfo {
 public:
  TVereVadErrorInfo(std::int32_t kind, std::u16string message) : kind_(kind), message_(std::move(message)) {}
  virtual ~TVereVadErrorInfo() = default;
  std::int32_t Kind() const { return kind_; }
  const std::u16string& Message() const { return message_; }

 private:
  std::int32_t kind_;
  std::u16string message_;
};

// A number format that could not be read and was replaced.
class TRecoveryInvalidFormat : public TVereVadErrorInfo {
 public:
  static constexpr std::int32_t ErrorKind = 0x602;
  TRecoveryInvalidFormat(std::u16string message, std::u16string place, std::u16string formatText)
      : TVereVadErrorInfo(ErrorKind, std::move(message)), place_(std::move(place)), formatText_(std::move(formatText)) {}
  const std::u16string& Place() const { return place_; }
  const std::u16string& FormatText() const { return formatText_; }

 private:
  std::u16string place_;
  std::u16string formatText_;
};

class TVereVadTrace {
 public:
  using TErrorEvent = std::function<void(const TVereVadErrorInfo&)>;

  // Tracing is off unless switched on and an event is set.
  static bool Get_HasListeners();
  // Hands the note to the event when there are listeners; the note is freed in every case.
  static void Write(std::unique_ptr<TVereVadErrorInfo> note);
  static void SetTracing(bool on);
  static void SetOnError(TErrorEvent event);
};

}  // namespace vv
