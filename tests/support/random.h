// xorshift64*: numbers from a fixed seed, so that the damage a mutation test makes is the same
// on every run.
#pragma once
#include <cstddef>
#include <cstdint>

namespace test_support {

class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }
    size_t below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(next() % bound); }

  private:
    uint64_t state_;
};

}  // namespace test_support
