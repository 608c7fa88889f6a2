// Answers the grown-up gate the way a grown-up would: the sum's digits, in order.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/shell/grown_up_gate.h"

inline void PassGrownUpGate() {
  GrownUpGate* gate = GrownUpGate::Instance();
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(gate->open()) << "the gate is asked first";
  for (const char digit : std::to_string(gate->expected()))
    gate->PressDigit(digit - '0');
}
