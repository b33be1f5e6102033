// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace rmcodes {

// The results of numbered pieces of work, done by several threads in any order and taken by one
// thread in their order: piece i has slot i % size. A piece is started only while its slot is
// free (HasRoomFor), so a worker held up delays only its own piece and the memory stays bounded.
// The ring has no lock of its own: its users guard it, and the counters of their own that go
// with it, by one mutex held around every call.
template <typename Result>
class InOrderRing {
 public:
  explicit InOrderRing(std::size_t size) : slots_(size) {}

  std::size_t Size() const { return slots_.size(); }
  // The pieces taken so far: the next piece to take is Taken().
  std::uint64_t Taken() const { return taken_; }
  // How many pieces from `index` on have a free slot (0 when piece index has none).
  std::uint64_t RoomFrom(std::uint64_t index) const {
    return index < taken_ + slots_.size() ? taken_ + slots_.size() - index : 0;
  }
  bool HasRoomFor(std::uint64_t index) const { return RoomFrom(index) > 0; }

  // The slot of a started piece, for its worker to fill; then MarkDone.
  Result& SlotOf(std::uint64_t index) { return slots_[index % slots_.size()].result; }
  void MarkDone(std::uint64_t index) { slots_[index % slots_.size()].done = true; }

  // True when the next piece in order is done; Next() is then its result, until Release()
  // frees its slot for the piece Size() places further on.
  bool NextDone() const { return slots_[taken_ % slots_.size()].done; }
  Result& Next() { return slots_[taken_ % slots_.size()].result; }
  void Release() {
    slots_[taken_ % slots_.size()].done = false;
    ++taken_;
  }

 private:
  struct Slot {
    bool done = false;
    Result result{};
  };
  std::vector<Slot> slots_;
  std::uint64_t taken_ = 0;
};

}  // namespace rmcodes
