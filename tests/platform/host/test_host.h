#pragma once
// A host whose turn at each input query runs a test's callback, so a test can let the
// device act between the queries of the code it drives.

#include <functional>

#include "platform/host/host.h"

namespace input::testing {

class TestHost : public Host {
  public:
    std::function<void(TestHost&)> onPump;  // at every turn
    int turns = 0;

    std::uint64_t Milliseconds() const override { return 0; }
    int SecondOfMinute() const override { return 0; }
    void Close() { RequestClose(); }

  protected:
    void Pump(bool) override {
        ++turns;
        if (onPump) onPump(*this);
    }
};

}  // namespace input::testing
