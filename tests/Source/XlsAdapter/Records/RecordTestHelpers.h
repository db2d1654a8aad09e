// Small helpers shared by the record tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "Source/XlsAdapter/XlsMessages.h"
#include "platform/Text.h"

namespace vvtest {

// Runs fn and expects an adapter message with that code; returns its text.
inline std::string AdapterMessageOf(const std::function<void()>& fn, std::int32_t code) {
  try {
    fn();
  } catch (const vv::EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), code);
    return platform::N(e.Message());
  }
  ADD_FAILURE() << "no adapter message " << code;
  return {};
}

}  // namespace vvtest
